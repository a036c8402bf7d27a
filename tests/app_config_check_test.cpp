// The remote application-configuration check and its downloads against a loopback server,
// through the frame loop's HTTP service.
#include "support/BridgeFixture.h"
#include "support/LoopbackServer.h"

#include "Ppc/PpcManager.h"
#include "Ppc/download/DownManager.h"
#include "Ppc/download/DownloadItem.h"
#include "Ppc/download/HttpDownloadItem.h"
#include "Ppc/file/PpcProperties.h"
#include "Ppc/UICoroutine.h"
#include "Ppc/util/ApkInstall.h"
#include "content/Scenes.h"
#include "engine/Http.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

using namespace engine;
using testing_support::LoopbackServer;
using testing_support::ReadLines;

namespace {

// A minimal document that parses. Tests compare the cached file with exactly this text.
const char* const kDocument = R"(<?xml version="1.0" encoding="utf-8"?><config version="5"></config>)";

// A file that does not exist reads as an empty string, which the tests use to recognise that
// nothing was cached.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the configuration check against a server in the same process. The server answers from its
// own threads while the test thread advances frames, and Http::Poll completes requests during
// those frames. Replies can be changed between checks through the fields below, and the counters
// tell how often an address was asked.
class AppConfigCheckTest : public testing_support::BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        // Requests make progress through this service, so a test has to keep running frames for a
        // reply to arrive.
        World::AddService(Http::Poll);
        server.routes().Get("/zelts/findLast.json", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the redirect is considered, so a redirected request counts as well.
            ++configRequests;
            std::lock_guard lock(mutex);
            // A redirect takes precedence over the prepared status and body.
            if (!redirectTo.empty()) return res.set_redirect(redirectTo);
            res.status = replyStatus;
            res.set_content(reply, "application/json");
        });
        server.routes().Get("/config_num.xml", [this](const httplib::Request&, httplib::Response& res) {
            ++documentRequests;
            std::lock_guard lock(mutex);
            res.status = documentStatus;
            res.set_content(document, "text/xml");
        });
        server.routes().Get("/update.apk", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // Keeps the byte range the client asked for; it is empty when the request had no such
            // header.
            rangeAsked = req.get_header_value("Range");
            res.set_content(package, "application/vnd.android.package-archive"); // httplib serves ranges
        });
        server.Start();
        // The stored version that replies are measured against: 4, 5 and 9 count as newer, 3 does
        // not.
        PlayerPrefs::SetInt(DownManager::KEY_CONFIG_VERSION, 3);
        PlayerPrefs::Save();
    }
    void TearDown() override {
        // Pending requests are dropped before the server they talk to stops. The install hooks are
        // cleared because tests set them to lambdas that refer to their own local variables.
        Http::CancelAll();
        server.Stop();
        ApkInstall::appCertificate = nullptr;
        ApkInstall::packageCertificate = nullptr;
        ApkInstall::installer = nullptr;
        BridgeFixture::TearDown();
    }
    // Both settings are needed: one names the address, the other permits plain http to this
    // machine.
    void useServer() {
        Settings::Set(DownManager::kAppConfigEndpointSetting, server.base());
        Settings::Set(DownManager::kLoopbackHttpSetting, "on");
    }
    void setReply(const std::string& text, int status = 200) {
        std::lock_guard lock(mutex);
        reply = text;
        replyStatus = status;
    }
    // Versions and show_gm travel as quoted strings, so they can be empty or not numeric. CONFIG
    // is a marker that fill replaces; replies offering version 3 can leave it, since no document
    // is fetched for them.
    static std::string replyWith(const std::string& configVersion, const std::string& showGm,
                                 const std::string& appVersion = "3") {
        return R"({"show_gm":")" + showGm + R"(","force_update":"","config_version":")" + configVersion +
               R"(","app_version":")" + appVersion + R"(","apk_url":"","config_url":"CONFIG"})";
    }
    // Runs the check to its end and lets any download it started finish.
    void check() {
        // The first two frames let the sequence send its request; waiting straight away could find
        // nothing pending and end too early. The last three frames let the sequence act on what
        // arrived.
        UICoroutine::uiCoroutine()->StartSequence(PpcManager::Instance().doDownFile());
        Frames(2);
        ASSERT_TRUE(testing_support::PumpUntil([] { return Http::Pending() == 0; }, [this] { Frames(1); }));
        Frames(3);
    }
    // The document address depends on the running server, so it is inserted here. Just the first
    // marker is replaced, and text without one comes back unchanged.
    std::string fill(const std::string& text) {
        std::string s = text;
        auto at = s.find("CONFIG");
        if (at != std::string::npos) s.replace(at, 6, server.base() + "/config_num.xml");
        return s;
    }
    // Searches the whole record of the test, so once the timing event has been sent this stays
    // true for later checks too.
    bool timingSent() const { return record().size() && nlohmann::json(record()).dump().find("www_media_zelt") != std::string::npos; }
    std::string cached() const { return readAll(PpcProperties::Instance().getConfigPath()); }

    LoopbackServer server;
    // Guards the reply fields, which the server's threads read while the test thread changes them
    // between checks. The request counters are atomic instead, so tests can read them without the
    // lock.
    std::mutex mutex;
    std::string reply;
    int replyStatus = 200;
    std::string document = kDocument;
    int documentStatus = 200;
    std::string package;
    std::string rangeAsked;
    std::string redirectTo; // the check's address answers with a redirect there
    std::atomic<int> configRequests{0}, documentRequests{0};
};

