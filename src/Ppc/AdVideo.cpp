#include "Ppc/AdVideo.h"

#include "Ppc/PpcManager.h"
#include "engine/GameObject.h"

void AdVideo::Awake() {
    auto& ppc = PpcManager::Instance();
    switch_ = ppc.subscribeIsOpen(this);
    // Follow the switch from the start, not only from its next change.
    gameObject()->SetActive(ppc.checkSdkIsOpenPpC());
}

void AdVideo::OnDestroy() { switch_.reset(); }

void AdVideo::refreshIsOpen(bool isOpen) { gameObject()->SetActive(isOpen); }
