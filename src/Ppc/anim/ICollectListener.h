#pragma once
#include <memory>

// Told exactly once when the player settles a payout popup: collected (with its multiplier) the
// moment the collect is accepted, or closed. The flight to the counter only shows what was
// credited, so nothing is lost if the screen changes while it flies.
class ICollectListener {
public:
    virtual ~ICollectListener() = default;
    virtual void collectFinish(int multi) = 0; // multi: 1, or 2 after a doubling
    virtual void close() = 0;
    // The popup has left the screen (after the flight, or at once after a close).
    virtual void popupHidden() {}
};

// Listeners are small objects shared by whoever may still tell them: the popup, the flight.
using CollectListenerPtr = std::shared_ptr<ICollectListener>;
