/*
 * Builds a map from the list of event sounds and answers lookups from that map alone.
 */
#include "Tessaro/Hex/Events/SFXDatabase.h"

namespace Tessaro::Hex::Events {

void SFXDatabase::OnAfterDeserialize() {
    // emplace never overwrites, so without this old clips would survive a rebuild.
    sfxDictionary.clear();
    for (auto& def : soundEffects) sfxDictionary.emplace(def.gameSound, def.audioClip); // keeps the first
}

bool SFXDatabase::TryGetSFX(SFXEventType gameSound, engine::AudioClipPtr& audioClip) const {
    auto it = sfxDictionary.find(gameSound);
    // On a miss audioClip keeps the caller's value.
    if (it == sfxDictionary.end()) return false;
    audioClip = it->second;
    return true;
}

} // namespace Tessaro::Hex::Events
