/*
 * Holds a tile's icon, lock and collider state and raises events so that its look and its owners
 * can follow. Popping marks the tile destroyed first, then tells the listeners, settles the shared
 * icon count and leaves the object a short while for its effect.
 */
#include "Tessaro/Hex/GameTile.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/TileInterfaces.h"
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

void GameTile::SetClick(bool click) {
    // Setting the same value again raises no event.
    if (bClick == click) return;
    bClick = click;
    OnClickChanged.Invoke(click);
}

bool GameTile::Pop() {
    isDestroyed_ = true;
    bool had = showPpcIcon_;
    DisableCollider();
    OnTileDestroyed.Invoke(this);
    // Read again instead of using had: a listener may have hidden the icon during the event, and
    // then the count is not lowered here.
    if (showPpcIcon_) {
        showPpcIcon_ = false;
        OnSetIconVisible.Invoke(false);
        GameBoard::showPpcIconNum = std::max(0, GameBoard::showPpcIconNum - 1);
    }
    engine::GameObject::Destroy(gameObject(), 1.0f); // time for the pop effect
    return had;
}

ICanLevelUp* GameTile::Leveled() {
    // A separate flag, because null is a valid answer and is remembered too.
    if (!facetsFound_) findFacets();
    return leveled_;
}

ICanMoveTo* GameTile::Mover() {
    if (!facetsFound_) findFacets();
    return mover_;
}

// A tile's kind is fixed once it is made, so one look settles both.
void GameTile::findFacets() {
    leveled_ = dynamic_cast<ICanLevelUp*>(this);
    mover_ = dynamic_cast<ICanMoveTo*>(this);
    facetsFound_ = true;
}

} // namespace Tessaro::Hex
