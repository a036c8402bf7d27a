// The frame loop: lifecycle order, deferred destruction, sequences and scenes.
#include "support/TestWorld.h"

#include "engine/GameObject.h"
#include "engine/NativeMessages.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <functional>
#include <limits>
#include <random>

using namespace engine;
using testing_support::WorldFixture;

namespace {

// Drives the world a frame at a time and checks which callbacks run, in what order and on which
// frame. Recorder components append to this one shared list, so calls from different objects can
// be compared in sequence; WorldTest empties it before each test. Runner starts coroutines written
// inside the tests, which note their progress in local variables. Most structural changes are made
// between frames, and the checks after them separate what happens at once from what waits for the
// next frame or for the end of one.
std::vector<std::string> gCalls;

class Recorder : public Component {
public:
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void Awake() override { gCalls.push_back(tag + ".Awake"); }
    void OnEnable() override { gCalls.push_back(tag + ".OnEnable"); }
    void Start() override { gCalls.push_back(tag + ".Start"); }
    void Update() override { gCalls.push_back(tag + ".Update"); }
    void LateUpdate() override { gCalls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tag + ".OnDestroy"); }
    // Written as tag.method(text), so a single comparison checks the receiver, the method and the
    // argument together.
    void OnNativeMessage(const std::string& method, const std::string& text) override {
        gCalls.push_back(tag + "." + method + "(" + text + ")");
    }
};

// Runs a sequence given by the test on its object.
class Runner : public Component {
public:
    // The number returned is the one StopSequence takes.
    int Run(Sequence s) { return StartSequence(std::move(s)); }
};

class WorldTest : public WorldFixture {
protected:
    void SetUp() override {
        // The base goes first and the list is emptied after it, so nothing recorded while the
        // world is set up can leak into a test.
        WorldFixture::SetUp();
        gCalls.clear();
    }
    // Matches whole entries: "s.Start" does not count "s.Started" or another tag's Start.
    int count(const std::string& call) const { return int(std::count(gCalls.begin(), gCalls.end(), call)); }
};

TEST_F(WorldTest, LifecycleRunsInFrameOrder) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>();
    // Both calls come from inside AddComponent, before any frame has run; Start waits for the
    // first frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(2);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                                "r.Update", "r.LateUpdate"}));
    gCalls.clear();
    o->SetActive(false);
    Frames(1);
    o->SetActive(true);
    // The frame spent hidden adds no Update, and showing the object again does not repeat Awake.
    // No frame follows, so this says nothing about Start.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(WorldTest, AwakeWaitsForAnInactiveObjectToBecomeActive) {
    GameObject* parent = GameObject::Create("p");
    // Hidden before the child exists, so the child is inactive through its parent although nobody
    // has switched the child itself off.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(gCalls.empty());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrameOrAfterItsDelay) {
    GameObject* now = GameObject::Create("now");
    now->AddComponent<Recorder>("now");
    GameObject* later = GameObject::Create("later");
    later->AddComponent<Recorder>("later");
    Ref<GameObject> nowRef(now), laterRef(later);
    Frames(1);
    GameObject::Destroy(now);
    GameObject::Destroy(later, 0.5f);
    EXPECT_TRUE(nowRef) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(count("now.OnDestroy"), 1);
    EXPECT_TRUE(laterRef);
    // The frame run above already used up part of the delay, so this half second is certain to
    // pass its end.
    Run(0.5);
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(count("later.OnDisable"), 1);
    EXPECT_EQ(count("later.OnDestroy"), 1);
}

TEST_F(WorldTest, ObjectsCreatedDuringUpdateStartOnTheNextFrame) {
    // The done flag limits it to one spawn; without it the second frame would add another "s" and
    // upset the counts.
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            GameObject::Create("spawned")->AddComponent<Recorder>("s");
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(count("s.Awake"), 1);
    // Awake ran at once, in the middle of the pass, but the running Update pass must not pick up
    // the newcomer.
    EXPECT_EQ(count("s.Update"), 0);
    Frames(1);
    EXPECT_EQ(count("s.Start"), 1);
    EXPECT_EQ(count("s.Update"), 1);
}

