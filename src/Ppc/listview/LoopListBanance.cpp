/*
 * Binds a fresh reading of the ledger to the list whenever the component is enabled, after making
 * sure that the rows exist.
 */
#include "Ppc/listview/LoopListBanance.h"

#include "Ppc/listview/LedgerRowText.h"
#include "engine/Log.h"

void LoopListBanance::OnEnable() {
    if (!mDl) return;
    mDl->InitRendererList(
        [](listview::DynamicInfinityItem* item) {
            engine::Log::Debug("on select " + LedgerRowText(item->GetData<PpcCoinModel>()));
        },
        nullptr);
    mDl->SetDataProvider(LedgerLines::Load());
}
