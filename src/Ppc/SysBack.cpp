#include "Ppc/SysBack.h"

#include "Ppc/MainControll.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"

#include <algorithm>

using engine::GameObject;

void SysBack::Update() { ListenESC(); }

void SysBack::ListenESC() {
    if (engine::Input::BackPressed()) quiteApp();
}

void SysBack::quiteApp() {
    engine::Log::Debug("SysBack Update keyback");
    engine::Log::Debug("SysBack Update keyback isClose:False");
    auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    MainControll* main = gameObject()->GetComponent<MainControll>();
    if (!main) main = MainControll::MainControl();
    for (auto& owned : gameObject()->children()) {
        GameObject* child = owned.get();
        if (!child || listed(alwaysShown, child->name) || !child->activeSelf()) continue;
        if (main && child == main->parentPanel.get() && main->stack.empty()) {
            child->SetActive(false); // an empty container left shown holds nothing to close
            continue;
        }
        engine::Log::Info("SysBack closes " + child->Path());
        close(child, main);
        for (auto& other : gameObject()->children())
            if (listed(homeElements, other->name)) other->SetActive(true);
        return;
    }
    engine::Log::Debug("SysBack keyback isClose:False");
    engine::Application::Quit();
}

void SysBack::closeTopPanel(MainControll* main) {
    GameObject* top = main->stack.empty() ? nullptr : main->stack.back().get();
    if (top && top == main->settingPanel.get()) main->closeSettingPanel();
    else if (top && top == main->contactUs.get()) main->closeContactUs();
    else if (top && top == main->EmailUs.get()) main->closeEmailUs();
    else if (top && top == main->RataUs.get()) main->closeRataUs();
    else if (top && top == main->exchangeRecordPanel.get()) main->closeExchangeRecordPanel();
    else if (top && top == main->banacePanel.get()) main->closeBanacePanelRecordPanel();
    else main->goBack(); // the catalogues close through their own operations there
    if (main->stack.empty() && main->parentPanel) main->parentPanel->SetActive(false);
}

void SysBack::close(GameObject* child, MainControll* main) {
    if (!main) {
        child->SetActive(false);
        return;
    }
    if (child == main->parentPanel.get()) return closeTopPanel(main);
    if (child == main->gm.get()) return main->closeGM();
    // Counted panels that sit beside the container rather than in it.
    if (child == main->contactUs.get() || child == main->EmailUs.get()) {
        if (child == main->contactUs.get()) main->closeContactUs();
        else main->closeEmailUs();
        if (main->stack.empty() && main->parentPanel) main->parentPanel->SetActive(false);
        return;
    }
    if (auto* cash = child->GetComponent<PpcPop>()) return cash->close();
    if (auto* coins = child->GetComponent<CoinsPop>()) return coins->close();
    if (child == main->rule1.get()) return main->closeRule1();
    if (child == main->rule3.get()) return main->closeRule3();
    if (child == main->exchangeDownCountTimePop.get() && child->GetComponent<IExchangeCountdownPop>())
        return main->closeExchangeDownCountTimePop();
    child->SetActive(false);
}
