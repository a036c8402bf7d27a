#pragma once
#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

// Receives a click: pointer pressed and released over the same object.
class PointerClickHandler : public Component {
public:
    virtual void OnPointerClick() = 0;
    virtual bool AcceptsClicks() const { return true; }
};

class Button : public PointerClickHandler {
public:
    bool interactable = true;
    Event<> onClick;
    void OnPointerClick() override;
    bool AcceptsClicks() const override { return interactable; }
    // Clicks as if the player did (the back key, scripts).
    void Click() { OnPointerClick(); }
};

// Relays clicks on any graphic of its object to a listener.
class PointerClickRelay : public PointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick() override { onClick.Invoke(); }
};

} // namespace engine
