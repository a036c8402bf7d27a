// The named sounds, the global mute and the event-driven effects.
#include "support/TestWorld.h"

#include "services/GameEvents.h"
#include "Tessaro/Hex/SFXPlayer.h"
#include "content/Sounds.h"
#include "services/MainAudio.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"

using namespace Tessaro::Hex;
using namespace Tessaro::Hex::Events;
using testing_support::WorldFixture;

namespace {

// Builds both sound paths: MainAudio for named sounds, and below it an SFXPlayer that reacts to
// triggered events and plays through the AudioSource on its own object. Tests read play counts and
// volumes instead of listening.
class AudioTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* o = engine::GameObject::Create("Audio");
        audio = o->AddComponent<MainAudio>();
        // Filled before the first frame, since set-up reads the list then.
        audio->listInputAudio = content::NamedSounds();
        engine::GameObject* fx = engine::GameObject::Create("SFX", o);
        source = fx->AddComponent<engine::AudioSource>();
        sfx = fx->AddComponent<SFXPlayer>();
        sfx->database.soundEffects = content::EffectSounds();
        // Builds the lookup from event to clip, so it has to follow the assignment of the list.
        sfx->database.OnAfterDeserialize();
        Frames(2); // set-up, then the music one step later
    }
    void TearDown() override {
        // The volume is global and MuteSound changes it, so it is restored for the next test.
        engine::Audio::SetVolume(1);
        WorldFixture::TearDown();
    }
    MainAudio* audio = nullptr;
    engine::AudioSource* source = nullptr;
    SFXPlayer* sfx = nullptr;
};

TEST_F(AudioTest, EveryNamedSoundIsSetUpAndTheMusicLoops) {
    for (int t = 0; t <= int(TypeAudio::pop8); ++t) EXPECT_NE(audio->Source(TypeAudio(t)), nullptr) << t;
    EXPECT_EQ(MainAudio::Main(), audio);
    auto* bg = audio->Source(TypeAudio::SoundBG);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_TRUE(bg->loop);
    EXPECT_FLOAT_EQ(bg->volume, 0.5f);
}

TEST_F(AudioTest, MutedNamedSoundsStayQuietButTheMusicCanStillStop) {
    // The argument says whether sound is on, so false mutes.
    audio->MuteSound(false);
    EXPECT_EQ(engine::Audio::volume(), 0.f) << "the effects follow the global volume";
    audio->PlaySound(TypeAudio::pop4);
    EXPECT_EQ(audio->Source(TypeAudio::pop4)->playCount, 0);
    audio->StopBGSound();
    EXPECT_FALSE(audio->Source(TypeAudio::SoundBG)->isPlaying());
    audio->MuteSound(true);
    EXPECT_EQ(engine::Audio::volume(), 1.f);
    audio->PlaySound(TypeAudio::pop4);
    // The count is 1, not 2: the request made while muted was dropped, not kept for later.
    EXPECT_EQ(audio->Source(TypeAudio::pop4)->playCount, 1);
}

TEST_F(AudioTest, ANamedSoundRestartsWhileEffectsOverlap) {
    auto* click = audio->Source(TypeAudio::SoundClick);
    audio->PlayButtonSound();
    audio->PlayButtonSound();
    // A named sound has one source, so the second press starts it again. Effects are counted as
    // one-shots, which can sound over each other on a shared source.
    EXPECT_EQ(click->playCount, 2);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FLOAT_EQ(click->volume, 0.4f);
    GameEvents<SFXEventType>::Trigger(SFXEventType::Select);
    GameEvents<SFXEventType>::Trigger(SFXEventType::Select);
    EXPECT_EQ(source->oneShotCount, 2);
    audio->PlaySoundBonusSpin();
    EXPECT_FLOAT_EQ(audio->Source(TypeAudio::SoundBonusSpin)->volume, 0.8f);
    audio->StopSoundBonusSpin();
    EXPECT_FALSE(audio->Source(TypeAudio::SoundBonusSpin)->isPlaying());
}

TEST_F(AudioTest, TheFirstDefinitionOfAnEventWins) {
    Events::SFXDatabase db;
    auto first = engine::AudioClip::Tones("first", {440}, 0.01f);
    auto second = engine::AudioClip::Tones("second", {880}, 0.01f);
    // Two clips for the same event; the lookup has to keep the first and ignore the second.
    db.soundEffects = {{SFXEventType::Merge, first}, {SFXEventType::Merge, second}};
    db.OnAfterDeserialize();
    engine::AudioClipPtr clip;
    ASSERT_TRUE(db.TryGetSFX(SFXEventType::Merge, clip));
    EXPECT_EQ(clip, first);
    EXPECT_FALSE(db.TryGetSFX(SFXEventType::Pop, clip)) << "an event without a sound plays nothing";
}

TEST_F(AudioTest, DuplicateAndMissingNamedSoundsAreErrors) {
    engine::GameObject* o = engine::GameObject::Create("Audio2");
    auto* second = o->AddComponent<MainAudio>();
    auto clip = engine::AudioClip::Tones("x", {440}, 0.01f);
    second->listInputAudio = {{TypeAudio::SoundWin, clip}, {TypeAudio::SoundWin, clip}};
    // Cleared so that the counts below cover just this component: one line for the duplicate, then
    // one more for the sound that was not in its list.
    logLines.clear();
    Frames(1);
    EXPECT_EQ(second->sound.size(), 1u);
    EXPECT_EQ(logLines.size(), 1u);
    second->PlaySound(TypeAudio::pop8);
    EXPECT_EQ(logLines.size(), 2u);
}

} // namespace

namespace {

// With a sound device (SDL's silent one), the mixer library is loaded when the device opens and
// a named sound really plays on a channel of it, and stops.
TEST_F(AudioTest, OnADeviceTheMixerIsLoadedAndASoundPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const bool opened = engine::Audio::Open(true);
    // Removed before the assertion, so a failed open does not leave the setting behind for later
    // tests.
    unsetenv("SDL_AUDIODRIVER"); // read when the device opens
    ASSERT_TRUE(opened);
    EXPECT_TRUE(engine::Audio::HasDevice());
    source->clip = content::NamedSounds().front().audioClip;
    ASSERT_TRUE(source->clip);
    // Looping keeps a short clip from ending before the check that it plays.
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    engine::Audio::Close();
    EXPECT_FALSE(engine::Audio::HasDevice());
}

} // namespace
