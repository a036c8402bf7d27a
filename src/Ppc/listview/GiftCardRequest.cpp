/*
 * Checks the coin balance against the card price, then fills and opens the request popup.
 */
#include "Ppc/listview/GiftCardRequest.h"

#include "Ppc/PanelContracts.h"
#include "Ppc/PpcManager.h"

bool RequestGiftCard(engine::Component* owner, ExchangeToast& toast, const engine::Ref<engine::Text>& txtToast,
                     const engine::Ref<engine::GameObject>& exchangePop, const ExchangeItemView& item) {
    auto& ppc = PpcManager::Instance();
    if (ppc.GetTotalGems() < ppc.exchangePpcBaseCoins) {
        toast.Show(owner, txtToast, "Insufficient gold coins !");
        return false;
    }
    // The item is set before the popup is activated, so it opens with this card's data in place.
    if (auto* pop = exchangePop ? exchangePop->GetComponent<IExchangePop>() : nullptr) pop->setExchangeItem(item);
    if (exchangePop) exchangePop->SetActive(true);
    return true;
}
