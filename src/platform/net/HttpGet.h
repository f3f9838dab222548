#pragma once
// HTTP GET of a text document. The transfer runs on a background thread with a
// connect time-out, a whole-request time-out and a size limit; only http and https
// addresses (and redirects) are followed. The answer arrives on the main thread at
// the start of a later frame, never inside Send.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zorvik {

struct HttpResponse {
    bool networkError = true;  // the request did not complete with a 2xx answer
    long status = 0;           // HTTP status, 0 when none was received
    std::string body;
    std::string error;         // why, when networkError
};

struct HttpOptions {
    long connectTimeoutMs = 3000;
    long timeoutMs = 5000;
    std::size_t maxBytes = 1 << 20;
    int maxRedirects = 3;
};

// One request in flight; poll isDone() from a routine or pass a callback to Send.
class HttpRequest {
public:
    bool isDone() const { return done_; }
    const HttpResponse& response() const { return response_; }

private:
    friend class HttpGet;
    bool done_ = false;  // main thread only
    HttpResponse response_;
};

class HttpGet {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    static std::shared_ptr<HttpRequest> Send(std::string url, Callback done = {}, HttpOptions options = {});

    // The transfer itself, on the calling thread (used by the worker; exposed for tests).
    static HttpResponse Fetch(const std::string& url, const HttpOptions& options);
    static bool IsAllowedAddress(const std::string& url);
};

}  // namespace zorvik
