// The layout check on small screens made to break one rule each: it names the object at fault.
#include "support/LayoutCheck.h"
#include "support/TestWorld.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/TextLayout.h"
#include "engine/UITree.h"

#include <functional>

using namespace engine;
using testing_support::CheckLayout;
using testing_support::Describe;
using testing_support::WorldFixture;

namespace {

// A dark screen with one card and a button on it, each part open to being spoilt.
struct Screen {
    // Pointers into the live object tree, which the struct does not own: destroying root ends the
    // use of the other four as well.
    GameObject* root;
    GameObject* card;
    GameObject* button;
    Text* title;
    Text* caption;
};

// Builds a screen that passes every rule, so a failure after one change comes from that change.
// Place takes a centre and a size, measured from the parent's top left corner: the card covers x
// 60 to 660 and y 390 to 890, and the button, at 300,400 within it, covers x 200 to 520 and y 742
// to 838 of the screen. Objects created later among the same siblings are drawn on top, which the
// cases below use to cover things.
Screen buildScreen() {
    Screen s;
    s.root = GameObject::Create("Screen");
    RectTransform::Stretch(s.root);
    s.root->AddComponent<Canvas>();
    s.root->AddComponent<Image>()->color = Color::Rgb(0x161B2C);
    s.card = GameObject::Create("Card", s.root);
    RectTransform::Place(s.card, 360, 640, 600, 500);
    s.card->AddComponent<Image>()->color = Color::Rgb(0x2B3350);
    GameObject* title = GameObject::Create("Title", s.card);
    RectTransform::Place(title, 300, 80, 520, 64);
    s.title = title->AddComponent<Text>();
    s.title->text = "Stage complete";
    s.title->fontSize = 48;
    s.title->bold = true;
    // Neither text takes taps, so a ray over the words reaches the card or button image behind
    // them.
    s.title->raycastTarget = false;
    s.button = GameObject::Create("Collect", s.card);
    RectTransform::Place(s.button, 300, 400, 320, 96);
    s.button->AddComponent<Image>()->color = Color::Rgb(0x2E7D32);
    s.button->AddComponent<Button>();
    GameObject* caption = GameObject::Create("Text", s.button);
    RectTransform::Place(caption, 160, 48, 300, 96);
    s.caption = caption->AddComponent<Text>();
    s.caption->text = "Collect";
    s.caption->fontSize = 36;
    s.caption->raycastTarget = false;
    return s;
}

class LayoutCheckTest : public WorldFixture {
protected:
    // Closes the renderer left from the previous size before opening the next. ASSERT_TRUE needs a
    // function that returns void, and a failure there leaves only this helper: the calling test
    // runs on.
    static void openAt(int width, int height) {
        if (Renderer::IsOpen()) Renderer::Close();
        ASSERT_TRUE(Renderer::Open({.headless = true, .surfaceWidth = width, .surfaceHeight = height}));
    }
    void TearDown() override {
        Renderer::Close(); // the next test draws at the design size again
        WorldFixture::TearDown();
    }
};

// Each case spoils a fresh screen in one way and must yield exactly one failure, with the expected
// rule letter and object path. A spoiling change must therefore stay clear of the other rules,
// which is why the sizes and places below are chosen so closely.
TEST_F(LayoutCheckTest, EachRuleNamesTheObjectThatBreaksItAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> spoil;
        char rule; // 0: passes
        const char* path;
    } cases[] = {
        {"the screen as built", [](Screen&) {}, 0, ""},
        {"(a) a banner drawn over the button",
         [](Screen& s) {
             // The banner spans y 352 to 372 of the card and the button starts at 352, so it hides
             // a 20 px strip of the button. Moved lower, it would reach the caption and could
             // break a rule about text too.
             GameObject* banner = GameObject::Create("Banner", s.card);
             RectTransform::Place(banner, 300, 362, 560, 20); // over the button's top edge, clear of its word
             banner->AddComponent<Image>()->color = Color::Rgb(0x7E57C2);
         },
         'a', "Screen/Card/Collect"},
        {"(a) a neighbour drawn over one end of the button",
         [](Screen& s) {
             // This one spans x 85 to 195 of the card and the button starts at 140, so 55 px of
             // its left end are covered. It is a full-sized button itself, 110 by 100, so that it
             // adds no size failure of its own.
             GameObject* other = GameObject::Create("Spin", s.card);
             RectTransform::Place(other, 140, 400, 110, 100);
             other->AddComponent<Image>()->color = Color::Rgb(0x7E57C2);
             other->AddComponent<Button>();
         },
         'a', "Screen/Card/Collect"},
        {"(b) a title too long for its box",
         [](Screen& s) { s.title->text = "Stage complete, well played indeed"; }, 'b', "Screen/Card/Title"},
        {"(b) a caption that wraps past the height of its box",
         [](Screen& s) { s.caption->text = "Collect your whole reward right now"; }, 'b', "Screen/Card/Collect/Text"},
        {"(b) the card pushed up until its title is above the screen",
         [](Screen& s) { RectTransform::Of(s.card)->anchoredPosition = {360, 150}; }, 'b', "Screen/Card/Title"},
        {"(c) a button 64 px high",
         [](Screen& s) { RectTransform::Of(s.button)->sizeDelta = {320, 64}; }, 'c', "Screen/Card/Collect"},
        {"(c) a pill drawn 64 px high, its touch padded to 96",
         [](Screen& s) {
             // The padding brings the touch height to 64 + 2 * 16 = 96, yet the case must still
             // fail: padding does not excuse a wide button drawn too low. The 56 px close circle
             // in the test of what is allowed passes with the same padded height. The caption box
             // shrinks along with the button.
             RectTransform::Of(s.button)->sizeDelta = {320, 64};
             s.button->GetComponent<Image>()->hitPadding = {0, 16};
             RectTransform::Of(s.caption->gameObject())->sizeDelta = {300, 64};
         },
         'c', "Screen/Card/Collect"},
        {"(d) grey words on the grey card",
         [](Screen& s) { s.title->color = Color::Rgb(0x5C6480); }, 'd', "Screen/Card/Title"},
        {"(d) a caption at 22 px, white on green: 3.2:1 is enough only for bold text of 24 px and more",
         [](Screen& s) {
             // The same green with the bold caption left at 36 px passes in the test of what is
             // allowed, so here the 22 px size decides the result, not the colours alone.
             s.button->GetComponent<Image>()->color = Color::Rgb(0x43A047);
             s.caption->fontSize = 22;
             s.caption->bold = true;
         },
         'd', "Screen/Card/Collect/Text"},
        {"(d) faint words", [](Screen& s) { s.title->color = Color(1, 1, 1, 0.3f); }, 'd', "Screen/Card/Title"},
        {"(e) a bar drawn over the lower half of the title",
         [](Screen& s) {
             // The bar covers y 92 to 108 of the card, inside the title's box of 48 to 112, so it
             // cuts through the letters instead of hiding them whole. A shade over the entire
             // title is allowed further down.
             GameObject* bar = GameObject::Create("Bar", s.card);
             RectTransform::Place(bar, 300, 100, 520, 16);
             bar->AddComponent<Image>()->color = Color::Rgb(0xFFD34D);
         },
         'e', "Screen/Card/Title"},
        {"(e) a line that wrapped under the bar below it",
         [](Screen& s) {
             s.title->fontSize = 28;
             s.title->text = "You have $205.21 to exchange it and earn more";
             RectTransform::Of(s.title->gameObject())->sizeDelta = {520, 80}; // room for its two lines
             // The taller title box covers y 40 to 120 and the bar 95 to 105, so the first line
             // stays clear and only the second is struck. The text fits its box, which keeps rule
             // (b) quiet.
             GameObject* bar = GameObject::Create("Bar", s.card);
             RectTransform::Place(bar, 300, 100, 520, 10);
             bar->AddComponent<Image>()->color = Color::Rgb(0xFFD34D);
         },
         'e', "Screen/Card/Title"},
    };
    // The same faults on phones larger than the design, where the letters are made at their pixels.
    for (auto [width, height] : {std::pair{720, 1280}, {1080, 1920}, {1440, 2560}}) {
        // The widths 720, 1080 and 1440 are 1, 1.5 and 2 times the design width. The rules and
        // paths expected stay the same at each, as the screen is built in design units.
        openAt(width, height);
        for (auto& tc : cases) {
            SCOPED_TRACE(std::to_string(width) + " wide: " + tc.what);
            Screen s = buildScreen();
            tc.spoil(s);
            auto failures = CheckLayout();
            if (tc.rule == 0) {
                EXPECT_TRUE(failures.empty()) << Describe(failures);
            } else {
                // A fatal check, because the lines after it read failures[0], which does not exist
                // in an empty list. It also catches a change that breaks a second rule.
                ASSERT_EQ(failures.size(), 1u) << Describe(failures);
                EXPECT_EQ(failures[0].rule, tc.rule) << Describe(failures);
                EXPECT_EQ(failures[0].path, tc.path) << Describe(failures);
            }
            GameObject::Destroy(s.root);
            // CheckLayout() is handed no screen here, so the old tree is destroyed and a frame run
            // before the next case builds its own.
            Frames(1);
        }
    }
}

