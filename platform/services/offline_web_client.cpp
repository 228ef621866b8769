#include "platform/services/offline_web_client.h"

#include "platform/services/address.h"

namespace gs {

void OfflineWebClient::serve(const std::string& url, std::string body, long statusCode) {
    std::string error = statusCode >= 400 ? "HTTP status " + std::to_string(statusCode) : std::string();
    replies_[url] = {statusCode, std::move(body), std::move(error)};
}

void OfflineWebClient::fail(const std::string& url, std::string error) {
    replies_[url] = {0, {}, std::move(error)};
}

std::unique_ptr<WebRequest> OfflineWebClient::get(const std::string& url, WebLimits limits) {
    requested_.push_back(url);
    if (!isWebAddress(url))
        return WebRequest::finished(0, {}, "not an http or https address: \"" + printableAddress(url) + "\"");
    auto it = replies_.find(url);
    if (it == replies_.end()) return WebRequest::finished(0, {}, kNoNetwork);
    const Reply& r = it->second;
    if (r.error.empty() && r.body.size() > limits.maxBytes)
        return WebRequest::finished(r.status, {},
                                    "reply larger than " + std::to_string(limits.maxBytes) + " bytes");
    return WebRequest::finished(r.status, r.body, r.error);
}

}  // namespace gs
