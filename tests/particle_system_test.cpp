// The particle system and materials of the engine: emission, lifetime, spaces, particle access.
#include "support/TestWorld.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/ParticleSystem.h"

#include <filesystem>

using namespace engine;
using testing_support::WorldFixture;

namespace {

// Base for the particle tests. make() builds one system per call with a fixed rate, lifetime and
// maximum, and the tests then advance the world's clock with Run or emit by hand.
class ParticleSystemTest : public WorldFixture {
protected:
    // Returns a playing system that belongs to its GameObject, so a test ends it by destroying
    // ps->gameObject(). The start speed is 0, which keeps particles where they were born unless a
    // test sets another speed.
    ParticleSystem* make(const std::string& name, Vec3 at, float rate, float lifetime, int max) {
        GameObject* o = GameObject::Create(name);
        // The object stays inactive until every setting is in place, because a system starts
        // playing when it becomes active and would otherwise begin with settings not yet given.
        o->SetActive(false);
        o->transform.localPosition = at;
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->emissionRate = rate;
        ps->startLifetime = lifetime;
        ps->maxParticles = max;
        ps->startSpeed = 0;
        o->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToTheMaximumWhilePlaying) {
    // The expected count is rate times seconds, capped at max: 10 × 0.5 gives 5, 20 × 1 gives 20,
    // 60 × 1 would give 60 but stops at 8, and a rate of 0 gives none. The lifetime of 10 s
    // outlasts every run, so no particle dies and lowers the count.
    struct Case {
        float rate;
        int max;
        double seconds;
        int expected;
    } cases[] = {{10, 100, 0.5, 5}, {20, 100, 1.0, 20}, {60, 8, 1.0, 8}, {0, 100, 1.0, 0}};
    for (const Case& c : cases) {
        ParticleSystem* ps = make("ps", {}, c.rate, 10, c.max);
        EXPECT_TRUE(ps->isPlaying()) << "plays when it becomes active";
        Run(c.seconds, 0.05);
        EXPECT_EQ(ps->particleCount(), c.expected) << "rate " << c.rate << " max " << c.max;
        GameObject::Destroy(ps->gameObject());
        Frames(1);
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheLiveParticlesRunOutTheirLifetime) {
    ParticleSystem* ps = make("ps", {}, 10, 1, 100);
    Run(0.5, 0.05);
    ASSERT_EQ(ps->particleCount(), 5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // This brings the clock to 0.8 s. Even a particle born at the very start is younger than its 1
    // s lifetime, so a changed count could only come from emission that did not stop.
    Run(0.3, 0.05);
    EXPECT_EQ(ps->particleCount(), 5) << "no new ones, none old enough to die";
    Run(0.8, 0.05);
    EXPECT_EQ(ps->particleCount(), 0) << "the last one, born at 0.5 s, is gone at 1.5 s";
    // Play after Stop emits again at the same rate: 0.2 s at 10 per second gives 2. The count was
    // 0 just before, so both are new.
    ps->Play();
    Run(0.2, 0.05);
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, ParticlesMoveAtTheStartSpeed) {
    // With a rate of 0 the system emits nothing by itself, so the three particles from Emit are
    // the only ones and all have the same age.
    ParticleSystem* ps = make("ps", {}, 0, 10, 10);
    ps->startSpeed = 2;
    ps->Emit(3);
    Run(1.0, 0.05);
    std::vector<ParticleSystem::Particle> live(10);
    ASSERT_EQ(ps->GetParticles(live), 3);
    // The direction is left open and only the distance from the origin is checked: speed 2 for 1 s
    // gives 2. The buffer has ten entries, but only the first three, the number GetParticles
    // returned, hold live particles.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(live[size_t(i)].position.Length(), 2.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, PositionsAreKeptInTheSimulationSpace) {
    GameObject* space = GameObject::Create("space");
    space->transform.localPosition = {10, -4, 0};
    // The same birth point seen from three spaces. Local measures from the system itself and gives
    // zero, World gives (2, 3), and Custom subtracts the space's position: 2 - 10 = -8 and 3 -
    // (-4) = 7.
    struct Case {
        ParticleSystemSimulationSpace mode;
        Vec3 expected; // where a particle born at the system's position (2, 3) is kept
    } cases[] = {{ParticleSystemSimulationSpace::Local, {0, 0, 0}},
                 {ParticleSystemSimulationSpace::World, {2, 3, 0}},
                 {ParticleSystemSimulationSpace::Custom, {-8, 7, 0}}};
    for (const Case& c : cases) {
        ParticleSystem* ps = make("ps", {2, 3, 0}, 0, 10, 10);
        ps->simulationSpace = c.mode;
        // Set in every case, though only Custom mode may be affected by it; the Local and World
        // rows would show it if the space leaked into them.
        ps->customSimulationSpace = space;
        ps->Emit(1);
        std::vector<ParticleSystem::Particle> live(1);
        ASSERT_EQ(ps->GetParticles(live), 1);
        EXPECT_EQ(live[0].position, c.expected) << int(c.mode);
        // Whatever space the position is kept in, converting it back must give the birth point (2,
        // 3).
        Vec3 world = ps->SimulationToWorld(live[0].position);
        EXPECT_NEAR(world.x, 2, 1e-5f);
        EXPECT_NEAR(world.y, 3, 1e-5f);
        GameObject::Destroy(ps->gameObject());
        Frames(1);
    }
}

TEST_F(ParticleSystemTest, SetParticlesReplacesTheLiveOnesWithinTheMaximum) {
    ParticleSystem* ps = make("ps", {}, 0, 10, 4);
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 4) << "Emit stops at the maximum";
    std::vector<ParticleSystem::Particle> buffer(6);
    for (size_t i = 0; i < buffer.size(); ++i) {
        buffer[i].position = {float(i), 0, 0};
        buffer[i].remainingLifetime = 5;
    }
    // The second argument limits how many entries are taken: two of the six. They replace the four
    // emitted particles instead of being added to them, so the count drops to 2.
    ps->SetParticles(buffer, 2);
    std::vector<ParticleSystem::Particle> out(6);
    ASSERT_EQ(ps->GetParticles(out), 2);
    EXPECT_EQ(out[1].position, (Vec3{1, 0, 0}));
    // Asking for all six is cut to the maximum of 4, the same limit that Emit obeys. The next read
    // then has four live particles for a buffer of three.
    ps->SetParticles(buffer, 6);
    EXPECT_EQ(ps->particleCount(), 4);
    std::vector<ParticleSystem::Particle> small(3);
    EXPECT_EQ(ps->GetParticles(small), 3) << "reads no more than the buffer holds";
}

TEST_F(ParticleSystemTest, TheHeadlessRendererDrawsParticlesAndMaterialImages) {
    // The renderer must be open before anything is drawn, and the test stops here if it cannot be.
    // The scene then covers particles without a sprite, particles with one kept in world space,
    // and an image with a material.
    ASSERT_TRUE(Renderer::Open({.headless = true}));
    GameObject::Create("camera")->AddComponent<Camera>();
    ParticleSystem* squares = make("squares", {}, 0, 10, 10);
    squares->startSpeed = 1;
    squares->Emit(5);
    ParticleSystem* sprites = make("sprites", {1, 1, 0}, 0, 10, 10);
    sprites->sprite = std::make_shared<Sprite>(Bitmap(4, 4), "dot");
    sprites->simulationSpace = ParticleSystemSimulationSpace::World;
    sprites->Emit(5);
    auto* image = GameObject::Create("image")->AddComponent<Image>();
    image->material = std::make_shared<Material>("UI/FlowLight");
    Frames(2);
    Renderer::Render();
    std::string shot = dir->file("particles.png");
    EXPECT_TRUE(Renderer::SaveScreenshot(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    Renderer::Close();
}

TEST(MaterialTest, PropertiesAreReadBackOnlyWithTheTypeTheyWereSetWith) {
    Material m("UI/FlowLight");
    auto tex = std::make_shared<Sprite>(Bitmap(4, 4), "band");
    m.SetFloat("_Speed", 2.5f);
    m.SetColor("_Tint", {1, 0.5f, 0, 1});
    m.SetVector("_Tiling", {1, 2, 0, 0});
    m.SetTexture("_Tex", tex);
    EXPECT_EQ(m.shader, "UI/FlowLight");
    EXPECT_EQ(m.GetFloat("_Speed"), 2.5f);
    EXPECT_EQ(m.GetColor("_Tint"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(m.GetVector("_Tiling"), (Vec4{1, 2, 0, 0}));
    EXPECT_EQ(m.GetTexture("_Tex"), tex);
    // The name exists, but as a colour. A getter of another type returns an empty optional, just
    // as it does for a name that was never set, and converts nothing.
    EXPECT_FALSE(m.GetFloat("_Tint").has_value());
    EXPECT_FALSE(m.GetFloat("_Missing").has_value());
    EXPECT_FALSE(m.HasProperty("_Missing"));
    m.SetFloat("_Speed", 3);
    EXPECT_EQ(m.GetFloat("_Speed"), 3.0f);
    // Setting "_Speed" again overwrote its value, and the failed lookups created no entries, so
    // the four names set at the start are all there is.
    EXPECT_EQ(m.propertyCount(), 4);
}

} // namespace
