#pragma once
#include "engine/Math.h"

namespace engine {

// WCAG's relative luminance of a colour (its alpha ignored) and the contrast ratio of two,
// from 1 (the same) to 21 (black on white).
double RelativeLuminance(Color c);
double Contrast(Color a, Color b);

} // namespace engine
