#pragma once
#include "engine/Math.h"

#include <optional>
#include <string>
#include <vector>

struct TileData {
    int Value = 0;            // the tile's level
    engine::Vec3 Position;    // its world position
};

// A saved board, stored as JSON: {"maxReachedLevel":…, "score":…, "tiles":[{"Value":…, "Position":{x,y,z}}]}.
class Savestate {
public:
    int maxReachedLevel = 0;
    int score = 0;
    std::vector<TileData> tiles;

    int MaxReachedLevel() const { return maxReachedLevel; }
    void SetMaxReachedLevel(int v) { maxReachedLevel = v; }
    int Score() const { return score; }
    void SetScore(int v) { score = v; }
    const std::vector<TileData>& Tiles() const { return tiles; }
    void SetTiles(std::vector<TileData> v) { tiles = std::move(v); }

    std::string ToJson() const;
    // None, with the reason in `error`, when the text is not a saved board.
    static std::optional<Savestate> FromJson(const std::string& text, std::string& error);
};
