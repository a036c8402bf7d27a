// The small tweens and effects of the interface, run frame by frame on a headless world.
#include "support/TestWorld.h"

#include "Ppc/PpcManager.h"
#include "Ppc/anim/DropDownList.h"
#include "Ppc/anim/MoonFlash.h"
#include "Ppc/anim/MoveLineAnim.h"
#include "Ppc/anim/ParMove.h"
#include "Ppc/anim/Particle.h"
#include "Ppc/anim/PpcSpriteAnim.h"
#include "Ppc/anim/RotationAnim.h"
#include "Ppc/anim/ScaleInOut.h"
#include "Ppc/anim/SetFlowTexMaterial.h"
#include "Ppc/anim/UIMove.h"
#include "Ppc/anim/activeShow.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using testing_support::WorldFixture;

namespace {

// Checks each small component by building an object, stepping a simulated clock with Frames or
// Run, and comparing positions, scales, alphas, sprites or materials with values worked out by
// hand. Most component tests create the object inactive, fill in the fields, and then activate it,
// because components read those fields when they wake. GlowTest extends this fixture with a check
// shared by two fading components, and the tween service is tested last through Tween::Run and the
// easing curves. PpcManager, Time and Settings are shared across the process, so a test that
// changes one relies on teardown or on its own reset.
class SmallTweensTest : public WorldFixture {
protected:
    void TearDown() override {
        // PpcManager is one shared instance, so the debug flag that the flow material test raises
        // would otherwise carry over into whichever test runs next.
        PpcManager::Instance().isDebug = false;
        WorldFixture::TearDown();
    }
    // An inactive object, so that fields can be set before Awake.
    static GameObject* inactive(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(false);
        return o;
    }
    static SpritePtr sprite(const std::string& name, int w = 8, int h = 8) {
        return std::make_shared<Sprite>(Bitmap(w, h), name);
    }
};

// --- activeShow ---

TEST_F(SmallTweensTest, ActiveShowHoldsTheButtonsBackForItsDelay) {
    // Two different delays show that the wait comes from m_timer1 and is not a fixed time.
    for (float delay : {2.0f, 0.5f}) {
        GameObject* popup = inactive("popup");
        GameObject* button = GameObject::Create("button", popup);
        GameObject* placeholder = GameObject::Create("placeholder", popup);
        auto* show = popup->AddComponent<activeShow>();
        show->m_timer1 = delay;
        show->cubes = {button};
        show->NoShowUI = {placeholder};
        popup->SetActive(true);
        EXPECT_FALSE(button->activeSelf()) << "hidden as soon as the popup shows";

        // For a delay of 2 this stops at 1.9 s, and the 0.2 s run below ends at 2.1 s. Staying one
        // step clear on both sides keeps rounding in the summed steps from deciding the result.
        Run(delay - 0.1, 0.1);
        EXPECT_FALSE(button->activeSelf()) << delay;
        EXPECT_TRUE(placeholder->activeSelf()) << delay;
        Run(0.2, 0.1);
        EXPECT_TRUE(button->activeSelf()) << delay;
        EXPECT_FALSE(placeholder->activeSelf()) << delay;

        // Both objects are put into the wrong state by hand. One frame has to correct them, which
        // a component that switched them a single time at the end of the delay would not do.
        button->SetActive(false);
        placeholder->SetActive(true);
        Frames(1);
        EXPECT_TRUE(button->activeSelf()) << "kept shown every frame after the delay";
        EXPECT_FALSE(placeholder->activeSelf());

        // The button is visible at this point, so finding it hidden straight after the re-show,
        // with no frame in between, proves that activation itself hides it.
        popup->SetActive(false);
        popup->SetActive(true);
        EXPECT_FALSE(button->activeSelf()) << "each showing starts the delay over";
        GameObject::Destroy(popup);
        Frames(1);
    }
}

// --- MoveLineAnim ---

TEST_F(SmallTweensTest, MoveLineAnimSlidesAndWrapsBackToItsStart) {
    struct Step {
        int frames;     // frames since the start
        float offset;   // from the start along the axis
    };
    // The offsets follow from dir * speed * 0.1 s per frame. In the first case that is 0.2, so
    // four frames give 0.8 and the fifth would pass 0.9 and returns to 0. In the second it is -10,
    // so the fifth frame reaches 50 exactly and that already wraps. The overshoot is dropped,
    // which is why the sixth frame shows one clean step.
    struct Case {
        const char* name;
        bool ui, horizontal;
        float dir, speed, dis;
        std::vector<Step> steps;
    } cases[] = {
        {"world x", false, true, 1, 2, 0.9f, {{4, 0.8f}, {5, 0}, {6, 0.2f}}},
        {"interface y, backwards", true, false, -1, 100, 50, {{4, -40}, {5, 0}, {6, -10}, {10, 0}}},
    };
    for (const Case& c : cases) {
        GameObject* o = inactive("line");
        Vec2 start{3, 4};
        // An interface object is read through anchoredPosition and a plain one through its
        // transform, so the start is placed in the same terms. A start away from zero shows that
        // the slide is relative to it.
        if (c.ui) RectTransform::Place(o, start.x, start.y, 10, 10);
        else o->transform.localPosition = {start.x, start.y, 0};
        auto* anim = o->AddComponent<MoveLineAnim>();
        anim->horizontal = c.horizontal;
        anim->dir = c.dir;
        anim->speed = c.speed;
        anim->dis = c.dis;
        o->SetActive(true);
        int done = 0;
        for (const Step& s : c.steps) {
            // Step::frames counts from the start, so only the frames not yet run are added.
            Frames(s.frames - done, 0.1);
            done = s.frames;
            Vec2 p = c.ui ? RectTransform::Of(o)->anchoredPosition : o->transform.position().xy();
            float along = c.horizontal ? p.x - start.x : p.y - start.y;
            float across = c.horizontal ? p.y - start.y : p.x - start.x;
            EXPECT_NEAR(along, s.offset, 1e-4f) << c.name << " after " << s.frames << " frames";
            // Exact equality is meant here: the other axis must not be written at all, not even
            // with a rounding error.
            EXPECT_EQ(across, 0) << c.name;
        }
        GameObject::Destroy(o);
        Frames(1);
    }
}

// At 0.5 units a second a frame moves about 0.0083, and sixty of them must still add up to 0.5. A
// rule that skips small steps would leave the object standing. The distance of 2 is out of reach,
// so no wrap disturbs the sum.
TEST_F(SmallTweensTest, MoveLineAnimMovesEvenWhenAFrameStepIsTiny) {
    GameObject* o = inactive("slow");
    auto* anim = o->AddComponent<MoveLineAnim>();
    anim->horizontal = true;
    anim->speed = 0.5f; // under 0.01 a frame at 60 fps
    anim->dis = 2;
    o->SetActive(true);
    Run(1.0);
    EXPECT_NEAR(o->transform.position().x, 0.5f, 1e-3f);
}

// --- ScaleInOut ---

TEST_F(SmallTweensTest, ScaleInOutPulsesToItsTopAndBack) {
    GameObject* o = inactive("pulse");
    // The unequal z makes the proportions visible: scaling all axes by one factor keeps z / x at
    // 0.5, while adding the same amount to each axis would not.
    o->transform.localScale = {2, 2, 1};
    auto* pulse = o->AddComponent<ScaleInOut>();
    pulse->duration = 0.5f;
    pulse->f = 2;
    o->SetActive(true);
    // `from` is taken from the object's scale on activation and `to` is that scale times f, so (2,
    // 2, 1) with f = 2 gives (4, 4, 2). The scale therefore has to be set before the object is
    // shown.
    EXPECT_EQ(pulse->from, (Vec3{2, 2, 1}));
    EXPECT_EQ(pulse->to, (Vec3{4, 4, 2}));

    std::vector<float> xs;
    // Forty frames of 0.1 s cover 4 s, or a little over three pulses at about 12 frames each,
    // hence the three or four tops accepted below.
    for (int i = 0; i < 40; ++i) {
        Frames(1, 0.1);
        xs.push_back(o->transform.localScale.x);
        EXPECT_FLOAT_EQ(o->transform.localScale.z / o->transform.localScale.x, 0.5f) << "all axes together";
    }
    // The ends are compared exactly because the loop below recognises the turning points by the
    // same equality. A scale that merely came close would never flip `rising`.
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 4.0f) << "reaches `to` exactly, never past it";
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 2.0f) << "back to `from` exactly, never under it";
    // Rising, a pause at the top, falling, and again: count the tops and check the runs between.
    int tops = 0;
    bool rising = true;
    for (size_t i = 1; i < xs.size(); ++i) {
        if (rising) {
            EXPECT_GE(xs[i], xs[i - 1]) << "frame " << i;
            if (xs[i] == 4.0f) {
                ++tops;
                rising = false;
                // The recording may stop right on a top, in which case there is no following frame
                // to look at.
                if (i + 1 < xs.size()) {
                    EXPECT_EQ(xs[i + 1], 4.0f) << "one frame's pause at the top";
                }
                // Steps over the pause frame, which was just checked, so that the falling check
                // begins with the frame after it.
                ++i;
            }
        } else {
            EXPECT_LE(xs[i], xs[i - 1]) << "frame " << i;
            if (xs[i] == 2.0f) rising = true;
        }
    }
    // One way takes duration / dt = 5 frames and a little: about 12 frames a pulse.
    EXPECT_GE(tops, 3);
    EXPECT_LE(tops, 4);
}

