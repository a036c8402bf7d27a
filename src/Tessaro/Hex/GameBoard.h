#pragma once
#include "Tessaro/Hex/GameGrid.h"
#include "Tessaro/Hex/GameTileFactory.h"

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

private:
    GameTile* scaled(GameTile* tile) const;
};

} // namespace Tessaro::Hex
