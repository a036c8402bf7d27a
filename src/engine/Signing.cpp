/*
 * Wraps libsodium's C calls so that callers handle keys, signatures and digests as strings.
 * Functions that need the library started pass through one shared start-up check, and those taking
 * keys or signatures compare sizes before handing over a pointer. Failure comes back as an empty
 * string, false or no value, not as an exception.
 */
#include "engine/Signing.h"

#include "engine/Log.h"

#include <sodium.h>

namespace engine {
namespace {
// The static runs sodium_init once and keeps its result; 1 means already started, so only a
// negative value is failure.
bool ready() {
    static const bool ok = sodium_init() >= 0;
    if (!ok) Log::Error("Signing: libsodium could not start");
    return ok;
}

const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::string hexOf(std::string_view raw) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    // unsigned char keeps bytes from 0x80 up from giving a negative index; 0xAF gives 10 and 15,
    // so "af".
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}
} // namespace

std::optional<Signing::KeyPair> Signing::NewKeyPair() {
    if (!ready()) return std::nullopt;
    KeyPair pair{std::string(crypto_sign_PUBLICKEYBYTES, '\0'), std::string(crypto_sign_SECRETKEYBYTES, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

std::string Signing::Sign(const std::string& secretKey, std::string_view message) {
    // libsodium reads a fixed number of key bytes from a bare pointer, so a shorter string would
    // be read past its end.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES || !ready()) return "";
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, bytes(message), message.size(),
                         bytes(secretKey));
    return signature;
}

bool Signing::Verify(const std::string& publicKey, std::string_view message, const std::string& signature) {
    // Both sizes are checked because the call below receives no length for either.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES || !ready())
        return false;
    return crypto_sign_verify_detached(bytes(signature), bytes(message), message.size(), bytes(publicKey)) == 0;
}

std::string Signing::PublicKeyOf(const std::string& secretKey) {
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES) return "";
    return secretKey.substr(crypto_sign_SECRETKEYBYTES - crypto_sign_PUBLICKEYBYTES);
}

std::string Signing::Sha256Hex(std::string_view data) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytes(data), data.size());
    return hexOf({reinterpret_cast<const char*>(digest), sizeof digest});
}

// `count` is in bytes, so 16 gives 32 digits.
std::string Signing::RandomHex(size_t count) {
    std::string raw(count, '\0');
    if (ready()) randombytes_buf(raw.data(), raw.size());
    return hexOf(raw);
}

std::string Signing::Base64(std::string_view data) {
    if (!ready()) return "";
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    // The length macro counts the terminating zero: 3 bytes need 4 characters plus 1, and the
    // resize below leaves 4.
    std::string out(sodium_base64_ENCODED_LEN(data.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes(data), data.size(), variant);
    out.resize(out.size() - 1); // the terminating zero
    return out;
}

std::optional<std::string> Signing::FromBase64(std::string_view text) {
    if (!ready()) return std::nullopt;
    // Four characters decode to at most three bytes, so the text's own length is always room
    // enough.
    std::string out(text.size(), '\0');
    size_t length = 0;
    // With no characters to ignore and no end pointer, a space, line break or trailing character
    // makes the whole decode fail.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

} // namespace engine
