// The phone's plugin bridge and package installer, run against a real JVM: Java stand-ins of
// the plugin and the installer record what Java received and answer as the plugin does.
#include "support/BridgeFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/util/ApkInstallUtilBridge.h"
#include "VelarixNS/VelarixAndroid.h"
#include "VelarixNS/VelarixCallbackManager.h"
#include "engine/Java.h"
#include "engine/Jni.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

using namespace VelarixNS;
using engine::Jni;
using testing_support::Entries;

// The JVM keeps what it allocates until the process ends; leaks of our own code are still
// reported. Built into the program, so the suppression holds however the test is started.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

namespace {

// Dotted names, as Java writes them. FindClass in SetUp wants slashes instead.
const char* const kPlugin = "com.velarix.plugin.VelarixPlugin";
const char* const kInstaller = "com.brimble.sugar.ApkInstallUtil";
// A name Java must see as four characters: c, NUL, é and one character above U+FFFF.
const std::string kAwkward = std::string("c\0\xC3\xA9\xF0\x9F\x8E\x81", 8);

// A process makes one JVM at most; the first test that needs it makes it.
JavaVM* jvm() {
    // The lambda runs once for the process. A failure is kept as null too, so later tests fail in
    // SetUp rather than try again.
    static JavaVM* vm = [] {
        // The options point into this string, so it must live until JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + JAVA_HOST_DIR;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}}; // leave the process's signals alone
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes creation fail instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        return JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) == JNI_OK ? made : nullptr;
    }();
    return vm;
}

// The two lists run in parallel: threads[i] is the thread that delivered lines[i]. There is no
// lock, since the tests expect every delivery on the main thread.
struct Heard {
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
    void add(const std::string& line) {
        lines.push_back(line);
        threads.push_back(std::this_thread::get_id());
    }
};

// Records the switch and the invite code; billing answers are dropped. The record is shared, so
// the test can still read it whatever becomes of the listener.
struct ClientEar : VelarixClientListener {
    std::shared_ptr<Heard> heard;
    explicit ClientEar(std::shared_ptr<Heard> h) : heard(std::move(h)) {}
    void onStuffTurnChanged(bool isOpen) override { heard->add(std::string("switch ") + (isOpen ? "on" : "off")); }
    void onInviteCode(const std::string& code) override { heard->add("invite " + code); }
    void onBillingIapItemDetails(const std::vector<BillingItemDetails>&) override {}
    void onBillingIapUnconsumedItemUpdated(const std::vector<BillingIapUnconsumedItem>&) override {}
    void onBillingSubscribeItemDetails(const std::vector<BillingItemDetails>&) override {}
    void onBillingSubscribeUpdated(const std::vector<BillingSubscriptionItem>&) override {}
};

// Each line ends with the entry name the plugin sent back, which shows that the argument survived
// the round trip.
struct VideoEar : VelarixRewardedVideoAdListener {
    std::shared_ptr<Heard> heard;
    explicit VideoEar(std::shared_ptr<Heard> h) : heard(std::move(h)) {}
    void onRewardedVideoAdPlayStart(const std::string& e) override { heard->add("video start " + e); }
    void onRewardedVideoAdClosed(const std::string& e) override { heard->add("video closed " + e); }
    void onRewardedVideoAdPlayClicked(const std::string& e) override { heard->add("video clicked " + e); }
    void onReward(const std::string& e) override { heard->add("reward " + e); }
};

// May share its record with the other listeners, which puts all their answers into one ordered
// list.
struct InterstitialEar : VelarixInterstitialAdListener {
    std::shared_ptr<Heard> heard;
    explicit InterstitialEar(std::shared_ptr<Heard> h) : heard(std::move(h)) {}
    void onInterstitialAdShow(const std::string& e) override { heard->add("interstitial show " + e); }
    void onInterstitialAdClicked(const std::string& e) override { heard->add("interstitial clicked " + e); }
    void onInterstitialAdClose(const std::string& e) override { heard->add("interstitial close " + e); }
};

