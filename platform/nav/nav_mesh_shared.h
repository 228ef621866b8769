#pragma once
// What both ways of walking a level (the baked mesh and the grid) do alike before and after the
// bake itself: read the level's geometry, key a bake by it, keep recent bakes in memory and
// store them in the cache folder; and the list of agents. Private to platform/nav.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_mesh.h"

namespace gs {

class Engine;

inline bool navFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// FNV-1a over raw bytes: the cache key of a level's geometry.
struct NavHasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

// The level's static triangles and links as a bake takes them: read from the physics world
// whenever its static version moves, or set by hand.
struct NavLevelGeometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<NavLink> links;
    bool manual = false;
    bool read = false;
    std::uint64_t readVersion = ~0ull;

    void set(std::vector<float> vertices, std::vector<int> triangles, std::vector<NavLink> withLinks);
    void setLinks(std::vector<NavLink> withLinks);
    // Reads the geometry again if it changed, and sets `hash` to its key (0: no geometry).
    void reread(Engine* engine, std::uint64_t& hash);
};

// One kind of bake file in the cache folder: "<key as 16 hex digits><extension>", a header with
// the magic, the key, the size and a checksum of the bytes that follow.
struct NavCacheKind {
    char magic[8];
    const char* extension;
};

// The bytes stored under `key`, or none when the file is missing, of another kind or key,
// larger than `maxBytes` or damaged.
std::optional<std::vector<unsigned char>> readNavCache(const std::string& dir, std::uint64_t key,
                                                       const NavCacheKind& kind, std::size_t maxBytes);
// Written beside, then moved into place, so a reader never sees half a file; each writer has its
// own part file, as two games may bake the same level at once. A failed write leaves nothing.
void writeNavCache(const std::string& dir, std::uint64_t key, const NavCacheKind& kind, const void* data,
                   std::size_t size);

// Bakes kept in memory for geometry that comes back (a level's props switched off and on),
// newest first.
template <class Baked>
class NavRecentBakes {
public:
    // The bake kept for `key`, made the newest; nullptr when none is kept.
    Baked* find(std::uint64_t key) {
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->first != key) continue;
            kept_.splice(kept_.begin(), kept_, it);
            return &kept_.front().second;
        }
        return nullptr;
    }
    void keep(std::uint64_t key, Baked baked, int most) {
        kept_.emplace_front(key, std::move(baked));
        while (static_cast<int>(kept_.size()) > std::max(most, 1)) kept_.pop_back();
    }

private:
    std::list<std::pair<std::uint64_t, Baked>> kept_;
};

}  // namespace gs
