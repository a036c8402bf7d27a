#pragma once
#include "engine/Component.h"

namespace Ppc::ui {

// A main-screen button that opens a reward popup: its tap pauses the game first (the popups
// resume it when they close).
class PopParent : public engine::Component {
public:
    virtual void doClick();
};

} // namespace Ppc::ui
