/*
 * Turns a redemption channel into its name, or its decimal number when outside 0 to 6.
 */
#include "Ppc/ExchangeType.h"

std::string ToString(ExchangeType type) {
    static const char* const names[] = {"PayPal", "Amazon", "Itunes", "GooglePlay", "Playstation", "Steam", "Xbox"};
    int v = static_cast<int>(type);
    return v >= 0 && v < 7 ? names[v] : std::to_string(v);
}