// The frame's passes follow the tree through every kind of change, in tree order, each live
// component once: objects made (under anything, shown or hidden, while a prefab builds), shown,
// hidden, destroyed, and components enabled and disabled, in a seeded random mix.
TEST_F(WorldTest, UpdatesFollowTreeOrderThroughEveryKindOfChange) {
    // Logs its own address rather than a name, so two tickers on the same object can be told
    // apart.
    struct Ticker : Component {
        std::vector<const Component*>* log = nullptr;
        void Update() override { log->push_back(this); }
    };
    std::vector<const Component*> ticks;
    // A fixed seed makes the same changes on every run, so a failing step number can be reached
    // again.
    std::mt19937 rng(7);
    // Needs n of at least 1: for 0 the upper bound n - 1 wraps round to the largest size_t. The
    // callers check for empty lists first.
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    std::vector<GameObject*> objects;
    // Collects the objects a step may change, hidden ones included. An object being destroyed is
    // left out together with everything below it.
    auto everything = [&] {
        std::vector<GameObject*> out;
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            if (o->IsDestroying()) return;
            out.push_back(o);
            for (auto& c : o->children()) walk(c.get());
        };
        for (auto& r : World::Roots()) walk(r.get());
        return out;
    };
    // A plain model of the right order, worked out afresh from the tree: an object's own tickers
    // in component order, then its children in turn. A hidden object cuts off its whole branch,
    // and a disabled ticker drops out alone. Objects being destroyed are not filtered out, because
    // they still get their last frame.
    auto expected = [&] {
        std::vector<const Component*> out;
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<Ticker*>(c.get()); t && t->enabled()) out.push_back(t);
            for (auto& c : o->children()) walk(c.get());
        };
        for (auto& r : World::Roots()) walk(r.get());
        return out;
    };
    auto make = [&](GameObject* parent) {
        GameObject* o = GameObject::Create("o", parent);
        // Two on each object, so the order among components of one object is checked as well as
        // the order among objects.
        for (int k = 0; k < 2; ++k) o->AddComponent<Ticker>()->log = &ticks;
        return o;
    };
    // The active list as a reader sees it: what it picked holds while the number stands.
    uint64_t lastVersion = 0;
    std::vector<const Component*> lastListed;
    // Keeps only the tickers, as expected() does, and hands the list's version number back through
    // the argument.
    auto listed = [&](uint64_t& version) {
        std::vector<const Component*> out;
        for (Component* c : World::ActiveComponents(version))
            if (dynamic_cast<Ticker*>(c)) out.push_back(c);
        return out;
    };
    for (int i = 0; i < 4; ++i) make(nullptr);
    Frames(1);
    lastListed = listed(lastVersion);
    {
        Frames(1);
        uint64_t version = 0;
        EXPECT_EQ(listed(version), lastListed);
        EXPECT_EQ(version, lastVersion) << "a frame that changes nothing keeps the number";
    }
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        objects = everything();
        GameObject* o = objects.empty() ? nullptr : objects[pick(objects.size())];
        // With no objects left, case 0 is forced and makes a new root; the other cases can
        // therefore rely on o.
        switch (o ? pick(7) : 0) {
        // pick(4) is 0 one time in four, and then the new object becomes a root instead of a child
        // of o.
        case 0: make(o && pick(4) ? o : nullptr); break;
        case 1: { // as a prefab builds: hidden, filled, shown
            GameObject* p = GameObject::Create("p", o);
            p->SetActive(false);
            // The child and its three tickers are made before the parent gets its own, yet the
            // parent's ticker has to run first: tree order decides, not the order of creation.
            make(p)->AddComponent<Ticker>()->log = &ticks;
            p->AddComponent<Ticker>()->log = &ticks;
            p->SetActive(true);
            break;
        }
        case 2: o->SetActive(!o->activeSelf()); break;
        case 3:
            if (!o->components().empty()) {
                Component* c = o->components()[pick(o->components().size())].get();
                c->SetEnabled(!c->enabled());
            }
            break;
        // Destroying takes the whole branch along, so it is skipped at six objects or fewer to
        // keep the tree from dying out.
        case 4: if (objects.size() > 6) GameObject::Destroy(o); break;
        case 5: { // a move among its siblings, shown or hidden
            // A root has no parent to count children from, so it gets a count of 1 and is only
            // ever moved to index 0.
            const size_t siblings = o->parent() ? o->parent()->children().size() : 1;
            o->SetSiblingIndex(int(pick(siblings)));
            break;
        }
        default: make(o)->SetActive(false); break;
        }
        const auto want = expected(); // destroys wait for the frame's end
        uint64_t version = 0;
        const auto now = listed(version);
        ASSERT_EQ(now, want);
        // Checked in one direction only: an unchanged number promises an unchanged list, while the
        // number may move although the list reads the same.
        if (version == lastVersion) {
            ASSERT_EQ(now, lastListed);
        }
        ticks.clear();
        Frames(1);
        // Comparing the complete lists catches a ticker that was missed, run twice or run out of
        // turn.
        ASSERT_EQ(ticks, want);
        // Read again after the frame, because destroyed objects leave the list at its end and the
        // next step must compare with what is left.
        lastListed = listed(lastVersion);
    }
}

