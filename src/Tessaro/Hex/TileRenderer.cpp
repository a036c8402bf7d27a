#include "Tessaro/Hex/TileRenderer.h"

#include "engine/GameObject.h"

namespace Tessaro::Hex {

void TileRenderer::Awake() {
    gameTile_ = gameObject()->GetComponent<HexGameTile>();
    levelBehaviour_ = gameObject()->GetComponentInChildren<TileLevelBehaviour>(true);
    if (!gameTile_) return;
    destroyedToken_ = gameTile_->OnTileDestroyed.Subscribe([this](GameTile*) {
        if (spriteRenderer) spriteRenderer->gameObject()->SetActive(false);
    });
    iconToken_ = gameTile_->OnSetIconVisible.Subscribe([this](bool show) {
        if (SpriteIcon) SpriteIcon->gameObject()->SetActive(show);
    });
    if (levelBehaviour_) levelToken_ = levelBehaviour_->OnLevelChanged().Subscribe([this] { levelChanged(); });
    levelChanged();
}

void TileRenderer::levelChanged() {
    if (spriteRenderer && levelBehaviour_) spriteRenderer->sprite = levelBehaviour_->Sprite();
}

void TileRenderer::OnDestroy() {
    if (gameTile_) {
        gameTile_->OnTileDestroyed.Unsubscribe(destroyedToken_);
        gameTile_->OnSetIconVisible.Unsubscribe(iconToken_);
    }
    if (levelBehaviour_) levelBehaviour_->OnLevelChanged().Unsubscribe(levelToken_);
}

} // namespace Tessaro::Hex
