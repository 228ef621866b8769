#pragma once
// Makes the camera on this object draw everything with one shader (night vision, thermal looks).
#include <string>

#include "platform/core/behaviour.h"

namespace gs {

class ReplacementShader : public Behaviour {
public:
    std::string shader;

    static void reflect(Reflect<ReplacementShader>& r) { r.field("shader", &ReplacementShader::shader); }

    void awake() override;
};

}  // namespace gs
