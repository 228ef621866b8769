#pragma once
// Shattering with pieces one can see: each piece is a chunk in the broken object's own colour,
// sized to the object's collider, so a blown-up boat or generator flies apart instead of vanishing.
#include "platform/services/shatter_service.h"

namespace gs {

class PieceShatterService : public BasicShatterService {
public:
    using BasicShatterService::BasicShatterService;

protected:
    void dress(GameObject& piece, GameObject& source) override;
};

}  // namespace gs
