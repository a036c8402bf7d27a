#pragma once
#include "Ppc/listview/LedgerLines.h"
#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>

// The balance history: every ledger line, oldest first, in a recycling list that reads only the
// lines in view. Loaded once, the first time its screen shows.
class Banance : public engine::Component {
public:
    engine::Ref<BannaceDynamicInfinityListRenderer> VerticalScroll;
    std::shared_ptr<const LedgerLines> models;
    engine::Ref<engine::GameObject> emptyLine; // shown while the ledger is empty

    void OnEnable() override;

private:
    bool loaded_ = false;
};
