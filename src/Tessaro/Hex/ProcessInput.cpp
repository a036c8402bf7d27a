#include "Tessaro/Hex/ProcessInput.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/Selection.h"

namespace Tessaro::Hex {

engine::Sequence ProcessInput::Execute() {
    reading = true;
    bool live = true;
    if (held.Any()) {
        HeldPresses::Press press = held.TakeOldest();
        if (!HeldPresses::StillStands(press)) {
            // The board moved under the finger: the whole press is refused, where it shows.
            HeldPresses::Refuse(press);
            live = false;
        } else {
            for (auto& touch : press.touches)
                if (touch.tile && touch.tile->bClick) selectionHandler.HandleSelection(touch.tile.get());
        }
        if (press.released) {
            reading = false;
            co_return;
        }
    }
    engine::Ref<GameTile> under; // the tile the finger was on last frame
    while (mouseInput.IsLeftButtonDown()) {
        GameTile* tile = nullptr;
        if (live && mouseInput.TryGetHitObject(tile) && tile->bClick && !GameBoard::bGameBoardLock &&
            PuzzleHooks::Current().BoardTakesTouches()) {
            const bool arrived = under.get() != tile, wasChained = selectionHandler.selection.Contains(tile);
            selectionHandler.HandleSelection(tile);
            // A tile the chain cannot take says so once, when the finger reaches it.
            if (arrived && !wasChained && !selectionHandler.selection.Contains(tile)) tile->OnTouchRefused.Invoke();
        }
        under = tile;
        co_await engine::NextFrame();
    }
    reading = false;
}

} // namespace Tessaro::Hex
