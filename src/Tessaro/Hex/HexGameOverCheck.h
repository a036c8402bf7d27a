#pragma once
#include "Tessaro/Hex/SelectableCounter.h"

namespace Tessaro::Hex {

class IGameOverCheck {
public:
    virtual ~IGameOverCheck() = default;
    virtual bool IsGameOver() = 0;
};

// Over when no tile has a neighbour it could chain with (locked tiles count).
class HexGameOverCheck : public IGameOverCheck {
public:
    explicit HexGameOverCheck(const IGameGrid& grid);
    bool IsGameOver() override;

    const IGameGrid& grid;
    SelectableCounter selectableCounter;

private:
    bool hasEqualNeighbour(GameTile* tile, const TileCellIndex& cells) const;

    const GameBoard* board_; // a board answers cell lookups itself
};

} // namespace Tessaro::Hex
