#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <string>

// The redemption screens' toast: the text shows, and one second later hides. A new toast
// restarts the second. A screen without a toast text shows nothing.
class ExchangeToast {
public:
    void Show(engine::Component* owner, const engine::Ref<engine::Text>& toast, const std::string& text);

private:
    int sequence_ = 0;
};