TEST_F(WorldTest, SequencesWaitOnTheirOwnClock) {
    auto* r = GameObject::Create("o")->AddComponent<Runner>();
    std::vector<std::string> log;
    // The coroutine uses the closure's captures each time it resumes, so the closure is kept in a
    // named variable that outlives every wait.
    auto seq = [&log]() -> Sequence {
        log.push_back("begin");
        co_await NextFrame();
        log.push_back("frame");
        co_await Seconds(1);
        log.push_back("seconds");
        co_await Realtime(1);
        log.push_back("realtime");
    };
    r->Run(seq());
    EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    Time::timeScale = 0.5f; // game time runs at half speed, real time does not
    // 1.2 real seconds are only 0.6 game seconds, short of the 1 that is awaited.
    Run(1.2);
    EXPECT_EQ(log.size(), 2u);
    // 2.2 real seconds in all make 1.1 game seconds, so Seconds(1) is over. The Realtime wait that
    // follows began only about 0.2 seconds ago and still holds.
    Run(1.0);
    EXPECT_EQ(log.size(), 3u);
    // Brings the real wait to about 1.25 seconds. Counted in game time it would be near 0.63, and
    // the last entry would be missing.
    Run(1.05);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(WorldTest, AwaitedSequenceRunsToCompletionFirstAndPassesItsError) {
    auto* r = GameObject::Create("o")->AddComponent<Runner>();
    std::vector<int> order;
    auto child = [&order](int n) -> Sequence {
        order.push_back(n);
        co_await NextFrame();
        order.push_back(n + 1);
        if (n == 10) throw std::runtime_error("child failed");
    };
    // The 3 may appear only after the first child's 2, which shows that the parent stays suspended
    // across the child's own frame wait.
    auto parent = [&]() -> Sequence {
        co_await child(1);
        order.push_back(3);
        co_await child(10);
        order.push_back(99); // never: the child's error ends the parent
    };
    r->Run(parent());
    Frames(4);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 10, 11}));
    // The error ends the sequence and shows up in the log; it does not escape from Frames into the
    // test.
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](auto& l) { return l.find("child failed") != std::string::npos; }));
}

