#include "support/ProcessState.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/MainControll.h"
#include "Ppc/NoviceGuideManage.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/anim/CoinAnimation.h"
#include "Ppc/anim/UICurrencyCollect.h"
#include "Ppc/file/PpcProperties.h"
#include "Ppc/system/ServerTime.h"
#include "services/GameEvents.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/Score.h"
#include "VelarixNS/VelarixCallbackManager.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/DateTime.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/UITree.h"
#include "engine/World.h"
#include "services/MainAudio.h"

namespace testing_support {

void ResetProcessState() {
    // Objects first, while the store, the preferences and the log they talk to on the way out
    // are still there. Their OnDestroy takes back what they registered.
    engine::World::Reset();
    engine::Http::CancelAll();
    if (engine::Renderer::IsOpen()) engine::Renderer::Close();
    engine::Audio::Reset();

    // Registrations of screen objects; the world reset has normally cleared them already.
    MainControll::mainControll = nullptr;
    NoviceGuideManage::mainControll = nullptr;
    UICurrencyCollect::Instance = nullptr;
    CoinAnimation::Instance = nullptr;
    PpcGameTip::Controll = nullptr;
    ServerTime::THIS = nullptr;
    MainAudio::main = nullptr;
    engine::Camera::main = nullptr;

    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::InputField::Reset();
    engine::PlayerPrefs::Close();
    engine::Settings::Reset();
    engine::Application::Reset();
    engine::Screen::Reset();
    engine::Clock::UseSystem();
    engine::Random::Seed(kRandomSeed);
    engine::Log::Reset(); // before the economy store, which installs the debug gate again

    engine::Log::SetStderr(false); // the rebuilt store announces its switch: not this test's line
    PpcManager::Reset();
    engine::Log::SetStderr(true);
    PpcProperties::Instance() = PpcProperties();
    AdsSDKManager::Reset();
    VelarixNS::VelarixCallbackManager::Reset();
    ServerTime::OnDateReceived.Clear();

    using namespace Tessaro::Hex;
    GameBoard::Reset();
    Score::Clear();
    Events::GameEvents<Events::SFXEventType>::Reset();
    Events::GameEvents<Events::UIEventType>::Reset();
    PuzzleHooks::Install(nullptr);
}

} // namespace testing_support
