#pragma once
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

// The quota screen: the balance against the $200.00 that opens the redemption store.
class ExchangeRule2 : public engine::Component {
public:
    engine::Ref<engine::Text> txtMemo;

    void refresh();
    void close();
    void OnEnable() override { refresh(); }
};