TEST_F(WorldTest, UntilAndWhileCheckOncePerFrame) {
    auto* r = GameObject::Create("o")->AddComponent<Runner>();
    bool flag = false;
    int stage = 0;
    auto body = [&]() -> Sequence { // a named closure: the coroutine refers to its captures
        co_await Until([&] { return flag; });
        stage = 1;
        co_await While([&] { return flag; });
        stage = 2;
    };
    r->Run(body());
    Frames(3);
    EXPECT_EQ(stage, 0);
    // The same flag ends Until and then holds While, so a single frame takes stage to 1 and no
    // further.
    flag = true;
    Frames(1);
    EXPECT_EQ(stage, 1);
    flag = false;
    Frames(1);
    EXPECT_EQ(stage, 2);
}

TEST_F(WorldTest, DisablingAnObjectStopsItsSequencesEvenFromInsideOne) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Runner>();
    int steps = 0;
    auto body = [&]() -> Sequence {
        for (;;) {
            ++steps;
            // Steps 1, 2 and 3 come from Run and the first two frames. The body still goes on to
            // its co_await after this call, but is never resumed from there.
            if (steps == 3) o->SetActive(false); // stops the very sequence that is running
            co_await NextFrame();
        }
    };
    r->Run(body());
    Frames(10);
    EXPECT_EQ(steps, 3);
    o->SetActive(true);
    Frames(2);
    EXPECT_EQ(steps, 3) << "a stopped sequence does not come back";
}

TEST_F(WorldTest, StoppingReachesTheSequencesStillRunningAfterOthersEnded) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Runner>();
    int waiting = 0, stoppedById = 0;
    auto once = []() -> Sequence { co_await NextFrame(); };
    // Takes a pointer as a parameter, which is copied into the coroutine, so one closure can serve
    // several counters.
    auto forever = [](int* steps) -> Sequence {
        for (;;) {
            ++*steps;
            co_await NextFrame();
        }
    };
    r->Run(once());
    r->Run(once());
    int id = r->Run(forever(&stoppedById));
    r->Run(forever(&waiting));
    Frames(3); // the two short ones end
    r->StopSequence(id);
    r->StopSequence(id); // a second stop of the same one changes nothing
    Frames(2);
    // One step at Run and one in each of the three frames make 4. The other sequence goes on for
    // two more frames and reaches 6, so stopping by number did not hit its neighbour.
    EXPECT_EQ(stoppedById, 4);
    EXPECT_EQ(waiting, 6);
    o->SetActive(false);
    Frames(2);
    EXPECT_EQ(waiting, 6) << "disabled: the one still running stops too";
    o->SetActive(true);
    r->Run(forever(&waiting));
    Frames(1);
    r->StopAllSequences();
    Frames(2);
    // The new sequence adds one at Run and one in its single frame, from 6 to 8. A higher number
    // would mean that the old one had come back or that the stop had failed.
    EXPECT_EQ(waiting, 8);
}

TEST_F(WorldTest, SceneLoadKeepsOnlyPersistentRoots) {
    int builds = 0;
    World::RegisterScene("S", [&] {
        ++builds;
        GameObject::Create("scene-object");
    });
    World::LoadScene("S");
    GameObject* keep = GameObject::Create("keep");
    GameObject::DontDestroyOnLoad(keep);
    // Watches the first build's object. The second load makes another of the same name, so finding
    // that name would not show that the first is gone.
    Ref<GameObject> sceneObject(World::FindRoot("scene-object"));
    Frames(1);
    World::LoadScene("S"); // outside a frame: at once
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(sceneObject);
    EXPECT_NE(World::FindRoot("keep"), nullptr);
    EXPECT_NE(World::FindRoot("scene-object"), nullptr);

    // An unknown name leaves the active scene's name as it was and is reported in the log with the
    // name in quotes.
    World::LoadScene("missing");
    EXPECT_EQ(World::ActiveSceneName(), "S");
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](auto& l) { return l.find("\"missing\"") != std::string::npos; }));
}

