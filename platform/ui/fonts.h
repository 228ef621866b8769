#pragma once
// The game's two faces, by the names texts use: "text" for body copy (also what an empty name
// means) and "display" for titles and big buttons. Both come from Debian's font packages.
#include <string>
#include <string_view>

namespace gs {

struct FontFace {
    std::string_view name;
    std::string_view file;     // installed path (the browser build packs the same path)
    std::string_view package;  // the Debian package that installs it
    float bakePixels;          // pixels per em the atlas is baked at
};

// The face a text's `font` names; null for an unknown name. An empty name is the text face.
const FontFace* fontFace(std::string_view name);
// "" when the named face is known and its file can be read, else one line saying what is wrong.
std::string fontProblem(std::string_view name);
// The same for one face: "" when its file can be read.
std::string fontProblem(const FontFace& face);

}  // namespace gs
