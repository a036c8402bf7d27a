/*
 * Once per frame while the left button is down, hands the tile under the pointer to the selection
 * handler; release ends the sequence.
 */
#include "Tessaro/Hex/ProcessInput.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/PuzzleHooks.h"

namespace Tessaro::Hex {

engine::Sequence ProcessInput::Execute() {
    while (mouseInput.IsLeftButtonDown()) {
        GameTile* tile = nullptr;
        // The hit test comes first because tile stays null until it succeeds.
        if (mouseInput.TryGetHitObject(tile) && tile->bClick && !GameBoard::bGameBoardLock &&
            PuzzleHooks::Current().BoardTakesTouches())
            selectionHandler.HandleSelection(tile);
        co_await engine::NextFrame();
    }
}

} // namespace Tessaro::Hex
