#pragma once
// One parser under test: libFuzzer calls this with every generated input, and the replay
// program of the regular build with every kept input.
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline std::string FuzzText(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
