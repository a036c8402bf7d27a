/*
 * Yes-or-no rules for building a chain of tiles: two judge a pair of tiles, by level and by
 * distance, and one judges the length of the whole selection.
 */
#include "Tessaro/Hex/Validators.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/Rules.h"
#include "Tessaro/Hex/Selection.h"
#include "Tessaro/Hex/TileInterfaces.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Tessaro::Hex {

bool LevelValidator::IsValid(GameTile* first, GameTile* second) const {
    ICanLevelUp* a = first ? first->Leveled() : nullptr;
    ICanLevelUp* b = second ? second->Leveled() : nullptr;
    if (!a || !b) return false;
    if (a->CurrentLevel() == b->CurrentLevel()) return true;
    // The order counts: after 1, 1 a 2 may follow, but a 1 may not follow a 2.
    return selection.Count() >= 2 && b->CurrentLevel() == a->CurrentLevel() + 1;
}

GridDistanceValidator::GridDistanceValidator(const IGameGrid& grid)
    : maxDistance(std::sqrt(2 * grid.CellSize() * grid.CellSize())) {}

bool GridDistanceValidator::IsValid(GameTile* first, GameTile* second) const {
    float d = engine::Vec2::Distance(first->transform().position().xy(), second->transform().position().xy());
    if (d < maxDistance) return true;
    // A diagonal neighbour lies right at the limit, where rounding may push it over: cell size 1
    // gives about 1.4142 and a tolerance near 0.0000014. The second term keeps the tolerance above
    // zero when both values are 0.
    float tolerance = std::max(1e-6f * std::max(std::fabs(d), std::fabs(maxDistance)),
                               8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(d - maxDistance) < tolerance;
}

SelectionValidator::SelectionValidator(const ISelection* s) : selection(s) {
    if (!s) throw std::invalid_argument("Parameter cannot be null (Parameter 'selection')");
}

bool SelectionValidator::IsValid() const {
    if (!selection) throw std::invalid_argument("Selection cannot be null");
    return selection->Count() >= Rules::MinRequiredTileCount;
}

} // namespace Tessaro::Hex
