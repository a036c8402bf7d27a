/*
 * Supplies the table of SDL2_mixer functions in one of two ways chosen at compile time: looked up
 * in the shared library on the first Get, or filled with the linked functions. Either way the
 * table is a static that callers share and must not free.
 */
#include "engine/MixerLibrary.h"

#include "engine/LazyLibrary.h"

namespace engine {

#if HEXMERGE_MIXER_DLOPEN

const MixerLibrary* MixerLibrary::Get(std::string& error) {
    static MixerLibrary f{};
    static std::string failure;
    // Runs once, even when several threads call Get together. A failure is remembered too and not
    // tried again.
    static const bool ok = [] {
        // Passing void** drops the function's type, so nothing checks that a name below fits its
        // field.
        auto slot = [](auto& fn) { return reinterpret_cast<void**>(&fn); };
        return LoadLazyLibrary("libSDL2_mixer-2.0.so.0", "Install libsdl2-mixer-2.0-0.",
                               {{slot(f.OpenAudio), "Mix_OpenAudio"},
                                {slot(f.CloseAudio), "Mix_CloseAudio"},
                                {slot(f.AllocateChannels), "Mix_AllocateChannels"},
                                {slot(f.QuickLoad_RAW), "Mix_QuickLoad_RAW"},
                                {slot(f.FreeChunk), "Mix_FreeChunk"},
                                {slot(f.PlayChannel), "Mix_PlayChannel"},
                                {slot(f.Volume), "Mix_Volume"},
                                {slot(f.HaltChannel), "Mix_HaltChannel"},
                                {slot(f.Pause), "Mix_Pause"},
                                {slot(f.Resume), "Mix_Resume"},
                                {slot(f.Playing), "Mix_Playing"}},
                               failure);
    }();
    if (!ok) error = failure;
    return ok ? &f : nullptr;
}

#else

// Linked in (the Android build): the functions themselves.
const MixerLibrary* MixerLibrary::Get(std::string&) {
    // Filled by position, so the order must follow the struct's fields; Pause and Resume have the
    // same type and would swap unnoticed.
    static const MixerLibrary linked{&::Mix_OpenAudio, &::Mix_CloseAudio, &::Mix_AllocateChannels, &::Mix_QuickLoad_RAW,
                                     &::Mix_FreeChunk, &::Mix_PlayChannel, &::Mix_Volume,           &::Mix_HaltChannel,
                                     &::Mix_Pause,     &::Mix_Resume,      &::Mix_Playing};
    return &linked;
}

#endif

} // namespace engine
