#pragma once
#include <string>

namespace engine {

// Number texts of the game's one culture.
namespace Format {
// The shortest text that reads back as the same float: 0.5, 12, 3.25, -0.2.
std::string Shortest(float value);
// Two decimals of the float's exact value, halves away from zero: 0.125f -> "0.13".
std::string TwoDecimals(float value);
// The float nearest to the value rounded to cents as above.
float RoundToCents(float value);
} // namespace Format

} // namespace engine
