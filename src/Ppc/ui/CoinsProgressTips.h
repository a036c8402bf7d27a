#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

// How far the coins are from the price of a gift card: a sentence and a bar, refreshed when
// shown and whenever the balance changes while it is.
class CoinsProgressTips : public engine::Component {
public:
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> coinTip;

    void refresh();
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription balanceChanged_;
};
