#pragma once
#include "services/MainAudio.h"
#include "Tessaro/Hex/Events/SFXDatabase.h"

#include <vector>

namespace content {

// Every named sound of the app, synthesised at start.
std::vector<InputAudio> NamedSounds();
// The puzzle's effect sounds by event.
std::vector<Tessaro::Hex::Events::SFXDefinition> EffectSounds();
// A chain's notes as it grows, a pentatonic scale upward; a merge's sound by the level it made,
// a chord that gains notes and pitch.
std::vector<engine::AudioClipPtr> ChainNotes();
std::vector<engine::AudioClipPtr> MergeMadeSounds();

} // namespace content
