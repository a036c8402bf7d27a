#pragma once
#include "engine/Component.h"

namespace engine {

// Opacity and interaction for a subtree of the interface.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The root of an interface tree; a nested canvas with override sorting draws in its own order.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
};

} // namespace engine
