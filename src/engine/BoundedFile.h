#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Reads a file that came from outside: a regular file only (a pipe, a device or a folder is
// refused without waiting on it) of at most `maxBytes`. Empty with `error` saying why.
std::optional<std::string> ReadBoundedFile(const std::string& path, std::int64_t maxBytes, std::string& error);

// The last `maxBytes` of a regular file, from the first line that starts in them; `cut` tells
// whether older lines were left out.
std::optional<std::string> ReadFileTail(const std::string& path, std::int64_t maxBytes, bool& cut,
                                        std::string& error);

// The size of a regular file; empty with `error` when it is missing or not a regular file.
std::optional<std::int64_t> RegularFileSize(const std::string& path, std::string& error);

// Up to `length` bytes of a regular file from `offset` (fewer at its end).
bool ReadFileAt(const std::string& path, std::int64_t offset, std::int64_t length, std::string& out,
                std::string& error);

// Opens `path` for writing without blocking on it, created when missing, and keeps it only when
// it is a regular file: a pipe, a device or a folder is refused with its name. `append` writes
// at its end, otherwise it is emptied. The descriptor, or -1 with `error` saying why.
int OpenRegularForWriting(const std::string& path, bool append, std::string& error);

// Writes `text` as the whole of the regular file at `path`; false with `error` when it could not
// (a write error included).
bool WriteRegularFile(const std::string& path, const std::string& text, std::string& error);

} // namespace engine