TEST_F(AppConfigCheckTest, ANewerConfigVersionDownloadsTheDocumentAndTheDebugFlagFollowsShowGm) {
    useServer();
    // An empty show_gm keeps the flag as it was, as the first and last rows show from opposite
    // starting values, while 1 sets it and 0 clears it. Version 5 or 4 is newer than the stored 3
    // and downloads; 3 is equal and does not. The 4 has to download even though the first row
    // already fetched a 5.
    struct Case {
        const char* configVersion;
        const char* showGm;
        int flagBefore;
        bool downloads;
        bool flagAfter;
    } cases[] = {{"5", "", 1, true, true}, {"3", "1", 0, false, true}, {"3", "0", 1, false, false}, {"4", "", 0, true, false}};
    for (auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.configVersion) + "/" + tc.showGm);
        // Without this, the document from an earlier row would look like a download of this one.
        std::filesystem::remove(PpcProperties::Instance().getConfigPath());
        DownManager::Instance().setShowGM(tc.flagBefore);
        // The counter runs on through the rows, so the difference is compared.
        int before = documentRequests;
        setReply(fill(replyWith(tc.configVersion, tc.showGm)));
        check();
        EXPECT_EQ(documentRequests - before, tc.downloads ? 1 : 0);
        EXPECT_EQ(cached(), tc.downloads ? std::string(kDocument) : std::string());
        EXPECT_EQ(DownManager::Instance().checShowGM(), tc.flagAfter);
        EXPECT_TRUE(timingSent());
    }
}

TEST_F(AppConfigCheckTest, AnAppVersionThatIsNoNumberEndsTheCheckAfterTheConfigurationWithoutTiming) {
    useServer();
    // Version 5 makes the configuration step download, then the app version "abc" stops the
    // sequence. The show_gm value of 1 would have set the flag had that step been reached, so a
    // flag that is still off shows where the check ended.
    setReply(fill(replyWith("5", "1", "abc")));
    check();
    EXPECT_EQ(cached(), kDocument) << "the configuration step ran";
    EXPECT_FALSE(DownManager::Instance().checShowGM()) << "the steps after it did not";
    EXPECT_FALSE(timingSent());
}

TEST_F(AppConfigCheckTest, BadRepliesAndBadDocumentsAreLoggedAndChangeNothing) {
    useServer();
    // The stream does not create folders, so the parent has to exist before the cached document
    // can be written.
    std::filesystem::create_directories(std::filesystem::path(PpcProperties::Instance().getConfigPath()).parent_path());
    std::ofstream(PpcProperties::Instance().getConfigPath()) << kDocument;
    // The flag starts on because the malformed reply carries show_gm 0 before its broken part;
    // acting on half a reply would turn the flag off.
    DownManager::Instance().setShowGM(1);
    // The first three rows fail at the reply itself. The last two offer version 9, so the check
    // goes on to the document: one arrives with status 200 but is cut off, the other is an error
    // page with status 404. Neither may replace the cached copy.
    struct Case {
        const char* name;
        std::string reply;
        int status;
        std::string document;
        int documentStatus;
    } cases[] = {
        {"error page", "<html>502 Bad Gateway</html>", 502, kDocument, 200},
        {"malformed JSON", R"({"show_gm":"0", "config_version": )", 200, kDocument, 200},
        {"10 MB of garbage", std::string(10 * 1024 * 1024, 'x'), 200, kDocument, 200},
        {"document that does not parse", replyWith("9", "1"), 200, "<config version=\"9\"><daily><day>", 200},
        {"document that fails to download", replyWith("9", "1"), 200, "<html>gone</html>", 404},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        setReply(fill(tc.reply), tc.status);
        {
            std::lock_guard lock(mutex);
            document = tc.document;
            documentStatus = tc.documentStatus;
        }
        // Error lines accumulate over the rows, so each row has to add at least one of its own.
        size_t errors = errorLines.size();
        check();
        EXPECT_GT(errorLines.size(), errors) << "logged";
        EXPECT_EQ(cached(), kDocument) << "the cached document stays";
        EXPECT_TRUE(DownManager::Instance().checShowGM());
        EXPECT_EQ(PlayerPrefs::GetInt(DownManager::KEY_APP_FORCEUPDATE, 0), 0);
    }
}