// Attaches the process-wide VM to a fresh activity for each test and builds the bridge on top.
// Calls go from the bridge into the Java plugin, which notes them as text for takeCalls; its
// answers come back as messages that are delivered when a frame runs.
class JniBridge : public testing_support::BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        vm = jvm();
        ASSERT_NE(vm, nullptr) << "JNI_CreateJavaVM failed";
        JNIEnv* env = nullptr;
        // Succeeds only on a thread attached to the VM. The thread that created the VM is attached
        // already, and the tests run on that one.
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8), JNI_OK);
        // The app's classes are on no class path: only the activity's class loader finds them.
        jclass host = env->FindClass("com/hexmerge/test/TestHost");
        ASSERT_NE(host, nullptr);
        jmethodID newActivity = env->GetStaticMethodID(host, "newActivity", "(Ljava/lang/String;)Ljava/lang/Object;");
        jstring dir = env->NewStringUTF(JAVA_APP_DIR);
        jobject activity = env->CallStaticObjectMethod(host, newActivity, dir);
        // Checked before the activity is used, as most JNI calls are not allowed while an
        // exception is pending.
        ASSERT_FALSE(Jni::Threw(env, "TestHost.newActivity"));
        Jni::Attach(vm, activity);
        // This thread never returns to Java, so local references would pile up from test to test
        // if they were not deleted here.
        env->DeleteLocalRef(activity);
        env->DeleteLocalRef(dir);
        env->DeleteLocalRef(host);
        bridge = std::make_unique<VelarixAndroid>();
        takeCalls(); // whatever an earlier test left
    }
    // Takes things down in the reverse order of SetUp: the bridge goes while the VM is still
    // attached, and the base fixture goes last.
    void TearDown() override {
        bridge.reset();
        Jni::Release();
        BridgeFixture::TearDown();
    }

    // A static String method of an app class, without arguments.
    static std::string javaText(const char* className, const char* method) {
        JNIEnv* env = Jni::Env();
        jclass cls = Jni::Class(env, className);
        // Failures come back as marked text, so a comparison fails with a readable message instead
        // of the test crashing on a null class.
        if (!cls) return "<no class>";
        jmethodID id = env->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
        if (Jni::Threw(env, method)) return "<threw>";
        std::string out = Jni::String(env, text);
        env->DeleteLocalRef(text);
        return out;
    }
    // Splits at line breaks, so empty text gives an empty list. A call whose argument holds a line
    // break takes two entries, as the ReportError row expects.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Fetches the calls noted so far and empties the plugin's list, so each use sees only what
    // happened since the last one.
    static std::vector<std::string> takeCalls() { return lines(javaText(kPlugin, "takeCalls")); }
    // Matches whole lines only; a line that merely contains the text does not count.
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }

    JavaVM* vm = nullptr;
    std::unique_ptr<VelarixAndroid> bridge;
};

