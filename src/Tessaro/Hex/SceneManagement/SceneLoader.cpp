/*
 * Fades the overlay out on start and in before a scene switch; without an overlay it switches
 * directly.
 */
#include "Tessaro/Hex/SceneManagement/SceneLoader.h"

#include "engine/World.h"

namespace Tessaro::Hex::SceneManagement {

void SceneLoader::Start() {
    if (overlayCanvas) StartSequence(overlayCanvas->FadeOut());
}

void SceneLoader::LoadScene(const std::string& name) {
    // Drops a load still waiting on its fade, so the last request wins.
    StopAllSequences();
    StartSequence(load(name));
}

// Taken by value because the name must survive the suspension during the fade.
engine::Sequence SceneLoader::load(std::string name) {
    if (overlayCanvas) co_await overlayCanvas->FadeIn();
    engine::World::LoadScene(name);
}

} // namespace Tessaro::Hex::SceneManagement
