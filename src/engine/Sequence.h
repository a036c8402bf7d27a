#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// What a suspended sequence waits for.
struct Wait {
    enum Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, Condition, Child } kind = None;
    double until = 0;
    long frame = 0;
    bool setAtEndOfFrame = false;
    bool resumeWhen = true; // Condition: resume when the predicate equals this
    std::function<bool()> predicate;
};

// A timed sequence: a coroutine resumed by the frame loop after each wait.
// Handles move, never copy; a sequence runs only once started by a component
// (Component::StartSequence) or awaited by another sequence.
class [[nodiscard("a Sequence does nothing until started: pass it to StartSequence(...) or co_await it")]] Sequence {
public:
    struct promise_type {
        Wait wait;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete; // a sequence has one owner: move it with std::move
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it to completion inside the awaiting one.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().child = handle_;
        Wait w;
        w.kind = Wait::Child;
        parent.promise().wait = std::move(w);
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    // Resumes the innermost running sequence while its wait is over.
    // Returns true once the whole sequence has finished. `endOfFrame` selects the pass.
    static bool Step(Handle root, bool endOfFrame);
    // Real seconds until the innermost wait is over: 0 for a frame wait, infinity for a
    // condition (what makes it true comes from input, a timed wait or a frame that shows it).
    static double SecondsToReady(Handle root);

private:
    explicit Sequence(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits, each naming its clock.
struct Seconds {            // scaled game time
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct Realtime {           // real time, unaffected by the time scale
    double seconds;
    explicit Realtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {         // after this frame has been drawn
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
// GCC 12 destroys the closure of `co_await Until([s] {...})` twice, so a predicate may
// capture only what needs no destructor: pointers, references, numbers.
template <typename F>
constexpr void checkPredicate() {
    static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                  "Capture pointers or references in a wait's predicate (a string or shared_ptr is freed twice "
                  "by GCC 12): write [p = ptr.get()] or keep the value in the sequence and capture &value.");
}

struct Until {              // until the predicate holds, checked once a frame
    std::function<bool()> predicate;
    template <typename F>
    explicit Until(F&& p) : predicate(std::forward<F>(p)) { checkPredicate<F>(); }
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
struct While {              // while the predicate holds, checked once a frame
    std::function<bool()> predicate;
    template <typename F>
    explicit While(F&& p) : predicate(std::forward<F>(p)) { checkPredicate<F>(); }
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

} // namespace engine