TEST_F(SmallTweensTest, ScaleInOutShowsAndHidesItsObject) {
    GameObject* o = inactive("pulse");
    auto* pulse = o->AddComponent<ScaleInOut>();
    pulse->duration = 1;
    pulse->f = 3;
    o->SetActive(true);
    EXPECT_TRUE(pulse->iSActive());
    Run(0.5, 0.1);
    float grown = o->transform.localScale.x;
    EXPECT_GT(grown, 1.5f);
    pulse->SetActive(false);
    EXPECT_FALSE(pulse->iSActive());
    EXPECT_FALSE(o->activeSelf());
    Run(0.5, 0.1);
    // The object has to stay at the exact scale it had when hidden, which gives the comparison
    // after the re-show a fixed reference.
    EXPECT_EQ(o->transform.localScale.x, grown) << "hidden, it stands still";
    pulse->SetActive(true);
    Frames(1, 0.1);
    // One frame after a restart the scale is near `from`. Had the pulse resumed where it stopped,
    // it would be larger than `grown` instead.
    EXPECT_LT(o->transform.localScale.x, grown) << "shown again, the pulse starts over from `from`";
}

// --- UIMove ---

TEST_F(SmallTweensTest, UIMoveBobsOnItsSpring) {
    // The cases separate the terms: a launch speed with no constant pull, a pull with no launch
    // speed, and both together with a downward launch. F must stay above zero, since the expected
    // values divide by it and by its root.
    struct Case {
        float speed, G, F;
    } cases[] = {{100, 0, 4}, {0, 8, 4}, {-30, 5, 16}};
    // The component advances in steps while the expected curve is exact, so a fine step of 1/600 s
    // keeps the accumulated difference inside the tolerances below.
    const double dt = 1.0 / 600;
    for (const Case& c : cases) {
        GameObject* o = inactive("bob");
        RectTransform::Place(o, 200, 300, 50, 50);
        auto* bob = o->AddComponent<UIMove>();
        bob->speed = c.speed;
        bob->G = c.G;
        bob->F = c.F;
        o->SetActive(true);
        // coppySpeed is the running velocity and starts as a copy of speed, so the bob can change
        // it and still know its launch value.
        EXPECT_EQ(bob->coppySpeed, c.speed);
        // y'' = -(G + (y - rest) F): a spring around rest - G / F.
        float w = std::sqrt(c.F);
        double elapsed = 0;
        for (double t : {0.3, 0.9, 1.7}) {
            Run(t - elapsed, dt);
            elapsed = t;
            // Closed solution with w = sqrt(F), measured from the rest height. For speed 100, G 0
            // and F 4 it is 50 * sin(2t), about 28.2 at t = 0.3. For speed 0, G 8 and F 4 it is -2
            // * (1 - cos(2t)), which swings between 0 and -4.
            float expected = -c.G / c.F * (1 - std::cos(w * float(t))) + c.speed / w * std::sin(w * float(t));
            // The time derivative of the line above, so height and velocity are checked against
            // the same motion.
            float expectedSpeed = -c.G / c.F * w * std::sin(w * float(t)) + c.speed * std::cos(w * float(t));
            Vec2 p = RectTransform::Of(o)->anchoredPosition;
            // The tolerance is 2 % of the expected height plus a fixed 0.05, so the check stays
            // meaningful where the curve passes through zero.
            EXPECT_NEAR(p.y - 300, expected, 0.02f * std::max(1.0f, std::fabs(expected)) + 0.05f)
                << c.speed << "/" << c.G << "/" << c.F << " at " << t;
            EXPECT_NEAR(bob->coppySpeed, expectedSpeed, 0.02f * std::max(1.0f, std::fabs(c.speed)) + 0.2f);
            EXPECT_EQ(p.x, 200) << "only y moves";
        }
        GameObject::Destroy(o);
        Frames(1);
    }
}

