#pragma once
#include "Tessaro/Hex/LevelUpBehaviour.h"
#include "engine/Sprite.h"

#include <vector>

namespace Tessaro::Hex {

// The level of a tile and the pictures that show it.
class TileLevelBehaviour : public LevelUpBehaviour {
public:
    std::vector<engine::Color> levelColors;
    std::vector<engine::SpritePtr> levelSprites; // entry n pictures level n
    engine::SpritePtr SpriteIcon;

    int CurrentLevel() const override { return currentLevel_; }
    void SetCurrentLevel(int level) override;
    engine::Event<>& OnLevelChanged() override { return onLevelChanged_; }
    void LevelUp() override { SetCurrentLevel(currentLevel_ + 1); }
    void SetLevel(int level) { SetCurrentLevel(level); }

    // The entries for min(level, count - 1); none when the list is empty.
    engine::Color Color() const;
    engine::SpritePtr Sprite() const;
    engine::SpritePtr Icon() const { return SpriteIcon; }

private:
    int currentLevel_ = 0;
    engine::Event<> onLevelChanged_;
};

} // namespace Tessaro::Hex
