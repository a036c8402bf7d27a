/*
 * Gives access to a wheel cell's label.
 */
#include "Ppc/ui/BonusSpin/RewardWheel.h"

#include "engine/GameObject.h"

namespace Ppc::ui {

// Null while txt is unset; check before use.
engine::Text* RewardWheel::label() const { return txt.get(); }

} // namespace Ppc::ui
