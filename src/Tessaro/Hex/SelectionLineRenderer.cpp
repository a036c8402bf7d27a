/*
 * Shows the current chain in three ways: a line through its tiles, a mark on each tile, and a
 * preview of the merge result above the last one. Each update redraws the line from nothing and
 * compares the marked tiles with those of the time before. Clear takes all three away.
 */
#include "Tessaro/Hex/SelectionLineRenderer.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/Rules.h"
#include "Tessaro/Hex/Selection.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "Tessaro/Hex/TileRenderer.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace Tessaro::Hex {
namespace {
TileLevelBehaviour* levelOf(GameTile* tile) {
    return tile ? tile->gameObject()->GetComponentInChildren<TileLevelBehaviour>(true) : nullptr;
}
engine::Color lighter(engine::Color c, float toWhite) {
    // Moves each channel part of the way to 1: 0.2 with 0.45 becomes 0.56. The result is opaque
    // whatever alpha came in.
    return {engine::Lerp(c.r, 1, toWhite), engine::Lerp(c.g, 1, toWhite), engine::Lerp(c.b, 1, toWhite), 1};
}
} // namespace

void SelectionLineRenderer::Awake() {
    if (!lineRenderer) lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
}

void SelectionLineRenderer::Clear() {
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    // The references read as none for destroyed tiles, which are skipped.
    for (auto& renderer : chained_)
        if (renderer) renderer->ShowChained(false);
    chained_.clear();
    if (preview) preview->gameObject()->SetActive(false);
}

void SelectionLineRenderer::UpdateLine(const ISelection& selection) {
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    // A pair with a destroyed tile leaves a gap in the added points, not a failed update.
    for (int i = 1; i < selection.Count(); ++i)
        if (GameTile* from = selection.Get(i - 1), *to = selection.Get(i); from && to)
            AddLineSegment(from->transform().position(), to->transform().position());
    showChain(selection);
    showPreview(selection);
}

void SelectionLineRenderer::AddLineSegment(engine::Vec3 start, engine::Vec3 end) {
    // Both ends are included, so three tiles give 12 points and the middle tile's position appears
    // twice.
    for (float f : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) AddPoint(engine::Vec3::Lerp(start, end, f));
}

void SelectionLineRenderer::AddPoint(engine::Vec3 position) {
    if (!lineRenderer) return;
    int n = lineRenderer->positionCount() + 1;
    lineRenderer->SetPositionCount(n);
    // Depth is flattened to 0 whatever the tiles' own z is.
    lineRenderer->SetPosition(n - 1, {position.x, position.y, 0});
}

void SelectionLineRenderer::showChain(const ISelection& selection) {
    std::vector<engine::Ref<TileRenderer>> now;
    for (int i = 0; i < selection.Count(); ++i)
        if (GameTile* tile = selection.Get(i))
            if (auto* renderer = tile->gameObject()->GetComponent<TileRenderer>()) now.emplace_back(renderer);
    // Unmarks only the tiles that left: stepping back from A, B, C to A, B touches C here.
    for (auto& renderer : chained_)
        if (renderer && std::find(now.begin(), now.end(), renderer) == now.end()) renderer->ShowChained(false);
    for (auto& renderer : now) renderer->ShowChained(true);
    chained_ = std::move(now);
    // A light tint of the first tile's colour: it reads on the tiles it joins and between them.
    if (lineRenderer && selection.Count() > 0)
        if (TileLevelBehaviour* level = levelOf(selection.Get(0)))
            lineRenderer->color = lighter(level->Color(), 0.45f);
}

void SelectionLineRenderer::showPreview(const ISelection& selection) {
    if (!preview) return;
    GameTile* last = selection.GetLast();
    TileLevelBehaviour* level = levelOf(last);
    // Also hides the preview when the finger steps back to a single tile, or when the last tile
    // was destroyed and has no level to read.
    if (selection.Count() < Rules::MinRequiredTileCount || !level || level->levelSprites.empty()) {
        preview->gameObject()->SetActive(false);
        return;
    }
    // The same rules as the merge itself, so the preview matches its result: levels 3, 3 and 4 sum
    // to 32, level 5.
    const int made = std::min(Rules::MergedLevel(Rules::MergeSum(selection)), Rules::TopLevel);
    // A short sprite list repeats its last entry: with 8 sprites, level 10 shows index 7.
    preview->sprite = level->levelSprites[size_t(std::min(made, int(level->levelSprites.size()) - 1))];
    preview->gameObject()->transform.SetPosition(last->transform().position() + engine::Vec3(0, previewRise, 0));
    preview->gameObject()->SetActive(true);
    // One icon anywhere in the chain is enough, as the merge counts the icons of all its tiles.
    bool collects = false;
    for (int i = 0; i < selection.Count(); ++i)
        if (GameTile* tile = selection.Get(i); tile && tile->bshowPpcIcon()) collects = true;
    if (previewIcon) {
        previewIcon->sprite = level->Icon();
        previewIcon->gameObject()->SetActive(collects);
    }
}

} // namespace Tessaro::Hex
