// The "key = value" settings file.
#include "FuzzTarget.h"

#include "engine/Settings.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string path = [] {
        char pattern[] = "/tmp/hexmerge-fuzz-settings-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        return std::string(pattern);
    }();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    engine::Settings::Reset();
    engine::Settings::LoadFile(path);
    (void)engine::Settings::GetInt("window.width", 450);
    (void)engine::Settings::GetDouble("x", 0);
    return 0;
}
