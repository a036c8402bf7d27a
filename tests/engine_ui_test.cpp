// Interface basics: layout rects, the letterbox, rich text, clicks and groups.
#include "support/TestWorld.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/TextLayout.h"
#include "engine/UITree.h"
#include "engine/World.h"

using namespace engine;
using testing_support::WorldFixture;

namespace {

TEST(Layout, RectsFollowAnchorsPivotAndScale) {
    World::Reset();
    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform::Stretch(canvas);
    GameObject* panel = GameObject::Create("Panel", canvas);
    RectTransform::Place(panel, 360, 640, 200, 100);
    GameObject* child = GameObject::Create("Child", panel);
    RectTransform::Stretch(child, 10);
    Rect p = RectTransform::Of(panel)->rect();
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.w, p.h}), (std::vector<float>{260, 590, 200, 100}));
    Rect c = RectTransform::Of(child)->rect();
    EXPECT_EQ((std::vector<float>{c.x, c.y, c.w, c.h}), (std::vector<float>{270, 600, 180, 80}));
    panel->transform.localScale = {2, 2, 1}; // grows about its pivot
    p = RectTransform::Of(panel)->rect();
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.w, p.h}), (std::vector<float>{160, 540, 400, 200}));
    c = RectTransform::Of(child)->rect();
    EXPECT_EQ((std::vector<float>{c.x, c.y, c.w, c.h}), (std::vector<float>{180, 560, 360, 160}))
        << "a stretched child grows with its parent, margins and all";
    World::Reset();
}

// A parent's scale shrinks everything inside it about the parent's pivot, placed and
// stretched children alike, and scales multiply down the tree.
TEST(Layout, AParentsScaleCarriesToItsChildren) {
    World::Reset();
    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform::Stretch(canvas);
    GameObject* popup = GameObject::Create("Popup", canvas);
    RectTransform::Place(popup, 360, 640, 400, 600);
    GameObject* button = GameObject::Create("Button", popup);
    RectTransform::Place(button, 300, 500, 100, 60); // popup's top-left at (160, 340)
    GameObject* label = GameObject::Create("Label", button);
    RectTransform::Stretch(label, 10);
    struct Case {
        float popup, button;
        std::vector<float> buttonRect, labelRect;
        Vec2 labelScale;
    } cases[] = {
        {1, 1, {410, 810, 100, 60}, {420, 820, 80, 40}, {1, 1}},
        {0.5f, 1, {385, 725, 50, 30}, {390, 730, 40, 20}, {0.5f, 0.5f}},
        {0.5f, 2, {360, 710, 100, 60}, {370, 720, 80, 40}, {1, 1}},
        {2, 1, {460, 980, 200, 120}, {480, 1000, 160, 80}, {2, 2}},
    };
    for (auto& c : cases) {
        popup->transform.localScale = {c.popup, c.popup, 1};
        button->transform.localScale = {c.button, c.button, 1};
        Rect b = RectTransform::Of(button)->rect();
        RectTransform::OnScreen l = RectTransform::Of(label)->onScreen();
        EXPECT_EQ((std::vector<float>{b.x, b.y, b.w, b.h}), c.buttonRect) << c.popup << " " << c.button;
        EXPECT_EQ((std::vector<float>{l.rect.x, l.rect.y, l.rect.w, l.rect.h}), c.labelRect) << c.popup << " " << c.button;
        EXPECT_EQ(l.scale, c.labelScale);
    }
    World::Reset();
}