TEST_F(JniBridge, EveryOperationCallsItsJavaMethodWithItsArguments) {
    // The keys are deliberately not in alphabetical order: the expected JSON keeps b before a, so
    // the order of insertion must survive.
    const EventData data{{"b", "2"}, {"a", "1"}};
    // One operation, the call to make, and the exact lines Java should note. Operations that
    // return a value check it inside their own lambda.
    struct Row {
        const char* operation;
        std::function<void(VelarixAndroid&)> call;
        std::vector<std::string> java;
    } rows[] = {
        {"Init", [](VelarixAndroid& b) { b.Init(nullptr, nullptr); },
         {"init(1.0.8)", R"(logEventNormal(quillon_lib_ver, {"name":"VelarixNS","value":"1.0.8"}))",
          R"(logEventNormal(quillon_lib_ver, {"name":"hexmerge-engine","value":"1.0"}))"}},
        {"ShowBannerAd", [](VelarixAndroid& b) { b.ShowBannerAd(BannerADPosition::bottomCenter); }, {"showBannerAd(1)"}},
        {"ShowBannerAd top", [](VelarixAndroid& b) { b.ShowBannerAd(BannerADPosition::topCenter); }, {"showBannerAd(2)"}},
        {"DismissBannerAd", [](VelarixAndroid& b) { b.DismissBannerAd(); }, {"dismissBannerAd()"}},
        {"HasInterstitialAd", [](VelarixAndroid& b) { EXPECT_TRUE(b.HasInterstitialAd("ready")); },
         {"hasInterstitialAd(ready)"}},
        {"HasInterstitialAd none", [](VelarixAndroid& b) { EXPECT_FALSE(b.HasInterstitialAd("menu")); },
         {"hasInterstitialAd(menu)"}},
        {"ShowInterstitialAd", [](VelarixAndroid& b) { b.ShowInterstitialAd("menu"); }, {"showInterstitialAd(menu)"}},
        {"HasRewardedVideoAd", [](VelarixAndroid& b) { EXPECT_TRUE(b.HasRewardedVideoAd("skip")); },
         {"hasRewardedVideoAd(skip)"}},
        {"HasRewardedVideoAd none", [](VelarixAndroid& b) { EXPECT_FALSE(b.HasRewardedVideoAd("")); },
         {"hasRewardedVideoAd()"}},
        {"ShowRewardedVideoAd", [](VelarixAndroid& b) { b.ShowRewardedVideoAd("skip"); }, {"showRewardedVideoAd(skip)"}},
        {"LogEvent", [](VelarixAndroid& b) { b.LogEvent("eventShowBanner"); }, {"logEvent(eventShowBanner)"}},
        {"LogEventStatus", [](VelarixAndroid& b) { b.LogEventStatus("PayPal_turn_on", "1"); },
         {"logEventStatus(PayPal_turn_on, 1)"}},
        {"LogEventNormal", [&](VelarixAndroid& b) { b.LogEventNormal("n", data); },
         {R"(logEventNormal(n, {"b":"2","a":"1"}))"}},
        {"ReportError", [](VelarixAndroid& b) { b.ReportError("ERROR: x\n|->EndReportError", "ERROR"); },
         {"reportError(ERROR: x", "|->EndReportError)"}},
        {"OnEventK", [](VelarixAndroid& b) { b.OnEventK("k"); }, {"onEvent(k)"}},
        {"OnEventKV", [](VelarixAndroid& b) { b.OnEventKV("k", "v"); }, {"onEvent(k, v)"}},
        {"OnEventKMap", [&](VelarixAndroid& b) { b.OnEventKMap("m", data); }, {R"(onEventMap(m, {"b":"2","a":"1"}))"}},
        {"OnEventKMapValue", [&](VelarixAndroid& b) { b.OnEventKMapValue("mv", data, -7); },
         {R"(onEventValue(mv, {"b":"2","a":"1"}, -7))"}},
        {"IsBillingInitSuccess", [](VelarixAndroid& b) { EXPECT_TRUE(b.IsBillingInitSuccess()); },
         {"isBillingInitSuccess()"}},
        {"LaunchBillingFlow", [](VelarixAndroid& b) { b.LaunchBillingFlow("coins_100"); },
         {"launchBillingFlow(coins_100)"}},
        {"ConsumeBillingIapPurchase", [](VelarixAndroid& b) { b.ConsumeBillingIapPurchase("GPA.1"); },
         {"consumeBillingIapPurchase(GPA.1)"}},
    };
    for (auto& row : rows) {
        row.call(*bridge);
        // Taking the calls also clears them for the next row, so an extra call fails the row that
        // made it.
        EXPECT_EQ(takeCalls(), row.java) << row.operation;
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

TEST_F(JniBridge, TextCrossesAsModifiedUtf8BothWays) {
    // Modified UTF-8 writes NUL as two bytes and a character above U+FFFF as two surrogates of
    // three bytes each. These 8 bytes therefore become 1 + 2 + 2 + 6 = 11. Passed on unconverted,
    // the text would end at the NUL.
    bridge->LogEvent(kAwkward);
    EXPECT_EQ(javaText(kPlugin, "lastEventCodePoints"), "U+0063 U+0000 U+00E9 U+1F381");
    takeCalls();
    // Java's answer carries é and a gift box back: the game must read the same UTF-8.
    bridge->Init(nullptr, nullptr);
    // The invite code arrives as a message, so it can be read only after a frame has run.
    Frames(1);
    EXPECT_EQ(VelarixCallbackManager::ClientData.inviteCode, "INV-\xC3\xA9\xF0\x9F\x8E\x81");
}

TEST_F(JniBridge, ThePluginsAnswersReachTheGameOnTheMainThread) {
    // One record for all three listeners, so the order between them is checked as well.
    auto heard = std::make_shared<Heard>();
    bridge->SetClientListener(std::make_shared<ClientEar>(heard));
    bridge->SetRewardedVideoAdListener(std::make_shared<VideoEar>(heard));
    bridge->SetInterstitialAdListener(std::make_shared<InterstitialEar>(heard));
    int successes = 0;
    bridge->Init([&](const InitSuccessResult&) { ++successes; }, nullptr);
    EXPECT_TRUE(heard->lines.empty()) << "messages wait for the frame";
    Frames(1);
    EXPECT_EQ(successes, 1);
    // The answer is also kept in the shared client data, apart from the call to the listener.
    EXPECT_TRUE(VelarixCallbackManager::ClientData.stuffTurn);

    // The video's answers come from the ad network's own Java thread.
    bridge->ShowRewardedVideoAd("skip");
    bridge->ShowInterstitialAd("menu");
    Frames(1);
    // The record is never emptied, so it still begins with the two answers to Init from the first
    // frame.
    EXPECT_EQ(heard->lines, (std::vector<std::string>{"switch on", "invite INV-\xC3\xA9\xF0\x9F\x8E\x81",
                                                      "video start skip", "reward skip", "video closed skip",
                                                      "interstitial show menu"}));
    // Even answers raised on a Java thread must have been handed over to the thread that runs the
    // frames.
    for (auto& id : heard->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(JniBridge, AnInitFailureArrivesWithItsTextAndCode100) {
    JNIEnv* env = Jni::Env();
    jclass plugin = Jni::Class(env, kPlugin);
    jmethodID failInit = env->GetStaticMethodID(plugin, "failInit", "(Ljava/lang/String;)V");
    jstring text = Jni::NewString(env, "no network");
    // Arms the plugin before Init is called: the next Init fails with this text. Passing null
    // further down disarms it, which matters because the plugin's state outlives the test.
    env->CallStaticVoidMethod(plugin, failInit, text);
    env->DeleteLocalRef(text);
    int code = 0;
    std::string message;
    // The lambda writes to locals by reference, so the frame that delivers the failure has to run
    // before this test returns.
    bridge->Init(nullptr, [&](const InitFailedResult& r) {
        code = r.code;
        message = r.message;
    });
    Frames(1);
    env->CallStaticVoidMethod(plugin, failInit, nullptr); // the next test's plugin starts fine
    // The code starts at 0, so 100 can only have come from the callback.
    EXPECT_EQ(code, 100);
    EXPECT_EQ(message, "no network");
}

TEST_F(JniBridge, AJavaExceptionIsLoggedClearedAndTheGameGoesOn) {
    // The plugin throws for this entry name. The call returns normally, and the exception turns up
    // as one error line.
    bridge->ShowInterstitialAd("broken");
    const std::string line = "Java VelarixPlugin.showInterstitialAd threw java.lang.IllegalStateException: "
                             "no interstitial for broken";
    ASSERT_EQ(errorLines, std::vector<std::string>{line});
    // Nothing is left pending: the next calls run, and Java saw every one.
    EXPECT_TRUE(bridge->HasRewardedVideoAd("skip"));
    bridge->LogEvent("after");
    // The call that threw is in the list too, since the plugin noted it before throwing.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"showInterstitialAd(broken)", "hasRewardedVideoAd(skip)",
                                                     "logEvent(after)"}));
    // Like every error line, it is reported to the plugin on the next frame.
    Frames(1);
    auto reports = Entries(record(), "call", "reportError");
    // Stops the test here if the count is wrong, because the next line reads the first entry.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["arguments"][0], "ERROR: " + line + "\n|->EndReportError");
}

TEST_F(JniBridge, AMissingMethodOrClassFailsWithAReasonAndNothingPending) {
    // The lookup itself makes the VM throw. The exception has to be cleared and its name returned
    // in the result, or the next JNI call would run with it pending.
    auto noMethod = engine::Java::CallStaticVoid(kPlugin, "noSuchMethod", {1});
    EXPECT_FALSE(noMethod.ok);
    EXPECT_NE(noMethod.error.find("java.lang.NoSuchMethodError"), std::string::npos) << noMethod.error;
    auto noClass = engine::Java::CallStaticBoolean("com.velarix.plugin.Missing", "ready");
    EXPECT_FALSE(noClass.ok);
    // A failed call yields false as its value, so callers must look at ok to tell it from a real
    // "no".
    EXPECT_FALSE(noClass.value);
    // One error line for each of the two failed calls.
    EXPECT_EQ(errorLines.size(), 2u);
    // A call that works right afterwards shows that neither failure left an exception behind.
    EXPECT_TRUE(engine::Java::CallStaticBoolean(kPlugin, "isBillingInitSuccess").value);
}

TEST_F(JniBridge, AThreadOfTheGameIsAttachedForItsCallsAndDetachedWhenItEnds) {
    std::string name;
    bool sawMessage = false;
    std::thread worker([&] {
        // A thread the VM has never seen: it must find the app's class through the activity.
        bridge->LogEvent("from a worker");
        name = javaText(kPlugin, "lastCallerName");
    });
    // The join makes the name written by the worker readable here, and the check for a detached
    // thread makes sense only once the worker has ended.
    worker.join();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"logEvent(from a worker)"});
    EXPECT_NE(name, "main");
    EXPECT_FALSE(name.empty());
    JNIEnv* env = Jni::Env();
    jclass plugin = Jni::Class(env, kPlugin);
    jmethodID alive = env->GetStaticMethodID(plugin, "lastCallerAlive", "()Z");
    // Java regards an attached native thread as alive until it detaches, so false here means that
    // the detach took place.
    EXPECT_FALSE(env->CallStaticBooleanMethod(plugin, alive)) << "the worker stayed attached";

    // Its messages are delivered on the main thread as well.
    auto heard = std::make_shared<Heard>();
    bridge->SetClientListener(std::make_shared<ClientEar>(heard));
    // Init runs on a second thread that is gone before the frame, so its answers must be queued
    // and must not depend on the thread that asked.
    std::thread caller([&] { bridge->Init(nullptr, nullptr); });
    caller.join();
    Frames(1);
    sawMessage = !heard->lines.empty();
    EXPECT_TRUE(sawMessage);
    for (auto& id : heard->threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(errorLines.empty());
}

