/*
 * Moves a tile as a sequence that sets its position frame by frame. Both MoveTo calls end in
 * move() and share running_, so stopping the old sequence first keeps two of them from pulling at
 * one tile.
 */
#include "Tessaro/Hex/TileMoveToBehaviour.h"

#include "Tessaro/Hex/TileRenderer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace Tessaro::Hex {

void TileMoveToBehaviour::MoveTo(engine::Vec3 target) {
    if (velocity <= 0) {
        engine::Log::Warning("Cannot move object, because velocity is set to zero");
        return;
    }
    StopSequence(running_); // a new target replaces the old one
    running_ = StartSequence(moveAtVelocity(target));
}

void TileMoveToBehaviour::MoveTo(engine::Vec3 target, float duration) {
    StopSequence(running_);
    running_ = StartSequence(move(target, duration));
}

engine::Sequence TileMoveToBehaviour::moveAtVelocity(engine::Vec3 target) {
    float duration = engine::Vec3::Distance(transform().position(), target) / velocity;
    co_await move(target, duration);
    // A tile already on its target has duration 0 and gets no hop; a distance of 2 at velocity 4
    // takes 0.5 s and ends with one.
    if (duration <= 0) co_return;
    if (!tileRenderer) tileRenderer = gameObject()->GetComponent<TileRenderer>();
    if (tileRenderer) tileRenderer->Land(); // a fall's end
}

engine::Sequence TileMoveToBehaviour::move(engine::Vec3 target, float duration) {
    SetIsMoving(true);
    engine::Vec3 origin = transform().position();
    float elapsed = 0;
    // With duration 0 the test still passes once, and t = 1 puts the tile on its target at once.
    while (elapsed <= duration) {
        elapsed += engine::Time::deltaTime;
        // Gathers speed as it goes, as a falling thing does.
        float t = duration > 0 ? engine::Eased(engine::Ease::In, elapsed / duration) : 1.0f;
        transform().SetPosition(origin + (target - origin) * t);
        co_await engine::NextFrame();
    }
    SetIsMoving(false);
}

} // namespace Tessaro::Hex
