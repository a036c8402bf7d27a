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
    explicit HexGameOverCheck(const IGameGrid& grid) : grid(grid), selectableCounter(grid) {}
    bool IsGameOver() override;

    const IGameGrid& grid;
    SelectableCounter selectableCounter;
};

} // namespace Tessaro::Hex
