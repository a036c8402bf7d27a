#pragma once
#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl functions the engine calls. On the desktop libcurl is loaded the first time a
// request is made: a run that sends nothing never loads it, nor the thirty libraries it brings
// (TLS, Kerberos, LDAP, SSH...), which is most of a cold start's loading.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_global_cleanup) global_cleanup;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_strerror) multi_strerror;

    // Loaded once; none, with `error` saying why, when libcurl cannot be loaded.
    static const CurlLibrary* Get(std::string& error);
};

} // namespace engine
