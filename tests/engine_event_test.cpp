// Events and their subscriptions: a handler is called exactly while its subscription lives.
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::Event;
using engine::Subscription;

namespace {

// Pins down how an Event and the Subscription handles it gives out share a handler's lifetime.
// Invoke reaches a handler as long as its handle lives, wherever that handle has been moved.
// Dropping, resetting or overwriting the handle ends the calls, and either side may go first, even
// in the middle of an Invoke. Listen is the way to subscribe without a handle.
TEST(EventTest, AHandlerIsCalledWhileItsSubscriptionLivesAndMovesWithIt) {
    Event<int> event;
    std::vector<int> heard;
    {
        Subscription kept = event.Subscribe([&](int v) { heard.push_back(v); });
        event.Invoke(1);
        Subscription moved = std::move(kept);
        EXPECT_FALSE(kept);
        event.Invoke(2);
        Subscription other;
        other = std::move(moved);
        event.Invoke(3);
    }
    // The last owner, other, died with the block, so 4 reaches nobody and the event is empty.
    event.Invoke(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(event.Empty());
}

TEST(EventTest, AssigningOverOrResettingASubscriptionUnsubscribes) {
    Event<> event;
    int first = 0, second = 0;
    Subscription s = event.Subscribe([&] { ++first; });
    // The new handler is subscribed first, then the assignment drops the old one. Of the two
    // Invokes only the one before reset() is heard, which gives 0 and 1.
    s = event.Subscribe([&] { ++second; });
    event.Invoke();
    s.reset();
    event.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(EventTest, ASubscriptionMayOutliveItsEvent) {
    Subscription s;
    {
        Event<> event;
        s = event.Subscribe([] {});
    }
    s.reset(); // nothing left to unsubscribe from
    EXPECT_FALSE(s);
}

TEST(EventTest, HandlersMayUnsubscribeOthersOrDestroyTheEventWhileItRuns) {
    // Held by pointer so that a handler can destroy it later.
    auto event = std::make_unique<Event<>>();
    std::vector<int> calls;
    // Declared before first so that first's handler can capture it by reference; it is filled in
    // afterwards.
    Subscription second;
    Subscription first = event->Subscribe([&] {
        calls.push_back(1);
        second.reset(); // not called again in this notification
    });
    second = event->Subscribe([&] { calls.push_back(2); });
    event->Invoke();
    EXPECT_EQ(calls, std::vector<int>{1});

    Subscription killer = event->Subscribe([&] { event.reset(); });
    Subscription after = event->Subscribe([&] { calls.push_back(3); });
    // first adds another 1, killer then destroys the event, and after must not run, so no 3
    // follows.
    event->Invoke(); // the event goes during its own notification
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

TEST(EventTest, ListenedHandlersStayForTheEventsLife) {
    Event<> event;
    int calls = 0;
    event.Listen([&] { ++calls; });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 2);
}

} // namespace
