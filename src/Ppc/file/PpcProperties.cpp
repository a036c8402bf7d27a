#include "Ppc/file/PpcProperties.h"

#include "Ppc/PpcManager.h"
#include "Ppc/download/DownManager.h"
#include "Ppc/download/WWWDownloadItem.h"
#include "Ppc/file/Config.h"
#include "Ppc/file/ConfigXmlReader.h"
#include "Ppc/file/FileManager.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "engine/ProcessReset.h"
#include "engine/Signing.h"

#include <filesystem>

using engine::Log;

PpcProperties& PpcProperties::Instance() {
    static PpcProperties instance;
    return instance;
}

PpcProperties::PpcProperties() {
    createExchangeNew();
    onConfigVersion = [](int version) { DownManager::Instance().saveConfigVersion(std::to_string(version)); };
}

std::string PpcProperties::getConfigPath() {
    return FileManager::Instance().getFilePersistentDataPath() + CONFIG_FILE + ".xml";
}

std::optional<ConfigParseError> PpcProperties::parseConfigXml(const std::string& text) {
    documentSha256 = engine::Signing::Sha256Hex(text); // a request names the rules it was earned under
    auto error = ConfigXmlReader::Apply(text, *this, onConfigVersion);
    if (error) Log::Error("parseConfigXml Err:" + error->what());
    return error;
}

engine::Sequence PpcProperties::loadConfig() { co_await LoadConfigXml(); }

engine::Sequence PpcProperties::LoadConfigXml() {
    if (loadStarted_) {
        // A reloaded scene asks again: the sections must not be applied twice. A load still
        // under way sends the finish message itself.
        if (!isParseConfigFinish) co_return;
        co_await engine::Seconds(0); // the asking screen finishes its start first, as on a first load
        PpcManager::Instance().sendParseConfigFinishMsg();
        co_return;
    }
    loadStarted_ = true;
    std::string path = FileManager::Instance().getFilePersistentOrResourceDataPath(CONFIG_FILE, ".xml");
    Log::Debug("LoadXml path:" + path + " ");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        parseConfigXml(Config::XML);
        co_await engine::Seconds(0);
    } else {
        std::string error;
        // Bounded as a download is: the cached file may be anything by now, a pipe included.
        auto text = engine::ReadBoundedFile(path, WWWDownloadItem::kMaxBytes, error);
        if (!text) Log::Error("LoadXml StreamReader Err:" + error);
        // An unreadable or empty file fails the parse like any malformed document: logged, model kept.
        parseConfigXml(text.value_or(""));
    }
    isParseConfigFinish = true;
    PpcManager::Instance().sendParseConfigFinishMsg();
}

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kStore + 1, [] {
    PpcProperties::Instance() = PpcProperties();
});
} // namespace