TEST_F(SmallTweensTest, UIMoveStartsOverAtRestWhenTheAppPauses) {
    GameObject* o = inactive("bob");
    RectTransform::Place(o, 200, 300, 50, 50);
    auto* bob = o->AddComponent<UIMove>();
    bob->speed = 80;
    bob->F = 9;
    o->SetActive(true);
    Run(0.4);
    // The bob must have left its rest height and launch speed first, or the reset checks below
    // would pass without any reset.
    ASSERT_NE(RectTransform::Of(o)->anchoredPosition.y, 300);
    ASSERT_NE(bob->coppySpeed, 80);
    World::ApplicationPause(true);
    EXPECT_EQ(RectTransform::Of(o)->anchoredPosition, (Vec2{200, 300}));
    EXPECT_EQ(bob->coppySpeed, 80);
    // The bob moves on from rest here, so the resume has a position it could wrongly throw away.
    Run(0.2);
    float moved = RectTransform::Of(o)->anchoredPosition.y;
    World::ApplicationPause(false);
    EXPECT_EQ(RectTransform::Of(o)->anchoredPosition.y, moved) << "coming back does not reset it";
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(RectTransform::Of(o)->anchoredPosition, (Vec2{200, 300})) << "each showing starts at rest";
}

// --- PpcSpriteAnim ---

