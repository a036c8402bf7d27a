#pragma once
#include "engine/Component.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace VelarixNS {

// The desktop stand-in for a full-screen ad: a screen over everything with a countdown
// of real seconds; a click skips it.
class DesktopAdOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 32000;

    // `onClick` runs on the first click; `onFinished(watched)` once, as the overlay goes:
    // watched is false when a click cut it short.
    static engine::GameObject* Show(const std::string& title, double seconds, std::function<void()> onClick,
                                    std::function<void(bool watched)> onFinished);

    void Start() override;

private:
    engine::Sequence run();
    void click();

    double seconds_ = 0;
    bool skipped_ = false;
    engine::Text* countdown_ = nullptr;
    std::function<void()> onClick_;
    std::function<void(bool)> onFinished_;
};

} // namespace VelarixNS
