/*
 * Shows the level number in a Text, taken from this object when none is set.
 */
#include "game/UpdataTotelLevel.h"

#include "Ppc/PpcManager.h"
#include "engine/GameObject.h"

void UpdataTotelLevel::updataLevel() {
    if (!text) text = gameObject()->GetComponent<engine::Text>();
    if (text) text->text = std::to_string(PpcManager::Instance().getTotelLevel());
}
