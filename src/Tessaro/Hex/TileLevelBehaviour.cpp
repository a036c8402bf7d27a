/*
 * Stores a level, announces each write once the new value is readable, and looks up colour and
 * sprite by it.
 */
#include "Tessaro/Hex/TileLevelBehaviour.h"

#include <algorithm>

namespace Tessaro::Hex {

void TileLevelBehaviour::SetCurrentLevel(int level) {
    currentLevel_ = level;
    onLevelChanged_.Invoke();
}

engine::Color TileLevelBehaviour::Color() const {
    if (levelColors.empty()) return {};
    // Levels outside the list use its nearest end: with 5 colours, 7 reads index 4 and -1 reads
    // index 0.
    return levelColors[size_t(std::clamp(currentLevel_, 0, int(levelColors.size()) - 1))];
}

engine::SpritePtr TileLevelBehaviour::Sprite() const {
    if (levelSprites.empty()) return nullptr;
    return levelSprites[size_t(std::clamp(currentLevel_, 0, int(levelSprites.size()) - 1))];
}

} // namespace Tessaro::Hex
