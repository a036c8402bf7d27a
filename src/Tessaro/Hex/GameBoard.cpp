/*
 * Spawns, moves and clears the board's tiles and keeps an index of which tile rests on which cell.
 * A new tile goes from the factory through scaled, which sizes it and files it in the index.
 * Access to the index goes through cells(), which first refiles the tiles if the board's shape or
 * position has changed. The counters and flags set by Reset belong to no single board.
 */
#include "Tessaro/Hex/GameBoard.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileManager.h"
#include "Tessaro/Hex/TileInterfaces.h"
#include "engine/GameObject.h"
#include "engine/ProcessReset.h"

#include <algorithm>

namespace Tessaro::Hex {

// Called without an object, so these fields are static and outlive a board; one left out here
// would carry its value over.
void GameBoard::Reset() {
    MaxReachedLevel = 3;
    MinReachedLevel = 0;
    StepNumber = 0;
    showPpcIcon = false;
    showPpcIconMaxNum = 5;
    showPpcIconNum = 0;
    bFillEmptyCells = true;
    bGameBoardLock = false;
    popPpcViewTimes = 0;
}

std::vector<GameTile*> GameBoard::GameTiles() const {
    auto* manager = GameTileManager::Instance();
    return manager ? manager->GameTiles() : std::vector<GameTile*>{};
}

GameTile* GameBoard::scaled(GameTile* tile) const {
    if (!tile) return nullptr;
    // Sized before filing, as file tests the tile's collider. The scale is multiplied, so a second
    // pass would enlarge or shrink the tile again.
    tile->transform().localScale = tile->transform().localScale * cellSize;
    file(tile);
    return tile;
}

const TileCellIndex& GameBoard::Cells() const { return cells(); }

TileCellIndex& GameBoard::cells() const {
    // The corner follows from these; the position alone is cheaper to ask, as every lookup does.
    Shape now{width, height, cellSize, transform().position()};
    // The usual way out, and also what ends the recursion when file calls back during a rebuild.
    if (now == filedFor_) return cells_;
    // Rare (the scene sets the shape before the first tile): every tile is filed afresh,
    // in creation order, as the physics query takes the oldest collider first.
    std::vector<GameTile*> tiles = GameTiles();
    // Adds tiles that the index holds but the manager does not list; they must be collected before
    // the index is reset.
    for (GameTile* t : cells_.Filed())
        if (std::find(tiles.begin(), tiles.end(), t) == tiles.end()) tiles.push_back(t);
    // Set before the loop below: file calls cells() again, and with the old shape still recorded
    // each call would start another rebuild without end.
    filedFor_ = now;
    cells_.Reset(width, height);
    for (GameTile* t : tiles) file(t);
    return cells_;
}

void GameBoard::file(GameTile* tile) const {
    TileCellIndex& index = cells();
    int x = 0, y = 0;
    CellNear(tile->transform().position(), x, y);
    // The first tile filed in a cell keeps it, which is why the order of a rebuild matters.
    if (!index.Contains(x, y) || index.At(x, y)) return;
    engine::Collider2D* collider = tile->inputCollider.get();
    // CellNear only proposes a cell; the tile gets it if its collider covers the cell's centre. A
    // tile without a collider is not filed.
    if (collider && collider->OverlapPoint(GetPosition(x, y).xy())) index.Place(tile, x, y);
}

void GameBoard::MoveTileTo(GameTile* tile, int x, int y) {
    ICanMoveTo* mover = tile ? tile->Mover() : nullptr;
    if (!mover) return;
    mover->MoveTo(GetPosition(x, y));
    // Filed under the target as soon as the move begins, so lookups find the tile there while it
    // is still travelling.
    if (mover->IsMoving()) cells().Place(tile, x, y); // a tile that cannot move stays where it is
}

GameTile* GameBoard::Spawn(const engine::Prefab& tileTemplate, engine::Vec3 position) {
    return gameTileFactory ? scaled(gameTileFactory->Spawn(tileTemplate, position)) : nullptr;
}

GameTile* GameBoard::Spawn(engine::Vec3 position) {
    return gameTileFactory ? scaled(gameTileFactory->Spawn(position)) : nullptr;
}

void GameBoard::Spawn() {
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) Spawn(GetPosition(x, y));
}

GameTile* GameBoard::Spawn(engine::Vec3 position, int initDate, bool bClick) {
    if (!gameTileFactory) return nullptr;
    GameTile* tile = scaled(gameTileFactory->Spawn(position, initDate));
    if (!tile) return nullptr;
    tile->SetIconVisible(false);
    tile->SetClick(bClick);
    return tile;
}

// Both tables are indexed [x][y] and must cover width by height: at() throws on a short one, after
// earlier cells have already been spawned. A value above 0 in initDates2 sets the tile's click
// flag.
void GameBoard::Spawn(const std::vector<std::vector<int>>& initDates, const std::vector<std::vector<int>>& initDates2) {
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            Spawn(GetPosition(x, y), initDates.at(size_t(x)).at(size_t(y)), initDates2.at(size_t(x)).at(size_t(y)) > 0);
}

void GameBoard::ClearAllGameTiles() {
    // The list is fetched anew each round, as Pop may change it, and the count taken here bounds
    // the loop even if a popped tile stays listed.
    size_t n = GameTiles().size();
    for (size_t i = 0; i < n; ++i) {
        auto tiles = GameTiles();
        if (tiles.empty()) break;
        tiles.front()->Pop();
    }
}

void GameBoard::ClearAllGameLock() {
    for (GameTile* tile : GameTiles()) tile->SetClick(false);
}

void GameBoard::ClearAllPpcIcon() {
    for (GameTile* tile : GameTiles()) tile->SetIconVisible(false);
    // The count and flag are cleared along with the icons, so they agree with a board that shows
    // none.
    showPpcIconNum = 0;
    showPpcIcon = false;
}

} // namespace Tessaro::Hex

namespace {
// Constructing this object registers the hook, so no other code has to call it.
const engine::ProcessReset resetAtStart(engine::ProcessReset::kPuzzle, [] {
    Tessaro::Hex::GameBoard::Reset();
});
} // namespace
