/*
 * Builds tiles from templates: each is instantiated under the container, registered with the tile
 * manager and given a level. The overloads without a template pick one at random and pass on to
 * those that take one. Without a given level, the level is drawn from the board's range and the
 * icon is decided by the puzzle hooks; with one, the icon is left alone.
 */
#include "Tessaro/Hex/GameTileFactory.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTileManager.h"
#include "Tessaro/Hex/ListExtensions.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace Tessaro::Hex {

void GameTileFactory::Awake() {
    if (!gameTileContainer) gameTileContainer = engine::GameObject::Create("Game Tiles");
}

GameTile* GameTileFactory::create(const engine::Prefab& tileTemplate, engine::Vec3 position) {
    engine::GameObject* object = tileTemplate.Instantiate(gameTileContainer.get(), position);
    object->transform.localRotation = 0;
    auto* tile = object->GetComponent<GameTile>();
    if (!tile) {
        engine::Log::Error("GameTileFactory the template \"" + tileTemplate.name + "\" makes no GameTile");
        return nullptr;
    }
    // The manager learns of the tile before its level is set; with no manager the tile is still
    // made, but unregistered.
    if (auto* manager = GameTileManager::Instance()) manager->Register(tile);
    return tile;
}

GameTile* GameTileFactory::Spawn(const engine::Prefab& tileTemplate, engine::Vec3 position) {
    GameTile* tile = create(tileTemplate, position);
    if (!tile) return nullptr;
    auto* level = tile->gameObject()->GetComponentInChildren<TileLevelBehaviour>(true);
    // A tile without a level behaviour gets no icon either, and the hook is not asked.
    if (!level) return tile;
    // With the starting bounds 0 and 3 this draws 0, 1 or 2.
    level->SetLevel(engine::Random::Range(GameBoard::MinReachedLevel, GameBoard::MaxReachedLevel));
    // HexCashHooks compares the icon count with its limit, so it is asked before this tile is
    // counted. GameTile::Pop takes the count down again.
    bool icon = PuzzleHooks::Current().NewTileCarriesIcon();
    if (icon) ++GameBoard::showPpcIconNum;
    tile->SetIconVisible(icon);
    return tile;
}

GameTile* GameTileFactory::Spawn(engine::Vec3 position) {
    // Nothing to pick from: the caller gets null and must expect it.
    if (templates.empty()) return nullptr;
    return Spawn(GetRandom(templates), position);
}

GameTile* GameTileFactory::Spawn(engine::Vec3 position, int data) {
    if (templates.empty()) return nullptr;
    return Spawn(GetRandom(templates), position, data);
}

GameTile* GameTileFactory::Spawn(const engine::Prefab& tileTemplate, engine::Vec3 position, int data) {
    GameTile* tile = create(tileTemplate, position);
    if (!tile) return nullptr;
    if (auto* level = tile->gameObject()->GetComponentInChildren<TileLevelBehaviour>(true)) level->SetLevel(data);
    return tile;
}

} // namespace Tessaro::Hex
