/*
 * Stands in for a drawing backend by adding what each pass holds to running totals, and answers
 * screenshot requests with an error.
 */
#include "platform/render/render_backend.h"

namespace gs {

void NullRenderBackend::renderPass(const CameraPass& pass) {
    ++stats_.passes;
    stats_.draws += static_cast<long>(pass.opaque.size() + pass.transparent.size());
    stats_.lines += static_cast<long>(pass.lines.size());
    for (auto& p : pass.particles)
        stats_.particles += p.particles ? static_cast<long>(p.particles->size()) : 0;
    if (pass.target) ++pass.target->renderedFrames;
    // The copy still points at the pass's camera, meshes and particle lists, which it does not
    // own.
    if (keepPasses) passes_.push_back(pass);
}

bool NullRenderBackend::screenshot(const std::string& path, const UiDrawList&, std::string* error) {
    if (error) *error = "no window to read a screenshot from (headless) for " + path;
    return false;
}

}  // namespace gs
