// The feedback post against a loopback feedback service, through the frame loop's HTTP service.
#include "Ppc/FeedbackPost.h"
#include "Ppc/PpcManager.h"
#include "engine/Http.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "support/LoopbackServer.h"
#include "support/PluginRecord.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>

using testing_support::LoopbackServer;

namespace {

// Sends feedback records over real HTTP to a server on the loopback interface and checks both what
// arrives and what is logged. SendDataToService starts a transfer, the HTTP service polled by the
// frame loop carries it on, and the server's handler stores the request and answers with the
// status and text the test has chosen. Tests therefore set the settings and the answer first,
// send, step frames until nothing is pending, and then compare. The stored requests are shared
// with the server's handler and are reached under a mutex.
struct Received {
    std::string path;
    std::string contentType;
    std::string body;
};

class FeedbackPostTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::World::AddService(engine::Http::Poll);
        server.routes().Post("/api/feedback", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            received.push_back({req.path, req.get_header_value("Content-Type"), req.body});
            res.status = replyStatus;
            res.set_content(reply, "application/json");
        });
        server.Start();
        engine::Settings::Set(FeedbackService::kEndpointSetting, server.base());
    }
    void TearDown() override {
        engine::Http::CancelAll();
        server.Stop();
        WorldFixture::TearDown();
    }
    // Steps frames until every transfer has ended, then a few more for the frame a failure waits.
    void settle() {
        ASSERT_TRUE(testing_support::PumpUntil([] { return engine::Http::Pending() == 0; }, [this] { Frames(1); }));
        Frames(3);
    }
    std::vector<Received> requests() {
        std::lock_guard lock(mutex);
        return received;
    }
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& line : logLines)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    PpcManager& ppc() { return PpcManager::Instance(); }

    LoopbackServer server;
    std::mutex mutex;
    std::vector<Received> received;
    std::string reply = R"({"code":0})";
    int replyStatus = 200;
};

TEST_F(FeedbackPostTest, OneRecordWithItsMembersInOrder) {
    ppc().saveInviteCode("INV-4711");
    engine::Settings::Set(FeedbackService::kMobileSetting, "5550001234");
    ppc().SendDataToService("PpcExchangeRecord", "player@example.com", "PpcExchangeRecord");
    settle();

    auto got = requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, "/api/feedback");
    EXPECT_EQ(got[0].contentType, "application/json");
    auto record = nlohmann::ordered_json::parse(got[0].body);
    std::vector<std::string> members;
    for (auto& [key, value] : record.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"userId", "userName", "sex", "mobile", "email", "content", "type",
                                                 "area", "subject", "appId", "installId"}));
    EXPECT_EQ(record["userId"], "INV-4711");
    EXPECT_EQ(record["userName"], "INV-4711");
    EXPECT_EQ(record["sex"], 0);
    EXPECT_TRUE(record["sex"].is_number());
    EXPECT_EQ(record["mobile"], "5550001234");
    EXPECT_EQ(record["email"], "player@example.com");
    EXPECT_EQ(record["content"], "PpcExchangeRecord");
    EXPECT_EQ(record["type"], 0);
    EXPECT_TRUE(record["type"].is_number());
    EXPECT_EQ(record["area"], "美国");
    EXPECT_EQ(record["subject"], "PpcExchangeRecord");
    EXPECT_EQ(record["appId"], ppc().APPID);

    // The log tells the post and the answer, and never the address in full.
    auto sent = linesStartingWith("JSON数据：");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\"p***@example.com\""), std::string::npos) << sent[0];
    EXPECT_EQ(linesStartingWith("WWWPost2: "),
              std::vector<std::string>{"WWWPost2: status 200, " + std::to_string(reply.size()) + " bytes"});
    EXPECT_TRUE(linesStartingWith("WWWPost1: ").empty());
    for (auto& line : logLines) EXPECT_EQ(line.find("player@example.com"), std::string::npos) << line;
}

TEST_F(FeedbackPostTest, WithoutInviteCodeOrMobileSettingThePlaceholdersGo) {
    ppc().SendDataToService("CoinsExchangeRecord", "a@b.co", "Amazon 295500");
    settle();
    auto got = requests();
    ASSERT_EQ(got.size(), 1u);
    auto record = nlohmann::json::parse(got[0].body);
    EXPECT_EQ(record["userId"], "");
    EXPECT_EQ(record["userName"], "");
    EXPECT_EQ(record["mobile"], FeedbackService::kMobileDefault);
    EXPECT_EQ(std::string(FeedbackService::kMobileDefault).size(), 10u);
    EXPECT_EQ(record["content"], "Amazon 295500");
}

// One empty text out of the three is enough to stop the record, whichever it is.
TEST_F(FeedbackPostTest, AnEmptyTextSendsNothing) {
    struct Case {
        const char* subject;
        const char* email;
        const char* content;
    };
    for (auto& tc : std::vector<Case>{{"", "a@b.co", "text"}, {"subject", "", "text"}, {"subject", "a@b.co", ""},
                                      {"", "", ""}}) {
        SCOPED_TRACE(std::string("[") + tc.subject + "|" + tc.email + "|" + tc.content + "]");
        ppc().SendDataToService(tc.subject, tc.email, tc.content);
        // Checked before a frame has run: the call itself must not start a transfer. The frames
        // after it would show one started late.
        EXPECT_EQ(engine::Http::Pending(), 0u);
        Frames(5);
    }
    EXPECT_TRUE(linesStartingWith("JSON数据：").empty());
    // The service was there all along: the next full record is the first it sees.
    ppc().SendDataToService("subject", "a@b.co", "last");
    settle();
    auto got = requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(got[0].body)["content"], "last");
}

