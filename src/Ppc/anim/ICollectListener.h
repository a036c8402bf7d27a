#pragma once
#include <memory>

// Told exactly once when a payout popup goes away: collected (with its multiplier) or closed.
class ICollectListener {
public:
    virtual ~ICollectListener() = default;
    virtual void collectFinish(int multi) = 0; // multi: 1, or 2 after a doubling
    virtual void close() = 0;
};

// Listeners are small objects shared by whoever may still tell them: the popup, the flight.
using CollectListenerPtr = std::shared_ptr<ICollectListener>;
