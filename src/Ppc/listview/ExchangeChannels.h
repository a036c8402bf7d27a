#pragma once
#include "engine/Sprite.h"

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
    // The channel's picture, loaded once; none (logged) when it cannot be loaded.
    static engine::SpritePtr Picture(int num);
};
