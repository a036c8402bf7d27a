#include "engine/Button.h"

namespace engine {

void Button::OnPointerClick() {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

} // namespace engine
