/*
 * Keeps the chain as an ordered vector without duplicates, and LineSelection redraws its line
 * after the base class has changed that vector. A destroyed tile keeps its slot, so Count() can
 * exceed the size of Tiles().
 */
#include "Tessaro/Hex/Selection.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/SelectionLineRenderer.h"

#include <algorithm>

namespace Tessaro::Hex {

bool Selection::IsLast(GameTile* tile) const { return !Selected.empty() && Selected.back() == tile; }

std::vector<GameTile*> Selection::Tiles() const {
    std::vector<GameTile*> live;
    for (auto& tile : Selected)
        if (tile) live.push_back(tile.get());
    return live;
}

bool Selection::Contains(GameTile* tile) const {
    return std::find(Selected.begin(), Selected.end(), tile) != Selected.end();
}

void Selection::Add(GameTile* tile) {
    // A repeated tile is ignored and keeps its first place in the order.
    if (!Contains(tile)) Selected.push_back(tile);
}

void Selection::Remove(GameTile* tile) {
    auto it = std::find(Selected.begin(), Selected.end(), tile);
    // Erasing closes the gap and keeps the order of the rest; a tile not in the chain changes
    // nothing.
    if (it != Selected.end()) Selected.erase(it);
}

LineSelection::LineSelection(SelectionLineRenderer* renderer) : lineRenderer(renderer) {}

void LineSelection::Clear() {
    Selection::Clear();
    ClearLine();
}

void LineSelection::Add(GameTile* tile) {
    Selection::Add(tile);
    // Must follow the base call, because the renderer reads the chain back through *this.
    if (lineRenderer) lineRenderer->UpdateLine(*this);
}

void LineSelection::Remove(GameTile* tile) {
    Selection::Remove(tile);
    if (lineRenderer) lineRenderer->UpdateLine(*this);
}

void LineSelection::ClearLine() {
    if (lineRenderer) lineRenderer->Clear();
}

} // namespace Tessaro::Hex