TEST_F(AppConfigCheckTest, OnlyHttpsIsAskedAndNoRedirectLeavesTheServer) {
    // Plain http goes to this machine only, and only with the tests' setting.
    setReply(replyWith("3", "1"));
    struct Refused {
        const char* name;
        std::string endpoint;
        bool loopbackSetting;
    } refused[] = {{"loopback http without the setting", server.base(), false},
                   {"http to another host with the setting", "http://flags.example.invalid", true}};
    for (auto& tc : refused) {
        SCOPED_TRACE(tc.name);
        Settings::Set(DownManager::kAppConfigEndpointSetting, tc.endpoint);
        Settings::Set(DownManager::kLoopbackHttpSetting, tc.loopbackSetting ? "on" : "off");
        size_t errors = errorLines.size();
        check();
        EXPECT_EQ(configRequests, 0);
        EXPECT_GT(errorLines.size(), errors) << "logged";
        EXPECT_FALSE(DownManager::Instance().checShowGM());
    }
    EXPECT_EQ(DownManager::RefusalOf("https://flags.example.com/zelts/findLast.json"), "");

    // A redirect is followed within its scheme, host and port only: another port of this
    // machine is another server.
    LoopbackServer other;
    std::atomic<int> otherRequests{0};
    other.routes().Get("/zelts/findLast.json", [&](const httplib::Request&, httplib::Response& res) {
        ++otherRequests;
        res.set_content(replyWith("3", "1"), "application/json");
    });
    server.routes().Get("/moved.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(replyWith("3", "1"), "application/json");
    });
    other.Start();
    useServer();
    const std::string port = std::to_string(server.port()), otherPort = std::to_string(other.port());
    struct Redirect {
        const char* name;
        std::string to;
        bool followed;
    } redirects[] = {
        {"another host", "http://localhost:" + otherPort + "/zelts/findLast.json", false},
        {"another port of the same host", "http://127.0.0.1:" + otherPort + "/zelts/findLast.json", false},
        {"another scheme on the same port", "https://127.0.0.1:" + port + "/moved.json", false},
        {"a path of the same server", "/moved.json", true},
        {"the same server in full", "HTTP://127.0.0.1:" + port + "/moved.json", true},
    };
    for (auto& tc : redirects) {
        SCOPED_TRACE(tc.name);
        DownManager::Instance().setShowGM(0);
        {
            std::lock_guard lock(mutex);
            redirectTo = tc.to;
        }
        size_t errors = errorLines.size();
        check();
        EXPECT_EQ(otherRequests, 0);
        EXPECT_EQ(DownManager::Instance().checShowGM(), tc.followed);
        if (!tc.followed) {
            ASSERT_GT(errorLines.size(), errors);
            EXPECT_NE(errorLines.back().find("is not followed"), std::string::npos) << errorLines.back();
        }
    }
    other.Stop();
}

TEST_F(AppConfigCheckTest, TheStartUpChecksOncePerRunOnlyWhenTheEndpointIsSet) {
    content::RegisterScenes();
    setReply(replyWith("3", "1"));
    World::LoadScene("Game");
    Run(1);
    EXPECT_EQ(configRequests, 0) << "nothing is fetched without the setting";
    EXPECT_FALSE(DownManager::Instance().checShowGM());

    // Begins a second run in the same process, so the polling service and the scenes are
    // registered again. The endpoint is set before the scene loads, because loading is what
    // triggers the check.
    World::Reset(); // a new run
    World::AddService(Http::Poll);
    content::RegisterScenes();
    useServer();
    World::LoadScene("Game");
    ASSERT_TRUE(testing_support::PumpUntil([this] { return configRequests > 0 && Http::Pending() == 0; }, [this] { Frames(1); }));
    // Loading the same scene again within the run must not ask a second time, so the count stays
    // at 1.
    World::LoadScene("Game");
    Run(1);
    EXPECT_EQ(configRequests, 1);
    EXPECT_TRUE(DownManager::Instance().checShowGM());
}

