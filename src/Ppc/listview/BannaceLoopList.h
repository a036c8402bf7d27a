#pragma once
#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"
#include "Ppc/listview/LedgerLines.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>

// The coin ledger in the balance list's renderer, read again each time its screen shows;
// nothing happens while the ledger is empty.
class BannaceLoopList : public engine::Component {
public:
    engine::Ref<BannaceDynamicInfinityListRenderer> mDl;
    std::shared_ptr<const LedgerLines> models;

    void OnEnable() override;
};