// A larger font is not the smaller one scaled: a word that fits its box exactly at the design
// size may end wider on a larger phone, its last letter cut off there.
TEST_F(LayoutCheckTest, AWordThatEndsWiderOnALargerPhoneIsFaultedThereOnly) {
    TextStyle style;
    const char* word = nullptr;
    for (const char* candidate : {"Collect", "$205.21", "0:56", "$0/$200.00", "295500", "Redeem", "Flash 06:50"}) {
        for (int size : {22, 24, 28, 36}) {
            // The size stays in style after the search and is used again for the caption, so both
            // loops must stop at the first match; going on would pair the word with another size.
            style.size = size;
            const int small = TextLayout::Measure(candidate, style).width;
            // The extra pixel leaves out plain rounding. A word 100 px wide at the design size
            // should come to 150 at 1.5x, and counts only from 152 upward.
            if (TextLayout::Render(candidate, style, 1.5f).width > int(std::lround(small * 1.5f)) + 1) {
                word = candidate;
                break;
            }
        }
        if (word) break;
    }
    // Whether a word qualifies depends on the font's measurements, so a font change can empty the
    // search. This stops the test before a null word is used.
    ASSERT_NE(word, nullptr) << "no word of the list ends wider at 1.5x";
    for (auto [width, faulted] : {std::pair{720, false}, {1080, true}}) {
        SCOPED_TRACE(std::to_string(width) + " wide");
        // The multiplication comes first in whole numbers: 1080 * 16 / 9 is 1920, while 16 / 9 on
        // its own would be 1.
        openAt(width, width * 16 / 9);
        Screen s = buildScreen();
        s.caption->text = word;
        s.caption->fontSize = style.size;
        // The box is exactly as wide as the word at the design size, with no slack. At 720 it just
        // fits, and at 1080 the wider letters run past the scaled box.
        RectTransform::Of(s.caption->gameObject())->sizeDelta = {float(TextLayout::Measure(word, style).width), 96};
        auto failures = CheckLayout();
        if (!faulted) {
            EXPECT_TRUE(failures.empty()) << Describe(failures);
        } else {
            ASSERT_EQ(failures.size(), 1u) << Describe(failures);
            EXPECT_EQ(failures[0].rule, 'b');
            EXPECT_EQ(failures[0].path, "Screen/Card/Collect/Text");
        }
        GameObject::Destroy(s.root);
        Frames(1);
    }
}

