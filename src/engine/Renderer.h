#pragma once
#include <string>

namespace engine {

// The SDL backend: a resizable window letterboxing the design space, or headless,
// a software renderer into a memory surface.
class Renderer {
public:
    struct Options {
        bool headless = false;
        int width = 450;   // window size in pixels
        int height = 800;
        std::string title = "Hex Merge";
    };
    // False with an error line when no window or surface could be made.
    static bool Open(const Options& options);
    static void Close();
    // Ends SDL itself, after sound and fonts are closed.
    static void Shutdown();
    static bool IsOpen();

    // Window events to input, pause, resize and quit (nothing to do headless).
    static void PollEvents();
    // Draws the world and the interface and shows the result.
    static void Render();
    // Writes what the last Render() drew as a PNG (in a window: what the next one draws).
    // False with an error line on failure.
    static bool SaveScreenshot(const std::string& path);
};

} // namespace engine