TEST_F(SmallTweensTest, PpcSpriteAnimCyclesItsPicturesAndWraps) {
    // The shown picture is the elapsed time divided by 0.05 s, rounded down, modulo 3. With steps
    // of 0.1 s the counts are 2, 4, 6 and 8, which give pictures 2, 1, 0 and 2. A frame that spans
    // several pictures has to advance by all of them, and leftover time must carry over to the
    // next frame.
    struct Case {
        double dt;
        std::vector<int> framesShown; // picture after each frame
    } cases[] = {
        {0.025, {0, 1, 1, 2, 2, 0, 0, 1}}, // two frames a picture
        {0.05, {1, 2, 0, 1, 2, 0}},        // one frame a picture
        {0.1, {2, 1, 0, 2}},               // two pictures a frame: the pace holds
    };
    std::vector<SpritePtr> pics{sprite("a"), sprite("b"), sprite("c")};
    for (const Case& c : cases) {
        GameObject* o = inactive("flip");
        // No image is assigned to the component, so it has to find the one on its own object.
        auto* image = o->AddComponent<Image>();
        auto* flip = o->AddComponent<PpcSpriteAnim>();
        flip->animationSprites = pics;
        o->SetActive(true);
        EXPECT_EQ(flip->AnimationAmount(), 3);
        EXPECT_EQ(image->sprite, pics[0]) << "the first picture at once";
        for (size_t i = 0; i < c.framesShown.size(); ++i) {
            Frames(1, c.dt);
            EXPECT_EQ(image->sprite, pics[size_t(c.framesShown[i])]) << "dt " << c.dt << " frame " << i + 1;
        }
        GameObject::Destroy(o);
        Frames(1);
    }
}

TEST_F(SmallTweensTest, PpcSpriteAnimShowsTheImageItIsGiven) {
    GameObject* o = inactive("flip");
    GameObject* picture = GameObject::Create("picture", o);
    // The picture starts hidden on its own account, so activating the parent would not reveal it;
    // the component has to switch it on.
    picture->SetActive(false);
    auto* image = picture->AddComponent<Image>();
    auto* flip = o->AddComponent<PpcSpriteAnim>();
    flip->image = image;
    flip->dalayTime = 0.5f;
    flip->animationSprites = {sprite("a"), sprite("b")};
    o->SetActive(true);
    EXPECT_TRUE(picture->activeSelf());
    // With 0.5 s a picture, 0.6 s falls after the first change and well before the second at 1.0
    // s.
    Run(0.6, 0.1);
    EXPECT_EQ(image->sprite, flip->animationSprites[1]);
}

// --- MoonFlash and Particle ---

class GlowTest : public SmallTweensTest {
protected:
    // Works for any component with flashSpeed, minAlpha, maxAlpha and isOn. The bounds are read
    // from the component after activation, so the check follows its defaults instead of repeating
    // them.
    template <typename Glow>
    void checkPingPong(const char* name) {
        GameObject* o = inactive(name);
        auto* group = o->AddComponent<CanvasGroup>();
        group->alpha = 0.5f;
        Glow* glow = o->template AddComponent<Glow>();
        o->SetActive(true);
        struct {
            float speed, minAlpha, maxAlpha;
        } p{glow->flashSpeed, glow->minAlpha, glow->maxAlpha};
        const double dt = 1.0 / 60;
        // A lead-in brings the alpha into its regular swing, so the starting value of 0.5 has no
        // influence on the extremes recorded below.
        Run(10, dt);
        float lo = 1, hi = 0;
        int tops = 0;
        float prev = group->alpha;
        bool wasRising = glow->isOn;
        for (int i = 0; i < 60 * 30; ++i) {
            Frames(1, dt);
            float a = group->alpha;
            lo = std::min(lo, a);
            hi = std::max(hi, a);
            EXPECT_LE(std::fabs(a - prev), p.speed * dt + 1e-5f) << name << ": it moves at its speed";
            // A top is counted on the first falling frame after a rising one, so wasRising must be
            // updated after this test and not before.
            if (wasRising && a < prev) ++tops;
            wasRising = a > prev;
            prev = a;
        }
        float step = float(p.speed * dt);
        EXPECT_LT(lo, p.minAlpha) << name << ": dips under the floor before it turns";
        // The fade turns round only once it has passed the floor, so it may go under by at most
        // one frame's step.
        EXPECT_GE(lo, p.minAlpha - step - 1e-5f) << name;
        EXPECT_GE(hi, p.maxAlpha - 1e-5f) << name << ": reaches the ceiling";
        EXPECT_LE(hi, std::min(1.0f, p.maxAlpha + step) + 1e-5f) << name;
        float period = 2 * (p.maxAlpha - p.minAlpha) / p.speed;
        // A full swing covers the range twice: a range of 0.5 at speed 0.5 would take 2 s, giving
        // 15 tops in 30 s. One either way is allowed because the window opens at an arbitrary
        // point of the swing.
        EXPECT_NEAR(tops, 30 / period, 1.0) << name;
    }
};

