#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Ppc::ui {

// Opens and closes the bonus wheel popup, and dates its last close.
class BonusSpinButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> spin; // the wheel popup

    void Start() override;
    void OnClick();
    void OnClose();
    void OnSpin();
    void CheckSpin();

private:
    engine::Subscription closed_;
};

} // namespace Ppc::ui
