#pragma once
// The headless stand-in for the web: answers the addresses it was given, and fails every other
// one as a device without network would.
#include <map>
#include <string>
#include <vector>

#include "platform/services/web_request.h"

namespace gs {

class OfflineWebClient : public WebClient {
public:
    static constexpr const char* kNoNetwork = "no network connection";

    void serve(const std::string& url, std::string body, long statusCode = 200);
    void fail(const std::string& url, std::string error);
    std::unique_ptr<WebRequest> get(const std::string& url, WebLimits limits = {}) override;
    const std::vector<std::string>& requested() const { return requested_; }

private:
    struct Reply {
        long status = 0;
        std::string body, error;
    };
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requested_;
};

}  // namespace gs
