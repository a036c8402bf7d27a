#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Ed25519 signatures, SHA-256 and randomness from the system's source (never the game's seeded
// draws): what an install needs to prove that a record it sent is its own and arrived unchanged.
// Keys and signatures are raw bytes; Base64 turns them into header-safe text.
class Signing {
public:
    struct KeyPair {
        std::string publicKey; // 32 bytes
        std::string secretKey; // 64 bytes: never logged, shown or dumped
    };
    // None (with an error line) only when the library cannot start.
    static std::optional<KeyPair> NewKeyPair();
    // A 64-byte detached signature of `message`; empty for a secret key of the wrong size.
    static std::string Sign(const std::string& secretKey, std::string_view message);
    static bool Verify(const std::string& publicKey, std::string_view message, const std::string& signature);
    // The public half of a secret key (libsodium keeps it in the last 32 bytes).
    static std::string PublicKeyOf(const std::string& secretKey);

    static std::string Sha256Hex(std::string_view data);
    static std::string RandomHex(size_t bytes);

    // Standard Base64 with padding; FromBase64 is none for text that is not such.
    static std::string Base64(std::string_view bytes);
    static std::optional<std::string> FromBase64(std::string_view text);

    static constexpr size_t kPublicKeyBytes = 32, kSecretKeyBytes = 64, kSignatureBytes = 64;
};

} // namespace engine
