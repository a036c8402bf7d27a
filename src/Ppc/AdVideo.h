#pragma once
#include "engine/Event.h"
#include "Ppc/Listeners.h"
#include "engine/Component.h"

// Put on any scene object that must be visible exactly while the cash switch is on.
class AdVideo : public engine::Component, public IIsOpenListener {
public:
    void Awake() override;
    void OnDestroy() override;
    void refreshIsOpen(bool isOpen) override;

private:
    engine::Subscription switch_;
};