TEST_F(GlowTest, MoonFlashAndParticleFadeBetweenTheirBounds) {
    checkPingPong<MoonFlash>("MoonFlash");
    checkPingPong<Particle>("Particle");
}

TEST_F(SmallTweensTest, ControllMoonHaloSwitchesTheHaloOffAndOn) {
    GameObject* o = inactive("halo");
    auto* group = o->AddComponent<CanvasGroup>();
    group->alpha = 0.6f;
    auto* halo = o->AddComponent<MoonFlash>();
    o->SetActive(true);
    Run(0.5);
    halo->controllMoonHalo(false);
    EXPECT_FALSE(halo->isRunAnim);
    EXPECT_FALSE(o->activeSelf());
    // Switching off also clears the alpha, so the next showing fades in from dark and does not pop
    // up at its old brightness.
    EXPECT_EQ(group->alpha, 0);
    Run(1);
    EXPECT_EQ(group->alpha, 0);
    halo->controllMoonHalo(true);
    EXPECT_TRUE(halo->isRunAnim);
    EXPECT_TRUE(o->activeSelf());
    Run(1);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f) << "it brightens from dark at its speed";

    halo->isRunAnim = false; // stopped but shown: it holds its alpha
    float held = group->alpha;
    Run(0.5);
    EXPECT_EQ(group->alpha, held);
}

// --- RotationAnim ---

TEST_F(SmallTweensTest, RotationAnimTurnsAtItsSpeed) {
    // The expected angle is speed times seconds with whole turns removed: 200 * 3 = 600, which
    // leaves 240. The sign is kept, so -90 for 2 s reads -180 and not 180. The different steps
    // show that the turn depends on time and not on the number of frames.
    struct Case {
        float speed;
        double seconds, dt;
        float degrees; // where it ends, within one turn
    } cases[] = {{50, 1, 1.0 / 60, 50}, {-90, 2, 1.0 / 30, -180}, {200, 3, 0.05, 240}};
    for (const Case& c : cases) {
        GameObject* o = inactive("spin");
        auto* spin = o->AddComponent<RotationAnim>();
        spin->mInitSpeed = c.speed;
        o->SetActive(true);
        Run(c.seconds, c.dt);
        EXPECT_NEAR(o->transform.localRotation, c.degrees, 0.01f) << c.speed;
        GameObject::Destroy(o);
        Frames(1);
    }
}

// --- SetFlowTexMaterial ---

TEST_F(SmallTweensTest, SetFlowTexMaterialGivesTheImageItsMaterialAndKeepsItsProperties) {
    PpcManager::Instance().isDebug = true;
    GameObject* o = inactive("shine");
    auto* image = o->AddComponent<Image>();
    image->sprite = sprite("button", 64, 32);
    auto* flow = o->AddComponent<SetFlowTexMaterial>();
    flow->shader = "UI/FlowLight";
    flow->flowTex = sprite("band", 16, 16);
    flow->tintCol = {1, 0.9f, 0.2f, 0.8f};
    flow->tiling = {2, 3};
    flow->amScale = 0.07f;
    flow->width = 1.5f;
    o->SetActive(true);

    ASSERT_TRUE(image->material);
    EXPECT_EQ(image->material, flow->material());
    EXPECT_EQ(image->material->shader, "UI/FlowLight");
    // This has to match character for character. The first separator is an ASCII comma while the
    // later two are full-width ones, so tidying the punctuation on one side alone breaks the
    // check.
    const std::string line = "SetFlowTexMaterial widthRate1, heightRate1， xOffsetRate0， yOffsetRate0";
    // Matching the end of the line leaves room for a prefix, and the count of 1 also catches the
    // message being logged again.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.ends_with(line); }), 1)
        << "the whole sprite is its texture";

    // The properties are written during a frame, so one has to run before they are read.
    Frames(1);
    // The reference is kept for the checks after the second frame too, so the component must
    // update this same material in place and not replace it.
    const Material& m = *image->material;
    EXPECT_EQ(m.GetTexture("_FlowTex"), flow->flowTex);
    EXPECT_EQ(m.GetColor("_FlowlightColor"), flow->tintCol);
    EXPECT_EQ(m.GetVector("_Tiling"), (Vec4{2, 3, 0, 0}));
    // The test leaves the move speed and the two clip softness fields alone, so 2 and 10 are the
    // component's defaults. The width and height rates of 1 and the zero offsets match the values
    // in the log line.
    struct Float {
        const char* name;
        float value;
    } floats[] = {{"_MoveSpeed", 2},   {"_AmScale", 0.07f}, {"_WidthRate", 1},  {"_HeightRate", 1},
                  {"_XOffset", 0},     {"_YOffset", 0},     {"_ClipSoftX", 10}, {"_ClipSoftY", 10},
                  {"_Width", 1.5f}};
    for (const Float& f : floats) EXPECT_EQ(m.GetFloat(f.name), f.value) << f.name;
    // Nine floats plus the texture, the colour and the tiling vector. A property added to the
    // component has to be added here as well.
    EXPECT_EQ(m.propertyCount(), 12);

    flow->speed = 4;
    flow->xOffsetRate = 0.25f;
    flow->tintCol = {0, 0, 1, 1};
    Frames(1);
    EXPECT_EQ(m.GetFloat("_MoveSpeed"), 4.0f) << "kept in step every frame";
    // The offset rate set by hand survives the frame, so it is not worked out from the sprite
    // again each time.
    EXPECT_EQ(m.GetFloat("_XOffset"), 0.25f);
    EXPECT_EQ(m.GetColor("_FlowlightColor"), (Color{0, 0, 1, 1}));
}

