#pragma once
#include "engine/Sprite.h"

#include <string>

// What a gift-card item hands to the request popup: its channel, picture and the two texts.
struct ExchangeItemView {
    std::string type;
    engine::SpritePtr picture;
    std::string balance; // "$100"
    std::string coins;   // "295500"
};
