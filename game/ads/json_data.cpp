/*
 * Fetches a document in a routine when the scene starts and copies three of its text members into
 * the settings store. The reply must arrive without error, be readable as a record and contain all
 * three members; failing one of these is logged and leaves the earlier values in place.
 */
#include "game/ads/json_data.h"

#include "game/ads/get_json_data.h"
#include "game/state/stored_keys.h"
#include "platform/services/record_json.h"
#include "platform/services/web_request.h"
#include "platform/store/settings_store.h"

namespace gs {

void JSONData::reflect(Reflect<JSONData>& r) {
    r.field("JsonURL", &JSONData::JsonURL);
    r.field("data", &JSONData::data);
    r.operation("ProcessJOSN", &JSONData::ProcessJOSN);
}

void JSONData::start() {
    startRoutine("GetJSON", GetJSON());
}

Routine JSONData::GetJSON() {
    WebClient* web = engine().service<WebClient>();
    if (!web) {
        log(std::string(kNotStored) + "no web client");
        co_return;
    }
    WebLimits limits;
    limits.timeoutSeconds = timeLimitSeconds;
    limits.maxBytes = maxReplyBytes;
    auto request = web->get(JsonURL, limits);
    // request stays in the routine's frame across the wait, which keeps this raw pointer valid for
    // the lambda that polls it.
    WebRequest* pending = request.get();
    // The wait is built outside the co_await: gcc 12 mishandles temporaries that own
    // captured state inside a co_await expression.
    auto finished = waitUntil([pending] { return pending->isDone(); });
    co_await finished;
    if (!request->error().empty()) {
        log(std::string(kNotStored) + request->error());
        co_return;
    }
    ProcessJOSN(request->text());
}

// _url is the text of the document, not its address.
void JSONData::ProcessJOSN(std::string _url) {
    GetJsonData record;
    std::string error;
    if (!readRecordFromJson(_url, record, error)) {
        log(std::string(kNotStored) + error);
        return;
    }
    // A document without one of the three would blank what was stored before: take all or none.
    Json doc = Json::parse(_url, nullptr, false);
    // A reply with a status and a country but no country code is refused here, before the first
    // write, so the three stored values still belong together.
    for (const char* member : {keys::status, keys::country, keys::countryCode}) {
        if (!doc.contains(member)) {
            log(std::string(kNotStored) + "member \"" + member + "\" is missing");
            return;
        }
    }
    SettingsStore* store = engine().service<SettingsStore>();
    if (!store) return;
    store->setString(keys::status, record.status);
    store->setString(keys::country, record.country);
    store->setString(keys::countryCode, record.countryCode);
}

}  // namespace gs
