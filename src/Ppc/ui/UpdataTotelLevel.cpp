#include "Ppc/ui/UpdataTotelLevel.h"

#include "Ppc/PpcManager.h"
#include "engine/GameObject.h"

void UpdataTotelLevel::updataLevel() {
    if (!text) text = gameObject()->GetComponent<engine::Text>();
    auto& ppc = PpcManager::Instance();
    int T = ppc.getTotelLevel();
    if (text) text->text = std::to_string(T);
    // The banner is renewed every few stages while the cash layer shows.
    if (ppc.cashLayerOn() && (ppc.showBannerLevel == 0 || T - ppc.showBannerLevel > ppc.skipLevelShowBanner)) {
        ppc.showBannerLevel = T;
        ppc.closeBanner();
        ppc.ShowBanner();
    }
}
