/*
 * Answers web requests from a table of prepared replies, keyed by the exact address. An address
 * missing from the table goes to the wrapped client if there is one, and otherwise fails as having
 * no network. The game's own location document is built from the locale and put in the same table.
 */
#include "platform/services/offline_web_client.h"

#include <cctype>
#include <cstdlib>

#include "platform/services/address.h"

namespace gs {

// A status of 400 or more also gets an error text, so 404 gives "HTTP status 404" while the body
// is kept. Serving an address again replaces its earlier reply.
void OfflineWebClient::serve(const std::string& url, std::string body, long statusCode) {
    std::string error = statusCode >= 400 ? "HTTP status " + std::to_string(statusCode) : std::string();
    replies_[url] = {statusCode, std::move(body), std::move(error)};
}

void OfflineWebClient::fail(const std::string& url, std::string error) {
    replies_[url] = {0, {}, std::move(error)};
}

std::unique_ptr<WebRequest> OfflineWebClient::get(const std::string& url, WebLimits limits) {
    // Recorded before the check, so refused addresses are listed too.
    requested_.push_back(url);
    if (!isWebAddress(url))
        return WebRequest::finished(0, {}, "not an http or https address: \"" + printableAddress(url) + "\"");
    auto it = replies_.find(url);
    if (it == replies_.end()) {
        if (network_) return network_->get(url, limits);
        return WebRequest::finished(0, {}, kNoNetwork);
    }
    const Reply& r = it->second;
    // A body of exactly maxBytes still passes. Replies that already carry an error skip this test
    // and keep their own message.
    if (r.error.empty() && r.body.size() > limits.maxBytes)
        return WebRequest::finished(r.status, {},
                                    "reply larger than " + std::to_string(limits.maxBytes) + " bytes");
    return WebRequest::finished(r.status, r.body, r.error);
}

std::string remoteDataDocument(const std::string& locale) {
    // "ll_RR.codeset@modifier": the region is the two letters after the underscore.
    std::string region = "ZZ";
    const auto bar = locale.find('_');
    // The size test keeps both reads inside the string: in "en_GB" bar is 2 and the size 5, just
    // enough for G and B.
    if (bar != std::string::npos && locale.size() >= bar + 3) {
        const char a = locale[bar + 1], b = locale[bar + 2];
        if (std::isalpha(static_cast<unsigned char>(a)) && std::isalpha(static_cast<unsigned char>(b)))
            region = {static_cast<char>(std::toupper(static_cast<unsigned char>(a))),
                      static_cast<char>(std::toupper(static_cast<unsigned char>(b)))};
    }
    return R"({"status": "offline", "country": "", "countryCode": ")" + region + R"("})";
}

void serveRemoteData(OfflineWebClient& web) {
    std::string locale;
    // The first variable that is set and not empty wins; with none, the locale stays empty and the
    // region is "ZZ".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            locale = v;
            break;
        }
    web.serve(kRemoteDataAddress, remoteDataDocument(locale));
}

}  // namespace gs
