/*
 * Reads and first fills the desk's data folder. SecretKey makes the folder and the key when they
 * are missing, and Seed adds the served documents that are not there yet; both write through
 * writeOnce, which never replaces an existing file. Seed does not create the folder itself, so on
 * a new one SecretKey has to come first.
 */
#include "desk/DeskFolder.h"

#include "Ppc/file/Config.h"
#include "engine/Signing.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::string DeskFolder::Path(const char* name) const { return (fs::path(dir_) / name).string(); }

std::string DeskFolder::Read(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
// Written beside the target and linked into place: the file appears whole or not at all, and a
// second writer finds the first one's.
bool writeOnce(const std::string& path, const std::string& text, mode_t mode, std::string& error) {
    // The process id keeps desks that start at the same moment from writing into one another's
    // temporary file.
    std::string temp = path + ".new." + std::to_string(getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno) + "; check the data folder's owner and rights";
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike rename, link fails when the target exists. That counts as success here: another
    // process was first, and its file stands.
    if (ok && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false;
    ::unlink(temp.c_str());
    if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
    return ok;
}
} // namespace

std::optional<std::string> DeskFolder::SecretKey(std::string& error) const {
    std::error_code ec;
    // An error is not reported at this point; if the folder is still missing, writing the key
    // fails and gives the reason.
    fs::create_directories(dir_, ec);
    std::string path = Path("desk.key");
    if (!fs::exists(path)) {
        auto pair = engine::Signing::NewKeyPair();
        if (!pair) {
            error = "libsodium could not make a key";
            return std::nullopt;
        }
        // Mode 0600 is given when the temporary file is created, so the key is at no time readable
        // by others.
        if (!writeOnce(path, engine::Signing::Base64(pair->secretKey) + "\n", 0600, error)) return std::nullopt;
    }
    // Read back from the file even when a key was just made, since another desk's key may have
    // been linked first and all must use that one.
    std::string text = Read("desk.key");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    auto key = engine::Signing::FromBase64(text);
    // Text that is not base64 and a key of the wrong length end in the same message. The file is
    // left alone, so a damaged key is not replaced by a new one.
    if (!key || key->size() != engine::Signing::kSecretKeyBytes) {
        error = path + " is not a desk key (64 bytes in base64); restore it from your copy";
        return std::nullopt;
    }
    return *key;
}

bool DeskFolder::Seed(std::string& error) const {
    // config_version 3 is the built-in document's: no game downloads another until it is raised.
    const std::string appConfig = R"({"show_gm": "0", "force_update": "0", "config_version": "3", "app_version": "1",)"
                                  R"( "apk_url": "", "config_url": "/config/reward.xml"})"
                                  "\n";
    // A document that exists is kept whatever it holds, so the operator's edits survive a restart.
    if (!fs::exists(Path("findLast.json")) && !writeOnce(Path("findLast.json"), appConfig, 0644, error)) return false;
    if (!fs::exists(Path("reward.xml")) && !writeOnce(Path("reward.xml"), Config::XML, 0644, error)) return false;
    return true;
}
