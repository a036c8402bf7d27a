#include "content/TilePrefab.h"

#include "content/CurrencyArt.h"
#include "content/TileArt.h"
#include "Tessaro/Hex/HexGameTile.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "Tessaro/Hex/TileMoveToBehaviour.h"
#include "Tessaro/Hex/TileRenderer.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"

using namespace engine;
using namespace Tessaro::Hex;

namespace content {
namespace {

// Locked tiles of the guide boards are shown dimmed, so the player sees what can be chained.
// Tinted when the lock changes, not every frame.
class LockTint : public Component {
public:
    Ref<GameTile> tile;
    Ref<SpriteRenderer> body;
    void Awake() override {
        if (!tile) return;
        Ref<LockTint> self(this);
        tile->OnClickChanged.Listen([self](bool) {
            if (self) self->show();
        });
        show();
    }

private:
    void show() {
        if (tile && body) body->color = tile->bClick ? Color(1, 1, 1, 1) : Color(0.55f, 0.55f, 0.6f, 1);
    }
};

// The ppc marker in the tile's top right corner; made the first time a tile shows it, as most
// tiles never do. It sits on the body, so it drops, hops and pops with it.
SpriteRenderer* ppcMarker(GameObject* tile) {
    GameObject* body = tile->Find("Body");
    GameObject* icon = GameObject::Create("Icon", body ? body : tile);
    icon->transform.localPosition = {0.3f, 0.27f, 0};
    auto* iconRenderer = icon->AddComponent<SpriteRenderer>();
    iconRenderer->sprite = PpcIconSprite();
    iconRenderer->size = {0.34f, 0.34f};
    iconRenderer->sortingOrder = TileRenderer::kDigitsOrder + 1; // over a chain's line, like the number
    return iconRenderer;
}

} // namespace

Prefab HexTilePrefab() {
    Prefab p;
    p.name = "HexTile";
    p.build = [](GameObject* tile) {
        auto* collider = tile->AddComponent<CircleCollider2D>();
        collider->radius = 0.5f;
        auto* level = tile->AddComponent<TileLevelBehaviour>();
        level->levelSprites = TileSprites();
        level->levelColors = TileColors();
        level->SpriteIcon = PpcIconSprite();
        auto* mover = tile->AddComponent<TileMoveToBehaviour>();
        auto* hex = tile->AddComponent<HexGameTile>();
        hex->inputCollider = collider;
        hex->levelUpBehaviour = level; // known here: spares the tile's search when it wakes
        hex->moveToBehaviour = mover;

        GameObject* body = GameObject::Create("Body", tile);
        auto* bodyRenderer = body->AddComponent<SpriteRenderer>();
        bodyRenderer->size = {1.1f, 0.95f};
        bodyRenderer->sortingOrder = 1;
        auto* tint = tile->AddComponent<LockTint>();
        tint->tile = hex;
        tint->body = bodyRenderer;
        auto* renderer = tile->AddComponent<TileRenderer>();
        renderer->spriteRenderer = bodyRenderer;
        renderer->gameTile = hex;
        renderer->levelBehaviour = level;
        renderer->makeIcon = ppcMarker;
        renderer->digitSprites = TileDigitSprites();
        mover->tileRenderer = renderer;
    };
    return p;
}

} // namespace content
