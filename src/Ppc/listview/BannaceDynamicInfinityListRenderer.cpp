/*
 * Fills a balance-history row's time, source and amount from its ledger line, and finds the row
 * component on a copied row.
 */
#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"

#include "Ppc/listview/ListWords.h"

void BannaceItemRender::OnRenderer() {
    const auto& model = GetData<PpcCoinModel>();
    if (mTxtTime) mTxtTime->text = ListWords::Date(model.time);
    if (mTxtFrom) mTxtFrom->text = ListWords::Source(model.from, model.debit());
    if (mTxtValue) {
        mTxtValue->text = ListWords::Amount(model.ppcCoin);
        // Debit is tested first, so outgoing cash takes debitColor and not creditColor.
        mTxtValue->color = model.debit() ? debitColor : ListWords::IsCash(model.ppcCoin) ? creditColor : coinColor;
    }
}

BannaceDynamicInfinityItem* BannaceDynamicInfinityListRenderer::itemOf(engine::GameObject* copy) const {
    return copy->GetComponentInChildren<BannaceDynamicInfinityItem>(true);
}