TEST_F(WorldTest, FindWalksNamesAndItsTwinReportsTheMissingPath) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", a);
    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(GameObject::FindAnywhere("Root/a/b"), b);
    // A bare name matches at any depth, not only among the roots.
    EXPECT_EQ(GameObject::FindAnywhere("b"), b);
    EXPECT_EQ(root->Find("a/c"), nullptr);
    // Find keeps quiet about a missing path, so the single line counted below can only come from
    // FindOrReport.
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(root->FindOrReport("a/c"), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("GameObject not found: \"a/c\" (relative to \"Root\")"), std::string::npos);
    // b itself is not switched off; hiding its parent is enough to keep it from being found.
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindAnywhere("b"), nullptr) << "only active objects are found anywhere";
}

TEST_F(WorldTest, NativeMessagesArriveAtTheStartOfTheNextFrame) {
    GameObject::Create("Receiver")->AddComponent<Recorder>("rx");
    // Lets the receiver start first, so its Start call cannot stand ahead of the message in the
    // list.
    Frames(1);
    gCalls.clear();
    NativeMessages::Send("Receiver", "onHello", "world");
    // A message for an absent object still has to leave its receiver's name in the log.
    NativeMessages::Send("Nobody", "onHello", "lost");
    EXPECT_TRUE(gCalls.empty());
    Frames(1);
    ASSERT_FALSE(gCalls.empty());
    EXPECT_EQ(gCalls.front(), "rx.onHello(world)") << "delivered before Update";
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](auto& l) { return l.find("\"Nobody\"") != std::string::npos; }));
}

TEST_F(WorldTest, RefReadsEmptyOnceItsTargetIsGone) {
    GameObject* o = GameObject::Create("o");
    Ref<Recorder> r(o->AddComponent<Recorder>());
    // Made from the Ref and not from the object, to show that a converted Ref also reads empty
    // once the target is gone.
    Ref<Component> base = r;
    GameObject::Destroy(o);
    EXPECT_TRUE(r);
    Frames(1);
    EXPECT_FALSE(r);
    EXPECT_FALSE(base);
    EXPECT_EQ(r.get(), nullptr);
}

} // namespace

// What a quiet window loop may sleep for: the nearest wait that ends by the clock, in real
// seconds; a frame wait or a new component is due at once, a condition never by itself.
TEST_F(WorldTest, TheNextDueWaitIsTheNearestTimedOne) {
    auto* r = GameObject::Create("o")->AddComponent<Runner>();
    // Without this frame the runner would itself be waiting to start, and the answer would be 0
    // instead of infinity.
    Frames(1); // the runner has started
    EXPECT_EQ(World::SecondsToNextDue(), std::numeric_limits<double>::infinity()) << "nothing waits";
    bool flag = false;
    // This closure is gone at the end of the statement while its coroutine lives on, so the flag
    // comes in as a parameter and not as a capture.
    r->Run([](bool* f) -> Sequence { co_await Until([f] { return *f; }); }(&flag));
    EXPECT_EQ(World::SecondsToNextDue(), std::numeric_limits<double>::infinity()) << "a condition";
    r->Run([]() -> Sequence { co_await Seconds(3); }());
    r->Run([]() -> Sequence { co_await Realtime(2); }());
    // No frame has run since the two waits began, so both are still whole and the nearer one, 2,
    // is the answer.
    EXPECT_NEAR(World::SecondsToNextDue(), 2.0, 1e-9);
    Time::timeScale = 2; // game seconds pass twice as fast
    // 3 game seconds at double speed are 3 / 2 = 1.5 real ones, now nearer than the real wait of
    // 2.
    EXPECT_NEAR(World::SecondsToNextDue(), 1.5, 1e-9);
    Time::timeScale = 0; // a paused game: only real time is due
    EXPECT_NEAR(World::SecondsToNextDue(), 2.0, 1e-9);
    Time::timeScale = 1;
    GameObject::Create("late")->AddComponent<Runner>();
    EXPECT_EQ(World::SecondsToNextDue(), 0) << "a component waiting to start";
    // Starts the new component, so the 0 expected below can only come from the frame wait.
    Frames(1);
    r->Run([]() -> Sequence { co_await NextFrame(); }());
    EXPECT_EQ(World::SecondsToNextDue(), 0) << "a frame wait";
}
