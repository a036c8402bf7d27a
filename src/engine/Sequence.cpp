/*
 * Runs coroutine sequences step by step: awaiting one of the wait types stores a Wait in the
 * coroutine's promise, and Step later tests it and resumes the coroutine. Awaited sequences form a
 * chain through promise().child, and only the innermost unfinished one is resumed. Step works in
 * two passes told apart by endOfFrame: EndOfFrame waits end in one, time, frame and condition
 * waits in the other.
 */
#include "engine/Sequence.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

bool ready(const Wait& w, bool endOfFrame) {
    switch (w.kind) {
    case Wait::None: return true;
    case Wait::Seconds: return !endOfFrame && Time::time >= w.until;
    case Wait::Realtime: return !endOfFrame && Time::realtimeSinceStartup >= w.until;
    case Wait::NextFrame: return !endOfFrame && Time::frameCount > w.frame;
    case Wait::EndOfFrame:
        // A wait set in the ordinary pass can end in the same frame's end pass. One set during the
        // end pass of frame 10 needs a frameCount of at least 11, so it cannot end in the frame
        // that set it.
        return endOfFrame && (Time::frameCount > w.frame || !w.setAtEndOfFrame);
    case Wait::Condition: return !endOfFrame && w.predicate() == w.resumeWhen;
    case Wait::Child: return false;
    }
    return false;
}

// Tells EndOfFrame::await_suspend which pass it runs in, as the coroutine machinery hands it only
// the handle.
bool gInEndOfFrame = false;

} // namespace

bool Sequence::Step(Handle root, bool endOfFrame) {
    struct PassFlag { // restored for the pass that started this one
        bool saved = gInEndOfFrame;
        ~PassFlag() { gInEndOfFrame = saved; }
    } restore;
    gInEndOfFrame = endOfFrame;
    for (;;) {
        if (root.done()) return true;
        Handle leaf = root;
        while (leaf.promise().child && !leaf.promise().child.done()) {
            leaf = leaf.promise().child;
        }
        if (leaf.promise().child) { // a child that finished: hand control back to its parent
            // This only drops the link: the Sequence object being awaited still owns the finished
            // coroutine, and its await_resume reads the error from there.
            leaf.promise().child = {};
            leaf.promise().wait = Wait{};
        }
        if (!ready(leaf.promise().wait, endOfFrame)) return false;
        leaf.promise().wait = Wait{};
        leaf.resume();
        if (leaf.done()) {
            if (leaf == root) {
                // Only the root's error ends up in the log; a child's is rethrown into its parent
                // by await_resume, where the parent may catch it.
                if (root.promise().error) {
                    try {
                        std::rethrow_exception(root.promise().error);
                    } catch (const std::exception& e) {
                        Log::Error(std::string("Sequence stopped by an error: ") + e.what());
                    } catch (...) {
                        Log::Error("Sequence stopped by an unknown error");
                    }
                }
                return true;
            }
            continue; // the parent resumes in the same pass
        }
        Wait::Kind k = leaf.promise().wait.kind;
        // Child means a sequence was just awaited, so the loop goes round again to start it in
        // this pass. Other waits end the step even if already due, as Seconds(0) would be.
        if (k != Wait::None && k != Wait::Child) return false;
    }
}

double Sequence::SecondsToReady(Handle root) {
    if (root.done()) return 0;
    Handle leaf = root;
    while (leaf.promise().child && !leaf.promise().child.done()) leaf = leaf.promise().child;
    if (leaf.promise().child) return 0; // a finished child hands back at the next step
    const Wait& w = leaf.promise().wait;
    switch (w.kind) {
    case Wait::Seconds:
        // With 3 game seconds left, a time scale of 2 gives 1.5 real seconds; at a scale of 0 game
        // time stands still, so the wait never ends by itself.
        return Time::timeScale > 0 ? std::max(0.0, (w.until - Time::time) / Time::timeScale)
                                   : std::numeric_limits<double>::infinity();
    case Wait::Realtime: return std::max(0.0, w.until - Time::realtimeSinceStartup);
    case Wait::Condition: return std::numeric_limits<double>::infinity();
    default: return 0;
    }
}

void Seconds::await_suspend(Sequence::Handle h) const {
    Wait w;
    w.kind = Wait::Seconds;
    w.until = Time::time + seconds;
    h.promise().wait = std::move(w);
}
void Realtime::await_suspend(Sequence::Handle h) const {
    Wait w;
    w.kind = Wait::Realtime;
    w.until = Time::realtimeSinceStartup + seconds;
    h.promise().wait = std::move(w);
}
void NextFrame::await_suspend(Sequence::Handle h) const {
    Wait w;
    w.kind = Wait::NextFrame;
    w.frame = Time::frameCount;
    h.promise().wait = std::move(w);
}
void EndOfFrame::await_suspend(Sequence::Handle h) const {
    Wait w;
    w.kind = Wait::EndOfFrame;
    w.frame = Time::frameCount;
    w.setAtEndOfFrame = gInEndOfFrame;
    h.promise().wait = std::move(w);
}
void Until::await_suspend(Sequence::Handle h) {
    Wait w;
    w.kind = Wait::Condition;
    w.predicate = std::move(predicate); // the awaitable is left owning nothing
    w.resumeWhen = true;
    h.promise().wait = std::move(w);
}
void While::await_suspend(Sequence::Handle h) {
    Wait w;
    w.kind = Wait::Condition;
    w.predicate = std::move(predicate); // the awaitable is left owning nothing
    w.resumeWhen = false;
    h.promise().wait = std::move(w);
}

} // namespace engine
