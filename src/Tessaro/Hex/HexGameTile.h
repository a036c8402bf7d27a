/*
 * Forwards level and motion calls to separate components, so that callers such as the merge need
 * only the two interfaces.
 */
#pragma once
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/LevelUpBehaviour.h"

namespace Tessaro::Hex {

// A tile with a level and motion, each handed to its behaviour.
class HexGameTile : public GameTile, public ICanLevelUp, public ICanMoveTo {
public:
    engine::Ref<LevelUpBehaviour> levelUpBehaviour;
    engine::Ref<MoveToBehaviour> moveToBehaviour;

    // The tile itself serves as both interfaces.
    HexGameTile() { SetFacets(this, this); }
    void Awake() override;

    int CurrentLevel() const override { return levelUpBehaviour->CurrentLevel(); }
    void SetCurrentLevel(int level) override { levelUpBehaviour->SetCurrentLevel(level); }
    engine::Event<>& OnLevelChanged() override { return levelUpBehaviour->OnLevelChanged(); }
    void LevelUp() override { levelUpBehaviour->LevelUp(); }
    // A tile without a motion behaviour counts as at rest; the other forwarding calls need their
    // behaviour to be set.
    bool IsMoving() const override { return moveToBehaviour && moveToBehaviour->IsMoving(); }
    void MoveTo(engine::Vec3 target) override { moveToBehaviour->MoveTo(target); }
    void MoveTo(engine::Vec3 target, float duration) override { moveToBehaviour->MoveTo(target, duration); }
};

} // namespace Tessaro::Hex
