#pragma once
#include "Tessaro/Hex/HexGameTile.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "engine/SpriteRenderer.h"

namespace Tessaro::Hex {

// Shows a tile: the body follows the level, the icon follows the ppc mark.
class TileRenderer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer; // the body
    engine::Ref<engine::GameObject> textMesh;           // not driven by code
    engine::Ref<engine::SpriteRenderer> SpriteIcon;     // on a child object

    // Subscribed at creation so that the level given right after spawning shows at once.
    void Awake() override;
    void OnDestroy() override;

private:
    void levelChanged();
    engine::Ref<HexGameTile> gameTile_;
    engine::Ref<TileLevelBehaviour> levelBehaviour_;
    engine::Subscription destroyed_, level_, icon_;
};

} // namespace Tessaro::Hex