// With a Text in place of an Image no material may be made, and the frames must pass without one.
TEST_F(SmallTweensTest, SetFlowTexMaterialLeavesAGraphicThatIsNoImage) {
    GameObject* o = inactive("label");
    auto* text = o->AddComponent<Text>();
    auto* flow = o->AddComponent<SetFlowTexMaterial>();
    o->SetActive(true);
    Frames(2);
    EXPECT_FALSE(text->material);
    EXPECT_FALSE(flow->material());
}

// --- ParMove ---

TEST_F(SmallTweensTest, ParMovePullsTheParticlesToTheTarget) {
    // The pull keeps 0.9 of the distance per 1/60 s, so a 1/30 s frame keeps 0.9 * 0.9 = 0.81. Ten
    // short frames and five long ones both last 1/6 s and must agree at 0.9^10, about 0.35.
    struct Case {
        double dt;
        int frames;
        float left; // share of the way still to go
    } cases[] = {{1.0 / 60, 1, 0.9f}, {1.0 / 30, 1, 0.81f}, {1.0 / 60, 10, std::pow(0.9f, 10)}, {1.0 / 30, 5, std::pow(0.9f, 10)}};
    for (const Case& c : cases) {
        GameObject* counter = GameObject::Create("counter");
        // Placed off the origin so that positions relative to the counter differ from world
        // positions, which the last check of the loop depends on.
        counter->transform.localPosition = {5, 5, 0};
        auto* rect = counter->AddComponent<RectTransform>();
        GameObject* o = inactive("sparks");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        // Without emission, start speed or expiring lifetimes, any movement of the two particles
        // comes from ParMove alone.
        ps->emissionRate = 0;
        ps->startSpeed = 0;
        ps->startLifetime = 100;
        ps->maxParticles = 16;
        auto* move = o->AddComponent<ParMove>();
        o->SetActive(true);
        // The working buffer is sized from maxParticles on activation, so that limit has to be set
        // beforehand.
        EXPECT_EQ(move->arrPar.size(), 16u);
        EXPECT_FALSE(ps->isPlaying());

        move->Play(rect);
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_EQ(ps->simulationSpace, ParticleSystemSimulationSpace::Custom);
        // With the counter as the simulation space the target sits at (0, 0, 0), so pulling a
        // particle in just shrinks its position. After one 1/60 s frame x = 10 becomes 9, which is
        // 5 + 9 = 14 in the world.
        EXPECT_EQ(ps->customSimulationSpace.get(), counter);
        std::vector<ParticleSystem::Particle> start(2);
        start[0].position = {10, 0, 0};
        start[1].position = {0, -20, 0};
        for (auto& p : start) p.remainingLifetime = 100;
        ps->SetParticles(start, 2);

        Frames(c.frames, c.dt);
        std::vector<ParticleSystem::Particle> now(16);
        ASSERT_EQ(ps->GetParticles(now), 2);
        EXPECT_EQ(move->arrCount, 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(now[size_t(i)].position.x, start[size_t(i)].position.x * c.left, 1e-3f) << c.dt;
            EXPECT_NEAR(now[size_t(i)].position.y, start[size_t(i)].position.y * c.left, 1e-3f) << c.dt;
        }
        Vec3 world = ps->SimulationToWorld(now[0].position);
        EXPECT_NEAR(world.x, 5 + 10 * c.left, 1e-3f) << "in the world it closes on the counter";
        GameObject::Destroy(o);
        GameObject::Destroy(counter);
        Frames(1);
    }
}