// The interface walk works each rect out once on its way down; every element it visits gets the
// rect and scale it has on its own: under a scaled parent outside the canvas, through an object
// with no rect, stretched and placed, scaled at each depth.
TEST(Layout, TheWalkGivesEachElementTheRectItHasAlone) {
    World::Reset();
    GameObject* holder = GameObject::Create("Holder");
    RectTransform::Place(holder, 300, 600, 500, 900)->transform().localScale = {0.8f, 0.8f, 1};
    GameObject* canvas = GameObject::Create("Canvas", holder);
    canvas->AddComponent<Canvas>();
    RectTransform::Stretch(canvas, 20);
    GameObject* plain = GameObject::Create("NoRect", canvas); // passes its parent's rect on
    GameObject* panel = GameObject::Create("Panel", plain);
    RectTransform* p = RectTransform::Place(panel, 200, 300, 240, 160);
    p->pivot = {0, 1};
    p->transform().localScale = {1.5f, 0.5f, 1};
    GameObject* label = GameObject::Create("Label", panel);
    RectTransform* l = RectTransform::Stretch(label, 12);
    l->anchorMin = {0.25f, 0};
    l->transform().localScale = {2, 2, 1};
    GameObject* icon = GameObject::Create("Icon", label);
    RectTransform::Place(icon, 10, 20, 30, 40);
    std::vector<GameObject*> drawn{canvas, panel, label, icon};
    for (GameObject* o : drawn) o->AddComponent<Image>();
    std::vector<GameObject*> visited;
    UITree::Walk([&](const UIVisit& v) {
        GameObject* o = v.graphic->gameObject();
        visited.push_back(o);
        const RectTransform::OnScreen alone = RectTransform::Of(o)->onScreen();
        EXPECT_EQ((std::vector<float>{v.rect.x, v.rect.y, v.rect.w, v.rect.h}),
                  (std::vector<float>{alone.rect.x, alone.rect.y, alone.rect.w, alone.rect.h}))
            << o->name;
        EXPECT_EQ(v.scale, alone.scale) << o->name;
    });
    EXPECT_EQ(visited, drawn);
    World::Reset();
}

TEST(Layout, TheDesignIsLetterboxedIntoAnyWindow) {
    struct Case {
        int w, h;
        Vec2 window, design;
    } cases[] = {
        {720, 1280, {360, 640}, {360, 640}},
        {1440, 1280, {720, 640}, {360, 640}}, // wide: bars left and right
        {360, 1280, {180, 640}, {360, 640}},  // narrow: bars above and below
        {1440, 1280, {360, 0}, {0, 0}},
    };
    for (auto& c : cases) {
        Screen::windowWidth = c.w;
        Screen::windowHeight = c.h;
        Vec2 d = Screen::WindowToDesign(c.window);
        EXPECT_NEAR(d.x, c.design.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(d.y, c.design.y, 1e-3) << c.w << "x" << c.h;
    }
    Screen::windowWidth = Screen::kDesignWidth;
    Screen::windowHeight = Screen::kDesignHeight;
}

TEST(RichText, ColourTagsNestAndOtherTextStaysAsWritten) {
    Color base = Color::Rgb(0xFFFFFF);
    auto runs = TextLayout::ParseRich("Get <color=#EBFF00>$<color=#FF000080>1</color>5</color> now <b>x</b>", base);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Get ");
    EXPECT_EQ(runs[0].color, base);
    EXPECT_EQ(runs[1].text, "$");
    EXPECT_EQ(runs[1].color, Color::Rgb(0xEBFF00));
    EXPECT_EQ(runs[2].text, "1");
    EXPECT_FLOAT_EQ(runs[2].color.a, 128 / 255.f);
    EXPECT_EQ(runs[3].text, "5");
    EXPECT_EQ(runs[3].color, Color::Rgb(0xEBFF00));
    EXPECT_EQ(runs[4].text, " now <b>x</b>") << "tags other than colour are shown";
    EXPECT_EQ(TextLayout::PlainText("<color=#zz>a</color>"), "<color=#zz>a</color>") << "a bad colour is text";
    EXPECT_EQ(TextLayout::PlainText("a</color>b"), "a</color>b") << "an unopened close is text";
}

TEST(RichText, RenderedTextWrapsAtWords) {
    TextStyle style;
    style.size = 20;
    Bitmap one = TextLayout::Render("one two three four", style);
    style.maxWidth = one.width / 2;
    Bitmap wrapped = TextLayout::Render("one two three four", style);
    ASSERT_GT(one.width, 0) << "fonts-dejavu-core must be installed";
    EXPECT_LE(wrapped.width, one.width / 2 + 1);
    EXPECT_GE(wrapped.height, 2 * one.height);
}

// Drawn for a larger screen, a text keeps every letter: the last digit of "$0/$200.00" at 22 px
// bold, drawn at 1.5 times, reaches past 1.5 times its width at 22 px.
TEST(RichText, ScaledUpTextKeepsItsLastLetter) {
    TextStyle style;
    style.size = 22;
    style.bold = true;
    for (const char* text : {"$0/$200.00", "Collect", "You have $205.21 to exchange it and earn more"}) {
        SCOPED_TRACE(text);
        TextStyle large = style;
        large.size = 33;
        const Bitmap drawn = TextLayout::Render(text, style, 1.5f);
        const Bitmap alone = TextLayout::Render(text, large);
        ASSERT_GT(alone.width, 0) << "fonts-dejavu-core must be installed";
        EXPECT_GE(drawn.width, alone.width) << "the picture holds every letter of the larger font";
        // And the rightmost column of ink is inside the picture, not at its very edge.
        int rightmost = 0;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x)
                if ((drawn.at(x, y) >> 24) > 0) rightmost = std::max(rightmost, x);
        EXPECT_LT(rightmost, drawn.width - 1);
    }
}

