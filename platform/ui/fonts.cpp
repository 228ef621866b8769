/*
 * Looks up a face by name in a small fixed table and checks that its file can be read, handing any
 * trouble back as a message.
 */
#include "platform/ui/fonts.h"

#include <fstream>

namespace gs {

namespace {
constexpr FontFace kFaces[] = {
    {"text", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core", 48},
    {"display", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf", "fonts-bebas-neue", 64},
};
}  // namespace

const FontFace* fontFace(std::string_view name) {
    if (name.empty()) name = "text";
    for (const FontFace& f : kFaces)
        if (f.name == name) return &f;
    return nullptr;
}

std::string fontProblem(std::string_view name) {
    const FontFace* face = fontFace(name);
    if (!face)
        return "font: unknown font \"" + std::string(name) + "\" (the fonts are \"text\" and \"display\")";
    return fontProblem(*face);
}

std::string fontProblem(const FontFace& face) {
    std::ifstream in{std::string(face.file), std::ios::binary};
    // A file can open and still hold nothing, so the first byte is peeked at: an empty file is
    // reported just like a missing one.
    if (!in || in.peek() == std::ifstream::traits_type::eof())
        return "font: \"" + std::string(face.name) + "\" cannot be read from " + std::string(face.file) +
               " (install the Debian package " + std::string(face.package) + ")";
    return {};
}

}  // namespace gs
