// The renderer draws only frames that differ from the one shown, and only where they differ;
// its cached copies of scaled and tinted sprites leave the picture as plain scaling makes it;
// a picture drawn at any size is painted at the pixels it covers on screen, at 1x and at 1.5x.
#include "support/TestWorld.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "content/CurrencyArt.h"
#include "content/Scenes.h"
#include "engine/CanvasBlend.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"
#include "engine/TextLayout.h"
#include "engine/Screen.h"
#include "engine/World.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;

namespace {

class RendererTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        open(0, 0);
    }
    void open(int width, int height) {
        Renderer::Options options;
        options.headless = true;
        options.surfaceWidth = width;
        options.surfaceHeight = height;
        ASSERT_TRUE(Renderer::Open(options));
    }
    // A random board of stage 12 with the cash popup open over it: scaled tiles, dimmed and
    // tinted pictures, text, a fader.
    void loadScreen() {
        PpcManager::Instance().testTotelLevel(12);
        content::RegisterScenes();
        World::LoadScene("Game");
        Run(2.5);
        MainControll::MainControl()->showPpc(PPCCoinFrom::RewardContinuousConsumption, 2.5f, nullptr);
        Run(0.5);
    }
    static Bitmap frame(bool cache) {
        Renderer::SetSpriteCache(cache);
        Renderer::Render();
        Renderer::Invalidate();
        Renderer::Render(); // a copy is made on its second use
        return Renderer::Capture();
    }

    // Two pictures that look the same: no channel more than `worstAllowed` apart, and few more than 2.
    static void expectAlike(const Bitmap& expected, const Bitmap& actual, int worstAllowed = 8) {
        ASSERT_EQ(actual.width, expected.width);
        ASSERT_EQ(actual.height, expected.height);
        int worst = 0;
        size_t off = 0;
        for (size_t i = 0; i < expected.pixels.size(); ++i)
            for (int shift : {0, 8, 16, 24}) {
                int d = std::abs(int((expected.pixels[i] >> shift) & 0xFF) - int((actual.pixels[i] >> shift) & 0xFF));
                worst = std::max(worst, d);
                off += d > 2;
            }
        EXPECT_LE(worst, worstAllowed) << "the worst channel difference";
        EXPECT_LE(off, expected.pixels.size() / 1000) << "channels more than 2 apart";
    }
};

TEST_F(RendererTest, CachedSpritesDrawTheSamePictureAsPlainScaling) {
    loadScreen();
    Bitmap plain = frame(false);
    Bitmap cached = frame(true);
    ASSERT_EQ(plain.width, 720);
    expectAlike(plain, cached);
}

// Opaque pictures copied without blending, translucent ones blended by pixman, and no clear under
// the opaque background, put down the picture of SDL blending every one over a cleared canvas.
// So do they on a canvas larger than the design, where pixman draws at the canvas's own pixels.
TEST_F(RendererTest, DirectCopiesDrawTheSamePictureAsBlendingEverything) {
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 1920}, std::pair{1440, 2560}}) {
        SCOPED_TRACE(testing::Message() << "surface " << w << "x" << h);
        open(w, h);
        loadScreen();
        Renderer::SetDirectCopies(false);
        Bitmap blended = frame(true);
        Renderer::SetDirectCopies(true);
        Bitmap direct = frame(true);
        ASSERT_EQ(blended.width, w);
        expectAlike(blended, direct);
        World::Reset();
    }
}

// Twice the design's pixels, each square of four averaged, is the design-size picture: the
// larger canvas puts everything where the design puts it (text and art painted at their own
// pixels differ only along their edges).
TEST_F(RendererTest, ACanvasTwiceTheDesignShowsTheDesignSizePicture) {
    loadScreen();
    const Bitmap design = frame(true);
    World::Reset();
    open(1440, 2560);
    loadScreen();
    const Bitmap twice = frame(true);
    ASSERT_EQ(twice.width, 1440);
    Bitmap averaged(720, 1280);
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            uint32_t out = 0xFF000000;
            for (int shift : {0, 8, 16}) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += int((twice.at(2 * x + dx, 2 * y + dy) >> shift) & 0xFF);
                out |= uint32_t((sum + 2) / 4) << shift;
            }
            averaged.at(x, y) = out;
        }
    // Text laid out at twice the size may end a line a pixel or two apart: a few of its pixels differ.
    int far = 0;
    long total = 0;
    for (size_t i = 0; i < design.pixels.size(); ++i) {
        int worst = 0;
        for (int shift : {0, 8, 16}) {
            const int d = std::abs(int((design.pixels[i] >> shift) & 0xFF) - int((averaged.pixels[i] >> shift) & 0xFF));
            worst = std::max(worst, d);
            total += d;
        }
        far += worst > 48;
    }
    const double mean = double(total) / double(design.pixels.size() * 3);
    EXPECT_LT(mean, 1.0) << "the mean channel difference";
    EXPECT_LT(far, int(design.pixels.size() / 100)) << "pixels far apart";
}

