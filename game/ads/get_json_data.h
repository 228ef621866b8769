#pragma once
// The remote data record: the three text members the game keeps from the remote document.
#include <string>

#include "platform/core/reflect.h"

namespace gs {

struct GetJsonData {
    std::string status;
    std::string country;
    std::string countryCode;

    static void reflect(Reflect<GetJsonData>& r) {
        r.field("status", &GetJsonData::status);
        r.field("country", &GetJsonData::country);
        r.field("countryCode", &GetJsonData::countryCode);
    }
};

}  // namespace gs
