// Messages of the native plugin: the first line names the method, the rest is its text.
#include "FuzzTarget.h"

#include "VelarixNS/VelarixCallbackManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static VelarixNS::VelarixCallbackManager* bridge = [] {
        engine::Log::SetStderr(false);
        auto* o = engine::GameObject::Create("VelarixCallbackManager");
        return o->AddComponent<VelarixNS::VelarixCallbackManager>();
    }();
    std::string text = FuzzText(data, size);
    size_t nl = text.find('\n');
    std::string method = nl == std::string::npos ? text : text.substr(0, nl);
    std::string args = nl == std::string::npos ? "" : text.substr(nl + 1);
    bridge->OnNativeMessage(method, args);
    return 0;
}
