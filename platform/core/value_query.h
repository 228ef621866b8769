#pragma once
// Reads one authored or running value of a live object for a designer at the command line:
// "PATH:Component.field", where the field may go on into records and lists
// ("Player:InputControl.moveInput", "GamePlay:GamePlay.GPLevels[2].enemy").
#include <optional>
#include <string>

namespace gs {

class Engine;

struct InspectQuery {
    std::string text;       // as given
    std::string path;       // object path from a root
    std::string component;  // class name (a registered base class names its subclasses too)
    std::string field;      // the field, then `.name` and `[index]` steps into its value
};

// Splits the text at its last ':' and the first '.' after it; nullopt with `error` set when a
// part is missing.
std::optional<InspectQuery> parseInspectQuery(const std::string& text, std::string& error);

// The value as JSON text (a string quoted, a reference as its path), or nullopt with `error`
// naming what was not found. Looks in the active scene, then in the objects kept across loads.
std::optional<std::string> inspectValue(Engine& engine, const InspectQuery& query, std::string& error);

}  // namespace gs
