#include "Tessaro/Hex/TileRenderer.h"

#include "engine/GameObject.h"

namespace Tessaro::Hex {

void TileRenderer::Awake() {
    gameTile_ = gameObject()->GetComponent<HexGameTile>();
    levelBehaviour_ = gameObject()->GetComponentInChildren<TileLevelBehaviour>(true);
    if (!gameTile_) return;
    destroyed_ = gameTile_->OnTileDestroyed.Subscribe([this](GameTile*) {
        if (spriteRenderer) spriteRenderer->gameObject()->SetActive(false);
    });
    icon_ = gameTile_->OnSetIconVisible.Subscribe([this](bool show) {
        if (SpriteIcon) SpriteIcon->gameObject()->SetActive(show);
    });
    if (levelBehaviour_) level_ = levelBehaviour_->OnLevelChanged().Subscribe([this] { levelChanged(); });
    levelChanged();
}

void TileRenderer::levelChanged() {
    if (spriteRenderer && levelBehaviour_) spriteRenderer->sprite = levelBehaviour_->Sprite();
}

void TileRenderer::OnDestroy() {
    destroyed_.reset();
    icon_.reset();
    level_.reset();
}

} // namespace Tessaro::Hex
