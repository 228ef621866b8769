/*
 * Reads and hashes the level's geometry, stores bakes as checksummed files and keeps the list of
 * agents. The hash that reread gives goes into the key under which readNavCache and writeNavCache
 * find a bake. An agent's listed_ is its index in agents_, set when it is enabled and kept true as
 * others leave. Once a frame afterUpdate hands the clock's time step to the crowds.
 */
#include "platform/nav/nav_mesh_shared.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics_world.h"

namespace gs {

void NavLevelGeometry::set(std::vector<float> vertices, std::vector<int> triangles, std::vector<NavLink> withLinks) {
    // From here on reread no longer asks the physics world; clearing `read` makes it hash the new
    // arrays once.
    manual = true;
    read = false;
    verts = std::move(vertices);
    tris = std::move(triangles);
    links = std::move(withLinks);
}

void NavLevelGeometry::setLinks(std::vector<NavLink> withLinks) {
    links = std::move(withLinks);
    // Links are part of the hash, so it has to be worked out again even when the triangles stay
    // the same.
    read = false;
    readVersion = ~0ull;
}

void NavLevelGeometry::reread(Engine* engine, std::uint64_t& hash) {
    if (!manual) {
        PhysicsWorld* world = engine ? engine->service<PhysicsWorld>() : nullptr;
        if (!world) {
            verts.clear();
            tris.clear();
            read = true;
            hash = 0;
            return;
        }
        std::uint64_t version = world->staticVersion();
        if (read && version == readVersion) return;
        world->staticTriangles(verts, tris);
        readVersion = version;
    } else if (read) {
        return;
    }
    read = true;
    NavHasher h;
    h.bytes(verts.data(), verts.size() * sizeof(float));
    h.bytes(tris.data(), tris.size() * sizeof(int));
    for (const NavLink& l : links) h.value(l);
    // 0 is kept for "no geometry", which refresh takes to mean that there is no mesh to bake.
    hash = verts.empty() ? 0 : h.h;
}

namespace {

// Written and read back as raw memory, 8 + 8 + 8 + 8 = 32 bytes, so a change to these fields needs
// a new magic, or older files would be misread.
struct CacheHeader {
    char magic[8] = {};
    std::uint64_t key = 0;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};

std::uint64_t checksum(const void* data, std::size_t n) {
    NavHasher h;
    h.bytes(data, n);
    return h.h;
}

std::filesystem::path cacheFile(const std::string& dir, std::uint64_t key, const NavCacheKind& kind) {
    char name[32];
    // Padded to 16 digits, so key 255 becomes 00000000000000ff.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    return std::filesystem::path(dir) / (name + std::string(kind.extension));
}

}  // namespace

std::optional<std::vector<unsigned char>> readNavCache(const std::string& dir, std::uint64_t key,
                                                       const NavCacheKind& kind, std::size_t maxBytes) {
    std::ifstream in(cacheFile(dir, key, kind), std::ios::binary);
    CacheHeader got;
    if (!in.read(reinterpret_cast<char*>(&got), sizeof got)) return std::nullopt;
    // The size is checked before it is used to allocate, so a damaged header cannot ask for a huge
    // buffer.
    if (std::memcmp(got.magic, kind.magic, sizeof got.magic) != 0 || got.key != key || got.size == 0 ||
        got.size > maxBytes)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(got.size));
    // A file cut short fails the read; one with altered bytes fails the checksum.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        checksum(bytes.data(), bytes.size()) != got.checksum)
        return std::nullopt;
    return bytes;
}

void writeNavCache(const std::string& dir, std::uint64_t key, const NavCacheKind& kind, const void* data,
                   std::size_t size) {
    if (!data || size == 0) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    CacheHeader h;
    std::memcpy(h.magic, kind.magic, sizeof h.magic);
    h.key = key;
    h.size = size;
    h.checksum = checksum(data, size);
    std::filesystem::path file = cacheFile(dir, key, kind), part = file;
    part += "." +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() ^
                           reinterpret_cast<std::uintptr_t>(&h)) +
            ".part";
    {
        // The inner scope closes the stream, which flushes it, before the rename below.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

// ---- the agents, alike on the mesh and the grid ---------------------------------------------

const std::vector<NavMeshAgent*>& NavMesh::agents() const {
    return agents_;
}

void NavMesh::onComponentEnabled(Component& c) {
    auto* a = dynamic_cast<NavMeshAgent*>(&c);
    // An agent already listed is left alone, so enabling it twice does not make it step twice.
    if (!a || a->listed_ >= 0) return;
    a->listed_ = static_cast<int>(agents_.size());
    a->fresh_ = true;
    agents_.push_back(a);
}

void NavMesh::onComponentDisabled(Component& c) {
    auto* a = dynamic_cast<NavMeshAgent*>(&c);
    if (!a || a->listed_ < 0) return;
    // Done while the agent's slot and kind are still known, as the crowd must let go of it first.
    a->leaveCrowd();
    // Kept in order, so a crowd steps its agents the same way every run.
    agents_.erase(agents_.begin() + a->listed_);
    // Those behind move up by one: with A, B, C at 0, 1, 2, taking out A leaves B at 0 and C at 1.
    for (std::size_t i = static_cast<std::size_t>(a->listed_); i < agents_.size(); ++i)
        agents_[i]->listed_ = static_cast<int>(i);
    a->listed_ = -1;
}

void NavMesh::afterUpdate() {
    if (engine_) stepCrowds(engine_->clock().deltaTime);
}

namespace {
// An authored value as the crowd can take it: within its range, and the fallback for no number.
float within(float v, float lo, float hi, float fallback) {
    // std::clamp would let NaN through, hence the test first. Infinity takes the fallback too, not
    // the nearer bound.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

NavAgentKind NavMeshAgent::body() const {
    NavAgentKind k;
    // A radius of 10 becomes 3, and NaN becomes the default of NavAgentKind. Agents whose clamped
    // values are equal share one mesh and crowd.
    k.radius = within(radius, 0.05f, 3.0f, k.radius);
    k.height = within(height, 0.2f, 5.0f, k.height);  // 5 m: what the bake can tell apart at its cell height
    return k;
}

float NavMeshAgent::topSpeed() const {
    // A speed that is no number becomes 0, which beforeCrowd treats as a halt.
    return within(speed, 0.0f, 100.0f, 0.0f);
}

}  // namespace gs
