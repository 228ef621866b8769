// Fuzzes what a web reply can reach: the address check and the JSON-to-record reader. A failed
// read must leave the record exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/services/address.h"
#include "platform/services/record_json.h"

namespace {

struct RemoteFuzzRecord {
    std::string status = "unset";
    int level = -1;
    float price = 0.1f;
    std::vector<std::string> tags{"a"};
    static void reflect(gs::Reflect<RemoteFuzzRecord>& r) {
        r.field("status", &RemoteFuzzRecord::status);
        r.field("level", &RemoteFuzzRecord::level);
        r.field("price", &RemoteFuzzRecord::price);
        r.field("tags", &RemoteFuzzRecord::tags);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    gs::isWebAddress(text);
    gs::printableAddress(text);

    RemoteFuzzRecord record;
    std::string error;
    if (!gs::readRecordFromJson(text, record, error)) {
        if (error.empty() || record.status != "unset" || record.level != -1 || record.price != 0.1f ||
            record.tags != std::vector<std::string>{"a"})
            std::abort();
    }
    return 0;
}
