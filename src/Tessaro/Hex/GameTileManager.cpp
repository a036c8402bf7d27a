/*
 * Keeps the registry of live tiles: registering stores a tile together with a subscription to its
 * destruction event, and that event removes the entry again.
 */
#include "Tessaro/Hex/GameTileManager.h"

#include <algorithm>

namespace Tessaro::Hex {

void GameTileManager::Awake() { instance_ = this; }

void GameTileManager::OnDestroy() {
    // A newer manager may have taken the slot in its Awake, and must keep it.
    if (instance_ == this) instance_ = nullptr;
}

void GameTileManager::Register(GameTile* tile) {
    tiles_.push_back({engine::Ref<GameTile>(tile), tile->OnTileDestroyed.Subscribe([this](GameTile* t) { Deregister(t); })});
}

void GameTileManager::Deregister(GameTile* tile) {
    auto it = std::find_if(tiles_.begin(), tiles_.end(), [tile](const Entry& e) { return e.tile.get() == tile; });
    if (it == tiles_.end()) return;
    tiles_.erase(it); // and with it the subscription
}

std::vector<GameTile*> GameTileManager::GameTiles() const {
    std::vector<GameTile*> live;
    // References that have emptied without a pop are passed over.
    for (auto& e : tiles_)
        if (e.tile) live.push_back(e.tile.get());
    return live;
}

} // namespace Tessaro::Hex
