#pragma once
#include "Ppc/listview/DynamicInfinityListRenderer.h"
#include "Ppc/listview/LedgerLines.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>

// The coin ledger in the general recycling list, read again each time its screen shows (an
// empty ledger shows an empty list).
class LoopListBanance : public engine::Component {
public:
    engine::Ref<listview::DynamicInfinityListRenderer> mDl;

    void OnEnable() override;
};
