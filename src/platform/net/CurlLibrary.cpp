/*
 * Loads libcurl at run time and collects the functions needed into a table of pointers. Get is the
 * way in: its first call runs Load, and later calls receive the same table or the same stored
 * error, so a failed load is not retried in this process.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

namespace zorvik {

namespace {

template <class F>
bool Bind(void* handle, const char* soname, const char* name, F& out, std::string& error) {
    // The pointer type comes from the field passed as out; dlsym cannot check it against the real
    // signature.
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) error = std::string(soname) + " has no " + name;
    return out != nullptr;
}

struct Loaded {
    CurlLibrary library;
    bool ok = false;
    std::string error;
};

}  // namespace

bool CurlLibrary::Load(const char* soname, CurlLibrary& c, std::string& error) {
    // Never closed: a transfer may still be finishing on its worker while the process exits.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read at once, since another dl call could replace the message.
        const char* why = dlerror();
        error = std::string("cannot load the HTTP library ") + soname + ": " + (why ? why : "not found");
        return false;
    }
    CURLcode (*globalInit)(long) = nullptr;
    // Stops at the first missing function, which the error names; c may then be partly filled and
    // is usable only after a true result.
    if (!Bind(handle, soname, "curl_global_init", globalInit, error) ||
        !Bind(handle, soname, "curl_easy_init", c.easy_init, error) ||
        !Bind(handle, soname, "curl_easy_setopt", c.easy_setopt, error) ||
        !Bind(handle, soname, "curl_easy_perform", c.easy_perform, error) ||
        !Bind(handle, soname, "curl_easy_getinfo", c.easy_getinfo, error) ||
        !Bind(handle, soname, "curl_easy_cleanup", c.easy_cleanup, error) ||
        !Bind(handle, soname, "curl_easy_strerror", c.easy_strerror, error))
        return false;
    // Global setup has to precede any easy handle.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = std::string("cannot start the HTTP library ") + soname;
        return false;
    }
    return true;
}

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    // Made once, by whichever thread asks first; never destroyed, like the library itself.
    static const Loaded* loaded = [] {
        auto* l = new Loaded;
        l->ok = Load(kSoname, l->library, l->error);
        return l;
    }();
    if (loaded->ok) return &loaded->library;
    // Callers that don't need the reason may pass null; on success the string is left untouched.
    if (error) *error = loaded->error;
    return nullptr;
}

}  // namespace zorvik
