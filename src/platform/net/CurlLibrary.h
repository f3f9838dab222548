#pragma once
// libcurl, loaded the first time a transfer needs it instead of when the game starts.
// Linked at start, it and the dozens of libraries it pulls in (TLS, Kerberos, LDAP, SSH,
// ...) are mapped and relocated before main, which made --version and every cold start
// wait for a network stack the first frame never uses. Loaded here, on the worker that
// runs the first transfer, the cost moves off every start.
//
// The header still gives the types and constants; only the entry points come through
// dlsym. When the library is missing, Get says why and the caller fails the transfer as a
// network error (the game then behaves as offline).

#include <curl/curl.h>

#include <string>

namespace zorvik {

struct CurlLibrary {
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;

    // The loaded library (its global state initialised once), or null with the reason in
    // `error`. Thread-safe; the library stays loaded until the process ends.
    static const CurlLibrary* Get(std::string* error);

    // Loads the library of that file name; false with the reason in `error`. Get does it once
    // for kSoname; exposed so the missing library's message can be checked.
    static bool Load(const char* soname, CurlLibrary& out, std::string& error);
    // The soname of the ABI the header describes (libcurl 7.x and 8.x alike).
    static constexpr const char* kSoname = "libcurl.so.4";
};

}  // namespace zorvik
