/*
 * Maps a gift-card number to its channel name and picture path, and keeps loaded pictures by path
 * for later calls.
 */
#include "Ppc/listview/ExchangeChannels.h"

#include "Ppc/PpcManager.h"
#include "Ppc/util/UIUtil.h"
#include "engine/ProcessReset.h"

#include <array>
#include <map>

namespace {
// A picture is loaded once for the run, by the painter set when it was first asked.
std::map<std::string, engine::SpritePtr>& loadedPictures() {
    static std::map<std::string, engine::SpritePtr> loaded;
    return loaded;
}
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    // Kept pictures may come from the painter, so both are dropped together; otherwise a restarted
    // run would still show the old painter's work.
    loadedPictures().clear();
    ExchangeChannels::painter = nullptr;
});
} // namespace

std::optional<ExchangeChannels::Channel> ExchangeChannels::ForNum(int num) {
    static const std::array<const char*, 8> pictures{"Exchange/amazon",      "Exchange/visa_card", "Exchange/google",
                                                     "Exchange/master_card", "Exchange/appstore",  "Exchange/playstation",
                                                     "Exchange/steam",       "Exchange/xbox"};
    if (num < 1 || num > 8) return std::nullopt;
    // Numbers start at 1 and the arrays at 0, so 8 reads entry 7; names and pictures must stay in
    // the same order.
    return Channel{PpcManager::Instance().exchaneType[size_t(num - 1)], pictures[size_t(num - 1)]};
}

engine::SpritePtr ExchangeChannels::Picture(int num) {
    auto channel = ForNum(num);
    if (!channel) return nullptr;
    auto& slot = loadedPictures()[channel->picture];
    // Only an empty slot is filled, so a load that gave null is tried again on the next call.
    if (!slot) slot = painter ? painter(num) : UIUtil::LoadSourceSprite(channel->picture);
    return slot;
}
