/*
 * Carries messages from any thread to game objects: Send appends to a locked queue, and Drain
 * takes the whole queue and hands each message to the enabled components of the object it names.
 * Delivery runs with the lock released, so a handler may call Send without deadlock.
 */
#include "engine/NativeMessages.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {
struct Message {
    std::string object, method, text;
};
std::mutex gMutex;
std::deque<Message> gQueue;
} // namespace

void NativeMessages::Send(const std::string& objectName, const std::string& method, const std::string& text) {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back({objectName, method, text});
}

void NativeMessages::Drain() {
    std::unique_lock<std::mutex> lock(gMutex);
    if (gQueue.empty()) return; // most frames: a new deque would allocate even empty
    std::deque<Message> batch;
    batch.swap(gQueue);
    lock.unlock();
    // Messages sent while delivering wait for the next frame.
    for (auto& m : batch) {
        GameObject* target = GameObject::FindAnywhere(m.object);
        if (!target) {
            Log::Warning("NativeMessages no active object \"" + m.object + "\" for " + m.method);
            continue;
        }
        // Goes by index and rereads the size, because a handler may add components and so
        // invalidate iterators.
        for (size_t i = 0; i < target->components().size(); ++i) {
            Component* c = target->components()[i].get();
            if (c->enabled()) c->OnNativeMessage(m.method, m.text);
        }
    }
}

void NativeMessages::Clear() {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.clear();
}

} // namespace engine
