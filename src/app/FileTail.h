#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The lines a file has grown by since the last look, each once. A file that has turned over
// (moved to NAME.1 and begun anew, as the plugin's record and the log do) is followed: the rest
// of the old one is read from NAME.1, then the new one from its start.
class FileTail {
public:
    explicit FileTail(std::string path) : path_(std::move(path)) {}
    std::vector<std::string> NewLines();

private:
    // Reads the whole lines of `path` from offset_ on; false when it is not the file followed.
    bool readFrom(const std::string& path, std::vector<std::string>& lines);

    std::string path_;
    std::uint64_t device_ = 0, inode_ = 0; // the file read so far; 0: none yet
    std::size_t offset_ = 0;
};