// The player's text size grows a text as far as its box lets it and no further, never below the
// size it was laid out at; a size the setting does not offer is read as the design's.
TEST(RichText, TheTextSizeGrowsTextAsFarAsItsBoxLets) {
    struct Case {
        const char* setting;
        Rect box;
        int wanted; // the size it reaches with room to spare
    } cases[] = {
        {"100", {0, 0, 400, 100}, 28}, {"115", {0, 0, 400, 100}, 32}, {"130", {0, 0, 400, 100}, 36},
        {"130", {0, 0, 400, 34}, 36},  // little room above: as far as the height lets it
        {"130", {0, 0, 120, 100}, 36}, // as far as the width lets it, not wrapped or cut
        {"120", {0, 0, 400, 100}, 28}, // not one of 100, 115, 130: the design's size
    };
    Text text;
    text.text = "Collect";
    text.fontSize = 28;
    text.bold = true;
    for (auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.setting) + " in " + std::to_string(int(tc.box.w)) + "x" + std::to_string(int(tc.box.h)));
        Settings::Set(Text::kSizeSetting, tc.setting);
        TextStyle style = text.Style(tc.box);
        ASSERT_GE(style.size, 28);
        ASSERT_LE(style.size, tc.wanted);
        auto fits = [&](const TextStyle& s) {
            const TextExtent e = TextLayout::Measure(text.text, s);
            return float(e.width) <= tc.box.w && float(e.height) <= tc.box.h && e.lines == 1;
        };
        EXPECT_TRUE(fits(style));
        if (style.size < tc.wanted) {
            ++style.size;
            EXPECT_FALSE(fits(style)) << "it stopped short of what the box holds";
        }
    }
    Settings::Set(Text::kSizeSetting, "100");
}

class ClickTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        canvas = GameObject::Create("Canvas");
        RectTransform::Stretch(canvas);
        canvas->AddComponent<Canvas>();
        back = make("Back", 360, 640, 400, 400);
        front = make("Front", 360, 640, 100, 100); // drawn later: on top of Back
    }
    Button* make(const std::string& name, float x, float y, float w, float h) {
        GameObject* o = GameObject::Create(name, canvas);
        RectTransform::Place(o, x, y, w, h);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick.Listen([this, name] { clicks.push_back(name); });
        return b;
    }
    void tap(Vec2 down, Vec2 up) {
        PointerDown(down);
        Frames(1);
        PointerUp(up);
        Frames(1);
    }
    GameObject* canvas = nullptr;
    Button *back = nullptr, *front = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ClickTest, AClickIsPressAndReleaseOverTheSameTopmostButton) {
    tap({360, 640}, {360, 640});
    tap({200, 500}, {200, 500});
    tap({360, 640}, {200, 500}); // released elsewhere
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
}

