/*
 * Pauses the game through PpcManager on a tap; an override must call this to keep the pause.
 */
#include "Ppc/ui/PopParent.h"

#include "Ppc/PpcManager.h"

namespace Ppc::ui {

void PopParent::doClick() { PpcManager::Instance().pauseGame(); }

} // namespace Ppc::ui