TEST_F(SmallTweensTest, ParMoveLeavesTheParticlesAloneWhenStoppedOrWithoutATarget) {
    GameObject* o = inactive("sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->startLifetime = 100;
    auto* move = o->AddComponent<ParMove>();
    o->SetActive(true);
    // The system must be running here, so that the missing target is what holds the particle
    // still.
    ASSERT_TRUE(ps->isPlaying());
    std::vector<ParticleSystem::Particle> start(1);
    start[0].position = {4, 0, 0};
    start[0].remainingLifetime = 100;
    ps->SetParticles(start, 1);
    Frames(3);
    std::vector<ParticleSystem::Particle> now(1);
    ps->GetParticles(now);
    EXPECT_EQ(now[0].position, start[0].position) << "no target";

    GameObject* counter = GameObject::Create("counter");
    move->SetTarget(counter->AddComponent<RectTransform>());
    // The target is set by now, so this isolates the other condition. The particle stays in the
    // stopped system and can still be read back.
    ps->Stop();
    Frames(3);
    ps->GetParticles(now);
    EXPECT_EQ(now[0].position, start[0].position) << "stopped";
    // Play without an argument keeps the target set earlier, and one frame takes x from 4 to 4 *
    // 0.9 = 3.6.
    move->Play();
    Frames(1);
    ps->GetParticles(now);
    EXPECT_NEAR(now[0].position.x, 3.6f, 1e-4f) << "Play starts a stopped system";
}

// --- DropDownList ---

TEST_F(SmallTweensTest, DropDownListCopiesThePickedCountryAndFoldsAway) {
    GameObject* picker = GameObject::Create("picker");
    // Builds the same two named children for the top entry and the list rows. Their names matter,
    // since the checks below look them up by name on the top entry.
    auto addRow = [](GameObject* parent, const std::string& name, const std::string& country, SpritePtr flag) {
        GameObject* row = GameObject::Create(name, parent);
        GameObject::Create("Text_country", row)->AddComponent<Text>()->text = country;
        GameObject::Create("Image_flag", row)->AddComponent<Image>()->sprite = std::move(flag);
        return row;
    };
    GameObject* top = addRow(picker, "top_icon", "United States", sprite("us"));
    GameObject* list = GameObject::Create("DownList", picker);
    struct Row {
        const char* country;
        SpritePtr flag;
        GameObject* object = nullptr;
    } rows[] = {{"Brazil", sprite("br")}, {"Germany", sprite("de")}, {"Japan", sprite("jp")}};
    for (Row& r : rows) r.object = addRow(list, r.country, r.country, r.flag);
    // The picker is already active, so the component is added last, once the children it has to
    // find exist. The test never assigns Candidate or topObj itself.
    auto* dropDown = picker->AddComponent<DropDownList>();
    EXPECT_TRUE(list->activeSelf());
    Frames(1);
    EXPECT_FALSE(list->activeSelf()) << "folded when the screen starts";
    EXPECT_EQ(dropDown->Candidate.get(), list);
    EXPECT_EQ(dropDown->topObj.get(), top);

    // No pick repeats the entry currently on top, so every round has to change both text and flag.
    // The last one leaves Japan for the check after the loop.
    for (int pick : {1, 0, 2}) {
        const Row& r = rows[pick];
        list->SetActive(true);
        dropDown->Candidate_OnClick(r.object);
        EXPECT_EQ(top->Find("Text_country")->GetComponent<Text>()->text, r.country);
        EXPECT_EQ(top->Find("Image_flag")->GetComponent<Image>()->sprite, r.flag);
        EXPECT_FALSE(list->activeSelf()) << r.country;
    }
    list->SetActive(true);
    dropDown->Default_OnClick();
    EXPECT_TRUE(list->activeSelf());
    EXPECT_EQ(top->Find("Text_country")->GetComponent<Text>()->text, "Japan");
}

// --- the tween service ---

TEST(Eases, StartAtZeroEndAtOneAndKeepTheirShapes) {
    // Bounce is left out because it ends at 0 and not at 1; it has its own checks below.
    for (Ease e : {Ease::Linear, Ease::In, Ease::Out, Ease::OutBack}) {
        EXPECT_FLOAT_EQ(Eased(e, 0), 0) << int(e);
        EXPECT_NEAR(Eased(e, 1), 1, 1e-6) << int(e);
        EXPECT_NEAR(Eased(e, 2), 1, 1e-6) << int(e) << ": past the end stays there";
    }
    EXPECT_LT(Eased(Ease::In, 0.5f), 0.3f) << "slow away, fast at the end";
    EXPECT_GT(Eased(Ease::Out, 0.5f), 0.8f) << "fast away, slow at the end";
    float top = 0;
    for (int i = 0; i <= 100; ++i) top = std::max(top, Eased(Ease::OutBack, i / 100.f));
    EXPECT_GT(top, 1.05f) << "it overshoots";
    EXPECT_LT(top, 1.15f) << "a little";
    EXPECT_FLOAT_EQ(Eased(Ease::Bounce, 0), 0);
    EXPECT_NEAR(Eased(Ease::Bounce, 1), 0, 1e-6);
    EXPECT_FLOAT_EQ(Eased(Ease::Bounce, 0.5f), 1) << "up and back";
    // Neighbouring samples lie 0.01 apart, so a change above 0.1 points to a break where two
    // pieces of a curve fail to meet.
    for (Ease e : {Ease::In, Ease::Out, Ease::OutBack})
        for (int i = 1; i <= 100; ++i)
            EXPECT_LE(std::fabs(Eased(e, i / 100.f) - Eased(e, (i - 1) / 100.f)), 0.1f) << int(e) << " jumps at " << i;
}

TEST_F(SmallTweensTest, ATweenRunsOnGameTimeReplacesItsChannelAndEndsWithItsOwner) {
    GameObject* o = GameObject::Create("o");
    std::vector<float> seen;
    int done = 0;
    Tween::Run(o, "x", {10, 20, 0.1f, Ease::Linear}, [&](float v) { seen.push_back(v); }, [&] { ++done; });
    Frames(3); // 0.05 s
    // One value per frame: the setter is not called at the start when there is no delay. Half of
    // the 0.1 s has passed, so 10 to 20 stands at 15.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen.back(), 15, 0.01);
    Time::timeScale = 0; // game time stands: so does the tween
    Frames(10);
    Time::timeScale = 1;
    EXPECT_NEAR(seen.back(), 15, 0.01);
    // Three frames would cover the remaining 0.05 s. Running past the end shows that the last
    // value is exactly 20 and that done is called a single time.
    Frames(5);
    EXPECT_FLOAT_EQ(seen.back(), 20) << "it always gets its end";
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween::AnyRunning());

    seen.clear();
    Tween::Run(o, "x", {0, 1, 1, Ease::Linear}, [&](float v) { seen.push_back(v); }, [&] { ++done; });
    Frames(2);
    // Same owner and same channel name, so this replaces the tween above. The added 100 marks who
    // wrote a value: the old tween stays below 1, while the new one starts at 105.
    Tween::Run(o, "x", {5, 6, 1, Ease::Linear}, [&](float v) { seen.push_back(100 + v); });
    Frames(1);
    EXPECT_GT(seen.back(), 105) << "the newer tween of the channel drives it";
    GameObject::Destroy(o);
    Frames(1);
    const size_t before = seen.size();
    Frames(5);
    EXPECT_EQ(seen.size(), before) << "gone with its owner";
    EXPECT_EQ(done, 1) << "a replaced tween is not done";
}

