#pragma once
#include <string>

// Holds the reward configuration built into the program: the one a fresh installation
// plays with until a downloaded copy is cached.
class Config {
public:
    static const std::string XML;
};
