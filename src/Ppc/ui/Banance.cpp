/*
 * Binds the ledger to the scroll list on the first enable; later enables keep that snapshot, even
 * an empty one.
 */
#include "Ppc/ui/Banance.h"

void Banance::OnEnable() {
    if (loaded_) return;
    loaded_ = true;
    models = LedgerLines::Load();
    if (emptyLine) emptyLine->SetActive(models->Count() == 0);
    if (models->Count() == 0 || !VerticalScroll) return;
    VerticalScroll->InitRendererList(nullptr, nullptr); // each row fills its own texts
    VerticalScroll->SetDataProvider(models);
}
