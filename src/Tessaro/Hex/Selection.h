#pragma once
#include "engine/Ref.h"

#include <cstddef>
#include <vector>

namespace Tessaro::Hex {

class GameTile;
class SelectionLineRenderer;

class ISelection {
public:
    virtual ~ISelection() = default;
    virtual void Clear() = 0;
    virtual bool IsLast(GameTile* tile) const = 0;
    virtual bool Contains(GameTile* tile) const = 0;
    virtual bool IsEmpty() const = 0;
    virtual void Add(GameTile* tile) = 0;
    virtual void Remove(GameTile* tile) = 0;
    virtual int Count() const = 0;
    virtual GameTile* Get(int index) const = 0;
    virtual GameTile* GetLast() const = 0;
};

// The chain of touched tiles, oldest first. It lives within one turn: the merge empties it.
// A tile destroyed meanwhile reads as none.
class Selection : public ISelection {
public:
    std::vector<engine::Ref<GameTile>> Selected;
    std::vector<GameTile*> Tiles() const; // the chain's tiles that are still alive

    bool IsLast(GameTile* tile) const override;
    bool Contains(GameTile* tile) const override;
    bool IsEmpty() const override { return Selected.empty(); }
    int Count() const override { return int(Selected.size()); }
    GameTile* Get(int index) const override { return Selected.at(size_t(index)).get(); }
    GameTile* GetLast() const override { return Selected.empty() ? nullptr : Selected.back().get(); }
    void Clear() override { Selected.clear(); }
    void Add(GameTile* tile) override;
    void Remove(GameTile* tile) override;
};

// A chain that keeps its line drawn.
class LineSelection : public Selection {
public:
    explicit LineSelection(SelectionLineRenderer* lineRenderer);
    SelectionLineRenderer* lineRenderer;

    void Clear() override;
    void Add(GameTile* tile) override;
    void Remove(GameTile* tile) override;
    void ClearLine();
};

} // namespace Tessaro::Hex
