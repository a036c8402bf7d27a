// The engine's HTTP client against a loopback server.
#include "engine/Http.h"
#include "engine/Settings.h"
#include "support/LoopbackServer.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

using engine::Http;
using engine::HttpHandle;
using testing_support::LoopbackServer;
using testing_support::PumpUntil;

namespace {

// Runs the client against a local httplib server with a fixed set of routes. Http is used through
// static calls, so requests and state could carry over from one test to the next without the
// resets on both sides.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetProcessState();
        server.routes().Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Kind", "greeting");
            res.set_content("hello there", "text/plain");
        });
        // The handler returns all ten digits; httplib itself cuts out the range a request asks for
        // and answers 206.
        server.routes().Get("/digits", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("0123456789", "text/plain");
        });
        // Large enough to arrive in more than one piece, which the streaming test counts on.
        server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300000, 'x'), "application/octet-stream");
        });
        server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // Status 307 asks for the same method and body at the new address, so a client that
        // followed it would send the body to /echo.
        server.routes().Post("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/echo", 307);
        });
        server.routes().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/text", 302);
        });
        // Joins token, content type and body with bars, so that one comparison checks all three.
        server.routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Token") + "|" + req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        });
        server.Start();
    }
    void TearDown() override {
        Http::CancelAll(); // before the server goes, so that it has nothing left to answer
        server.Stop();
        testing_support::ResetProcessState();
    }
    // Replies are delivered while Http::Poll is being called, so a test has to pump here before it
    // reads response().
    bool wait(const HttpHandle& op) {
        return PumpUntil([&] { return op->isDone(); }, Http::Poll);
    }
    LoopbackServer server;
};

TEST_F(HttpTest, GetCompletesOnALaterPollWithBodyStatusAndHeaders) {
    int calls = 0;
    std::string seen;
    HttpHandle op = Http::Get(server.base() + "/text", [&](const engine::HttpResponse& r) {
        ++calls;
        seen = r.body;
    });
    // Nothing has polled yet, so even a reply that came at once must not show as done.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(wait(op));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "hello there");
    const auto& r = op->response();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello there");
    bool found = false;
    for (auto& [name, value] : r.headers) found |= name == "X-Kind" && value == "greeting";
    EXPECT_TRUE(found);
    Http::Poll();
    EXPECT_EQ(calls, 1) << "a callback runs once";
    EXPECT_EQ(Http::Pending(), 0u);
}

TEST_F(HttpTest, ErrorStatusIsAReplyNotAFailure) {
    HttpHandle op = Http::Get(server.base() + "/missing");
    ASSERT_TRUE(wait(op));
    // A 404 keeps its body and leaves `error` empty. ok() is false here as it is after a failed
    // connection, so the status tells the two apart.
    EXPECT_EQ(op->response().status, 404);
    EXPECT_TRUE(op->response().error.empty());
    EXPECT_FALSE(op->response().ok());
    EXPECT_EQ(op->response().body, "not here");
}

TEST_F(HttpTest, UnsetEndpointFailsAsAnUnreachableServerDoes) {
    // An unset endpoint gives an empty URL. The request made from it must end just as a refused
    // connection does: status 0, an error text and no body.
    HttpHandle unset = Http::Get(Http::EndpointUrl("endpoint.nothing", "/gettime.php"));
    HttpHandle closed = Http::Get(LoopbackServer::ClosedBase() + "/gettime.php");
    EXPECT_FALSE(unset->isDone()) << "even a request that cannot start completes later, on the main thread";
    ASSERT_TRUE(wait(unset));
    ASSERT_TRUE(wait(closed));
    for (const HttpHandle& op : {unset, closed}) {
        EXPECT_EQ(op->response().status, 0);
        EXPECT_FALSE(op->response().error.empty());
        EXPECT_TRUE(op->response().body.empty());
        EXPECT_FALSE(op->response().ok());
    }
}

TEST_F(HttpTest, ByteRanges) {
    struct Case {
        int64_t first, last;
        const char* body;
    };
    // Both ends are inclusive, so 2 to 5 is four bytes. A last of -1 leaves the range open, and 7
    // to -1 gives "789".
    for (Case c : {Case{2, 5, "2345"}, Case{7, -1, "789"}, Case{0, 0, "0"}}) {
        engine::HttpRequest req;
        req.url = server.base() + "/digits";
        req.range = std::pair{c.first, c.last};
        HttpHandle op = Http::Send(req);
        ASSERT_TRUE(wait(op));
        EXPECT_EQ(op->response().status, 206);
        EXPECT_EQ(op->response().body, c.body) << c.first << "-" << c.last;
    }
}

TEST_F(HttpTest, StreamedBodyGoesToTheReceiverAndCanBeStopped) {
    engine::HttpRequest req;
    req.url = server.base() + "/big";
    std::string streamed;
    int pieces = 0;
    req.onData = [&](std::string_view piece) {
        streamed += piece;
        ++pieces;
        return true;
    };
    HttpHandle op = Http::Send(req);
    ASSERT_TRUE(wait(op));
    EXPECT_TRUE(op->response().ok());
    // With onData set, the pieces go to the receiver and the response keeps no copy of them.
    EXPECT_TRUE(op->response().body.empty());
    EXPECT_EQ(streamed, std::string(300000, 'x'));
    EXPECT_GT(pieces, 1);

    size_t received = 0;
    // Returning false ends the transfer, which then counts as a failure with an error text, and
    // the rest of the body is not delivered.
    req.onData = [&](std::string_view piece) {
        received += piece.size();
        return false;
    };
    HttpHandle stopped = Http::Send(req);
    ASSERT_TRUE(wait(stopped));
    EXPECT_FALSE(stopped->response().ok());
    EXPECT_FALSE(stopped->response().error.empty());
    EXPECT_LT(received, 300000u);
}

