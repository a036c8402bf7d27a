#pragma once
#include <string>

// Why a reward configuration document stopped applying, and where.
struct ConfigParseError {
    std::string message;
    std::string element; // path of the node at fault, e.g. "config/daily/day[3]/coin"

    std::string what() const { return element.empty() ? message : message + " (at " + element + ")"; }
};
