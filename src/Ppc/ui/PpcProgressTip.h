#pragma once
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

// How far the cash balance is from the first cash-out tier: a sentence (or, with `isPer`, the
// balance over "$200.00") and a bar, refreshed every 1.5 s while shown.
class PpcProgressTip : public engine::Component {
public:
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> ppcTip;
    bool isPer = false;

    static constexpr float kRefreshSeconds = 1.5f;
    static constexpr float kTarget = 200;

    void refresh();
    void OnEnable() override;

private:
    engine::Sequence repeat();
};
