#pragma once
#include "engine/Graphic.h"

#include <functional>

namespace engine {

class PointerClickHandler;

// Walks the interface in drawing order: canvases by sorting order, then each tree depth first.
struct UIVisit {
    Graphic* graphic;
    Rect rect;
    float alpha;           // product of the canvas groups above
    bool blocksRaycasts;   // every group above lets the pointer through to it
    bool interactable;     // every group above is interactable
    bool clipped = false;  // a mask above keeps it inside `clip`
    Rect clip;
    Vec2 scale{1, 1};      // the object's scale and its interface parents'
};

class UITree {
public:
    static void Walk(const std::function<void(const UIVisit&)>& visit);
};

// Turns pointer presses and releases into clicks on interface objects.
class EventSystem {
public:
    // Called by the frame loop after Input::Update.
    static void Update();
    static void Reset();
    // The topmost graphic under a design-space point that takes the pointer.
    static Graphic* RaycastUI(Vec2 point);
    // The handler a press on `graphic` goes to: the first enabled one on it or above it.
    static PointerClickHandler* HandlerFor(Graphic* graphic);
    static bool IsPointerOverUI();
    // The press now held (or released this frame) landed on an interface element: the world
    // under the interface does not get it, wherever the pointer slides.
    static bool PressTakenByUI();
    // What the world below the interface may take: the pointer is neither over an interface
    // element that takes touches nor part of a press that one took.
    static bool PointerReachesWorld();
    // The press now held clicks nothing when released (a scroll view took it over as a drag);
    // it still belongs to the interface.
    static void CancelPress();
};

} // namespace engine
