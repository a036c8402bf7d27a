#include "engine/CurlLibrary.h"

#if HEXMERGE_CURL_DLOPEN
#include <dlfcn.h>
#endif

namespace engine {

#if HEXMERGE_CURL_DLOPEN

namespace {
// Debian's libcurl4-openssl-dev links against this name; the same library as the build's.
constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
    CurlLibrary functions{};
    std::string error;
    bool ok = false;
};

Loaded load() {
    Loaded l;
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL); // kept until the process ends
    if (!lib) {
        const char* why = dlerror();
        l.error = std::string("cannot load ") + kLibrary + ": " + (why ? why : "unknown error") +
                  ". Install libcurl4 (Debian: libcurl4-openssl-dev brings it).";
        return l;
    }
    bool missing = false;
    auto find = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
        if (!slot && !missing) {
            missing = true;
            l.error = std::string(kLibrary) + " has no " + name;
        }
    };
    CurlLibrary& f = l.functions;
    find(f.global_init, "curl_global_init");
    find(f.global_cleanup, "curl_global_cleanup");
    find(f.easy_init, "curl_easy_init");
    find(f.easy_cleanup, "curl_easy_cleanup");
    find(f.easy_setopt, "curl_easy_setopt");
    find(f.easy_getinfo, "curl_easy_getinfo");
    find(f.easy_strerror, "curl_easy_strerror");
    find(f.slist_append, "curl_slist_append");
    find(f.slist_free_all, "curl_slist_free_all");
    find(f.multi_init, "curl_multi_init");
    find(f.multi_cleanup, "curl_multi_cleanup");
    find(f.multi_add_handle, "curl_multi_add_handle");
    find(f.multi_remove_handle, "curl_multi_remove_handle");
    find(f.multi_perform, "curl_multi_perform");
    find(f.multi_info_read, "curl_multi_info_read");
    find(f.multi_strerror, "curl_multi_strerror");
    l.ok = !missing;
    return l;
}
} // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static const Loaded loaded = load();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

#else

// Linked in (the Android build): the functions themselves.
const CurlLibrary* CurlLibrary::Get(std::string&) {
    static const CurlLibrary linked{&::curl_global_init,       &::curl_global_cleanup,   &::curl_easy_init,
                                    &::curl_easy_cleanup,      &::curl_easy_setopt,      &::curl_easy_getinfo,
                                    &::curl_easy_strerror,     &::curl_slist_append,     &::curl_slist_free_all,
                                    &::curl_multi_init,        &::curl_multi_cleanup,    &::curl_multi_add_handle,
                                    &::curl_multi_remove_handle, &::curl_multi_perform,  &::curl_multi_info_read,
                                    &::curl_multi_strerror};
    return &linked;
}

#endif

} // namespace engine