TEST_F(JniBridge, ThePackageInstallerGetsThePathOrItsFailureIsLogged) {
    // PpcManager is shared by the whole process, so the flag is switched off again after the two
    // installs.
    PpcManager::Instance().isDebug = true; // the object line is a debug line
    EXPECT_TRUE(ApkInstallUtilBridge::Install("/data/SaveFiles/game.apk"));
    EXPECT_FALSE(ApkInstallUtilBridge::Install("/data/SaveFiles/game.unsigned"));
    PpcManager::Instance().isDebug = false;
    // Only the accepted package is noted as installed; the refused one must leave no trace in this
    // list.
    EXPECT_EQ(lines(javaText(kInstaller, "takeInstalled")), std::vector<std::string>{"/data/SaveFiles/game.apk"});
    auto made = std::count_if(logLines.begin(), logLines.end(), [](const std::string& l) {
        // Compares only the start of the line, because what follows the @ is an object hash that
        // can differ from run to run.
        return l.rfind("ApkInstall befor ---- javaObject:com.brimble.sugar.ApkInstallUtil@", 0) == 0;
    });
    // One for each Install, so the Java object is made and logged even for the package that is
    // then refused.
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(logged("ApkInstall ERRjava.lang.SecurityException: not signed with the app's certificate: "
                       "/data/SaveFiles/game.unsigned"));
}