// The near misses of the rules: each change resembles a fault from the first test but must give no
// failure, which guards the check against becoming too strict.
TEST_F(LayoutCheckTest, WhatAScreenMayDoWithoutBreakingARule) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
    } cases[] = {
        {"a small close circle with a touch area padded to 96",
         [](Screen& s) {
             RectTransform::Of(s.button)->sizeDelta = {56, 56};
             RectTransform::Of(s.caption->gameObject())->sizeDelta = {56, 56};
             s.caption->text = "X";
             s.button->GetComponent<Image>()->hitPadding = {20, 20};
         }},
        {"a button wholly under the page opened over it",
         [](Screen& s) {
             GameObject* page = GameObject::Create("Page", s.card);
             // The page has the card's own size and centre, so it hides the button and title
             // completely. Rule (a) faults a button that is partly covered, not one that is out of
             // sight.
             RectTransform::Place(page, 300, 250, 600, 500);
             page->AddComponent<Image>()->color = Color::Rgb(0x2B3350);
         }},
        {"the card under a modal's full-screen dimmer",
         [](Screen& s) {
             GameObject* dimmer = GameObject::Create("Dimmer", s.root);
             RectTransform::Stretch(dimmer);
             dimmer->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
         }},
        {"large bold words, white on green at 3.2:1",
         [](Screen& s) {
             s.button->GetComponent<Image>()->color = Color::Rgb(0x43A047);
             s.caption->bold = true;
         }},
        {"a title mid-fade",
         [](Screen& s) { s.title->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.3f; }},
        {"a switched-off button's faded caption",
         [](Screen& s) {
             // The caption is fainter than the "faint words" case, 0.2 against 0.3, and passes
             // because its button is not interactable.
             s.button->GetComponent<Button>()->interactable = false;
             s.caption->color = Color(1, 1, 1, 0.2f);
         }},
        {"a shade laid over the whole title",
         [](Screen& s) {
             GameObject* shade = GameObject::Create("Shade", s.card);
             // The shade covers x 20 to 580 and y 35 to 125 of the card, beyond the title's box on
             // every side, so no letter is cut by its edge.
             RectTransform::Place(shade, 300, 80, 560, 90);
             shade->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
         }},
        {"a bar beside the title, clear of its letters",
         [](Screen& s) {
             GameObject* bar = GameObject::Create("Bar", s.card);
             // The bar starts at y 135 of the card, 23 px below the end of the title's box at 112.
             RectTransform::Place(bar, 300, 140, 520, 10);
             bar->AddComponent<Image>()->color = Color::Rgb(0xFFD34D);
         }},
        {"a caption that wraps onto two lines that fit",
         [](Screen& s) {
             RectTransform::Of(s.button)->sizeDelta = {320, 112};
             RectTransform::Of(s.caption->gameObject())->sizeDelta = {300, 112};
             s.caption->text = "Collect it";
             s.caption->fontSize = 22;
         }},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        Screen s = buildScreen();
        tc.change(s);
        auto failures = CheckLayout();
        EXPECT_TRUE(failures.empty()) << Describe(failures);
        GameObject::Destroy(s.root);
        Frames(1);
    }
}

