#include "Ppc/SysBack.h"

#include "Ppc/MainControll.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"

#include <algorithm>

using engine::GameObject;

void SysBack::Update() { ListenESC(); }

void SysBack::ListenESC() {
    if (engine::Input::BackPressed()) quiteApp();
}

// The topmost panel or popup closes through the registry, so the popup count, the dimmer and
// the panel stack always match what is on screen; with nothing open the game quits.
void SysBack::quiteApp() {
    engine::Log::Debug("SysBack Update keyback");
    engine::Log::Debug("SysBack Update keyback isClose:False");
    MainControll* main = gameObject()->GetComponent<MainControll>();
    if (!main) main = MainControll::MainControl();
    if (main && main->panels.Back()) {
        for (auto& other : gameObject()->children())
            if (std::find(homeElements.begin(), homeElements.end(), other->name) != homeElements.end())
                other->SetActive(true);
        return;
    }
    engine::Log::Debug("SysBack keyback isClose:False");
    engine::Application::Quit();
}
