/*
 * Weighs linearised channels into a luminance and divides the lighter by the darker, so argument
 * order doesn't matter: white and black give 1.05 / 0.05 = 21.
 */
#include "engine/Contrast.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
double linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
} // namespace

double RelativeLuminance(Color c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

double Contrast(Color a, Color b) {
    double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace engine
