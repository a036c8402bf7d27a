// The renderer draws only frames that differ from the one shown, and only where they differ;
// its cached copies of scaled and tinted sprites leave the picture as plain scaling makes it.
#include "support/TestWorld.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "content/Scenes.h"
#include "engine/CanvasBlend.h"
#include "engine/Renderer.h"
#include "engine/World.h"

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

    // Two pictures that look the same: no channel more than 8 apart, and few more than 2.
    static void expectAlike(const Bitmap& expected, const Bitmap& actual) {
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
        EXPECT_LE(worst, 8) << "the worst channel difference";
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
TEST_F(RendererTest, DirectCopiesDrawTheSamePictureAsBlendingEverything) {
    loadScreen();
    Renderer::SetDirectCopies(false);
    Bitmap blended = frame(true);
    Renderer::SetDirectCopies(true);
    Bitmap direct = frame(true);
    ASSERT_EQ(blended.width, 720);
    expectAlike(blended, direct);
}

// A picture blended by pixman, its opaque middle copied, at full and half alpha and cut by a
// clip, gives the pixels of blending it pixel by pixel, and leaves those outside the clip alone.
TEST(CanvasBlendTest, APictureBlendedInPartsIsThePictureBlendedWhole) {
    if (!CanvasBlend::Available()) GTEST_SKIP() << "built without pixman";
    const Bitmap hexagon = Paint::Hexagon(60, Color::Rgb(0x1F6FD6), Color::Rgb(0x1D2233, 0.55f), 4);
    BlendPicture picture(hexagon.pixels.data(), hexagon.width, hexagon.height, hexagon.width);
    const PixelRect core = picture.core();
    ASSERT_GT(core.w * core.h, hexagon.width * hexagon.height / 3) << "most of a hexagon is opaque";
    for (int y = core.y; y < core.y + core.h; ++y)
        for (int x = core.x; x < core.x + core.w; ++x) ASSERT_EQ(hexagon.at(x, y) >> 24, 255u) << x << "," << y;
    for (int alpha : {255, 128}) {
        SCOPED_TRACE(testing::Message() << "alpha " << alpha);
        const uint32_t ground = 0xFF806040;
        Bitmap canvas(80, 70);
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), ground);
        BlendCanvas target(PixelView{canvas.pixels.data(), canvas.width, canvas.height, canvas.width * 4});
        const PixelRect clip{0, 0, 40, 70}; // the left half
        picture.DrawOver(target, 5, 8, uint8_t(alpha), clip);
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) {
                const uint32_t got = canvas.at(x, y);
                const bool inside = x >= 5 && x < 5 + hexagon.width && y >= 8 && y < 8 + hexagon.height && x < 40;
                if (!inside) {
                    ASSERT_EQ(got, ground) << x << "," << y;
                    continue;
                }
                const uint32_t p = hexagon.at(x - 5, y - 8);
                const double a = (p >> 24) / 255.0 * alpha / 255.0;
                for (int shift : {0, 8, 16}) {
                    const double want = ((p >> shift) & 255) * a + ((ground >> shift) & 255) * (1 - a);
                    ASSERT_NEAR(double((got >> shift) & 255), want, 2.0) << x << "," << y << " channel " << shift;
                }
            }
    }
}

// Frame after frame drawn only where the drawing changed — tiles falling, a chain, the score,
// a popup flying in, then gone at once — ends on the picture a whole drawing makes, at the
// design size and scaled.
TEST_F(RendererTest, FramesDrawnOnlyWhereTheyChangedAddUpToTheWholePicture) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{450, 800}}) {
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
        expectAlike(Renderer::Capture(), pieced);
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

} // namespace
