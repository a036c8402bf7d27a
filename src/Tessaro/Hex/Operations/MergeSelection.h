#pragma once
#include "Tessaro/Hex/GridInterfaces.h"
#include "Tessaro/Hex/Operations/IOperation.h"
#include "Tessaro/Hex/Validators.h"
#include "engine/Ref.h"

namespace Tessaro::Hex {
class GameBoard;
class LineSelection;
} // namespace Tessaro::Hex

namespace Tessaro::Hex::Operations {

// Merges the chain into its last tile: level floor(log2 of the sum of 2^level), at most 10.
class MergeSelection : public IOperation {
public:
    MergeSelection(GameBoard& board, LineSelection& selection);
    engine::Sequence Execute() override;
    // Raises the stage end; handed to the guide as its completion callback.
    void GameEnd(int index);
    // The same without a merge: what a deferred stage end runs, after the merge may be gone.
    static void RaiseStageEnd(int index);

    GameBoard& gameBoard;
    LineSelection& selection;
    SelectionValidator selectionValidator;
    int newLevel = 0;
    engine::Ref<GameTile> last; // the chain's last tile, which the others merge into

private:
    void LevelUp(GameTile* tile, int level);
};

} // namespace Tessaro::Hex::Operations