TEST_F(SmallTweensTest, WithMotionOffATweenLandsAtOnceAndADelayedOneShowsItsStart) {
    GameObject* o = GameObject::Create("o");
    float value = -1;
    // The fifth value is the delay. Six frames use up its 0.1 s, and three more put the tween
    // halfway through its own 0.1 s.
    Tween::Run(o, "x", {0, 1, 0.1f, Ease::Out, 0.1f}, [&](float v) { value = v; });
    EXPECT_FLOAT_EQ(value, 0) << "waiting out its delay at its start";
    Frames(6);
    EXPECT_FLOAT_EQ(value, 0);
    Frames(3);
    EXPECT_GT(value, 0);
    Settings::Set("motion", "off");
    bool done = false;
    // With motion off, the delay of 1 s and the duration of 5 s are both skipped: the end value
    // and the done callback arrive inside Run itself, before any frame.
    Tween::Run(o, "y", {0, 7, 5, Ease::OutBack, 1}, [&](float v) { value = v; }, [&] { done = true; });
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Tween::Running(o, "y"));
    // The setting is followed however often it changes, a reset to the defaults included.
    Settings::Set("motion", "on");
    Tween::Run(o, "z", {0, 1, 1, Ease::Linear}, [](float) {});
    EXPECT_TRUE(Tween::Running(o, "z"));
    // Motion is switched off first so that the reset has something to undo. If the tween service
    // held on to the old setting, the next tween would land at once and not be running.
    Settings::Set("motion", "off");
    Settings::Reset();
    Tween::Run(o, "w", {0, 1, 1, Ease::Linear}, [](float) {});
    EXPECT_TRUE(Tween::Running(o, "w")) << "on by default";
}

} // namespace
