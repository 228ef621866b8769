#pragma once
// One GET of a web address, run on a worker thread and polled from the frame loop:
//   auto request = client.get(url);
//   auto done = waitUntil([&] { return request->isDone(); });  // named: see routine.h
//   co_await done;
//   if (request->error().empty()) use(request->text());
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace gs {

struct WebLimits {
    double timeoutSeconds = 10;         // the whole request, connection included
    std::size_t maxBytes = 256 * 1024;  // a longer reply is an error
    long maxRedirects = 5;
};

class WebRequest {
public:
    // Starts a GET over the network (http and https only, certificates verified).
    static std::unique_ptr<WebRequest> get(const std::string& url, WebLimits limits = {});
    static std::unique_ptr<WebRequest> get(const std::string& url, double timeoutSeconds,
                                           std::size_t maxBytes) {
        WebLimits limits;
        limits.timeoutSeconds = timeoutSeconds;
        limits.maxBytes = maxBytes;
        return get(url, limits);
    }
    // A request that is already over, for offline clients.
    static std::unique_ptr<WebRequest> finished(long statusCode, std::string text, std::string error);

    // Stops a transfer still running and waits for its worker.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // The rest is read once isDone(): empty error on success; an HTTP status of 400 or more is
    // an error too, with the body still in text().
    const std::string& error() const;
    const std::string& text() const;
    long statusCode() const;

private:
    WebRequest() = default;
    void run(WebLimits limits);

    std::string url_;
    std::string text_;
    std::string error_;
    long status_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

// The game's way to the web, so that tests and the headless runner can stand in for it.
class WebClient {
public:
    virtual ~WebClient() = default;
    virtual std::unique_ptr<WebRequest> get(const std::string& url, WebLimits limits = {}) = 0;
};

class CurlWebClient : public WebClient {
public:
    std::unique_ptr<WebRequest> get(const std::string& url, WebLimits limits = {}) override {
        return WebRequest::get(url, limits);
    }
};

}  // namespace gs
