#include "Tessaro/Hex/ProcessInput.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"

namespace Tessaro::Hex {

engine::Sequence ProcessInput::Execute() {
    while (mouseInput.IsLeftButtonDown()) {
        GameTile* tile = nullptr;
        if (mouseInput.TryGetHitObject(tile) && tile->bClick && !GameBoard::bGameBoardLock)
            selectionHandler.HandleSelection(tile);
        co_await engine::NextFrame();
    }
}

} // namespace Tessaro::Hex
