#include "engine/Input.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {
struct RawEvent {
    Input::EventKind kind;
    Vec2 position;
};
std::mutex gMutex;
std::deque<RawEvent> gQueue;
Vec2 gPosition{-1, -1};
bool gHeld = false, gDown = false, gUp = false, gBack = false;
} // namespace

void Input::Queue(EventKind kind, Vec2 position) {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back({kind, position});
}

void Input::Update() {
    gDown = gUp = gBack = false;
    std::deque<RawEvent> batch;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        batch.swap(gQueue);
    }
    for (auto& e : batch) {
        switch (e.kind) {
        case EventKind::PointerDown:
            gPosition = e.position;
            if (!gHeld) gDown = true;
            gHeld = true;
            break;
        case EventKind::PointerMove: gPosition = e.position; break;
        case EventKind::PointerUp:
            gPosition = e.position;
            if (gHeld) gUp = true;
            gHeld = false;
            break;
        case EventKind::Back: gBack = true; break;
        }
    }
}

void Input::Reset() {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.clear();
    gPosition = {-1, -1};
    gHeld = gDown = gUp = gBack = false;
}

Vec2 Input::mousePosition() { return gPosition; }
bool Input::GetMouseButton(int button) { return button == 0 && gHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && gDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && gUp; }
bool Input::BackPressed() { return gBack; }

} // namespace engine
