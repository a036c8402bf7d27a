/*
 * Hands out one shared table of libcurl functions, filled in one of two ways chosen at build time.
 * With HEXMERGE_CURL_DLOPEN the library is loaded on the first call and its symbols are stored in
 * the table; otherwise the table holds the linked functions. Callers go through the returned
 * pointer in both cases and must check it for null, which only the loading build returns.
 */
#include "engine/CurlLibrary.h"

#include "engine/LazyLibrary.h"

namespace engine {

#if HEXMERGE_CURL_DLOPEN

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static CurlLibrary f{};
    static std::string failure;
    // A static initialiser runs once, even when several threads call at the same time. The outcome
    // is kept, so a failed load isn't tried again later in the process.
    static const bool ok = [] {
        // Views a typed function pointer as a plain void* slot, so one list can take functions of
        // different signatures. Each slot must stand beside its own symbol name, as the cast hides
        // a mismatch from the compiler.
        auto slot = [](auto& fn) { return reinterpret_cast<void**>(&fn); };
        return LoadLazyLibrary("libcurl.so.4", "Install libcurl4 (Debian's libcurl4-openssl-dev brings it).",
                               {{slot(f.global_init), "curl_global_init"},
                                {slot(f.global_cleanup), "curl_global_cleanup"},
                                {slot(f.easy_init), "curl_easy_init"},
                                {slot(f.easy_cleanup), "curl_easy_cleanup"},
                                {slot(f.easy_setopt), "curl_easy_setopt"},
                                {slot(f.easy_getinfo), "curl_easy_getinfo"},
                                {slot(f.easy_strerror), "curl_easy_strerror"},
                                {slot(f.slist_append), "curl_slist_append"},
                                {slot(f.slist_free_all), "curl_slist_free_all"},
                                {slot(f.multi_init), "curl_multi_init"},
                                {slot(f.multi_cleanup), "curl_multi_cleanup"},
                                {slot(f.multi_add_handle), "curl_multi_add_handle"},
                                {slot(f.multi_remove_handle), "curl_multi_remove_handle"},
                                {slot(f.multi_perform), "curl_multi_perform"},
                                {slot(f.multi_info_read), "curl_multi_info_read"},
                                {slot(f.multi_strerror), "curl_multi_strerror"}},
                               failure);
    }();
    // Copied on every failed call, so later callers get the reason too and not just the first.
    if (!ok) error = failure;
    return ok ? &f : nullptr;
}

#else

// Linked in (the Android build): the functions themselves.
const CurlLibrary* CurlLibrary::Get(std::string&) {
    // Filled by position: the order here must follow that of the table's members.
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
