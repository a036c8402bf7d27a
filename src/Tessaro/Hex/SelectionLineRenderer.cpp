/*
 * Rebuilds the whole line at each update, point by point, so it follows removals as well as
 * additions. A pair with a destroyed tile adds no points.
 */
#include "Tessaro/Hex/SelectionLineRenderer.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/Selection.h"
#include "engine/GameObject.h"

namespace Tessaro::Hex {

void SelectionLineRenderer::Awake() {
    if (!lineRenderer) lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
}

void SelectionLineRenderer::Clear() {
    if (lineRenderer) lineRenderer->SetPositionCount(0);
}

void SelectionLineRenderer::UpdateLine(const ISelection& selection) {
    Clear();
    // Starting at 1 leaves a chain of zero or one tile without a line; three live tiles give two
    // links, 12 points.
    for (int i = 1; i < selection.Count(); ++i)
        if (GameTile* from = selection.Get(i - 1), *to = selection.Get(i); from && to)
            AddLineSegment(from->transform().position(), to->transform().position());
}

void SelectionLineRenderer::AddLineSegment(engine::Vec3 start, engine::Vec3 end) {
    // Both ends are included, so consecutive links repeat the centre of the tile they share.
    for (float f : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) AddPoint(engine::Vec3::Lerp(start, end, f));
}

void SelectionLineRenderer::AddPoint(engine::Vec3 position) {
    if (!lineRenderer) return;
    int n = lineRenderer->positionCount() + 1;
    // The count has to grow first, so that index n - 1 exists when it is set.
    lineRenderer->SetPositionCount(n);
    lineRenderer->SetPosition(n - 1, {position.x, position.y, 0});
}

} // namespace Tessaro::Hex
