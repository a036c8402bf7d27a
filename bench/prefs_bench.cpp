// One durable preference write: our SQLite store (one set and Save()) beside a store
// that rewrites one XML file of all keys and fsyncs it on every save, as phone
// preference files do.
#include "engine/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string tempDir() {
    char pattern[] = "/tmp/hexmerge-bench-XXXXXX";
    return mkdtemp(pattern);
}

void SqliteStore(benchmark::State& state) {
    const int keys = int(state.range(0));
    std::string dir = tempDir();
    engine::PlayerPrefs::Open(dir + "/prefs.sqlite");
    for (int k = 0; k < keys; ++k) engine::PlayerPrefs::SetInt("key" + std::to_string(k), k);
    engine::PlayerPrefs::Save();
    // Each write a value its key does not hold yet (key k holds k): a write of the same value
    // commits nothing and would time a Save() with nothing to do.
    int i = keys;
    const std::uint64_t before = engine::PlayerPrefs::Commits();
    for (auto _ : state) {
        engine::PlayerPrefs::SetInt("key" + std::to_string(i % keys), i);
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("the store refused the write");
        ++i;
    }
    if (engine::PlayerPrefs::Commits() - before != std::uint64_t(state.iterations()))
        state.SkipWithError("a write was not committed");
    engine::PlayerPrefs::Close();
    std::system(("rm -rf " + dir).c_str());
}

// Every key in one XML document, written whole to a new file, fsynced, renamed over the old.
class XmlFileStore {
public:
    explicit XmlFileStore(std::string path) : path_(std::move(path)) { doc_.append_child("map"); }
    void SetInt(const std::string& key, int value) {
        pugi::xml_node map = doc_.child("map");
        pugi::xml_node node = map.find_child_by_attribute("int", "name", key.c_str());
        if (!node) {
            node = map.append_child("int");
            node.append_attribute("name") = key.c_str();
            node.append_attribute("value") = value;
        } else {
            node.attribute("value") = value;
        }
    }
    bool Save() {
        std::ostringstream text;
        doc_.save(text);
        std::string tmp = path_ + ".tmp", body = text.str();
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        bool ok = ::write(fd, body.data(), body.size()) == ssize_t(body.size()) && ::fsync(fd) == 0;
        ::close(fd);
        return ok && ::rename(tmp.c_str(), path_.c_str()) == 0;
    }

private:
    std::string path_;
    pugi::xml_document doc_;
};

void XmlRewriteStore(benchmark::State& state) {
    const int keys = int(state.range(0));
    std::string dir = tempDir();
    XmlFileStore store(dir + "/prefs.xml");
    for (int k = 0; k < keys; ++k) store.SetInt("key" + std::to_string(k), k);
    store.Save();
    int i = keys; // as in SqliteStore: every write a new value
    for (auto _ : state) {
        store.SetInt("key" + std::to_string(i % keys), i);
        if (!store.Save()) state.SkipWithError("the file could not be written");
        ++i;
    }
    std::system(("rm -rf " + dir).c_str());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Microseconds per write over `writes` writes, each set then saved.
template <class Set, class Save>
double perWrite(int writes, int keys, int& i, Set set, Save save) {
    auto start = std::chrono::steady_clock::now();
    for (int w = 0; w < writes; ++w, ++i) {
        set("key" + std::to_string(i % keys), i);
        if (!save()) return -1;
    }
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / writes;
}

// Both stores in turn, round after round, so a noisy spell of the machine hits both alike;
// the ratio is of the medians of the rounds.
void Interleaved(benchmark::State& state) {
    const int keys = int(state.range(0)), rounds = 30, writes = 100;
    std::string dir = tempDir();
    engine::PlayerPrefs::Open(dir + "/prefs.sqlite");
    XmlFileStore xml(dir + "/prefs.xml");
    for (int k = 0; k < keys; ++k) {
        engine::PlayerPrefs::SetInt("key" + std::to_string(k), k);
        xml.SetInt("key" + std::to_string(k), k);
    }
    engine::PlayerPrefs::Save();
    xml.Save();
    auto sqliteSet = [](const std::string& key, int v) { engine::PlayerPrefs::SetInt(key, v); };
    auto sqliteSave = [] { return engine::PlayerPrefs::Save(); };
    auto xmlSet = [&](const std::string& key, int v) { xml.SetInt(key, v); };
    auto xmlSave = [&] { return xml.Save(); };
    std::vector<double> sqlite, rewrite;
    int i = keys;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            // Who goes first alternates: neither store always follows the other's writeback.
            if (r % 2 == 0) {
                sqlite.push_back(perWrite(writes, keys, i, sqliteSet, sqliteSave));
                rewrite.push_back(perWrite(writes, keys, i, xmlSet, xmlSave));
            } else {
                rewrite.push_back(perWrite(writes, keys, i, xmlSet, xmlSave));
                sqlite.push_back(perWrite(writes, keys, i, sqliteSet, sqliteSave));
            }
        }
    }
    if (std::count(sqlite.begin(), sqlite.end(), -1.0) || std::count(rewrite.begin(), rewrite.end(), -1.0))
        state.SkipWithError("a store refused a write");
    state.counters["sqlite_us"] = median(sqlite);
    state.counters["xml_us"] = median(rewrite);
    state.counters["ratio"] = median(rewrite) / median(sqlite);
    engine::PlayerPrefs::Close();
    std::system(("rm -rf " + dir).c_str());
}

BENCHMARK(Interleaved)->Arg(30)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteStore)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(XmlRewriteStore)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
