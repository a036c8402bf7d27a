/*
 * Keeps one id, its creation date and one secret key in PlayerPrefs, and signs posts with them.
 * SignedHeaders runs EnsureMade itself, so a post needs no earlier call, and the public key is
 * derived from the stored secret, not kept beside it.
 */
#include "Ppc/InstallIdentity.h"

#include "Ppc/util/UIUtil.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Signing.h"

#include <chrono>

using engine::PlayerPrefs;
using engine::Signing;

namespace {
// An absent or undecodable key comes back as an empty string, which SignedHeaders takes as having
// no key.
std::string secretKey() { return Signing::FromBase64(PlayerPrefs::GetString(InstallIdentity::KEY_SECRET, "")).value_or(""); }
} // namespace

void InstallIdentity::EnsureMade() {
    if (!Id().empty() && secretKey().size() == Signing::kSecretKeyBytes) return;
    auto pair = Signing::NewKeyPair();
    if (!pair) return; // logged; posts go unsigned until a start where the library works
    // An id already stored outlives a lost or wrong-sized key: only the key pair is replaced.
    std::string id = Id().empty() ? Signing::RandomHex(16) : Id();
    PlayerPrefs::SetString(KEY_ID, id);
    if (Since().empty()) PlayerPrefs::SetString(KEY_SINCE, UIUtil::getCurTime());
    PlayerPrefs::SetString(KEY_SECRET, Signing::Base64(pair->secretKey));
    if (!PlayerPrefs::Save()) engine::Log::Error("InstallIdentity: not saved yet; it goes with the next save");
    engine::Log::Info("InstallIdentity made " + id);
}

std::string InstallIdentity::Id() { return PlayerPrefs::GetString(KEY_ID, ""); }

std::string InstallIdentity::Since() { return PlayerPrefs::GetString(KEY_SINCE, ""); }

std::string InstallIdentity::PublicKeyBase64() {
    std::string key = Signing::PublicKeyOf(secretKey());
    return key.empty() ? "" : Signing::Base64(key);
}

engine::HttpHeaders InstallIdentity::SignedHeaders(const std::string& path, const std::string& body) {
    EnsureMade();
    std::string key = secretKey();
    // Without a key the post gets no identity headers at all.
    if (key.empty()) return {};
    std::string id = Id();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // The header must carry the very string that was signed, so the clock is read once.
    std::string timestamp = std::to_string(seconds.count());
    std::string signature = Signing::Sign(key, SignedText(id, path, timestamp, body));
    return {{kIdHeader, id}, {kTimestampHeader, timestamp}, {kSignatureHeader, Signing::Base64(signature)}};
}
