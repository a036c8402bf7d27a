#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"

void BannaceItemRender::OnRenderer() {
    const auto& model = GetData<PpcCoinModel>();
    if (mTxtTime) mTxtTime->text = model.time;
    if (mTxtFrom) mTxtFrom->text = model.from;
    if (mTxtValue) {
        mTxtValue->text = model.ppcCoin;
        mTxtValue->color = model.debit() ? debitColor : creditColor;
    }
}

BannaceDynamicInfinityItem* BannaceDynamicInfinityListRenderer::itemOf(engine::GameObject* copy) const {
    return copy->GetComponentInChildren<BannaceDynamicInfinityItem>(true);
}
