#pragma once
#include <SDL_mixer.h>

#include <string>

namespace engine {

// The SDL2_mixer functions the engine calls. On the desktop SDL2_mixer is loaded when a sound
// device is opened: a headless or muted run never loads it, nor the codec and synthesiser
// libraries it brings.
struct MixerLibrary {
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Pause) Pause;
    decltype(&::Mix_Resume) Resume;
    decltype(&::Mix_Playing) Playing;

    // Loaded once; none, with `error` saying why, when SDL2_mixer cannot be loaded.
    static const MixerLibrary* Get(std::string& error);
};

} // namespace engine