// A picture blended by pixman, its opaque middle copied or its clear middle left out, at full
// and half alpha and cut by a clip, gives the pixels of blending it pixel by pixel, and leaves
// those outside the clip alone; so does a large one that keeps only the edges around a middle
// of one colour.
TEST(CanvasBlendTest, APictureBlendedInPartsIsThePictureBlendedWhole) {
    if (!CanvasBlend::Available()) GTEST_SKIP() << "built without pixman";
    const struct {
        const char* name;
        Bitmap picture;
        bool clearMiddle;
        bool whole; // all its pixels kept
    } cases[] = {
        {"hexagon", Paint::Hexagon(60, Color::Rgb(0x1F6FD6), Color::Rgb(0x1D2233, 0.55f), 4), false, true},
        {"ring", Paint::Circle(60, Color(0, 0, 0, 0), Color::Rgb(0xFFD34D, 0.8f), 5), true, true},
        {"panel", Paint::RoundedRect(300, 200, 28, Color::Rgb(0x2A3350), Color::Rgb(0xFFD34D, 0.8f), 4), false, false},
        {"wide ring", Paint::Circle(300, Color(0, 0, 0, 0), Color::Rgb(0xFFD34D), 8), true, false},
    };
    for (const auto& [name, shape, clearMiddle, whole] : cases) {
        SCOPED_TRACE(name);
        BlendPicture picture(shape.pixels.data(), shape.width, shape.height, shape.width);
        EXPECT_EQ(picture.whole(), whole);
        const PixelRect middle = clearMiddle ? picture.hole() : picture.core();
        EXPECT_EQ(clearMiddle ? picture.core().w * picture.core().h : picture.hole().w * picture.hole().h, 0);
        ASSERT_GT(middle.w * middle.h, shape.width * shape.height / 3) << "most of the middle is found";
        for (int y = middle.y; y < middle.y + middle.h; ++y)
            for (int x = middle.x; x < middle.x + middle.w; ++x)
                ASSERT_EQ(shape.at(x, y) >> 24, clearMiddle ? 0u : 255u) << x << "," << y;
        for (int alpha : {255, 128}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha);
            const uint32_t ground = 0xFF806040;
            Bitmap canvas(shape.width + 20, shape.height + 10);
            std::fill(canvas.pixels.begin(), canvas.pixels.end(), ground);
            BlendCanvas target(PixelView{canvas.pixels.data(), canvas.width, canvas.height, canvas.width * 4});
            const PixelRect clip{0, 0, canvas.width / 2, canvas.height}; // the left half
            picture.DrawOver(target, 5, 8, uint8_t(alpha), clip);
            for (int y = 0; y < canvas.height; ++y)
                for (int x = 0; x < canvas.width; ++x) {
                    const uint32_t got = canvas.at(x, y);
                    const bool inside = x >= 5 && x < 5 + shape.width && y >= 8 && y < 8 + shape.height && x < clip.w;
                    if (!inside) {
                        ASSERT_EQ(got, ground) << x << "," << y;
                        continue;
                    }
                    const uint32_t p = shape.at(x - 5, y - 8);
                    const double a = (p >> 24) / 255.0 * alpha / 255.0;
                    for (int shift : {0, 8, 16}) {
                        const double want = ((p >> shift) & 255) * a + ((ground >> shift) & 255) * (1 - a);
                        ASSERT_NEAR(double((got >> shift) & 255), want, 2.0) << x << "," << y << " channel " << shift;
                    }
                }
        }
    }
}

