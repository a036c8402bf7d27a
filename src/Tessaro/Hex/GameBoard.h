#pragma once
#include "Tessaro/Hex/GameGrid.h"
#include "Tessaro/Hex/GameTileFactory.h"
#include "Tessaro/Hex/TileCellIndex.h"

#include <vector>

namespace Tessaro::Hex {

// The board: a grid that spawns tiles through its factory. Its statics are the
// puzzle's tuning state for the whole process and survive scene reloads.
class GameBoard : public GameGrid, public IGameBoard, public IGameTileFactory {
public:
    static inline int MaxReachedLevel = 3;   // exclusive upper bound of a new tile's level
    static inline int MinReachedLevel = 0;   // inclusive lower bound
    static inline int StepNumber = 0;        // merges in the current stage
    static inline bool showPpcIcon = false;
    static inline int showPpcIconMaxNum = 5;
    static inline int showPpcIconNum = 0;
    static inline bool bFillEmptyCells = true;
    static inline bool bGameBoardLock = false;
    static inline int popPpcViewTimes = 0;   // icons collected by the merge in progress
    // The statics above as at program start (tests); a new static belongs there too.
    static void Reset();

    engine::Ref<AbstractGameTileFactory> gameTileFactory;

    std::vector<GameTile*> GameTiles() const override;
    GameTile* Spawn(const engine::Prefab& tileTemplate, engine::Vec3 position) override;
    GameTile* Spawn(engine::Vec3 position) override;
    void Spawn();
    GameTile* Spawn(engine::Vec3 position, int initDate, bool bClick);
    // Levels and locks indexed by column, then row.
    void Spawn(const std::vector<std::vector<int>>& initDates, const std::vector<std::vector<int>>& initDates2);
    void ClearAllGameTiles();
    void ClearAllGameLock();
    void ClearAllPpcIcon();

    // The tile standing in cell (x, y): what a point query at the cell's centre finds while
    // the tiles are at rest, a moving tile counting in the cell it is bound for.
    GameTile* TileAt(int x, int y) const { return Cells().At(x, y); }
    // The tiles by cell, filed again from where they stand if the grid changed shape.
    const TileCellIndex& Cells() const;
    // Starts the tile's move to cell (x, y) at its own speed; it belongs there from now on.
    void MoveTileTo(GameTile* tile, int x, int y);

private:
    GameTile* scaled(GameTile* tile) const;
    TileCellIndex& cells() const;
    // Files a tile in the cell its position covers, unless a tile there is found first.
    void file(GameTile* tile) const;

    mutable TileCellIndex cells_;
    struct Shape {
        int width = -1, height = -1;
        float cellSize = 0;
        engine::Vec3 position;
        bool operator==(const Shape&) const = default;
    };
    mutable Shape filedFor_;
};

} // namespace Tessaro::Hex
