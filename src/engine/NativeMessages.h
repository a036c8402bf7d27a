#pragma once
#include <string>

namespace engine {

// The route by which native code answers the game: a queue of (object, method, text)
// drained on the main thread at the start of each frame. Send may be called from any thread.
class NativeMessages {
public:
    static void Send(const std::string& objectName, const std::string& method, const std::string& text);
    // Delivers every queued message to the active object of that name (World::Frame calls it).
    static void Drain();
    static void Clear();
};

} // namespace engine
