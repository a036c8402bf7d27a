/*
 * Looks the label up afresh at each call and can return null, so callers must check the result.
 */
#include "Ppc/ui/BonusSpin/RewardWheel.h"

#include "engine/GameObject.h"

namespace Ppc::ui {

engine::Text* RewardWheel::label() const {
    if (engine::GameObject* child = gameObject()->Find("Text"))
        if (auto* text = child->GetComponent<engine::Text>()) return text;
    return txt.get();
}

} // namespace Ppc::ui
