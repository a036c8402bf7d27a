#pragma once
#include "services/MainAudio.h"
#include "Tessaro/Hex/Events/SFXDatabase.h"

#include <vector>

namespace content {

// Every named sound of the app, synthesised at start.
std::vector<InputAudio> NamedSounds();
// The puzzle's effect sounds by event.
std::vector<Tessaro::Hex::Events::SFXDefinition> EffectSounds();

} // namespace content
