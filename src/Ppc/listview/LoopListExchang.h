#pragma once
#include "Ppc/listview/DynamicInfinityListRenderer.h"
#include "engine/Component.h"
#include "engine/Ref.h"

// The gift cards of the configuration in the general recycling list, whose renderer takes the
// choice of a card; read each time its screen shows.
class LoopListExchang : public engine::Component {
public:
    engine::Ref<listview::DynamicInfinityListRenderer> mDl;

    void OnEnable() override;
};
