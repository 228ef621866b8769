#pragma once
// Reads a JSON document from outside (a web reply) into a record registered with reflection.
#include <string>

#include "platform/core/reflect.h"

namespace gs {

// Fills the record's fields from the members of the same names. Members the record does not
// have are ignored, as a remote document may carry more. Invalid JSON, a document that is not an
// object, or a member of the wrong type is an error: `error` says which and nothing is written.
bool readRecordFromJson(const std::string& text, const ClassInfo& record, void* out, std::string& error);

template <class R>
bool readRecordFromJson(const std::string& text, R& out, std::string& error) {
    return readRecordFromJson(text, Registry::global().record<R>(), &out, error);
}

}  // namespace gs
