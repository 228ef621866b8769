#pragma once
// Fetches a small JSON document when its scene starts and keeps its "status", "country" and
// "countryCode" in the settings store. The request runs off the main thread with a time and size
// limit; the scene never waits on it, and a failure stores nothing and logs one line.
#include <cstddef>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/text.h"

namespace gs {

class JSONData : public Behaviour {
public:
    static constexpr const char* kNotStored = "Remote data not stored: ";

    std::string JsonURL;
    Ref<Text> data;  // kept for the scene; not used
    // Not authored: the whole request's time limit and the longest reply taken.
    double timeLimitSeconds = 8;
    std::size_t maxReplyBytes = 16 * 1024;

    static void reflect(Reflect<JSONData>& r);

    void start() override;
    Routine GetJSON();
    void ProcessJOSN(std::string _url);
};

}  // namespace gs
