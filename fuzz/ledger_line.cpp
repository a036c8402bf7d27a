// The ledger file as the balance history reads it.
#include "FuzzTarget.h"

#include "Ppc/file/FileManager.h"
#include "engine/Application.h"
#include "engine/Log.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string folder = [] {
        engine::Log::SetStderr(false);
        char pattern[] = "/tmp/hexmerge-fuzz-ledger-XXXXXX";
        std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
        engine::Application::SetPersistentDataPath(dir);
        return dir;
    }();
    (void)folder;
    FileManager& files = FileManager::Instance();
    {
        std::ofstream out(files.getFileLocalPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    auto records = files.LoadFileForPpcCoinModel();
    if (records.size() > size + 1) std::abort(); // never more records than lines
    return 0;
}
