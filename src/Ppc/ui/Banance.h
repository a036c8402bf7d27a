#pragma once
#include "Ppc/PpcCoinModel.h"
#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

// The balance history: every ledger line, oldest first, in a recycling list. Loaded once, the
// first time its screen shows.
class Banance : public engine::Component {
public:
    engine::Ref<BannaceDynamicInfinityListRenderer> VerticalScroll;
    std::vector<PpcCoinModel> models;

    void OnEnable() override;

private:
    bool loaded_ = false;
};
