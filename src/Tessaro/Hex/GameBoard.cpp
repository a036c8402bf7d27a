#include "Tessaro/Hex/GameBoard.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileManager.h"
#include "engine/GameObject.h"

namespace Tessaro::Hex {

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
    if (tile) tile->transform().localScale = tile->transform().localScale * cellSize;
    return tile;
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
    tile->bClick = bClick;
    return tile;
}

void GameBoard::Spawn(const std::vector<std::vector<int>>& initDates, const std::vector<std::vector<int>>& initDates2) {
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            Spawn(GetPosition(x, y), initDates.at(size_t(x)).at(size_t(y)), initDates2.at(size_t(x)).at(size_t(y)) > 0);
}

void GameBoard::ClearAllGameTiles() {
    size_t n = GameTiles().size();
    for (size_t i = 0; i < n; ++i) {
        auto tiles = GameTiles();
        if (tiles.empty()) break;
        tiles.front()->Pop();
    }
}

void GameBoard::ClearAllGameLock() {
    for (GameTile* tile : GameTiles()) tile->bClick = false;
}

void GameBoard::ClearAllPpcIcon() {
    for (GameTile* tile : GameTiles()) tile->SetIconVisible(false);
    showPpcIconNum = 0;
    showPpcIcon = false;
}

} // namespace Tessaro::Hex
