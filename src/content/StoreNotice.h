#pragma once
#include <string>

namespace content {

// A card over the running screen that tells the player something about their saved progress
// ("StoreNotice/Card/Text"); "OK" closes it, and it goes by itself after a while.
void ShowStoreNotice(const std::string& text);

} // namespace content
