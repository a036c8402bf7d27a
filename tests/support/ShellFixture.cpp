#include "support/ShellFixture.h"

#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

using namespace engine;

namespace testing_support {

namespace {
// What a real popup does when the player settles it: tell the listener, leave the screen.
void settle(CollectListenerPtr& listener, engine::GameObject* popup, bool collected, int multi) {
    // Taken out of the popup first, so a listener that the callback installs for a next offer
    // stays in place.
    auto l = std::move(listener);
    // Without a listener the popup just hides. On a dismissal `multi` is not passed on.
    if (l && collected) l->collectFinish(multi);
    else if (l) l->close();
    // The popup goes inactive between the two calls: shown again from collectFinish() or close()
    // it would be hidden here, from popupHidden() it stays up.
    popup->SetActive(false);
    if (l) l->popupHidden();
}
} // namespace

void CashPopupStandIn::collect(int multi) { settle(listener, gameObject(), true, multi); }
void CashPopupStandIn::dismiss() { settle(listener, gameObject(), false, 1); }
void CoinPopupStandIn::collect(int multi) { settle(listener, gameObject(), true, multi); }
void CoinPopupStandIn::dismiss() { settle(listener, gameObject(), false, 1); }

// Each call adds one entry to both lists, so the same index gives the call and the cash balance at
// that moment; collect(2) is heard as "collectFinish 2".
void RequesterListener::collectFinish(int multi) {
    heard.push_back("collectFinish " + std::to_string(multi));
    balanceWhenTold.push_back(PpcManager::Instance().getPPC());
}

void RequesterListener::close() {
    heard.push_back("close");
    balanceWhenTold.push_back(PpcManager::Instance().getPPC());
}

namespace {
GameObject* child(const std::string& name, GameObject* parent, bool active = false) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Stretch(o);
    o->SetActive(active);
    return o;
}

CounterPpcCoin* counter(const std::string& name, GameObject* topBar) {
    GameObject* box = child(name == CounterPpcCoin::kPpcName ? "CashCounter" : "CoinCounter", topBar, true);
    GameObject* line = child(name, box, true);
    auto* text = line->AddComponent<Text>();
    auto* c = line->AddComponent<CounterPpcCoin>();
    c->txt = text;
    return c;
}
} // namespace

// Values a test put into PpcProperties before this call are lost, as the instance is replaced
// first.
void ShellFixture::build(int frames) {
    PpcProperties::Instance() = PpcProperties(); // each start-up is a run of its own

    GameObject* topBar = GameObject::Create("TopBar");
    // Both roots stay inactive while the fields are wired, so nothing below them is active in the
    // hierarchy before the end.
    topBar->SetActive(false);
    RectTransform::Stretch(topBar);
    ppcCounter = counter(CounterPpcCoin::kPpcName, topBar);
    coinCounter = counter(CounterPpcCoin::kCoinName, topBar);

    root = GameObject::Create("MainControll");
    root->SetActive(false);
    RectTransform::Stretch(root);
    main = root->AddComponent<MainControll>();
    main->ppcCount = ppcCounter;
    main->coinCount = coinCounter;
    main->toCoinTarget = coinCounter->gameObject();

    GameObject* parent = child("ParentPanel", root);
    main->parentPanel = parent;
    main->settingPanel = child("SettingPanel", parent);
    main->exchangeRecordPanel = child("ExchangeRecordPanel", parent);
    main->banacePanel = child("BanacePanel", parent);
    main->contactUs = child("ContactUs", parent);
    main->RataUs = child("RataUs", parent);
    main->EmailUs = child("EmailUs", parent);
    main->exchangePanel = child("ExchangePanel", parent);
    giftList = child("ScrollView", main->exchangePanel.get(), true)->AddComponent<ExchangeListStandIn>();
    main->exchangeNew1 = child("ExchangeNew1", parent);
    cashList = child("ScrollView", main->exchangeNew1.get(), true)->AddComponent<ExchangeListStandIn>();
    main->out_top_Image_top = child("out_top_Image_top", root);
    main->Fader = child("Fader", root);
    main->exchangePop = child("ExchangePop", root);
    main->rule1 = child("Rule1", root);
    // Walks each path from rule1, making only the missing parents. The first path creates "panel";
    // the second finds it again and adds "panel_need200" with a "panel_dollor" of its own. The
    // last name is created without a lookup.
    for (const char* path : {"panel/panel_dollor/Text_dollor", "panel/panel_need200/panel_dollor/Text_dollor"}) {
        GameObject* at = main->rule1.get();
        std::string rest = path;
        for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
            std::string name = rest.substr(0, slash);
            GameObject* next = at->Find(name);
            at = next ? next : child(name, at, true);
        }
        child(rest, at, true)->AddComponent<Text>();
    }
    main->rule2 = child("Rule2", root);
    main->rule3 = child("Rule3", root);
    main->ppcPop = child("PpcPop", root);
    cashPopup = main->ppcPop->AddComponent<CashPopupStandIn>();
    main->coinsPop = child("CoinsPop", root);
    coinPopup = main->coinsPop->AddComponent<CoinPopupStandIn>();
    dailyStandIn = child("DailyReward", root);
    main->dailyReward = dailyStandIn;
    // Created active, unlike the panels: shown() reads an object's own flag.
    main->Mask1 = child("Mask1", root, true);
    main->Mask2 = child("Mask2", root, true);
    main->Mask3 = child("Mask3", root, true);
    main->gm = child("GameGM", root);
    main->Text_invideCode = child("Text_invideCode", main->gm.get(), true)->AddComponent<Text>();
    GameObject* tip = child("GameTip", root);
    Text* line = child("TipText", tip, true)->AddComponent<Text>();
    tip->AddComponent<PpcGameTip>()->TipText = line;
    main->GameTip = tip;

    // The counters go live before the controller that refers to them.
    topBar->SetActive(true);
    root->SetActive(true);
    Frames(frames);
}

} // namespace testing_support