// The byte FF can't occur in UTF-8, and nlohmann's dump throws on such text by default. The sender
// has to replace it with U+FFFD, which is EF BF BD in UTF-8.
TEST_F(FeedbackPostTest, TextThatIsNotUtf8IsReplacedNotDropped) {
    // The space after \xff matters: a hex escape takes in all hex digits that follow, and the "b"
    // of "byte" is one.
    ppc().SendDataToService("subject", "a@b.co", std::string("bad \xff byte"));
    settle();
    auto got = requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(got[0].body)["content"], "bad \xEF\xBF\xBD byte");
}

TEST_F(FeedbackPostTest, AFailedPostIsLoggedAndDropped) {
    struct Case {
        const char* what;
        std::string endpoint;
        int status;
        std::string error; // the start of what follows "WWWPost1: "
        std::string answer;
    };
    const std::vector<Case> cases{
        {"server down", LoopbackServer::ClosedBase(), 200, "", ""},
        {"endpoint not set", "", 200, "", ""},
        {"server error", server.base(), 500, "HTTP 500", R"({"code":0})"},
        {"plain http to another host", "http://feedback.example.invalid", 200, "FeedbackPost: ", ""},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        logLines.clear();
        size_t seen = requests().size();
        replyStatus = tc.status;
        engine::Settings::Set(FeedbackService::kEndpointSetting, tc.endpoint);
        ppc().SendDataToService("subject", "a@b.co", "content");
        settle();
        auto failures = linesStartingWith("WWWPost1: ");
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_GT(failures[0].size(), std::string("WWWPost1: ").size());
        EXPECT_EQ(failures[0].rfind("WWWPost1: " + tc.error, 0), 0u) << failures[0];
        EXPECT_EQ(linesStartingWith("WWWPost2: "),
                  std::vector<std::string>{"WWWPost2: status " + std::to_string(tc.answer.empty() ? 0 : tc.status) +
                                           ", " + std::to_string(tc.answer.size()) + " bytes"});
        // Nothing else: no retry, no error report to the plugin.
        Frames(30);
        EXPECT_EQ(engine::Http::Pending(), 0u);
        EXPECT_EQ(requests().size(), seen + (tc.status == 500 ? 1 : 0));
        EXPECT_TRUE(errorLines.empty());
        EXPECT_TRUE(testing_support::Entries(testing_support::ReadPluginRecord(dir->path()), "call", "reportError")
                        .empty());
    }
}

TEST_F(FeedbackPostTest, OnlyHttpsOrThisMachineCarriesARecord) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (auto& tc : std::vector<Case>{{"https://feedback.example.com/api/feedback", true},
                                      {"HTTPS://Feedback.Example.com/api/feedback", true},
                                      {"http://127.0.0.1:8080/api/feedback", true},
                                      {"http://localhost/api/feedback", true},
                                      {"HTTP://LOCALHOST:9/api/feedback", true},
                                      {"http://[::1]:9/api/feedback", true},
                                      {"http://feedback.example.com/api/feedback", false},
                                      {"http://127.0.0.1.example.com/api/feedback", false},
                                      {"http://localhost@feedback.example.com/api/feedback", false},
                                      {"ftp://127.0.0.1/api/feedback", false},
                                      {"file:///tmp/api/feedback", false}}) {
        SCOPED_TRACE(tc.url);
        // An empty refusal means the address may be used.
        EXPECT_EQ(FeedbackPost::RefusalOf(tc.url).empty(), tc.allowed);
    }
}

TEST_F(FeedbackPostTest, ThePostOutlivesTheScreenThatSentIt) {
    engine::World::RegisterScene("Other", [] { engine::GameObject::Create("OtherScreen"); });
    ppc().SendDataToService("subject", "a@b.co", "content");
    // The scene change is requested before a frame has been stepped, so the transfer has to finish
    // without the screen it was sent from.
    engine::World::LoadScene("Other");
    settle();
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_EQ(linesStartingWith("WWWPost2: ").size(), 1u);
}

TEST_F(FeedbackPostTest, AHugeAnswerIsReadOnlyUpToTheCapAndLoggedCut) {
    reply = std::string(1 << 20, 'x'); // 1 MB here, with the cap lowered; 50 MB were measured by hand
    // The setting is a text holding bytes: 2048 of the 1,048,576 in the reply.
    engine::Settings::Set(FeedbackPost::kMaxReplySetting, "2048");
    ppc().SendDataToService("subject", "a@b.co", "content");
    settle();
    auto answers = linesStartingWith("WWWPost2: ");
    ASSERT_EQ(answers.size(), 1u);
    // The log line is cut much shorter than the 2048 bytes that may be read, so the two limits are
    // separate.
    EXPECT_LT(answers[0].size(), 600u);
    EXPECT_NE(answers[0].find("(the rest not read)"), std::string::npos) << answers[0].substr(0, 80);
    EXPECT_TRUE(linesStartingWith("WWWPost1: ").empty()) << "a long 200 is still a 200";
    for (auto& line : logLines) EXPECT_LT(line.size(), 2048u) << line.substr(0, 80);
}

TEST_F(FeedbackPostTest, TheDebugLineMasksTheAddressAsTheAlwaysOnLineDoes) {
    // Switched on before sending, as it adds a second line with the record, which needs the same
    // masking.
    ppc().isDebug = true;
    ppc().SendDataToService("subject", "player.one@example.com", "content");
    settle();
    auto debug = linesStartingWith("SendDataToService  json:");
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_NE(debug[0].find("\"p***@example.com\""), std::string::npos) << debug[0];
    for (auto& line : logLines) EXPECT_EQ(line.find("player.one@example.com"), std::string::npos) << line;
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_NE(requests()[0].body.find("player.one@example.com"), std::string::npos) << "the service gets it whole";
}

} // namespace
