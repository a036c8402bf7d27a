#pragma once
#include "Tessaro/Hex/PuzzleHooks.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Sequence.h"
#include "engine/UITree.h"

namespace Tessaro::Hex {

// The primary pointer, seen in the world through a camera.
class MouseInput {
public:
    explicit MouseInput(engine::Camera* camera) : camera(camera) {}
    engine::Ref<engine::Camera> camera;

    bool IsLeftButtonDown() const { return engine::Input::GetMouseButton(0); }

    // Only touches that no interface element took reach the board.
    template <typename T>
    bool TryGetHitObject(T*& hit) const {
        hit = nullptr;
        if (!camera || !engine::EventSystem::PointerReachesWorld()) return false;
        engine::Vec3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
        engine::Collider2D* c = engine::Physics2D::OverlapPoint(world.xy());
        if (c) hit = c->gameObject()->GetComponent<T>();
        return hit != nullptr;
    }
};

// Ends in the first frame in which the primary pointer goes down on the board. A press that
// the interface takes starts no turn, so the board is ready the moment a popup is answered.
inline bool PressReachesBoard() {
    return engine::Input::GetMouseButtonDown(0) && engine::EventSystem::PointerReachesWorld() &&
           PuzzleHooks::Current().BoardTakesTouches();
}
inline engine::Until WaitForInput() { return engine::Until([] { return PressReachesBoard(); }); }

} // namespace Tessaro::Hex
