/*
 * Gathers raw input events and turns them into per-frame state. The Queue functions append to one
 * queue under a mutex; Update swaps that queue out, replays the events in order and leaves the
 * held, down, up, wheel and typed results for the getters until the next Update. The getters read
 * that state without the lock, so they belong on the thread that runs Update.
 */
#include "engine/Input.h"

#include "engine/ProcessReset.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {
struct RawEvent {
    Input::EventKind kind;
    Vec2 position;
    float notches = 0;
    // Set for keyboard events: then `text` counts and `kind` is only a filler.
    bool typed = false;
    Input::TextEvent text;
};
std::mutex gMutex;
std::deque<RawEvent> gQueue;
Vec2 gPosition{-1, -1};
bool gHeld = false, gDown = false, gUp = false, gBack = false;
float gWheel = 0;
std::vector<Input::TextEvent> gTyped;
} // namespace

void Input::Queue(EventKind kind, Vec2 position) {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back({kind, position, 0, false, {}});
}

void Input::QueueWheel(Vec2 position, float notches) {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back({EventKind::Wheel, position, notches, false, {}});
}

void Input::QueueText(const std::string& utf8) {
    if (utf8.empty()) return;
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back({EventKind::Back, {}, 0, true, {EditKey::Text, utf8}});
}

void Input::QueueEditKey(EditKey key) {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back({EventKind::Back, {}, 0, true, {key, {}}});
}

void Input::Update() {
    gDown = gUp = gBack = false;
    gWheel = 0;
    gTyped.clear();
    std::deque<RawEvent> batch;
    {
        // The lock covers only the swap, so a queueing thread does not wait for the replay.
        std::lock_guard<std::mutex> lock(gMutex);
        batch.swap(gQueue);
    }
    for (auto& e : batch) {
        if (e.typed) {
            gTyped.push_back(std::move(e.text));
            continue;
        }
        switch (e.kind) {
        case EventKind::PointerDown:
            gPosition = e.position;
            // A press and release in one batch set both gDown and gUp and leave gHeld false, so a
            // quick tap is still seen. A second press while held is no new down.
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
        case EventKind::Wheel:
            gPosition = e.position;
            // Turns add up: 1, 1 and -3 notches in one frame read as -1.
            gWheel += e.notches;
            break;
        }
    }
}

void Input::Reset() {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.clear();
    gPosition = {-1, -1};
    gHeld = gDown = gUp = gBack = false;
    gWheel = 0;
    gTyped.clear();
}

Vec2 Input::mousePosition() { return gPosition; }
bool Input::GetMouseButton(int button) { return button == 0 && gHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && gDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && gUp; }
bool Input::BackPressed() { return gBack; }
float Input::mouseScrollDelta() { return gWheel; }
const std::vector<Input::TextEvent>& Input::textEvents() { return gTyped; }

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kEngine, [] {
    engine::Input::Reset();
});
} // namespace
