#pragma once
#include "VelarixNS/BannerADPosition.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace VelarixNS {

// The desktop stand-in for the banner: a strip across the bottom (or top) of the screen.
class DesktopBanner {
public:
    static constexpr int kSortingOrder = 31000;
    static constexpr float kHeight = 100;

    static engine::GameObject* Show(BannerADPosition position, std::function<void()> onClick);
};

} // namespace VelarixNS
