/*
 * Runs an HTTP GET on its own worker thread and hands the result to whoever polls for it. The
 * worker fills text_, error_ and status_ and only then sets done_ with release order; the getters
 * read them after isDone() has seen the flag with acquire order, so no lock is needed. Cancelling
 * goes the other way: the destructor raises cancel_, curl's progress callback sees it, and the
 * worker is joined. In the browser build get() starts no thread and returns a request that has
 * already failed.
 */
#include "platform/services/web_request.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <mutex>

#include "platform/services/address.h"

namespace gs {

#ifndef __EMSCRIPTEN__
namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Shared by both curl callbacks. It lives on the stack of run(), which outlasts the transfer.
struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Tested before appending, so the body never exceeds the limit: with 262144 allowed and 260000
    // held, a chunk of 4000 is refused whole.
    if (t->body->size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body->append(data, n);
    return n;
}

// A nonzero return makes curl give up with CURLE_ABORTED_BY_CALLBACK. Relaxed order is enough, as
// the flag publishes no other data.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace
#endif

std::unique_ptr<WebRequest> WebRequest::get(const std::string& url, WebLimits limits) {
    std::unique_ptr<WebRequest> r(new WebRequest());
    r->url_ = url;
    if (!isWebAddress(url)) {
        r->error_ = "not an http or https address: \"" + printableAddress(url) + "\"";
        r->done_.store(true, std::memory_order_release);
        return r;
    }
#ifdef __EMSCRIPTEN__
    // The page has neither worker threads nor curl; its services are the offline ones.
    r->error_ = "web requests are not made in the browser build";
    r->done_.store(true, std::memory_order_release);
#else
    initCurlOnce();
    // The raw pointer stays valid because the destructor joins the worker before any member goes
    // away. url_ must be set before this point, since run() reads it.
    r->worker_ = std::thread([raw = r.get(), limits] { raw->run(limits); });
#endif
    return r;
}

std::unique_ptr<WebRequest> WebRequest::finished(long statusCode, std::string text, std::string error) {
    std::unique_ptr<WebRequest> r(new WebRequest());
    r->status_ = statusCode;
    r->text_ = std::move(text);
    r->error_ = std::move(error);
    r->done_.store(true, std::memory_order_release);
    return r;
}

WebRequest::~WebRequest() {
    cancel_.store(true, std::memory_order_relaxed);
    // May block until curl next calls onProgress. Requests that never started a worker are not
    // joinable and skip this.
    if (worker_.joinable()) worker_.join();
}

// Gives a placeholder while running, so an unfinished request can't pass for a success, which is
// an empty error.
const std::string& WebRequest::error() const {
    static const std::string pending = "request still running";
    return isDone() ? error_ : pending;
}

const std::string& WebRequest::text() const {
    static const std::string none;
    return isDone() ? text_ : none;
}

long WebRequest::statusCode() const {
    return isDone() ? status_ : 0;
}

#ifndef __EMSCRIPTEN__
void WebRequest::run(WebLimits limits) {
    std::string body, failure;
    long status = 0;
    Transfer transfer{&body, limits.maxBytes, false, &cancel_};
    char curlError[CURL_ERROR_SIZE] = {};

    CURL* curl = curl_easy_init();
    if (!curl) {
        failure = "could not start a web request";
    } else {
        long timeoutMs = static_cast<long>(limits.timeoutSeconds * 1000.0);
        curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
        // To curl a timeout of 0 means no limit, so 0.0004 seconds, cut to 0 ms, becomes 1 ms
        // instead.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads must not get SIGALRM
        // Refuses early when the server declares the length; onData catches replies that don't.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Grimshot");

        CURLcode rc = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // Comes first because a stop by onData reaches here as a plain write error, which would
        // hide the real reason.
        if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            failure = "reply larger than " + std::to_string(limits.maxBytes) + " bytes";
        } else if (rc == CURLE_OPERATION_TIMEDOUT) {
            failure = "timed out after " + std::to_string(timeoutMs) + " ms";
        } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
            failure = "cancelled";
        } else if (rc != CURLE_OK) {
            failure = curlError[0] ? curlError : curl_easy_strerror(rc);
        } else if (status >= 400) {
            failure = "HTTP status " + std::to_string(status);
        }
        curl_easy_cleanup(curl);
    }
    // A truncated body is dropped, while other failures, such as a 404, keep what arrived.
    if (!failure.empty() && transfer.tooLarge) body.clear();
    text_ = std::move(body);
    error_ = std::move(failure);
    status_ = status;
    done_.store(true, std::memory_order_release);
}

#endif

}  // namespace gs
