#pragma once
#include "Tessaro/Hex/GridInterfaces.h"

namespace Tessaro::Hex {

class ISelection;

class IConnectionValidator {
public:
    virtual ~IConnectionValidator() = default;
    virtual bool IsValid(GameTile* first, GameTile* second) const = 0;
};

class IValidator {
public:
    virtual ~IValidator() = default;
    virtual bool IsValid() const = 0;
};

// Equal levels; once the chain holds two tiles, also exactly one level up.
class LevelValidator : public IConnectionValidator {
public:
    explicit LevelValidator(const ISelection& selection) : selection(selection) {}
    bool IsValid(GameTile* first, GameTile* second) const override;
    const ISelection& selection;
};

// Neighbouring cells only: closer than (or about) cell size x sqrt(2).
struct GridDistanceValidator : public IConnectionValidator {
    explicit GridDistanceValidator(const IGameGrid& grid);
    bool IsValid(GameTile* first, GameTile* second) const override;
    float maxDistance;
};

// Whether the chain is long enough to merge.
class SelectionValidator : public IValidator {
public:
    explicit SelectionValidator(const ISelection* selection);
    bool IsValid() const override;
    const ISelection* selection;
};

} // namespace Tessaro::Hex
