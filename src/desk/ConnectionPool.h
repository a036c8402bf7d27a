#pragma once
#include <condition_variable>
#include <mutex>
#include <vector>

// Connections handed to one thread at a time: a thread waits until one is free.
template <class Connection>
class ConnectionPool {
public:
    void Add(Connection* c) { Give(c); }
    Connection* Take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !free_.empty(); });
        Connection* c = free_.back();
        free_.pop_back();
        return c;
    }
    void Give(Connection* c) {
        {
            std::lock_guard lock(mutex_);
            free_.push_back(c);
        }
        ready_.notify_one();
    }

private:
    std::vector<Connection*> free_;
    std::mutex mutex_;
    std::condition_variable ready_;
};