TEST_F(JniBridge, WithoutAVmNothingIsCalledAndTheReasonIsGiven) {
    // TearDown releases once more after this, so a second Release must do no harm.
    Jni::Release();
    EXPECT_FALSE(engine::Java::Available());
    // Without a VM, questions are answered with false and nothing crashes, although the bridge was
    // built while one was attached.
    EXPECT_FALSE(bridge->HasRewardedVideoAd("skip"));
    EXPECT_FALSE(ApkInstallUtilBridge::Install("/data/x.apk"));
    EXPECT_TRUE(logged("ApkInstall ERRno Java VM"));
}

TEST_F(JniBridge, AStringMapBecomesAJavaHashMap) {
    EventData many;
    // A key and a value for each entry make 1200 Java strings, so the references have to be freed
    // while the map is being filled.
    for (int i = 0; i < 600; ++i) many.emplace_back("k" + std::to_string(i), std::to_string(i)); // past 512 locals
    auto map = VelarixAndroid::CreateJavaMapFromDictainary(many);
    ASSERT_TRUE(map);
    // The last entry put in is present, so filling did not stop partway.
    EXPECT_NE(map.ToString().find("k599=599"), std::string::npos);
    auto small = VelarixAndroid::CreateJavaMapFromDictainary({{"name", "\xC3\xA9"}, {"value", "1"}});
    // HashMap promises no order, so this exact text holds for these two keys and is no rule for
    // others. The accented letter also checks the conversion in both directions.
    EXPECT_EQ(small.ToString(), "{name=\xC3\xA9, value=1}");
    EXPECT_TRUE(errorLines.empty());
}

TEST(JavaSignature, FollowsTheArguments) {
    using engine::Java;
    EXPECT_EQ(Java::Signature({}, 'V'), "()V");
    EXPECT_EQ(Java::Signature({std::string("a")}, 'Z'), "(Ljava/lang/String;)Z");
    // The shape used for an event with a map and a value: the map travels as JSON text, so it
    // counts as a second string.
    EXPECT_EQ(Java::Signature({std::string("a"), std::string("{}"), 3}, 'V'), "(Ljava/lang/String;Ljava/lang/String;I)V");
    EXPECT_EQ(Java::Signature({1, true}, 'V'), "(IZ)V");
}

} // namespace
