#include "platform/services/record_json.h"

#include "platform/core/engine.h"

namespace gs {

namespace {
// Reading plain values never touches the engine, but a read context wants one; this one is
// never destroyed so that it outlives every caller.
Engine& quietEngine() {
    static Engine* engine = [] {
        EngineOptions o;
        o.echoLog = false;
        return new Engine(o);
    }();
    return *engine;
}
}  // namespace

bool readRecordFromJson(const std::string& text, const ClassInfo& record, void* out, std::string& error) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "invalid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = std::string("expected a JSON object, found ") + doc.type_name();
        return false;
    }
    // Keep the current values of every member about to be read, so a failure part-way through
    // can put them back.
    Json saved = Json::object();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const FieldInfo* f = record.findField(it.key());
        if (!f) continue;
        if (f->codec->typeName() == "reference") {
            error = it.key() + ": a remote document cannot name scene objects";
            return false;
        }
        saved[it.key()] = f->codec->write(f->address(out));
    }
    ReadContext ctx(quietEngine(), "remote document");
    try {
        readFields(record, out, doc, ctx, true);
        return true;
    } catch (const LoadError& e) {
        // The context's file and object parts say nothing here; keep "member: what".
        std::string what = e.what();
        const std::string prefix = "remote document: (file): ";
        error = what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
    }
    ReadContext restore(quietEngine(), "remote document");
    readFields(record, out, saved, restore, true);
    return false;
}

}  // namespace gs
