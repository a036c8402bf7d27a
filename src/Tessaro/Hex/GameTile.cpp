#include "Tessaro/Hex/GameTile.h"

#include "Tessaro/Hex/GameBoard.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace Tessaro::Hex {

void GameTile::EnableCollider() {
    if (inputCollider) inputCollider->SetEnabled(true);
}

void GameTile::DisableCollider() {
    if (inputCollider) inputCollider->SetEnabled(false);
}

void GameTile::SetIconVisible(bool bshow) {
    showPpcIcon_ = bshow;
    OnSetIconVisible.Invoke(bshow);
}

bool GameTile::Pop() {
    isDestroyed_ = true;
    bool had = showPpcIcon_;
    DisableCollider();
    OnTileDestroyed.Invoke(this);
    if (showPpcIcon_) {
        showPpcIcon_ = false;
        OnSetIconVisible.Invoke(false);
        GameBoard::showPpcIconNum = std::max(0, GameBoard::showPpcIconNum - 1);
    }
    engine::GameObject::Destroy(gameObject(), 1.0f); // time for the pop effect
    return had;
}

} // namespace Tessaro::Hex
