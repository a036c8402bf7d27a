#pragma once
#include <string>

namespace engine {

// The engine's Android pieces, all behind this one seam. On the phone SDL's Android port owns
// the activity: Start() takes the Java VM and the activity from it (for Java calls from any
// thread), and keeps the back key from closing the activity, so that it arrives as the
// Back input event. URLs open through SDL_OpenURL (an ACTION_VIEW intent on the activity),
// which the renderer installs as the system's URL handler on every platform.
// Everywhere else these do nothing.
class AndroidPlatform {
public:
    // Before the renderer opens (SDL reads the back-key hint at start). False off Android.
    static bool Start();
    // The app's internal storage folder; "" off Android.
    static std::string DataFolder();
};

} // namespace engine
