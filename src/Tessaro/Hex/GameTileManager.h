#pragma once
#include "Tessaro/Hex/GameTile.h"

#include <map>
#include <vector>

namespace Tessaro::Hex {

// The one owner of the list of live tiles, in creation order.
class GameTileManager : public engine::Component {
public:
    static GameTileManager* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    void Register(GameTile* tile);
    void Deregister(GameTile* tile);
    // The live tiles; a popped tile has left at once.
    std::vector<GameTile*> GameTiles() const;
    // Whether any live tile passes `test`, without copying the list (asked every frame of a wait).
    template <typename F>
    bool AnyTile(F&& test) const {
        for (auto& e : tiles_)
            if (GameTile* t = e.tile.get(); t && test(t)) return true;
        return false;
    }

private:
    static inline GameTileManager* instance_ = nullptr;
    struct Entry {
        engine::Ref<GameTile> tile;
        engine::Subscription destroyed;
    };
    std::vector<Entry> tiles_;
};

} // namespace Tessaro::Hex