// The smallest-size rule applies only below the object passed to CheckLayout. The caption sits
// under the card but not under the title, so one 20 px caption gives three different answers to
// test; at 22 px it passes even when asked.
TEST_F(LayoutCheckTest, TextUnderTheSmallestThatReadsIsFaultedOnlyOnTheScreenAsked) {
    Screen s = buildScreen();
    s.caption->fontSize = 20;
    EXPECT_TRUE(CheckLayout().empty()) << "asked of no screen";
    EXPECT_TRUE(CheckLayout(s.title->gameObject()).empty()) << "the caption is not under the title";
    auto failures = CheckLayout(s.card);
    ASSERT_EQ(failures.size(), 1u) << Describe(failures);
    EXPECT_EQ(failures[0].rule, 'b');
    EXPECT_EQ(failures[0].path, testing_support::PathOf(s.caption->gameObject()));
    EXPECT_NE(failures[0].detail.find("20 px"), std::string::npos) << failures[0].detail;
    s.caption->fontSize = 22;
    EXPECT_TRUE(CheckLayout(s.card).empty());
}

TEST_F(LayoutCheckTest, AHitPaddingWidensWhereATapLands) {
    Screen s = buildScreen();
    Image* image = s.button->GetComponent<Image>();
    const Vec2 justOutside{190, 790}; // 10 px left of the button
    EXPECT_EQ(EventSystem::RaycastUI(justOutside), s.card->GetComponent<Image>());
    // The padding moves the left edge for taps from 200 to 184, so the point at x 190 now falls
    // inside. Before that, the same tap went to the card behind.
    image->hitPadding = {16, 0};
    EXPECT_EQ(EventSystem::RaycastUI(justOutside), image);
}

// Measure and Render must agree on wrapping, line breaks and colour tags, or a layout judged by
// measured sizes would not match what is drawn.
TEST_F(LayoutCheckTest, MeasureIsTheSizeOfTheRenderedText) {
    struct Case {
        const char* text;
        int maxWidth;
        int lines;
    } cases[] = {{"Collect", 0, 1}, {"Collect your reward now", 200, 2}, {"one\ntwo", 0, 2},
                 {"<color=#FF0000>red</color> text", 0, 1}};
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.text);
        TextStyle style;
        style.size = 28;
        style.maxWidth = tc.maxWidth;
        TextExtent e = TextLayout::Measure(tc.text, style);
        Bitmap b = TextLayout::Render(tc.text, style);
        EXPECT_EQ(e.width, b.width);
        EXPECT_EQ(e.height, b.height);
        EXPECT_EQ(e.lines, tc.lines);
        // A maxWidth of 0 means no limit, so comparing the width with it would fail for any
        // visible text.
        if (tc.maxWidth) {
            EXPECT_LE(e.width, tc.maxWidth);
        }
    }
}

} // namespace