TEST_F(AppConfigCheckTest, AHalfDownloadedPackageResumesFromItsTempFileAndAPlainHttpPackageIsNotInstalled) {
    std::string whole;
    for (int i = 0; i < 50000; ++i) whole += char('a' + i % 26);
    package = whole;
    std::string folder = DownManager::DownloadFolder();
    std::filesystem::create_directories(folder);
    // The temp file takes its name from the last part of the address without its extension, plus
    // the downloader's own. It holds bytes 0 to 19999 of 50000, so the download has to continue at
    // offset 20000 and fetch the remaining 30000.
    std::ofstream(folder + "/update" + HttpDownloadItem::m_tempFileExt, std::ios::binary) << whole.substr(0, 20000);
    std::vector<std::string> installed;
    // Both certificates match, which leaves the plain http address as the reason for refusing. The
    // installer hook just notes paths, so an empty list proves it was not called.
    ApkInstall::appCertificate = [] { return std::optional<std::string>("cert"); };
    ApkInstall::packageCertificate = [](const std::string&) { return std::optional<std::string>("cert"); };
    ApkInstall::installer = [&](const std::string& path) { installed.push_back(path); };

    UICoroutine::uiCoroutine()->StartSequence(DownManager::Instance().DownAPP(server.base() + "/update.apk"));
    Frames(2);
    ASSERT_FALSE(DownManager::Instance().items().empty());
    auto item = std::dynamic_pointer_cast<HttpDownloadItem>(DownManager::Instance().items().back());
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !item->running(); }, [this] { Frames(1); }));
    EXPECT_EQ(item->resumedFrom(), 20000);
    EXPECT_EQ(rangeAsked, "bytes=20000-");
    // The length covers the whole package, including the 20000 bytes that were already on disk.
    EXPECT_EQ(item->GetLength(), long(whole.size()));
    EXPECT_FLOAT_EQ(item->GetProcess(), 1.0f);
    EXPECT_TRUE(installed.empty()) << "a package from a plain http address is never installed";
    // A refused package leaves neither the finished file nor its temp file behind.
    EXPECT_FALSE(std::filesystem::exists(item->saveFilePath()));
    EXPECT_FALSE(std::filesystem::exists(item->tempSaveFilePath()));
}

TEST(ApkInstallRefusal, OnlyHttpsPackagesWithTheAppsCertificatePass) {
    // The scheme is compared without regard to case, so HTTPS passes. Two missing certificates are
    // refused although they are equal: both have to be present and match.
    struct Case {
        const char* url;
        std::optional<std::string> app, package;
        bool passes;
    } cases[] = {{"https://cdn.example.com/u.apk", "A", "A", true},
                 {"http://cdn.example.com/u.apk", "A", "A", false},
                 {"HTTPS://cdn.example.com/u.apk", "A", "A", true},
                 {"https://cdn.example.com/u.apk", "A", "B", false},
                 {"https://cdn.example.com/u.apk", std::nullopt, std::nullopt, false},
                 {"https://cdn.example.com/u.apk", "A", std::nullopt, false}};
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.url);
        // The hooks refer to the current row, so they are replaced on each pass and cleared after
        // the loop, when the rows are about to go away.
        ApkInstall::appCertificate = [&] { return tc.app; };
        ApkInstall::packageCertificate = [&](const std::string&) { return tc.package; };
        // Refusal gives a reason as text, and an empty text means the package may be installed.
        EXPECT_EQ(ApkInstall::Refusal("/tmp/u.apk", tc.url).empty(), tc.passes);
    }
    ApkInstall::appCertificate = nullptr;
    ApkInstall::packageCertificate = nullptr;
}

TEST(DownloadFileName, TheLastSegmentBecomesAPlainNameThatCannotLeaveItsFolder) {
    // Escapes are decoded before the name is cut at separators: ..%2F..%2Fprefs.sqlite becomes
    // ../../prefs.sqlite and then prefs.sqlite. A backslash (%5c) separates as well. Query and
    // fragment are dropped, a space or $ becomes an underscore, and leading dots go, so .. leaves
    // nothing and falls back to download.
    struct Case {
        const char* url;
        const char* name;
    } cases[] = {{"https://h/a/b/config_num.xml?x=1#f", "config_num.xml"},
                 {"https://h/a/..%2F..%2Fprefs.sqlite", "prefs.sqlite"},
                 {"https://h/a/..", "download"},
                 {"https://h/", "download"},
                 {"https://h", "download"},
                 {"https://h/x/%2e%2e%5c..%5cevil.apk", "evil.apk"},
                 {"https://h/x/we ird$name.apk", "we_ird_name.apk"},
                 {"https://h/x/.hidden", "hidden"}};
    for (auto& tc : cases) EXPECT_EQ(DownloadItem::PlainFileName(tc.url), tc.name) << tc.url;
}

} // namespace
