// ServerTime against a loopback server-time endpoint, through the frame loop's HTTP service.
#include "Ppc/system/ServerTime.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <mutex>

using engine::DateTime;
using testing_support::LoopbackServer;

namespace {

// Requests go over real HTTP to a local server, and replies arrive while frames are stepped. A
// test sets the reply with serve(), creates the component, lets settle() finish the fetches and
// then checks the time and the number of date events.
class ServerTimeTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Polling as a world service ties HTTP completion to the frames, so without stepped frames
        // a fetch would not finish.
        engine::World::AddService(engine::Http::Poll);
        server.routes().Get("/gettime.php", [this](const httplib::Request&, httplib::Response& res) {
            // The handler runs on the server's thread while the test body may be changing the
            // reply, so both sides take replyMutex.
            std::lock_guard lock(replyMutex);
            res.status = replyStatus;
            res.set_content(reply, "text/plain");
        });
        server.Start();
        engine::Settings::Set(ServerTime::kEndpointSetting, server.base());
        token = ServerTime::OnDateReceived.Subscribe([this] { ++received; });
    }
    // The subscription goes first, so cancelling the requests cannot raise `received` any more.
    // Requests are cancelled before the server stops, and the endpoint is cleared so that the next
    // test does not inherit a dead address.
    void TearDown() override {
        token.reset();
        engine::Http::CancelAll();
        server.Stop();
        engine::Settings::Set(ServerTime::kEndpointSetting, "");
        WorldFixture::TearDown();
    }
    // Creating the component already starts a fetch, so the reply has to be set before create().
    void serve(const std::string& text, int status = 200) {
        std::lock_guard lock(replyMutex);
        reply = text;
        replyStatus = status;
    }
    ServerTime* create() { return engine::GameObject::Create("ServerTime")->AddComponent<ServerTime>(); }
    // Steps frames until every fetch has ended, then two more for the frame they wait.
    void settle() {
        ASSERT_TRUE(testing_support::PumpUntil([] { return engine::Http::Pending() == 0; }, [this] { Frames(1); }));
        Frames(3);
    }

    LoopbackServer server;
    std::mutex replyMutex;
    std::string reply;
    int replyStatus = 200;
    int received = 0;
    engine::Subscription token;
};

// serverTime holds this value until a usable reply or the local clock replaces it.
const DateTime kMinDate = DateTime::FromCivil(1, 1, 1);

TEST_F(ServerTimeTest, DateTextBecomesTheServerTime) {
    serve("2030/05/06 07:08:09");
    ServerTime* st = create();
    EXPECT_EQ(ServerTime::THIS, st);
    // No frame has run yet, so the fetch cannot have delivered anything.
    EXPECT_EQ(st->serverTime, kMinDate);
    EXPECT_FALSE(st->dateReceived);
    settle();
    EXPECT_TRUE(st->dateReceived);
    EXPECT_EQ(st->serverTime, DateTime::FromCivil(2030, 5, 6, 7, 8, 9));
    EXPECT_EQ(received, 2) << "creation and becoming visible each fetch once";

    serve("2031/01/02");
    st->GetServerTime();
    settle();
    // A reply without a time of day is read as midnight of that date.
    EXPECT_EQ(st->serverTime, DateTime::FromCivil(2031, 1, 2));
    EXPECT_EQ(received, 3);
}

// An empty reply, an error page, no server and no endpoint all mean "no reply": the local
// clock stands in and the date event is raised (once at creation, once on becoming visible).
TEST_F(ServerTimeTest, WithoutAReplyTheLocalClockStandsIn) {
    // The error page carries a perfectly readable date, so that case passes just when the status
    // 500 is taken into account.
    struct Case {
        const char* name;
        std::string endpoint;
        std::string body;
        int status;
    } cases[] = {
        {"empty reply", server.base(), "", 200},
        {"error page", server.base(), "2030/05/06 07:08:09", 500},
        {"no server", LoopbackServer::ClosedBase(), "", 200},
        {"no endpoint", "", "", 200},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Settings::Set(ServerTime::kEndpointSetting, c.endpoint);
        serve(c.body, c.status);
        // The subscription lives through the whole test, so the count has to restart for each
        // case.
        received = 0;
        DateTime before = engine::Clock::Now();
        ServerTime* st = create();
        settle();
        EXPECT_TRUE(st->dateReceived);
        // The exact local time is unknown, so it is bracketed by clock readings taken before
        // creation and after settling.
        EXPECT_GE(st->serverTime, before);
        EXPECT_LE(st->serverTime, engine::Clock::Now());
        EXPECT_EQ(received, 2);
        engine::GameObject::Destroy(st->gameObject());
        Frames(1);
    }
}

// Unlike an empty reply, a text that is no date does not bring in the local clock and raises no
// event.
TEST_F(ServerTimeTest, ReplyThatIsNotADateChangesNothing) {
    serve("<html>maintenance</html>");
    ServerTime* st = create();
    settle();
    EXPECT_FALSE(st->dateReceived);
    EXPECT_EQ(st->serverTime, kMinDate);
    EXPECT_EQ(received, 0);

    serve("2030/05/06 07:08:09");
    st->GetServerTime();
    settle();
    serve("not a date");
    st->GetServerTime();
    settle();
    EXPECT_EQ(st->serverTime, DateTime::FromCivil(2030, 5, 6, 7, 8, 9)) << "a bad reply keeps the last good time";
    // Of the four fetches, two at creation and two on request, one returned a date, so one event
    // is expected.
    EXPECT_EQ(received, 1);
}


TEST_F(ServerTimeTest, TestDateReplacesTheFetchedTime) {
    serve("2030/05/06 07:08:09");
    ServerTime* st = create();
    // The date is set after the fetch has started but before frames deliver the reply, so it must
    // win at the moment the reply is handled.
    st->TestDate = "2029/12/31 23:59:59";
    settle();
    EXPECT_EQ(st->serverTime, DateTime::FromCivil(2029, 12, 31, 23, 59, 59));
}

TEST_F(ServerTimeTest, DestroyedComponentIsNoLongerTheLiveOne) {
    ServerTime* st = create();
    EXPECT_EQ(ServerTime::THIS, st);
    engine::GameObject::Destroy(st->gameObject());
    // Destruction takes effect with the stepped frame, which also clears ServerTime::THIS.
    Frames(1);
    EXPECT_EQ(ServerTime::THIS, nullptr);
    settle();
    // The server answers with an empty reply here, which would raise the event for a live
    // component. A count of 0 therefore shows that the pending fetches were dropped.
    EXPECT_EQ(received, 0) << "the fetches of a destroyed component end with it";
}

} // namespace
