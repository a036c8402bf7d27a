/*
 * Reads the coin ledger lines again on each enable and hands them to the recycling list, whose
 * select handler only logs the row.
 */
#include "Ppc/listview/BannaceLoopList.h"

#include "Ppc/listview/LedgerRowText.h"
#include "engine/Log.h"

void BannaceLoopList::OnEnable() {
    models = CoinLedgerLines::Load();
    if (emptyLine) emptyLine->SetActive(models->Count() == 0);
    // With no lines the renderer is not touched at all.
    if (models->Count() == 0 || !mDl) return;
    mDl->InitRendererList(
        [](BannaceDynamicInfinityItem* item) {
            engine::Log::Debug("on select " + LedgerRowText(item->GetData<PpcCoinModel>()));
        },
        nullptr);
    mDl->SetDataProvider(models);
}
