#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace testing_support {

// One fault of the interface on screen, named by the object's path from its scene root.
struct LayoutFailure {
    char rule; // 'a' reach, 'b' text fit, 'c' touch size, 'd' contrast, 'e' text under another picture
    std::string path;
    std::string detail;
};

// Checks the interface as it stands now (the headless renderer is opened if it is not):
//  (a) every element that takes touches is hit by a tap at the centre of its touch area and at
//      nine points spread over its picture (a neighbour over one end counts as much), or is
//      under a full-screen element (an open modal's dimmer or backdrop), or is not seen at all
//      (wholly under one opaque picture, as a list under the page opened over it);
//  (b) every shown text fits its box, and the screen, at its size as the renderer lays it out;
//      Under `readable` (when given), every shown text is at least 22 px as well;
//  (c) every touch target's area is at least 96 x 96, and every button is drawn at least 96 high
//      (a round one, a close's circle, may be drawn smaller);
//  (d) every shown text stands out from what is drawn under it by at least 4.5:1 (3:1 for bold
//      text of 24 px and more), for nine in ten of its letters' pixels;
//  (e) no shown text lies partly under a solid part of a picture drawn after it (a line that
//      wrapped under the bar below it, a badge over a word), unless a full-screen picture (a
//      modal's dimmer) comes later still or a later picture lies over the whole of it (a page
//      over it, a shade).
// A touch target is an enabled click handler that accepts clicks, reached through a graphic that
// takes the pointer under interactable groups; its area is the box around those graphics' hit
// rects. Left out: text of a button switched off (an inactive control) and text in a part-faded
// group (motion: a popup entering, a blink) from (d); rows a scroll view's mask cuts at its edge
// (scrolling shows them whole) from (b).
std::vector<LayoutFailure> CheckLayout(const engine::GameObject* readable = nullptr);
// The path of the object, "Root/child/grandchild".
std::string PathOf(const engine::GameObject* object);
// One failure a line, "(b) Root/child: detail", for a test's message.
std::string Describe(const std::vector<LayoutFailure>& failures);

} // namespace testing_support
