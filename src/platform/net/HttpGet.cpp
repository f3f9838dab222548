/*
 * Send queues a job on one shared worker, where Fetch runs the whole libcurl transfer and blocks
 * until it ends. The response is then posted to the main thread, which stores it in the request,
 * marks it done and calls the callback, so the request needs no lock. A response starts out as a
 * network error, and Fetch clears that flag only for a 2xx answer within the size limit.
 */
#include "platform/net/HttpGet.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/net/CurlLibrary.h"
#include "platform/runtime/BackgroundWorker.h"
#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {
namespace {

struct Sink {
    std::string* body;
    std::size_t limit;
    bool tooLarge = false;
};

// libcurl takes a return value other than n as a write error and stops. A chunk that would pass
// the limit is dropped whole: with a limit of 1000 and 900 bytes held, 100 more fit but 101 abort.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->body->size() + n > sink->limit) {
        sink->tooLarge = true;
        return 0;  // aborts the transfer
    }
    sink->body->append(data, n);
    return n;
}

BackgroundWorker& Worker() {
    // Never destroyed: a transfer may still be finishing while the process exits.
    static BackgroundWorker* worker = new BackgroundWorker();
    return *worker;
}

}  // namespace

bool HttpGet::IsAllowedAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

HttpResponse HttpGet::Fetch(const std::string& url, const HttpOptions& options) {
    HttpResponse r;
    if (!IsAllowedAddress(url)) {
        r.error = "only http and https addresses are fetched";
        return r;
    }
    const CurlLibrary* lib = CurlLibrary::Get(&r.error);
    if (!lib) {
        // Said once, on the main thread; every request then fails as a network error would.
        static std::once_flag told;
        std::call_once(told, [why = r.error] {
            MainThreadQueue::Post([why] { Debug::LogWarning(why + "; carrying on offline"); });
        });
        return r;
    }
    CURL* curl = lib->easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    // Zeroed so that an empty string later means libcurl wrote no detail. Like sink, it is handed
    // over by pointer and must outlive the transfer.
    char errbuf[CURL_ERROR_SIZE] = {};
    Sink sink{&r.body, options.maxBytes};
    lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    // This stops a transfer whose announced length is too big; Write counts the bytes when no
    // length was announced.
    lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we are not the main thread
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    lib->easy_setopt(curl, CURLOPT_USERAGENT, "zorvik");

    const CURLcode code = lib->easy_perform(curl);
    // Must come before easy_cleanup, which frees the handle the status is read from.
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    lib->easy_cleanup(curl);

    // Tested first, because an abort from Write also comes back as a failing code and would
    // otherwise be reported as a plain write error.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than " + std::to_string(options.maxBytes) + " bytes";
        r.body.clear();
    } else if (code != CURLE_OK) {
        r.error = errbuf[0] ? errbuf : lib->easy_strerror(code);
        r.body.clear();
    } else if (r.status < 200 || r.status > 299) {
        // The body is kept here, so a caller can still read the server's error text.
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.networkError = false;
    }
    return r;
}

std::shared_ptr<HttpRequest> HttpGet::Send(std::string url, Callback done, HttpOptions options) {
    auto request = std::make_shared<HttpRequest>();
    Worker().Enqueue([request, url = std::move(url), done = std::move(done), options] {
        HttpResponse response = Fetch(url, options);
        // Holding the request keeps it alive even if the caller dropped its pointer; mutable lets
        // the response be moved out.
        MainThreadQueue::Post([request, done, response = std::move(response)]() mutable {
            request->response_ = std::move(response);
            request->done_ = true;
            if (done) done(request->response_);
        });
    });
    return request;
}

}  // namespace zorvik
