#pragma once
#include "engine/Sprite.h"

#include <functional>
#include <optional>
#include <string>

// The gift-card channels by their 1-based number: name and picture resource.
class ExchangeChannels {
public:
    static constexpr const char* kBalanceText = "$100";
    static constexpr const char* kCoinsText = "295500";

    struct Channel {
        std::string name;
        std::string picture; // resource path
    };
    // Numbers 1..8; none for any other.
    static std::optional<Channel> ForNum(int num);
    // The channel's picture: the screens' painter's when one is set (sharp at any size), else
    // the resource, loaded once; none (logged) when it cannot be loaded.
    static engine::SpritePtr Picture(int num);
    static inline std::function<engine::SpritePtr(int num)> painter; // set by the screens' content
};