TEST_F(HttpTest, PostSendsHeadersAndBody) {
    HttpHandle op = Http::Post(server.base() + "/echo", "{\"a\":1}",
                               {{"X-Token", "t-42"}, {"Content-Type", "application/json"}});
    ASSERT_TRUE(wait(op));
    EXPECT_EQ(op->response().status, 200);
    EXPECT_EQ(op->response().body, "t-42|application/json|{\"a\":1}");
}

TEST_F(HttpTest, ABodyIsNotSentOnWhereARedirectPoints) {
    // The path has one route for each method. The POST stops at its 307, while the GET follows its
    // 302 to /text.
    HttpHandle post = Http::Post(server.base() + "/moved", "secret", {});
    HttpHandle get = Http::Get(server.base() + "/moved");
    ASSERT_TRUE(wait(post));
    ASSERT_TRUE(wait(get));
    EXPECT_EQ(post->response().status, 307) << "the redirect itself is the reply";
    EXPECT_EQ(post->response().body.find("secret"), std::string::npos);
    EXPECT_EQ(get->response().body, "hello there") << "a plain fetch follows it";
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
    HttpHandle file = Http::Get("file:///etc/hostname");
    // The scheme is checked for the target of a redirect too, not just for the address first asked
    // for.
    HttpHandle redirected = Http::Get(server.base() + "/to-file");
    ASSERT_TRUE(wait(file));
    ASSERT_TRUE(wait(redirected));
    EXPECT_FALSE(file->response().error.empty());
    EXPECT_TRUE(file->response().body.empty());
    EXPECT_FALSE(redirected->response().error.empty());
}

TEST_F(HttpTest, CallbackMayStartTheNextRequest) {
    HttpHandle second;
    HttpHandle first = Http::Get(server.base() + "/text", [&](const engine::HttpResponse&) {
        // This runs while Http::Poll handles the first request, so Get has to work from inside a
        // poll. `second` lives outside the lambda to keep the handle for the wait below.
        second = Http::Get(server.base() + "/digits");
    });
    ASSERT_TRUE(wait(first));
    ASSERT_TRUE(second);
    ASSERT_TRUE(wait(second));
    EXPECT_EQ(second->response().body, "0123456789");
}

TEST_F(HttpTest, CancelAllEndsTransfersWithoutCallbacks) {
    int calls = 0;
    HttpHandle a = Http::Get(server.base() + "/text", [&](const engine::HttpResponse&) { ++calls; });
    // An empty URL can start no transfer, but the request stays pending until a poll, so CancelAll
    // has to end it as well.
    HttpHandle b = Http::Get("", [&](const engine::HttpResponse&) { ++calls; });
    Http::CancelAll();
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(b->isDone());
    EXPECT_FALSE(a->response().error.empty());
    EXPECT_EQ(Http::Pending(), 0u);
    // One more poll shows that the callbacks are dropped and not merely put off.
    Http::Poll();
    EXPECT_EQ(calls, 0);
}

TEST(HttpEndpoint, UrlFromASetting) {
    engine::Settings::Set("endpoint.a", "");
    engine::Settings::Set("endpoint.b", "time.example.org");
    engine::Settings::Set("endpoint.c", "http://127.0.0.1:8080/");
    // An empty or unknown setting gives an empty URL. A bare host gets https in front, while a
    // full address keeps its scheme and loses its last slash, so that the join has just one.
    EXPECT_EQ(Http::EndpointUrl("endpoint.a", "/gettime.php"), "");
    EXPECT_EQ(Http::EndpointUrl("endpoint.unknown", "/gettime.php"), "");
    EXPECT_EQ(Http::EndpointUrl("endpoint.b", "/gettime.php"), "https://time.example.org/gettime.php");
    EXPECT_EQ(Http::EndpointUrl("endpoint.c", "/gettime.php"), "http://127.0.0.1:8080/gettime.php");
    // Settings are reached through static calls, so the keys set here would otherwise stay for
    // later tests.
    engine::Settings::Reset();
}

TEST(HttpOrigin, SchemeHostAndPortWithTheSchemesOwnPortWhenNoneIsWritten) {
    struct Case {
        const char* url;
        const char* origin;
    } cases[] = {
        {"https://Flags.Example.org/zelts/findLast.json", "https://flags.example.org:443"},
        {"https://flags.example.org:443/x", "https://flags.example.org:443"},
        {"HTTP://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://user:secret@127.0.0.1/x?y=1", "http://127.0.0.1:80"},
        {"http://[::1]:9000/x", "http://[::1]:9000"},
        {"http://[::1]/x", "http://[::1]:80"},
        {"/moved.json", ""},
    };
    for (auto& tc : cases) EXPECT_EQ(Http::OriginOf(tc.url), tc.origin) << tc.url;
}

} // namespace
