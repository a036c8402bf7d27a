/*
 * Declares the factory that a board holds as an abstract base, and the template-based one that
 * fills it in. The base widens IGameTileFactory with overloads that take a level, which scripted
 * boards need.
 */
#pragma once
#include "Tessaro/Hex/GridInterfaces.h"
#include "engine/Component.h"

#include <vector>

namespace Tessaro::Hex {

class AbstractGameTileFactory : public engine::Component, public IGameTileFactory {
public:
    // The inherited overloads are declared again, since a new Spawn here would otherwise hide
    // them.
    GameTile* Spawn(const engine::Prefab& tileTemplate, engine::Vec3 position) override = 0;
    virtual GameTile* Spawn(engine::Vec3 position, int data) = 0;
    GameTile* Spawn(engine::Vec3 position) override = 0;
    virtual GameTile* Spawn(const engine::Prefab& tileTemplate, engine::Vec3 position, int data) = 0;
};

// Makes tiles from its templates with a level from the spawn range and the ppc icon rule.
class GameTileFactory : public AbstractGameTileFactory {
public:
    std::vector<engine::Prefab> templates;
    // Parent of the tiles made; Awake creates one if none is set.
    engine::Ref<engine::GameObject> gameTileContainer;

    void Awake() override;

    GameTile* Spawn(const engine::Prefab& tileTemplate, engine::Vec3 position) override;
    GameTile* Spawn(engine::Vec3 position, int data) override;
    GameTile* Spawn(engine::Vec3 position) override;
    GameTile* Spawn(const engine::Prefab& tileTemplate, engine::Vec3 position, int data) override;

private:
    // Shared by both template overloads, which add the level themselves; null when the template
    // carries no GameTile.
    GameTile* create(const engine::Prefab& tileTemplate, engine::Vec3 position);
};

} // namespace Tessaro::Hex
