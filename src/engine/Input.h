#pragma once
#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {

// Pointer and back-key state for the current frame. Positions are in design space
// (720 x 1280, y down). Backends and input scripts queue raw events; the frame's
// input phase applies them, so "down" and "up" last exactly one frame.
class Input {
public:
    enum class EventKind { PointerDown, PointerMove, PointerUp, Back, Wheel };

    // What a keyboard gives a focused text field, in the order it was typed.
    enum class EditKey { Text, Backspace, Delete, Left, Right, Home, End, Paste };
    struct TextEvent {
        EditKey key = EditKey::Text;
        std::string text; // UTF-8, for EditKey::Text
    };

    static void Queue(EventKind kind, Vec2 position = {});
    static void QueueText(const std::string& utf8);
    static void QueueEditKey(EditKey key);
    // A turn of the wheel at `position` (design space): positive `notches` turn away from the user.
    static void QueueWheel(Vec2 position, float notches);
    // Applies the queued events: called once per frame by the frame loop.
    static void Update();
    static void Reset();

    static Vec2 mousePosition();
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    static bool BackPressed();                   // Escape / Android back, this frame
    static float mouseScrollDelta();             // wheel notches this frame, away from the user positive
    static const std::vector<TextEvent>& textEvents(); // typed this frame
};

} // namespace engine
