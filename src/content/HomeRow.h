#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <vector>

namespace content {

// The buttons at the foot of the home screen, spread evenly over the shown ones: a button that
// follows the cash switch leaves no gap when it hides.
class HomeRow : public engine::Component {
public:
    static constexpr float kStep = 140; // from one button's centre to the next
    static constexpr float kCentre = 360;

    std::vector<engine::Ref<engine::GameObject>> buttons; // left to right

    void LateUpdate() override;

private:
    std::vector<bool> shown_; // what was laid out last
};

} // namespace content
