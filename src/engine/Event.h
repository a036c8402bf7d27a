#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Keeps a handler subscribed for as long as it lives: destroying, resetting or assigning over
// it unsubscribes, so an object that holds its subscription can never be called once gone.
// Moves, never copies. Outliving the event is harmless.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    // An event's own form: `drop(state, token)` while `state` lives, which needs no allocation.
    Subscription(std::weak_ptr<void> state, void (*drop)(void*, int), int token)
        : state_(std::move(state)), drop_(drop), token_(token) {}
    Subscription(Subscription&& other) noexcept { take(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
        if (auto drop = std::exchange(drop_, nullptr))
            if (auto state = std::exchange(state_, {}).lock()) drop(state.get(), token_);
    }
    explicit operator bool() const { return cancel_ || drop_; }

private:
    void take(Subscription& other) {
        cancel_ = std::exchange(other.cancel_, nullptr);
        state_ = std::move(other.state_);
        drop_ = std::exchange(other.drop_, nullptr);
        token_ = other.token_;
    }

    std::function<void()> cancel_;
    std::weak_ptr<void> state_;
    void (*drop_)(void*, int) = nullptr;
    int token_ = 0;
};

// A typed multicast event. Subscribing or unsubscribing from inside a notification is safe:
// the change applies to the next Invoke, except that an unsubscribed handler is not called
// again in the running one. The event may even be destroyed by one of its handlers.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete; // subscriptions point at this event's handlers
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (state_) state_->alive = false;
    }

    [[nodiscard("the handler is unsubscribed as soon as the Subscription goes: keep it in a member")]]
    Subscription Subscribe(Handler handler) {
        int token = add(std::move(handler));
        return Subscription(std::weak_ptr<void>(state_), [](void* state, int token) {
            std::erase_if(static_cast<State*>(state)->entries, [token](const Entry& e) { return e.token == token; });
        }, token);
    }

    // For a handler that lives exactly as long as the event's owner and checks its own target
    // (a button's click bound to a Ref): nothing to keep, nothing to unsubscribe.
    void Listen(Handler handler) { add(std::move(handler)); }

    void Clear() {
        if (state_) state_->entries.clear();
    }
    bool Empty() const { return !state_ || state_->entries.empty(); }
    size_t Count() const { return state_ ? state_->entries.size() : 0; }

    void Invoke(Args... args) {
        if (!state_ || state_->entries.empty()) return;
        auto state = state_; // kept while a handler destroys this event, which ends the notification
        if (state->entries.size() == 1) {
            // The commonest case, without a copy of the list: the one handler is kept while it runs.
            std::shared_ptr<Handler> only = state->entries.front().handler;
            (*only)(args...);
            return;
        }
        auto snapshot = state->entries;
        for (auto& entry : snapshot) {
            if (!state->alive) return;
            bool stillThere = std::any_of(state->entries.begin(), state->entries.end(),
                                          [&](const Entry& e) { return e.token == entry.token; });
            if (stillThere) (*entry.handler)(args...);
        }
    }

private:
    struct Entry {
        int token;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        std::vector<Entry> entries;
        bool alive = true;
    };

    int add(Handler handler) {
        if (!state_) state_ = std::make_shared<State>();
        int token = nextToken_++;
        state_->entries.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    std::shared_ptr<State> state_; // made with the first handler: most events never have one
    int nextToken_ = 1;
};

} // namespace engine
