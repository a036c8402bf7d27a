#include "VelarixNS/VelarixSDK.h"

#include "VelarixNS/VelarixCallbackManager.h"

namespace VelarixNS {

VelarixSDK& VelarixSDK::GetInstance() {
    static VelarixSDK sdk; // the platform class's set-up creates the callback object
    Instance.store(&sdk);
    // Only a world reset (tests, shutdown) removes the callback object; messages need it back.
    if (!VelarixCallbackManager::Instance) InitCallbackManager();
    return sdk;
}

} // namespace VelarixNS
