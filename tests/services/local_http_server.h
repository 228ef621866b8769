/*
 * Listens on a port picked by the system, accepts on one thread and gives each connection a worker
 * that reads the request head, looks up the path and sends the reply. Tests register replies by
 * path and build addresses with url(); an unregistered path gets a 404. The mutex guards the
 * replies and, while accepting, the worker list; the stop flag and request count are atomic.
 * Destruction raises the flag, then joins the acceptor before the workers.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: serves canned replies by path, one thread per
// connection, and stops (closing everything) when destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gs::test {

// The head is sent as written and no Content-Length is added, so a caller of reply() has to supply
// the one it wants.
struct CannedReply {
    std::string head;  // status line and headers, without the blank line
    std::string body;
    double delaySeconds = 0;  // wait before answering
};

class LocalHttpServer {
public:
    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system for a free port; getsockname below reads back which one it gave.
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket is already listening: a client that connects before the
        // thread runs waits in the queue.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LocalHttpServer() {
        // Set before the socket is shut down, so that workers waiting out a delay give up and the
        // acceptor, woken from accept, ends its loop.
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // Only the acceptor adds workers, so once it has ended the list can be walked without the
        // lock.
        acceptor_.join();
        for (auto& t : workers_) t.join();
    }

    // A 200 reply with a JSON body.
    void json(const std::string& path, std::string body) { ok(path, std::move(body), "application/json"); }
    void ok(const std::string& path, std::string body, const std::string& type) {
        // Braced initialisers are evaluated left to right, so the size is read before the body is
        // moved away.
        reply(path, {"HTTP/1.1 200 OK\r\nContent-Type: " + type +
                         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close",
                     std::move(body)});
    }
    void reply(const std::string& path, CannedReply r) {
        std::lock_guard lock(mutex_);
        // Registering a path again replaces its reply; a worker that already took its copy still
        // sends the old one.
        replies_[path] = std::move(r);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counts a request once its head has been read, before any delay, and includes those answered
    // with 404.
    int requestCount() const { return requests_; }

    // A port with nothing listening on it.
    static int closedPort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return ntohs(addr.sin_port);
    }

private:
    void acceptLoop() {
        while (!stop_) {
            int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            // Taken after accept returns, so waiting for a client does not block reply() or the
            // workers.
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, c] { serve(c); });
        }
    }
    void serve(int c) {
        std::string request;
        char buf[2048];
        // Searches all the text so far, so a blank line split between two reads is still found.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        ++requests_;
        std::string path;
        auto sp = request.find(' ');
        // The path lies between the first two spaces: "GET /a?x=1 HTTP/1.1" gives "/a?x=1", so a
        // query string is part of the lookup key.
        if (sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        CannedReply r{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close", ""};
        {
            std::lock_guard lock(mutex_);
            if (auto it = replies_.find(path); it != replies_.end()) r = it->second;
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(r.delaySeconds);
        // Sleeps in short slices so that destruction need not sit out a long delay.
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string out = r.head + "\r\n\r\n" + r.body;
        for (std::size_t sent = 0; sent < out.size() && !stop_;) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up into an error return instead of a signal that would end the test
            // process.
            ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::close(c);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, CannedReply> replies_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

}  // namespace gs::test
