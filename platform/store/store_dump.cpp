// The store as the command line sees it: `--dump-store` and `--set KEY=VALUE`.
#include "platform/store/settings_store.h"
#include "platform/store/store_text.h"

namespace gs {

std::string formatStoreDump(const SettingsStore& store) {
    // Indexed by StoreEntry::Type, so the names must stay in the enum's order.
    static const char* const kTypeNames[] = {"int", "float", "string"};
    std::string out;
    for (const StoreEntry& e : store.entries()) {
        out += e.key;
        out += " (";
        out += kTypeNames[static_cast<int>(e.type)];
        out += ") = ";
        // Quoting only strings keeps the types apart: the text 5 prints as "5", the int as 5.
        out += e.type == StoreEntry::Type::String ? quoteStoreText(e.value) : e.value;
        out += '\n';
    }
    return out;
}

bool applyStoreAssignment(SettingsStore& store, const std::string& keyEqualsValue, std::string& error) {
    // The first '=' splits, so a quoted value may hold more of them: `A="b=c"` gives key A and
    // text b=c. A key itself can't contain one.
    auto eq = keyEqualsValue.find('=');
    if (eq == std::string::npos) {
        error = "expected KEY=VALUE";
        return false;
    }
    std::string key = keyEqualsValue.substr(0, eq);
    if (key.empty()) {
        error = "the key is empty";
        return false;
    }
    for (char c : key) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // keys would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            // It would break the dump's one line per key.
            error = "the key holds a control character";
            return false;
        }
    }
    std::string why;
    // With '=' as the last character this is an empty view, which the parser rejects.
    auto value = parseStoreValue(std::string_view(keyEqualsValue).substr(eq + 1), why);
    if (!value) {
        error = why;
        return false;
    }
    switch (value->index()) {
        case 0:
            store.setInt(key, std::get<int>(*value));
            break;
        case 1:
            store.setFloat(key, std::get<float>(*value));
            break;
        default:
            store.setString(key, std::get<std::string>(*value));
            break;
    }
    return true;
}

}  // namespace gs
