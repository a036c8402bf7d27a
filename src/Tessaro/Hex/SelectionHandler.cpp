/*
 * Decides what a touched tile does to the chain: join it, undo its last step, or nothing. It can
 * be called every frame with the same tile, since the chain's last tile matches neither case.
 */
#include "Tessaro/Hex/SelectionHandler.h"

#include "services/GameEvents.h"
#include "Tessaro/Hex/Selection.h"

namespace Tessaro::Hex {

SelectionHandler::SelectionHandler(const IGameGrid& grid, ISelection& s) : selection(s) {
    connectionValidators.push_back(std::make_unique<LevelValidator>(s));
    connectionValidators.push_back(std::make_unique<GridDistanceValidator>(grid));
}

void SelectionHandler::HandleSelection(GameTile* tile) {
    if (IsSelectable(tile)) {
        selection.Add(tile);
        // The first tile is silent, so the length sent with Joined starts at 2.
        if (selection.Count() >= 2) {
            Events::GameEvents<Events::SFXEventType>::Trigger(Events::SFXEventType::Select);
            Events::GameEvents<Events::ChainSound>::Trigger({Events::ChainSound::Kind::Joined, selection.Count()});
        }
    } else if (IsSecondToLast(tile)) {
        // With A, B, C chained, a return to B drops C; touching A changes nothing.
        selection.Remove(selection.GetLast());
    }
}

bool SelectionHandler::AreConnectable(GameTile* first, GameTile* second) const {
    for (auto& v : connectionValidators)
        if (!v->IsValid(first, second)) return false;
    return true;
}

bool SelectionHandler::IsSelectable(GameTile* tile) const {
    if (selection.Contains(tile)) return false;
    // A first tile has no predecessor to connect to, so the validators are not asked.
    if (selection.IsEmpty()) return true;
    return AreConnectable(selection.GetLast(), tile);
}

bool SelectionHandler::IsSecondToLast(GameTile* tile) const {
    // The count is tested first because Get throws on an index out of range.
    return selection.Count() >= 2 && selection.Get(selection.Count() - 2) == tile;
}

} // namespace Tessaro::Hex
