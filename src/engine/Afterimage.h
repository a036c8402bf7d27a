#pragma once
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;

// A picture of an interface subtree that has just left the screen, drawn where it stood while
// it shrinks and fades: the leave is shown without keeping the subtree itself on screen, so
// nothing of it takes a touch or counts as open meanwhile.
class Afterimage : public Graphic {
public:
    // Shows `source` leaving at its drawing order: from its scale to `toScale` about its centre
    // and from opaque to clear, eased in over `seconds`. With motion off it shows nothing.
    static void Leave(GameObject* source, float toScale, float seconds);

    Ref<GameObject> source;
    Vec2 pivot;      // on screen
    float scale = 1; // of the picture, about the pivot
    float fade = 1;  // the picture's opacity
    void Draw(Painter& painter, Rect rect, float alpha, Vec2 scale) const override;
};

} // namespace engine
