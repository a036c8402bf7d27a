#include "Ppc/SysBack.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcGameTip.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

using engine::GameObject;

void SysBack::Update() { ListenESC(); }

void SysBack::ListenESC() {
    if (engine::Input::BackPressed()) quiteApp();
}

// The topmost panel or popup closes through the registry, so the popup count, the dimmer and
// the panel stack always match what is on screen; with nothing open the game asks, then quits.
void SysBack::quiteApp() {
    engine::Log::Debug("SysBack Update keyback");
    engine::Log::Debug("SysBack Update keyback isClose:False");
    MainControll* main = gameObject()->GetComponent<MainControll>();
    if (!main) main = MainControll::MainControl();
    if (main && main->panels.Back()) {
        askedAt_ = -1; // the press went back: the next one with nothing open asks again
        for (auto& other : gameObject()->children())
            if (std::find(homeElements.begin(), homeElements.end(), other->name) != homeElements.end())
                other->SetActive(true);
        return;
    }
    // A single press with nothing open is easily a slip: it asks, and only a second press
    // within the window quits.
    double now = engine::Time::time;
    if (askedAt_ < 0 || now - askedAt_ > kQuitWindowSeconds) {
        askedAt_ = now;
        GameObject* tip = main ? main->GameTip.get() : nullptr;
        if (auto* toast = tip ? tip->GetComponent<PpcGameTip>() : nullptr) toast->ShowFor(kQuitTip, kQuitWindowSeconds);
        return;
    }
    askedAt_ = -1;
    engine::Log::Debug("SysBack keyback isClose:False");
    engine::Application::Quit();
}
