#pragma once
// How store values read as text: in entries(), the dump, and `--set KEY=VALUE`.
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/memory_store.h"

namespace gs {

// Shortest text that reads back to the same float, always with a point ("1.0", "0.5", "1.0e+20").
std::string formatStoreFloat(float value);
// Decimal int, formatStoreFloat, or the raw string.
std::string storeValueText(const StoreValue& value);

// Double quotes around the text, with \" \\ \n \r \t and \xHH for other control bytes, so one
// value always stays on one line.
std::string quoteStoreText(std::string_view text);

// The reverse of the three forms above; nullopt for anything else (with the reason in `why`).
std::optional<StoreValue> parseStoreValue(std::string_view text, std::string& why);

}  // namespace gs
