/*
 * Turns pointer events into a click event and a press animation, both press tweens scaling the one
 * remembered rest scale.
 */
#include "engine/Button.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace engine {

void Button::OnPointerClick() {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerDown() {
    if (!interactable) return;
    // Taken mid-spring at 0.97, that scale would become the new rest and the button would shrink
    // press by press.
    if (!held_ && !Tween::Running(this, "press")) restScale_ = transform().localScale; // not mid-spring
    held_ = true;
    Ref<Button> self(this);
    Tween::Run(self, "press", {1, kHeldScale, kPressSeconds, Ease::Out}, [self](float k) {
        if (self) self->transform().localScale = self->restScale_ * k;
    });
}

void Button::OnPointerUp() {
    // `interactable` isn't asked here: a button disabled while held must still spring back.
    if (!held_) return;
    held_ = false;
    Ref<Button> self(this);
    // Starts from the scale reached so far, so a quick tap doesn't jump; a zero rest scale would
    // divide by zero.
    const float from = restScale_.x != 0 ? transform().localScale.x / restScale_.x : 1;
    Tween::Run(self, "press", {from, 1, kPressSeconds, Ease::OutBack}, [self](float k) {
        if (self) self->transform().localScale = self->restScale_ * k;
    });
}

} // namespace engine
