#pragma once
#include <string>

// Notices when play stops getting anywhere: the stage, the balances and the popup count all
// stay as they are for `limit` seconds of game time.
class StallWatch {
public:
    explicit StallWatch(double limitSeconds) : limit_(limitSeconds) {}

    // Once per frame. True on the frame a stall begins (once per stall).
    bool Update(double now);
    double Idle(double now) const { return now - since_; }
    // "stage 5, cash $1.25, coins 310, popups 0"
    std::string Describe() const;

private:
    struct Mark {
        int stage = 0;
        long cents = 0;
        int coins = 0;
        int popups = 0;
        bool operator==(const Mark&) const = default;
    };
    static Mark read();

    double limit_;
    Mark last_;
    double since_ = 0;
    bool started_ = false;
    bool reported_ = false;
};
