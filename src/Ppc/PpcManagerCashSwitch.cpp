#include "Ppc/PpcManager.h"

#include "engine/Log.h"

#include <algorithm>

void PpcManager::refreshIsOpen(bool isOpen) {
    engine::Log::Info(std::string("refreshIsOpen ") + (isOpen ? "True" : "False"));
    bool value = isOpen;
    if (mGmIsOpen != 0) value = mIsOpen; // forced by the debug panel: the plugin no longer decides
    else mIsOpen = isOpen;
    // A listener that fails, or that changes the list from inside its notification, ends the
    // notification there, silently; the others hear of the switch next time.
    const std::vector<IIsOpenListener*> listeners = mOpenListeners;
    try {
        for (IIsOpenListener* listener : listeners) {
            listener->refreshIsOpen(value);
            if (mOpenListeners != listeners) return;
        }
    } catch (...) {
    }
}

void PpcManager::registIsOpenListener(IIsOpenListener* openListener) { mOpenListeners.push_back(openListener); }

engine::Subscription PpcManager::subscribeIsOpen(IIsOpenListener* openListener) {
    registIsOpenListener(openListener);
    return engine::Subscription([this, openListener] { removeIsOpenListener(openListener); });
}

void PpcManager::removeIsOpenListener(IIsOpenListener* openListener) {
    auto it = std::find(mOpenListeners.begin(), mOpenListeners.end(), openListener);
    if (it != mOpenListeners.end()) mOpenListeners.erase(it);
}

void PpcManager::saveGMIsOpenPpC(bool isOpen) {
    mGmIsOpen = 1;
    mIsOpen = isOpen;
}

bool PpcManager::checkSdkIsOpenPpC() const { return mIsOpen; }

void PpcManager::saveIsOpenPpC(bool isOpen) {
    if (mGmIsOpen == 0) mIsOpen = isOpen;
}

int PpcManager::GetGMIsOpenPpC() const { return mGmIsOpen; }