TEST_F(ClickTest, GroupsAndButtonsThatRefuseTakeNoClicks) {
    front->interactable = false;
    tap({360, 640}, {360, 640});
    EXPECT_TRUE(clicks.empty()) << "a disabled button on top still takes the press";
    front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back"})) << "a group that lets the pointer through";
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    tap({200, 500}, {200, 500});
    EXPECT_EQ(clicks.size(), 1u);
    group->interactable = true;
    back->gameObject()->SetActive(false);
    tap({200, 500}, {200, 500});
    EXPECT_EQ(clicks.size(), 1u) << "hidden objects take no clicks";
}

// A popup scaled down as a whole is touched where it is drawn: its button's hit area (padding
// included) shrinks with it, and a group's alpha reaches the button's picture.
TEST_F(ClickTest, AScaledParentMovesItsChildrensTouchAreas) {
    back->gameObject()->SetActive(false);
    front->gameObject()->SetActive(false);
    GameObject* popup = GameObject::Create("Popup", canvas);
    RectTransform::Place(popup, 360, 640, 600, 600);
    auto* group = popup->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    GameObject* o = GameObject::Create("Inner", popup);
    RectTransform::Place(o, 500, 100, 100, 100); // centred at (560, 440) on screen at full size
    auto* image = o->AddComponent<Image>();
    image->hitPadding = {20, 20};
    o->AddComponent<Button>()->onClick.Listen([this] { clicks.push_back("Inner"); });
    popup->transform.localScale = {0.5f, 0.5f, 1}; // Inner centred at (460, 540), 50 x 50, padded by 10

    tap({560, 440}, {560, 440});
    EXPECT_TRUE(clicks.empty()) << "where the button stands unscaled is empty now";
    tap({490, 540}, {490, 540}); // inside the padding, outside the picture
    tap({460, 540}, {460, 540});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Inner", "Inner"}));
    tap({500, 540}, {500, 540}); // past the scaled padding; unscaled padding would reach it
    EXPECT_EQ(clicks.size(), 2u);

    Frames(10); // the last press has sprung back
    float alpha = 0;
    Vec2 scale;
    UITree::Walk([&](const UIVisit& v) {
        if (v.graphic == image) alpha = v.alpha, scale = v.scale;
    });
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    EXPECT_EQ(scale, Vec2(0.5f, 0.5f));
}

// Held, a button shrinks to 0.95 over a few frames and springs back once let go; a press at its
// very edge still clicks although the button has shrunk away from under the finger.
TEST_F(ClickTest, AHeldButtonShrinksAndSpringsBackAndItsEdgeStillClicks) {
    GameObject* o = front->gameObject();
    std::vector<float> scales;
    PointerDown({409, 689}); // Front's bottom-right corner, inside Back too
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        scales.push_back(o->transform.localScale.x);
    }
    EXPECT_LT(scales[0], 1);
    EXPECT_GT(scales[1], Button::kHeldScale) << "it eases there";
    EXPECT_FLOAT_EQ(scales.back(), Button::kHeldScale);
    EXPECT_FALSE(RectTransform::Of(o)->rect().Contains({409, 689})) << "shrunk away from the finger";
    PointerUp({409, 689});
    float top = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        top = std::max(top, o->transform.localScale.x);
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
    EXPECT_GT(top, 1) << "springs past its size";
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 1);

    Settings::Set("motion", "off");
    PointerDown({360, 640});
    Frames(1);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, Button::kHeldScale) << "still frames: held at once";
    PointerUp({200, 500}); // let go elsewhere: no click, back at once
    Frames(1);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

} // namespace
