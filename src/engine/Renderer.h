#pragma once
#include "engine/Sprite.h"
#include "engine/UITree.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The SDL backend: a resizable window letterboxing the design space, or headless,
// a software renderer into a memory surface.
class Renderer {
public:
    struct Options {
        bool headless = false;
        int width = 0;  // window size in pixels; 0: the largest of the design's shape that fits the
        int height = 0; // display's work area, at most the design size
        int surfaceWidth = 0;  // headless: the surface's size, the design space letterboxed into
        int surfaceHeight = 0; // it (0: the design size)
        std::string title = "Hex Merge";
    };
    // False with an error line when no window or surface could be made.
    static bool Open(const Options& options);
    static void Close();
    // Ends SDL itself, after sound and fonts are closed.
    static void Shutdown();
    static bool IsOpen();
    // Output pixels to a design pixel, which text and art are drawn at: 1 at the design size,
    // 1.5 on a 1080-wide output (1 when nothing is open).
    static float PixelScale();

    // Asks the window for a new size, as a player's drag of its edge does; its resize event
    // comes with the next PollEvents (nothing to do headless).
    static void SetWindowSize(int width, int height);
    // Window events to input, pause, resize and quit (nothing to do headless). True when any came.
    static bool PollEvents();
    // Sleeps until a window event arrives or `seconds` have passed (returns at once headless).
    static void WaitEvents(double seconds);
    // Draws the world and the interface and shows the result, unless the frame would be made of
    // exactly the drawing calls of the one already shown (an idle screen costs almost nothing);
    // on a software target only the areas whose calls changed are drawn and shown.
    static void Render();
    // The next Render() draws whatever it finds (the window was exposed or resized).
    static void Invalidate();
    static uint64_t DrawnFrames(); // frames really drawn since start
    // Of those, the frames drawn only where they differ from the one shown (a software target
    // keeps its pixels; a graphics device's buffer does not).
    static uint64_t PartlyDrawnFrames();
    // Scaled and tinted sprites are copied from a version made once at that size and tint (on);
    // off draws each one scaled every time, the plain way a comparison wants.
    static void SetSpriteCache(bool on);
    // Opaque pictures are copied without blending and a frame that opens with an opaque fill of
    // the whole canvas is not cleared first (on); off blends every picture over a cleared
    // canvas, as SDL's renderer alone draws the same calls.
    static void SetDirectCopies(bool on);
    // Writes what the last Render() drew as a PNG (in a window: what the next one draws).
    // False with an error line on failure.
    static bool SaveScreenshot(const std::string& path);
    // The pixels the last Render() drew (empty when nothing is open or they cannot be read).
    static Bitmap Capture();
    // Draws a whole frame off screen (a software target only; false elsewhere) and, ahead of each
    // interface graphic that `wanted` picks, shows `look` the canvas's pixels drawn so far
    // (PixelScale() of them to a design pixel): what lies under it. The next Render draws whole.
    static bool DrawUnder(const std::function<bool(const UIVisit&)>& wanted,
                          const std::function<void(const UIVisit&, const Bitmap&)>& look);
};

} // namespace engine
