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

    OfflineWebClient() = default;
    // Addresses it was not given go to `network` (the real web, on a device that has it).
    explicit OfflineWebClient(std::unique_ptr<WebClient> network) : network_(std::move(network)) {}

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
    std::unique_ptr<WebClient> network_;
};

// The game's own remote data: where the device is, answered on the device from its locale, so
// the game never goes to the network for it.
inline constexpr const char* kRemoteDataAddress = "https://data.grimshot.invalid/where.json";
// The document served there for a locale such as "en_GB.UTF-8" ("ZZ" when it names no region).
std::string remoteDataDocument(const std::string& locale);
void serveRemoteData(OfflineWebClient& web);

}  // namespace gs
