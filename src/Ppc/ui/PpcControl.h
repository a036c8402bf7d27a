#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The rules screens in front of the redemption popup, on their own (the controller has the same
// steps with the balance written into the first screen).
class PpcControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> rule1, rule2, rule3, exchangePop;

    void showRule1();
    void closeRule1();
    void closeRule3();
    void showNextRule();
    void showExchangePop();
};
