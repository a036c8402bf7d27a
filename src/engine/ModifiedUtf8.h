#pragma once
#include <string>
#include <string_view>

namespace engine {

// Java's JNI speaks "modified UTF-8": NUL is written as C0 80, and a character above U+FFFF as its
// two UTF-16 surrogates of three bytes each. Plain UTF-8 handed to Java as it is turns such
// characters into garbage (and aborts an Android app under CheckJNI).
// Bytes that are not UTF-8 become U+FFFD in both directions.
std::string ToModifiedUtf8(std::string_view utf8);
std::string FromModifiedUtf8(std::string_view modified);

} // namespace engine