// A picture turned by pixman into a copy of its own: a quarter turn anticlockwise puts each of
// its pixels where the turn takes it, unblurred, and leaves the rest of the copy clear; at any
// other turn, the copy holds the picture's whole weight, centred where it was asked.
TEST(CanvasBlendTest, APictureTurnedLandsWhereTheTurnTakesIt) {
    if (!CanvasBlend::Available()) GTEST_SKIP() << "built without pixman";
    Bitmap shape(30, 12); // no two pixels alike, so that a mirror or a wrong way round shows
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) shape.at(x, y) = 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 20) << 8 | 0x40;
    const BlendPicture picture(shape.pixels.data(), shape.width, shape.height, shape.width);
    // The copy put down on a clear canvas is the copy's own pixels (premultiplied, here opaque).
    auto drawn = [](const BlendPicture& copy) {
        Bitmap canvas(copy.width(), copy.height());
        BlendCanvas target(PixelView{canvas.pixels.data(), canvas.width, canvas.height, canvas.width * 4});
        copy.DrawOver(target, 0, 0, 255, {0, 0, canvas.width, canvas.height});
        return canvas;
    };

    const auto quarter = picture.Turned(40, 40, 20, 20, 30, 12, 90);
    ASSERT_NE(quarter, nullptr);
    const Bitmap q = drawn(*quarter);
    // The picture's right end goes up: its pixel (x, y) lands at (14 + y, 34 - x).
    for (int y = 0; y < q.height; ++y)
        for (int x = 0; x < q.width; ++x) {
            const int sx = 34 - y, sy = x - 14;
            const bool covered = sx >= 0 && sx < shape.width && sy >= 0 && sy < shape.height;
            const uint32_t want = covered ? shape.at(sx, sy) : 0;
            for (int shift : {0, 8, 16, 24}) // neighbours differ by 8 levels or more
                ASSERT_NEAR(int(q.at(x, y) >> shift & 255), int(want >> shift & 255), 1) << x << "," << y;
        }

    for (float degrees : {37.f, -135.5f}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        const auto turned = picture.Turned(40, 40, 19.5f, 20.25f, 30, 12, degrees);
        ASSERT_NE(turned, nullptr);
        const Bitmap t = drawn(*turned);
        double weight = 0, mx = 0, my = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const double a = (t.at(x, y) >> 24) / 255.0;
                weight += a, mx += a * (x + 0.5), my += a * (y + 0.5);
            }
        EXPECT_NEAR(weight, shape.width * shape.height, shape.width * shape.height * 0.02);
        EXPECT_NEAR(mx / weight, 19.5, 0.1);
        EXPECT_NEAR(my / weight, 20.25, 0.1);
    }
}

// A fill puts its colour exactly on the pixels of its area inside the clip, opaque or blended,
// and leaves every other pixel alone.
TEST(CanvasBlendTest, AFillCoversItsAreaInsideTheClipOnly) {
    if (!CanvasBlend::Available()) GTEST_SKIP() << "built without pixman";
    const uint32_t ground = 0xFF806040;
    for (int alpha : {255, 128}) {
        SCOPED_TRACE(testing::Message() << "alpha " << alpha);
        Bitmap canvas(50, 40);
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), ground);
        BlendCanvas target(PixelView{canvas.pixels.data(), canvas.width, canvas.height, canvas.width * 4});
        target.FillOver({-5, 10, 30, 50}, 0x20, 0xC0, 0xF0, uint8_t(alpha), {0, 0, 20, 35});
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) {
                const uint32_t got = canvas.at(x, y);
                if (x >= 20 || y < 10 || y >= 35) {
                    ASSERT_EQ(got, ground) << x << "," << y;
                    continue;
                }
                if (alpha == 255) {
                    ASSERT_EQ(got, 0xFF20C0F0u) << x << "," << y;
                    continue;
                }
                ASSERT_EQ(got >> 24, 0xFFu) << x << "," << y;
                for (auto [shift, c] : {std::pair{16, 0x20}, std::pair{8, 0xC0}, std::pair{0, 0xF0}})
                    ASSERT_NEAR(double((got >> shift) & 255), (c * 128 + ((ground >> shift) & 255) * 127) / 255.0, 2.0)
                        << x << "," << y << " channel " << shift;
            }
    }
}

