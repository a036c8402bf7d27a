/*
 * Enters the screen's panels and popups in the controller's registry, each with a name, object,
 * layer and counted flag, and mostly a way to close it. Fields are read and children looked up by
 * name at the moment of the call, so the screens must be built first; a popup or page that is
 * absent then is skipped and stays unregistered. The callbacks hold Refs, so an entry can outlast
 * its component.
 */
#include "content/ScreenPanels.h"

#include "Ppc/MainControll.h"
#include "Ppc/ui/BonusSpin/BonusSpin.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/Exchange.h"
#include "Ppc/ui/ExchangePop.h"
#include "Ppc/ui/ExchangeRule2.h"
#include "Ppc/ui/ListPage.h"
#include "Ppc/ui/PpcPop.h"
#include "Tessaro/Hex/GameOverUI.h"
#include "engine/Button.h"

#include <tuple>
#include <utility>

using namespace engine;

namespace content {
namespace {
// A close that reaches the component only while it lives.
template <typename C>
std::function<void()> closeBy(C* component, void (C::*method)()) {
    Ref<C> to(component);
    return [to, method] {
        if (to) (to.get()->*method)();
    };
}

// Does nothing when the object is null or carries no C, so callers can pass unset fields and
// failed lookups straight in. C follows from the close method: &ListPage::close makes it look for
// a ListPage.
template <typename C>
void add(MainControll* main, const char* name, GameObject* object, ScreenLayer layer, bool counted,
         void (C::*close)()) {
    C* component = object ? object->GetComponent<C>() : nullptr;
    if (!component) return;
    main->panels.Register({name, object, layer, counted, closeBy(component, close)});
}
} // namespace

void RegisterScreenPanels(MainControll* main) {
    GameObject* screen = main->gameObject();
    if (GameObject* wheel = screen->Find("BonusSpin"))
        if (auto* spin = wheel->GetComponent<Ppc::ui::BonusSpin>()) {
            // Copied from the field now; a close button given to the wheel later would not reach
            // the busy test.
            Ref<GameObject> closeButton = spin->closeButton;
            PanelEntry entry{"BonusSpin", wheel, ScreenLayer::Popup, true, closeBy(spin, &Ppc::ui::BonusSpin::close)};
            // Its close button rests while the wheel turns and its prize is drawn: so does the back key.
            entry.busy = [closeButton] {
                // A missing close button counts as not busy.
                auto* button = closeButton ? closeButton->GetComponent<Button>() : nullptr;
                return button && !button->interactable;
            };
            main->panels.Register(std::move(entry));
        }
    add(main, "exchangePop", main->exchangePop.get(), ScreenLayer::Popup, false, &ExchangePop::close);
    add(main, "exchangePopNew", main->exchangePopNew.get(), ScreenLayer::Popup, false, &ExchangePop::close);
    add(main, "rule2", main->rule2.get(), ScreenLayer::Popup, false, &ExchangeRule2::close);
    if (main->exchangePanel)
        add(main, "showExchange", main->exchangePanel->Find("Exchange"), ScreenLayer::Panel, false,
            &ui::Exchange::closeExchange);
    // The list pages over the settings, the debug panel and the gift-card catalogue.
    for (auto [name, screen, path] : {std::tuple{"coinHistory", main->settingPanel.get(), "CoinHistory"},
                                      std::tuple{"ledgerList", main->gm.get(), "LedgerList"},
                                      std::tuple{"cardBrowser", main->exchangePanel.get(), "CardBrowser"}})
        if (screen) add(main, name, screen->Find(path), ScreenLayer::Panel, false, &ListPage::close);
    // The entry stops at the counted flag: the toast gets neither a close callback nor a busy
    // test.
    if (main->GameTip) main->panels.Register({"GameTip", main->GameTip, ScreenLayer::Toast, false});
}

void RegisterEndScreen(MainControll* main, GameObject* endScreen) {
    auto* ui = endScreen->GetComponent<Tessaro::Hex::GameOverUI>();
    Ref<GameObject> next(endScreen->Find("Card/btnContinue"));
    // Closing here means pressing the continue button: its own listeners run, so the back key and
    // a tap share one path. This entry is made even without a GameOverUI; the reward popups below
    // need one.
    main->panels.Register({"GameOverUI", endScreen, ScreenLayer::EndScreen, false, [next] {
                               if (auto* button = next ? next->GetComponent<Button>() : nullptr) button->onClick.Invoke();
                           }});
    if (!ui) return;
    add(main, "PpcOverUI", ui->PpcOverUI.get(), ScreenLayer::EndScreen, false, &PpcPop::close);
    add(main, "CoinOverUI", ui->CoinOverUI.get(), ScreenLayer::EndScreen, false, &CoinsPop::close);
}

} // namespace content
