#pragma once
#include <string>

// Redemption channel, written by name into redemption records.
enum class ExchangeType { PayPal = 0, Amazon = 1, Itunes = 2, GooglePlay = 3, Playstation = 4, Steam = 5, Xbox = 6 };

std::string ToString(ExchangeType type);