// Frame after frame drawn only where the drawing changed — tiles falling, a chain, the score,
// a popup flying in, then gone at once — ends on the picture a whole drawing makes, at the
// design size and scaled.
TEST_F(RendererTest, FramesDrawnOnlyWhereTheyChangedAddUpToTheWholePicture) {
    // Still popups: a picture scaled to a new size every frame is drawn plainly scaled the first
    // time and from its baked copy the second, which differ by a pixel at the edges.
    Settings::Set("motion", "off");
    for (auto [w, h] : {std::pair{0, 0}, std::pair{450, 800}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << "surface " << w << "x" << h);
        open(w, h);
        World::SetRenderer(Renderer::Render);
        PpcManager::Instance().testTotelLevel(12);
        content::RegisterScenes();
        World::LoadScene("Game");
        Run(2.5);
        const uint64_t partly = Renderer::PartlyDrawnFrames();
        RebuildBoard({{1, 1, 2, 3, 4}, {3, 3, 2, 1, 4}, {1, 2, 3, 4, 1}, {4, 4, 1, 2, 3}, {2, 1, 2, 3, 4}});
        DragCells({{1, 0}, {1, 1}});
        MainControll::MainControl()->showPpc(PPCCoinFrom::RewardContinuousConsumption, 2.5f, nullptr);
        Run(0.4); // mid-flight
        MainControll::MainControl()->ppcPop->SetActive(false); // gone at once: only where it was changes
        Frames(2);
        EXPECT_GT(Renderer::PartlyDrawnFrames() - partly, 20u);
        const Bitmap pieced = Renderer::Capture();
        Renderer::Invalidate();
        Renderer::Render();
        // On a canvas larger than the design, SDL places a scaled picture cut by a clip to the
        // nearest pixel: a pixel at a cut may be a few levels off.
        expectAlike(Renderer::Capture(), pieced, w > 720 ? 16 : 8);
        World::Reset();
    }
}

TEST_F(RendererTest, AFrameLikeTheOneShownIsNotDrawnAgain) {
    loadScreen();
    Run(2); // the popup's entrance is over
    Renderer::Render();
    uint64_t drawn = Renderer::DrawnFrames();
    Renderer::Render();
    EXPECT_EQ(Renderer::DrawnFrames(), drawn) << "nothing moved";

    MainControll::MainControl()->ppcPop->SetActive(false); // something changes
    Renderer::Render();
    EXPECT_EQ(Renderer::DrawnFrames(), drawn + 1);
    Renderer::Invalidate();
    Renderer::Render();
    EXPECT_EQ(Renderer::DrawnFrames(), drawn + 2) << "an exposed window draws again";
}

// The coin of the counters and popups, shown 110 design pixels wide: on the screen it is the
// picture painted at its on-screen size over the background, not the small one scaled up.
TEST_F(RendererTest, AnIconDrawnAtAnySizeIsPaintedAtThePixelsItCovers) {
    for (float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        open(int(720 * scale), int(1280 * scale));
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Rgb(0x000000);
        GameObject* canvas = GameObject::Create("Canvas");
        RectTransform::Stretch(canvas);
        canvas->AddComponent<Canvas>();
        GameObject* icon = GameObject::Create("Coin", canvas);
        RectTransform::Place(icon, 360.5f, 640.5f, 110, 110); // its corner on a whole pixel at both scales
        icon->AddComponent<Image>()->sprite = content::CoinIconSprite();
        Renderer::Render();
        const Bitmap shot = Renderer::Capture();
        const int size = int(110 * scale), x0 = int(305.5f * scale), y0 = int(585.5f * scale);
        Bitmap painted(size, size), upscaled(size, size);
        painted.Draw(content::CoinIconSprite()->PaintAt(size, size), 0, 0);
        const Bitmap& small = content::CoinIconSprite()->pixels();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) // the small picture stretched, nearest pixel: what scaling starts from
                upscaled.Blend(x, y, [&] {
                    uint32_t p = small.at(x * small.width / size, y * small.height / size);
                    return Color(((p >> 16) & 255) / 255.f, ((p >> 8) & 255) / 255.f, (p & 255) / 255.f, (p >> 24) / 255.f);
                }(), 1);
        // Edge pixels: partly covered in the painted picture.
        int edges = 0, nearPainted = 0, nearUpscaled = 0;
        auto grey = [](uint32_t p) { return int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255); };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint32_t a = painted.at(x, y) >> 24;
                if (a == 0 || a == 255) continue;
                ++edges;
                // Over black, the painted pixel's colour times its coverage.
                const uint32_t p = painted.at(x, y);
                const float k = a / 255.f;
                const int expected = int(std::lround(((p >> 16) & 255) * k)) + int(std::lround(((p >> 8) & 255) * k)) +
                                     int(std::lround((p & 255) * k));
                const int got = grey(shot.at(x0 + x, y0 + y));
                nearPainted += std::abs(got - expected) <= 12;
                const uint32_t u = upscaled.at(x, y);
                const float ku = (u >> 24) / 255.f;
                const int fromSmall = int(std::lround((((u >> 16) & 255) + ((u >> 8) & 255) + (u & 255)) * ku));
                nearUpscaled += std::abs(got - fromSmall) <= 12;
            }
        ASSERT_GT(edges, 100);
        EXPECT_GE(nearPainted, edges * 9 / 10) << "edge pixels as painted at " << size << " px";
        EXPECT_LT(nearUpscaled, edges / 2) << "edge pixels as the 44-px picture scaled up";
        World::Reset();
    }
}

