#pragma once
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

// A small file system of our own (tmpfs), for the faults a normal folder cannot show: a full
// disk, a read-only one. Needs root; `mounted` says whether it could be had.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& size = "512k") : size_(size) {
        if (geteuid() != 0) return;
        if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, ("size=" + size_).c_str()) == 0) mounted = true;
    }
    ~SmallDisk() {
        if (mounted) ::umount2(dir.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Takes every free block.
    void fill() {
        std::ofstream out(dir.file("filler"), std::ios::binary);
        std::string block(4096, 'f');
        while (out.write(block.data(), std::streamsize(block.size()))) {}
    }
    void unfill() { std::filesystem::remove(dir.file("filler")); }
    bool readOnly() {
        return ::mount("tmpfs", dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, ("size=" + size_).c_str()) == 0;
    }
    TempDir dir;
    bool mounted = false;

private:
    std::string size_;
};

} // namespace testing_support
