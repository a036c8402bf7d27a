#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A typed multicast event. Subscribing or unsubscribing from inside a
// notification is safe: the change applies to the next Invoke, except that an
// unsubscribed handler is not called again in the running one.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token Subscribe(Handler handler) {
        Token token = nextToken_++;
        handlers_.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    void Unsubscribe(Token token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }

    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) {
        auto snapshot = handlers_;
        for (auto& entry : snapshot) {
            bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                          [&](const Entry& e) { return e.token == entry.token; });
            if (stillThere) (*entry.handler)(args...);
        }
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> handlers_;
    Token nextToken_ = 1;
};

} // namespace engine
