#pragma once
// Layer masks for queries and the collision matrix: bit n stands for layer n (0 to 31).
#include <cstdint>

namespace gs {

using LayerMask = std::uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

constexpr LayerMask layerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (LayerMask{1} << layer) : LayerMask{0};
}

// Whether a query sees trigger colliders.
enum class QueryTriggers { Use, Ignore };

}  // namespace gs
