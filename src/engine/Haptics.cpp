/*
 * Plays short rumbles on the first haptic device SDL lists and writes a log line instead when none
 * is open or the rumble fails. Open and Close manage one device handle and SDL's haptic subsystem,
 * tracked separately because the subsystem can be running with no device open. Vibrate needs no
 * earlier Open: it then just logs.
 */
#include "engine/Haptics.h"

#include "engine/Log.h"
#include "engine/ProcessReset.h"
#include "engine/Settings.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {
SDL_Haptic* gHaptic = nullptr;
bool gSubsystem = false;
int gRequests = 0;
constexpr float kStrength = 0.6f;
} // namespace

bool Haptics::Open(bool enabled) {
    // While a device is open a further call changes nothing, even with `enabled` false, and still
    // returns true.
    if (!enabled || gHaptic) return gHaptic != nullptr;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Warning(std::string("Haptics unavailable, vibrations are logged: ") + SDL_GetError());
        return false;
    }
    gSubsystem = true;
    if (SDL_NumHaptics() > 0) gHaptic = SDL_HapticOpen(0);
    if (gHaptic && SDL_HapticRumbleInit(gHaptic) != 0) {
        SDL_HapticClose(gHaptic);
        gHaptic = nullptr;
    }
    if (!gHaptic) Log::Info("Haptics no haptic device: vibrations are logged");
    return gHaptic != nullptr;
}

void Haptics::Close() {
    if (gHaptic) SDL_HapticClose(gHaptic);
    gHaptic = nullptr;
    if (gSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC); // as Open started it
    gSubsystem = false;
}

bool Haptics::HasDevice() { return gHaptic != nullptr; }

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0 || !Settings::GetBool("vibration", true)) return;
    ++gRequests;
    if (gHaptic && SDL_HapticRumblePlay(gHaptic, kStrength, Uint32(milliseconds)) == 0) return;
    Log::Info("Haptics vibrate " + std::to_string(milliseconds) + " ms (no haptic device)");
}

int Haptics::Requests() { return gRequests; }

void Haptics::Reset() {
    Close();
    gRequests = 0;
}

} // namespace engine

namespace {
const engine::ProcessReset resetHaptics(engine::ProcessReset::kEngine, [] { engine::Haptics::Reset(); });
} // namespace
