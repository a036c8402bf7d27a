/*
 * Holds the part of the bridge that does not depend on the platform. Set-up creates the object
 * that receives the plugin's messages. The store methods put init callbacks and listeners into
 * static fields of that receiver, so answers find them without knowing which bridge is in use.
 * Event data becomes JSON text here, in one form for all bridges.
 */
#include "VelarixNS/VelarixBase.h"

#include "VelarixNS/VelarixCallbackManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

using engine::Log;

namespace VelarixNS {
namespace {
// Labels of the version report; analytics groups the two reports by them.
const char* const kBridgeLabel = "VelarixNS";
const char* const kEngineLabel = "hexmerge-engine";
const char* const kEngineVersion = "1.0";
} // namespace

void VelarixBase::InitCallbackManager() {
    Log::Info("InitCallbackManager");
    Log::Info("PluginSDK-version-" + PLUGIN_SDK_VERSION);
    engine::GameObject* object = engine::GameObject::Create("VelarixCallbackManager");
    auto* created = object->AddComponent<VelarixCallbackManager>();
    // The receiver claims Instance in its Awake, which must have run by now for this test to hold.
    // A different Instance means another receiver was there first; the new one then destroys
    // itself and the older one goes on serving.
    if (VelarixCallbackManager::Instance != created)
        Log::Warning(std::string("It looks like you have the ") + "VelarixCallbackManager" +
                     " on a GameObject in your scene. Please remove the script from your scene.");
}

void VelarixBase::LogVersion() {
    // Goes through the virtual event method, so each platform sends it in its own way. The data of
    // this first report becomes {"name":"VelarixNS","value":"1.0.8"}.
    LogEventNormal("quillon_lib_ver", {{"name", kBridgeLabel}, {"value", PLUGIN_SDK_VERSION}});
    LogEventNormal("quillon_lib_ver", {{"name", kEngineLabel}, {"value", kEngineVersion}});
}

void VelarixBase::ClassInit(const std::string& className) {
    Log::Info("static " + className);
    InitCallbackManager();
    Log::Info("static " + className + " success");
}

void VelarixBase::StoreInitCallbacks(InitSuccessCallback success, InitFailedCallback failed) {
    VelarixCallbackManager::InitSuccessResultDelegate = std::move(success);
    VelarixCallbackManager::InitFailedResultDelegate = std::move(failed);
}

void VelarixBase::StoreClientListener(std::shared_ptr<VelarixClientListener> listener) {
    VelarixCallbackManager::SetVelarixClientListener(std::move(listener));
}

void VelarixBase::StoreBannerAdListener(std::shared_ptr<VelarixBannerAdListener> listener) {
    VelarixCallbackManager::VelarixBannerAdListener = std::move(listener);
}

void VelarixBase::StoreInterstitialAdListener(std::shared_ptr<VelarixInterstitialAdListener> listener) {
    VelarixCallbackManager::VelarixInterstitialAdListener = std::move(listener);
}

void VelarixBase::StoreRewardedVideoAdListener(std::shared_ptr<VelarixRewardedVideoAdListener> listener) {
    VelarixCallbackManager::VelarixRewardedVideoAdListener = std::move(listener);
}

std::string VelarixBase::DataToJson(const EventData& data) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A repeated key keeps its first place and takes the last value. Empty data gives {}.
    for (auto& [key, value] : data) object[key] = value;
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw from inside an
    // analytics call.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace VelarixNS
