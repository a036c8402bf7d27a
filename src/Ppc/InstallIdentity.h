#pragma once
#include "engine/Http.h"

#include <string>

// Who this install is to the services it posts to: a random id and an Ed25519 key pair, made
// once at the first start from the system's random source and kept in the store. Every post
// is signed over the id, the path, a time stamp and the exact body, so a record altered on the
// way, or claimed by another install, does not check. A phone whose owner reads the store can
// sign what it likes: a signature proves where a record came from, never that it was earned.
class InstallIdentity {
public:
    static constexpr const char* KEY_ID = "k_install_id";
    static constexpr const char* KEY_SINCE = "k_install_since";  // when the id was made, "yyyy/MM/dd HH:mm:ss"
    static constexpr const char* KEY_SECRET = "k_install_key";   // base64; never logged, dumped or shown

    static constexpr const char* kIdHeader = "X-Hexmerge-Install";
    static constexpr const char* kTimestampHeader = "X-Hexmerge-Timestamp";
    static constexpr const char* kSignatureHeader = "X-Hexmerge-Signature";

    // Makes and commits the id and the keys the first time; nothing afterwards.
    static void EnsureMade();
    static std::string Id();
    static std::string Since();
    static std::string PublicKeyBase64();

    // The headers that sign a post of `body` to `path`, stamped with the system's clock.
    static engine::HttpHeaders SignedHeaders(const std::string& path, const std::string& body);
    // The bytes a post's signature covers (the payout desk checks them with this same text).
    static std::string SignedText(const std::string& installId, const std::string& path, const std::string& timestamp,
                                  const std::string& body) {
        return "hexmerge-post-v1\n" + installId + "\n" + path + "\n" + timestamp + "\n" + body;
    }
};
