// The renderer draws only frames that differ from the one shown, and its cached copies of
// scaled and tinted sprites leave the picture as the plain scaled drawing makes it.
#include "support/TestWorld.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "content/Scenes.h"
#include "engine/Renderer.h"
#include "engine/World.h"

#include <cstdlib>

using namespace engine;

namespace {

class RendererTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Renderer::Options options;
        options.headless = true;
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
};

TEST_F(RendererTest, CachedSpritesDrawTheSamePictureAsPlainScaling) {
    loadScreen();
    Bitmap plain = frame(false);
    Bitmap cached = frame(true);
    ASSERT_EQ(plain.width, 720);
    ASSERT_EQ(cached.width, plain.width);
    ASSERT_EQ(cached.height, plain.height);
    int worst = 0;
    size_t off = 0;
    for (size_t i = 0; i < plain.pixels.size(); ++i)
        for (int shift : {0, 8, 16, 24}) {
            int d = std::abs(int((plain.pixels[i] >> shift) & 0xFF) - int((cached.pixels[i] >> shift) & 0xFF));
            worst = std::max(worst, d);
            off += d > 2;
        }
    EXPECT_LE(worst, 8) << "the worst channel difference";
    EXPECT_LE(off, plain.pixels.size() / 1000) << "channels more than 2 apart";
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
