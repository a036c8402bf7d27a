/*
 * Looks up behaviours that are not yet set among the tile's children, inactive ones included, and
 * keeps those already set.
 */
#include "Tessaro/Hex/HexGameTile.h"

#include "engine/GameObject.h"

namespace Tessaro::Hex {

void HexGameTile::Awake() {
    if (!levelUpBehaviour) levelUpBehaviour = gameObject()->GetComponentInChildren<LevelUpBehaviour>(true);
    if (!moveToBehaviour) moveToBehaviour = gameObject()->GetComponentInChildren<MoveToBehaviour>(true);
}

} // namespace Tessaro::Hex