// A text on a screen 1.5 times the design is made at the pixels it covers: its glyphs' edges are
// the font's at 1.5 times the size, not the design-size picture scaled up.
// White words on black, their box's corner at (160, 590): whole pixels at 1.5x.
Text* wordsOnBlack() {
    GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Rgb(0x000000);
    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Words", canvas);
    RectTransform::Place(o, 360, 640, 400, 100);
    auto* text = o->AddComponent<Text>();
    text->text = "Flash 09:06";
    text->fontSize = 40;
    text->color = Color::Rgb(0xFFFFFF);
    text->alignment = TextAnchor::UpperLeft;
    return text;
}

// Whether the words of wordsOnBlack() in `shot` (1080 x 1920) are the font's own at 60 px, not
// the 40-px picture scaled up.
void expectDrawnAtOneAndAHalf(const Text& text, const Bitmap& shot) {
    ASSERT_EQ(shot.width, 1080);
    ASSERT_EQ(shot.height, 1920);
    const TextStyle style = text.Style({160, 590, 400, 100});
    const Bitmap sharp = TextLayout::Render(text.text, style, 1.5f), small = TextLayout::Render(text.text, style);
    ASSERT_GT(sharp.width, small.width * 14 / 10);
    // White over black: a pixel's grey is its coverage.
    auto grey = [](uint32_t p) { return (int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255)) / 3; };
    int edges = 0, nearSharp = 0, nearScaled = 0;
    for (int y = 0; y < sharp.height; ++y)
        for (int x = 0; x < sharp.width; ++x) {
            const int a = int(sharp.at(x, y) >> 24);
            if (a == 0 || a == 255) continue;
            ++edges;
            const int got = grey(shot.at(240 + x, 885 + y));
            nearSharp += std::abs(got - a) <= 12;
            const int sx = std::min(small.width - 1, x * 2 / 3), sy = std::min(small.height - 1, y * 2 / 3);
            nearScaled += std::abs(got - int(small.at(sx, sy) >> 24)) <= 12;
        }
    ASSERT_GT(edges, 100);
    EXPECT_GE(nearSharp, edges * 9 / 10) << "edge pixels as the font draws them at 60 px";
    EXPECT_LT(nearScaled, edges / 2) << "edge pixels as the 40-px picture scaled up";
}

TEST_F(RendererTest, ATextOnALargerScreenIsMadeAtThePixelsItCovers) {
    open(1080, 1920);
    const Text* text = wordsOnBlack();
    Renderer::Render();
    expectDrawnAtOneAndAHalf(*text, Renderer::Capture());
}

// A window opened at the design size and grown to 1.5 times it: the resize event it sends sizes
// the canvas again, so the words are drawn at the new pixels rather than the old picture scaled.
TEST_F(RendererTest, AGrownWindowDrawsAgainAtItsNewSize) {
    Renderer::Close();
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0); // a window with pixels and no display
    Renderer::Options options;
    options.width = 720;
    options.height = 1280;
    const bool opened = Renderer::Open(options);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(opened);
    const Text* text = wordsOnBlack();
    Renderer::Render();
    ASSERT_EQ(Renderer::Capture().width, 720);
    Renderer::SetWindowSize(1080, 1920);
    EXPECT_TRUE(Renderer::PollEvents());
    EXPECT_EQ(Screen::windowWidth, 1080);
    Renderer::Render();
    expectDrawnAtOneAndAHalf(*text, Renderer::Capture());
    Renderer::Shutdown(); // the next test's video system starts on its own driver
}

} // namespace
