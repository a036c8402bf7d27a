#pragma once
#include "Tessaro/Hex/Validators.h"

#include <memory>
#include <vector>

namespace Tessaro::Hex {

class ISelectionHandler {
public:
    virtual ~ISelectionHandler() = default;
    virtual void HandleSelection(GameTile* tile) = 0;
};

// Extends the chain with a touched tile, or steps back when the finger returns.
class SelectionHandler : public ISelectionHandler {
public:
    SelectionHandler(const IGameGrid& grid, ISelection& selection);
    void HandleSelection(GameTile* tile) override;
    bool AreConnectable(GameTile* first, GameTile* second) const;

    ISelection& selection;
    std::vector<std::unique_ptr<IConnectionValidator>> connectionValidators;

private:
    bool IsSelectable(GameTile* tile) const;
    bool IsSecondToLast(GameTile* tile) const;
};

} // namespace Tessaro::Hex
