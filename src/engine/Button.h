#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {

// Receives a click: pointer pressed and released over the same object.
class PointerClickHandler : public Component {
public:
    virtual void OnPointerClick() = 0;
    virtual bool AcceptsClicks() const { return true; }
    // A press held on it begins and ends (released anywhere, or taken over as a drag).
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
};

class Button : public PointerClickHandler {
public:
    bool interactable = true;
    Event<> onClick;
    void OnPointerClick() override;
    bool AcceptsClicks() const override { return interactable; }
    // Clicks as if the player did (the back key, scripts).
    void Click() { OnPointerClick(); }
    // Held, it shrinks a little; let go, it springs back.
    void OnPointerDown() override;
    void OnPointerUp() override;
    static constexpr float kHeldScale = 0.95f, kPressSeconds = 0.06f;

private:
    Vec3 restScale_{1, 1, 1};
    bool held_ = false;
};

// Relays clicks on any graphic of its object to a listener.
class PointerClickRelay : public PointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick() override { onClick.Invoke(); }
};

} // namespace engine
