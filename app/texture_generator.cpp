// Paints the game's surface textures: tileable, seamless colour maps with a normal map each,
// made from periodic noise so that every texture wraps without a seam. Deterministic: the same
// program writes the same files.
//
//   build/grimshot_textures assets/textures
//
// Each texture is NAME.png (colour, sRGB) and NAME_n.png (tangent-space normals; the game lays the
// first row at v = 0, so green leans towards the rows below); "clouds" is a grey map the sky reads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Each surface is a function from a texture position to a colour and a height, built from noise
// whose lattice wraps at the texture's edge. paint samples such a function once per texel, then
// derives the normal map from the differences between neighbouring heights. The clouds and the
// muzzle flash skip the heights and fill their pixels directly. Randomness comes from hashing
// lattice coordinates with a seed, so no state passes from one texture to the next, and changing a
// seed alters only the pattern that uses it.
constexpr int N = 256;  // every texture is N x N
constexpr float kPi = 3.14159265f;

struct Rgb {
    float r, g, b;
};
Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// A soft step from 0 at e0 to 1 at e1, level at both ends; a quarter of the way along it gives
// 0.156. e0 and e1 must differ, or the division has no meaning. Many patterns use 1 - smooth(...)
// to mark what lies close to a line.
float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// The arithmetic is unsigned, so overflow wraps in a defined way and negative coordinates are
// allowed. Changing a constant here changes every texture.
std::uint32_t hash(int x, int y, int seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Keeps 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both ends
// possible.
float rand01(int x, int y, int seed) { return float(hash(x, y, seed) & 0xffffff) / float(0xffffff); }
// The remainder of a negative number is negative in C++, hence the second step: wrap(-1, 8) is (-1
// + 8) % 8 = 7. The period must be positive.
int wrap(int i, int period) { return ((i % period) + period) % period; }

// Value noise on a lattice of `period` cells across the texture, so it repeats exactly at the edge.
// u, v in 0..1 of the texture.
float valueNoise(float u, float v, int periodX, int periodY, int seed) {
    float x = u * periodX, y = v * periodY;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Easing the fractions flattens the slope at the lattice lines; plain linear blending would
    // show them as creases, above all in the normal map.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // Wrapping the corners closes the tile: with a period of 8, the cell at 7 blends towards
    // corner 8, which is corner 0 again.
    auto at = [&](int i, int j) { return rand01(wrap(i, periodX), wrap(j, periodY), seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves of value noise, each twice as fine; 0..1.
float fbm(float u, float v, int period, int octaves, int seed, int stretchX = 1, int stretchY = 1) {
    // Doubling a whole period keeps it whole, so each octave still tiles. Dividing by the summed
    // weights restores the range: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875. The stretch
    // factors multiply the lattice cells along an axis, so a larger one makes the pattern finer
    // that way and leaves streaks along the other.
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(u, v, period * stretchX, period * stretchY, seed + o * 31);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return sum / norm;
}

// Cellular noise: distance to the nearest and second-nearest of one jittered point per cell, and
// the nearest cell's id.
struct Cell {
    // f2 - f1 falls to 0 on the border between two cells, which the painters use for cracks,
    // scratches and the gaps between stones. Distances are in cells, not in texture widths.
    float f1, f2;
    std::uint32_t id;
};
Cell cellular(float u, float v, int period, int seed) {
    float x = u * period, y = v * period;
    int cx = int(std::floor(x)), cy = int(std::floor(y));
    // 9 lies beyond any distance that matters: the point in the sample's own cell is at most 1.42
    // away.
    Cell out{9, 9, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = cx + i, gy = cy + j;
            // The random draw uses the wrapped cell, but the point keeps its unwrapped position.
            // With period 5, the cell right of cell 4 draws as cell 0 yet sits at x = 5, so
            // distances stay right across the edge.
            int wx = wrap(gx, period), wy = wrap(gy, period);
            float px = gx + rand01(wx, wy, seed), py = gy + rand01(wx, wy, seed + 7);
            float d = std::hypot(px - x, py - y);
            if (d < out.f1) {
                // The old nearest point becomes the second nearest before it is replaced.
                out.f2 = out.f1;
                out.f1 = d;
                out.id = hash(wx, wy, seed + 13);
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    return out;
}
// Uses the low 16 bits only; painters that need a second draw from the same cell shift the id
// first.
float idToUnit(std::uint32_t id) { return float(id & 0xffff) / 65535.0f; }

struct Sample {
    Rgb color;
    float height;  // 0..1, higher stands out
};
using Painter = std::function<Sample(float u, float v)>;

// Bricks: BW bricks across and BH rows, every other row shifted by half a brick.
struct BrickCoord {
    float bu, bv;       // 0..1 inside the brick
    float mortar;       // 1 in the joint, 0 on the brick
    std::uint32_t id;   // per brick
};
BrickCoord bricks(float u, float v, int across, int rows, float joint) {
    float y = v * rows;
    int row = int(std::floor(y));
    // Odd rows move by half a brick. The number of rows must be even for the pattern to continue
    // across the top and bottom edges.
    float x = u * across + (row % 2 ? 0.5f : 0.0f);
    int col = int(std::floor(x));
    float bu = x - col, bv = y - row;
    // Dividing by the brick counts turns both distances into texture units, so the joints are
    // equally wide on the long and the short sides.
    float ex = std::min(bu, 1 - bu) * (1.0f / across), ey = std::min(bv, 1 - bv) * (1.0f / rows);
    float e = std::min(ex, ey);
    // The column is wrapped so that a brick cut by the edge keeps one id: in a shifted row of
    // four, the half at the right is column 4, which becomes column 0, the half at the left.
    // Mortar is full up to half of `joint` from the brick's edge and gone at `joint`.
    return {bu, bv, 1 - smooth(joint * 0.5f, joint, e), hash(wrap(col, across), row, 5)};
}

// Bark: grooves running up the trunk, ridges between them, moss in patches.
Sample barkAt(float u, float v) {
    float ridges = fbm(u, v, 8, 4, 37, 1, 1);
    float along = fbm(u, v, 2, 4, 38, 4, 1);
    // Ten whole waves fit across u, so the grooves meet at the edge; the noise only bends them and
    // tiles by itself. A fractional count would leave a seam.
    float groove = smooth(0.35f, 0.65f, 0.5f + 0.5f * std::sin((u * 10 + along * 1.5f) * kPi * 2));
    float moss = smooth(0.62f, 0.8f, fbm(u, v, 3, 3, 40));
    Rgb col = mix(Rgb{0.16f, 0.11f, 0.07f}, Rgb{0.36f, 0.27f, 0.18f}, groove * 0.7f + ridges * 0.3f);
    col = mix(col, Rgb{0.2f, 0.28f, 0.1f}, moss * 0.5f);
    return {col, groove * 0.7f + ridges * 0.3f};
}

const std::vector<std::pair<std::string, Painter>>& painters() {
    // Built on the first call and kept. The name becomes the file name, and adding an entry is
    // enough to have a new texture painted.
    static const std::vector<std::pair<std::string, Painter>> list = {
        {"asphalt",
         [](float u, float v) {
             float n = fbm(u, v, 8, 5, 1);
             // Positions are texel centres, so int(u * N) is the texel's own column and each texel
             // gets one draw. About 7 in 100 exceed 0.93 and become light specks.
             float grain = rand01(int(u * N), int(v * N), 2);
             float stone = grain > 0.93f ? 0.08f : 0.0f;
             Cell c = cellular(u, v, 5, 3);
             float crack = 1 - smooth(0.0f, 0.035f, c.f2 - c.f1);
             // The second noise limits the cracks to patches; without it every cell border would
             // show as a crack.
             crack *= smooth(0.55f, 0.7f, fbm(u, v, 4, 3, 4));
             float g = 0.16f + n * 0.1f + grain * 0.05f + stone;
             Rgb col = Rgb{g, g, g * 1.04f} * (1 - crack * 0.6f);
             return Sample{col, n * 0.4f + grain * 0.3f + stone * 2 - crack * 0.6f};
         }},
        {"brick",
         [](float u, float v) {
             BrickCoord b = bricks(u, v, 4, 8, 0.012f);
             float tone = idToUnit(b.id);
             Rgb brick = mix(Rgb{0.52f, 0.2f, 0.13f}, Rgb{0.66f, 0.32f, 0.2f}, tone);
             // Darkens about one brick in seven, using high bits of the id so the choice does not
             // follow the tone taken from the low ones.
             if ((b.id >> 20) % 7 == 0) brick = brick * 0.7f;
             float n = fbm(u, v, 16, 4, 6);
             brick = brick * (0.8f + n * 0.35f);
             Rgb mortar = Rgb{0.62f, 0.6f, 0.55f} * (0.85f + n * 0.2f);
             float h = (1 - b.mortar) * (0.7f + n * 0.3f);
             return Sample{mix(brick, mortar, b.mortar), h};
         }},
        {"plaster",
         [](float u, float v) {
             float blotch = fbm(u, v, 3, 4, 8);
             float grain = fbm(u, v, 32, 3, 9);
             float stain = smooth(0.6f, 0.85f, fbm(u, v, 2, 3, 10));
             Rgb col = mix(Rgb{0.8f, 0.77f, 0.7f}, Rgb{0.72f, 0.68f, 0.6f}, blotch);
             col = mix(col, Rgb{0.55f, 0.5f, 0.42f}, stain * 0.5f) * (0.93f + grain * 0.1f);
             return Sample{col, grain * 0.6f + blotch * 0.4f};
         }},
        {"concrete",
         [](float u, float v) {
             float n = fbm(u, v, 4, 5, 11);
             float pore = rand01(int(u * N), int(v * N), 12) > 0.985f ? 1.0f : 0.0f;
             // The joints run through the middle of the tile, not along its edges, so repeated
             // tiles show slabs one tile wide with a single joint between them.
             float seam = 1 - smooth(0.0f, 0.006f, std::min(std::abs(u - 0.5f), std::abs(v - 0.5f)));
             float g = 0.5f + (n - 0.5f) * 0.25f;
             Rgb col = Rgb{g, g * 0.99f, g * 0.96f} * (1 - pore * 0.4f) * (1 - seam * 0.35f);
             // Heights are not clamped. Only their differences reach the normal map, so the
             // constant offset has no effect on it.
             return Sample{col, n * 0.5f - pore * 0.5f - seam * 0.5f + 0.5f};
         }},
        {"wood",
         [](float u, float v) {
             // Four planks across, grain along v.
             float x = u * 4;
             int plank = int(std::floor(x));
             float pu = x - plank;
             float tone = rand01(plank, 0, 14);
             float warp = fbm(u, v, 4, 3, 15, 1, 2) * 3;
             // Each plank shows six waves, shifted by its own tone so that neighbours do not line
             // up.
             float rings = 0.5f + 0.5f * std::sin((pu * 6 + warp + tone * 9) * kPi * 2);
             float fibre = fbm(u, v, 16, 3, 16, 4, 1);
             Rgb col = mix(Rgb{0.36f, 0.23f, 0.13f}, Rgb{0.55f, 0.38f, 0.22f}, rings * 0.6f + tone * 0.4f);
             col = col * (0.85f + fibre * 0.3f);
             float gap = 1 - smooth(0.0f, 0.025f, std::min(pu, 1 - pu));
             col = col * (1 - gap * 0.8f);
             return Sample{col, 0.6f + rings * 0.2f + fibre * 0.2f - gap};
         }},
        {"metal",
         [](float u, float v) {
             // With 2 cells along u and 64 along v, the noise forms long streaks along u.
             float brushed = fbm(u, v, 2, 5, 17, 1, 32);
             float smudge = fbm(u, v, 3, 4, 18);
             Cell c = cellular(u, v, 12, 19);
             // Cell borders serve as scratches, but only in about one cell in five, which breaks
             // the network into separate lines.
             float scratch = (1 - smooth(0.0f, 0.02f, c.f2 - c.f1)) * (rand01(int(c.id), 0, 20) > 0.8f ? 1.0f : 0.0f);
             float g = 0.55f + brushed * 0.06f - smudge * 0.1f + scratch * 0.12f;
             return Sample{Rgb{g * 0.96f, g, g * 1.04f}, brushed * 0.15f + 0.3f - scratch * 0.3f};
         }},
        {"rust",
         [](float u, float v) {
             float patch = fbm(u, v, 4, 5, 21);
             float flake = fbm(u, v, 24, 3, 22);
             float t = smooth(0.4f, 0.6f, patch);
             Rgb metal = Rgb{0.42f, 0.42f, 0.44f} * (0.85f + flake * 0.2f);
             Rgb rust = mix(Rgb{0.36f, 0.14f, 0.06f}, Rgb{0.62f, 0.3f, 0.1f}, flake);
             return Sample{mix(metal, rust, t), 0.4f + t * 0.3f * flake + (1 - t) * 0.1f};
         }},
        {"grass",
         [](float u, float v) {
             float blades = fbm(u, v, 32, 3, 23, 1, 3);
             float patch = fbm(u, v, 3, 4, 24);
             float dry = smooth(0.55f, 0.75f, fbm(u, v, 4, 3, 25));
             Rgb col = mix(Rgb{0.14f, 0.3f, 0.08f}, Rgb{0.3f, 0.46f, 0.14f}, blades);
             col = mix(col, Rgb{0.45f, 0.42f, 0.2f}, dry * 0.6f) * (0.8f + patch * 0.35f);
             return Sample{col, blades};
         }},
        {"dirt",
         [](float u, float v) {
             float n = fbm(u, v, 4, 6, 26);
             Cell c = cellular(u, v, 16, 27);
             float pebble = (1 - smooth(0.15f, 0.3f, c.f1)) * (idToUnit(c.id) > 0.7f ? 1.0f : 0.0f);
             Rgb col = mix(Rgb{0.25f, 0.18f, 0.11f}, Rgb{0.42f, 0.32f, 0.2f}, n);
             // The id is shifted for the tone because each pebble was chosen for a low part above
             // 0.7; using that part again would give only light pebbles.
             col = mix(col, Rgb{0.5f, 0.46f, 0.4f} * (0.7f + idToUnit(c.id >> 8) * 0.4f), pebble);
             return Sample{col, n * 0.6f + pebble * 0.5f};
         }},
        {"gravel",
         [](float u, float v) {
             Cell c = cellular(u, v, 20, 28);
             float stone = smooth(0.0f, 0.12f, c.f2 - c.f1);
             float tone = idToUnit(c.id);
             float n = fbm(u, v, 32, 2, 29);
             Rgb col = mix(Rgb{0.36f, 0.34f, 0.31f}, Rgb{0.62f, 0.58f, 0.52f}, tone) * (0.85f + n * 0.2f);
             col = mix(Rgb{0.12f, 0.11f, 0.1f}, col, stone);
             return Sample{col, stone * (1 - c.f1 * 0.8f)};
         }},
        {"sand",
         [](float u, float v) {
             float warp = fbm(u, v, 3, 3, 30);
             float ripple = 0.5f + 0.5f * std::sin((v * 10 + warp * 2) * kPi * 2);
             float grain = rand01(int(u * N), int(v * N), 31);
             Rgb col = mix(Rgb{0.7f, 0.6f, 0.42f}, Rgb{0.8f, 0.71f, 0.52f}, ripple * 0.5f + warp * 0.5f);
             col = col * (0.92f + grain * 0.12f);
             return Sample{col, ripple * 0.6f + grain * 0.15f};
         }},
        {"water",
         [](float u, float v) {
             float w = fbm(u, v, 4, 4, 32, 1, 2);
             float fine = fbm(u, v, 16, 2, 33);
             Rgb col = mix(Rgb{0.06f, 0.16f, 0.2f}, Rgb{0.12f, 0.26f, 0.3f}, w);
             return Sample{col, w * 0.7f + fine * 0.3f};
         }},
        {"cloth",
         [](float u, float v) {
             // One wave takes 4 texels, the width of a weave block, and 64 blocks fit across the
             // texture. The even count keeps the alternation intact at the edges.
             float wx = 0.5f + 0.5f * std::sin(u * N * kPi * 0.5f);
             float wy = 0.5f + 0.5f * std::sin(v * N * kPi * 0.5f);
             int cx = int(u * N / 4), cy = int(v * N / 4);
             float weave = (cx + cy) % 2 ? wx : wy;
             float dirt = fbm(u, v, 4, 4, 34);
             Rgb col = Rgb{0.6f, 0.6f, 0.6f} * (0.75f + weave * 0.25f) * (0.8f + dirt * 0.3f);
             return Sample{col, weave};
         }},
        {"skin",
         [](float u, float v) {
             float mottle = fbm(u, v, 6, 5, 35);
             // Veins follow the contour where the noise crosses 0.5, which gives thin winding
             // lines instead of blobs.
             float vein = 1 - smooth(0.0f, 0.04f, std::abs(fbm(u, v, 4, 4, 36) - 0.5f));
             Rgb col = mix(Rgb{0.62f, 0.5f, 0.42f}, Rgb{0.72f, 0.58f, 0.5f}, mottle);
             col = mix(col, Rgb{0.4f, 0.3f, 0.32f}, vein * 0.35f);
             return Sample{col, mottle * 0.5f + 0.3f};
         }},
        {"bark", barkAt},
        {"leaves",
         [](float u, float v) {
             Cell c = cellular(u, v, 14, 39);
             float leaf = smooth(0.0f, 0.1f, c.f2 - c.f1) * (1 - smooth(0.3f, 0.6f, c.f1));
             float tone = idToUnit(c.id);
             Rgb col = mix(Rgb{0.1f, 0.24f, 0.06f}, Rgb{0.26f, 0.42f, 0.1f}, tone);
             col = mix(Rgb{0.03f, 0.08f, 0.02f}, col, leaf);
             return Sample{col, leaf * (1 - c.f1)};
         }},
    };
    return list;
}

// Clamps first, because several painters go above 1 or below 0. A value of 0.5 rounds up to 128,
// so a flat normal is stored as 128, 128, 255.
std::uint8_t byte(float x) { return std::uint8_t(std::lround(clamp01(x) * 255)); }

bool write(const std::filesystem::path& path, int channels, const std::vector<std::uint8_t>& px) {
    if (!stbi_write_png(path.string().c_str(), N, N, channels, px.data(), N * channels)) {
        std::fprintf(stderr, "grimshot_textures: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool paint(const std::filesystem::path& dir, const std::string& name, const Painter& p) {
    // All samples are taken before any normal, since each normal needs the heights of its four
    // neighbours.
    std::vector<Sample> s(N * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) s[y * N + x] = p((x + 0.5f) / N, (y + 0.5f) / N);
    std::vector<std::uint8_t> color(N * N * 3), normal(N * N * 3);
    const float strength = 3.0f;
    // Wraps at the borders, so the normals of the edge texels agree with the tile laid beside
    // them.
    auto h = [&](int x, int y) { return s[wrap(y, N) * N + wrap(x, N)].height; };
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            Rgb c = s[y * N + x].color;
            std::uint8_t* o = &color[(y * N + x) * 3];
            o[0] = byte(c.r), o[1] = byte(c.g), o[2] = byte(c.b);
            // v grows with the row: a rise towards the next row tilts the normal towards -v.
            float dx = (h(x + 1, y) - h(x - 1, y)) * strength, dy = (h(x, y + 1) - h(x, y - 1)) * strength;
            // If the height rises by 0.1 between the left and right neighbours, dx is 0.3 and the
            // normal is (-0.3, 0, 1) before scaling to length 1, stored as 91, 128, 250. A larger
            // strength makes the surface look rougher.
            float nx = -dx, ny = -dy, nz = 1;
            float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            std::uint8_t* n = &normal[(y * N + x) * 3];
            n[0] = byte(nx / len * 0.5f + 0.5f), n[1] = byte(ny / len * 0.5f + 0.5f), n[2] = byte(nz / len * 0.5f + 0.5f);
        }
    // The normal map is skipped when the colour map could not be written.
    return write(dir / (name + ".png"), 3, color) && write(dir / (name + "_n.png"), 3, normal);
}

bool clouds(const std::filesystem::path& dir) {
    std::vector<std::uint8_t> px(N * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
            float n = fbm(u, v, 4, 6, 41);
            // Noise below 0.42 is clear sky and above 0.75 full cloud, with a soft edge between.
            px[y * N + x] = byte(smooth(0.42f, 0.75f, n));
        }
    return write(dir / "clouds.png", 1, px);
}

// The muzzle flash: a white-hot core in a ring of uneven flame tongues, orange at their tips,
// on a clear ground (RGBA). The game spins and scales it shot by shot.
bool muzzleFlash(const std::filesystem::path& dir) {
    constexpr int tongues = 7;
    float reach[tongues];
    // Each tongue reaches between 0.55 and 0.95 of the way from the centre to the side of the
    // image.
    for (int i = 0; i < tongues; ++i) reach[i] = 0.55f + 0.4f * rand01(i, 3, 57);
    std::vector<std::uint8_t> px(N * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float px_ = (x + 0.5f) / N * 2 - 1, py = (y + 0.5f) / N * 2 - 1;
            float r = std::sqrt(px_ * px_ + py * py);
            // Measured as a fraction of a full turn so that it can serve as a noise coordinate,
            // which wraps where the angle jumps from 1 back to 0.
            float a = std::atan2(py, px_) / 6.2831853f + 0.5f;  // 0..1 round the centre
            // Each tongue is a spike, widest at the root and pointed at its own reach.
            float tongue = 0;
            for (int i = 0; i < tongues; ++i) {
                // Tongues are spaced evenly, then turned by up to 0.3 of a slot, which looks
                // irregular without letting two swap places.
                float phi = (i + 0.3f * rand01(i, 5, 57)) / tongues * 6.2831853f;
                float along = px_ * std::cos(phi) + py * std::sin(phi);
                float side = std::abs(-px_ * std::sin(phi) + py * std::cos(phi));
                // Points behind the centre are skipped, or the spike would also grow in the
                // opposite direction.
                if (along <= 0) continue;
                float left = clamp01(1 - along / reach[i]);
                float half = 0.13f * left;
                // The 0.01 keeps the two limits apart at the tip, where half is 0 and smooth would
                // divide by zero. The largest tongue wins instead of a sum, so overlaps near the
                // root do not burn out.
                tongue = std::max(tongue, (1 - smooth(half * 0.4f, half + 0.01f, side)) * std::sqrt(left));
            }
            tongue *= 0.7f + 0.6f * fbm(a, r * 0.5f, 8, 3, 61, 4, 1);
            // The core fades fast: at r = 0.2 it is down to 0.14, while the wider glow still gives
            // 0.31.
            float core = std::exp(-r * r / 0.02f);
            float glow = std::exp(-r * r / 0.06f) * 0.6f;
            float i_ = clamp01(std::max({tongue, core, glow}));
            Rgb tip{1.0f, 0.45f, 0.1f}, mid{1.0f, 0.78f, 0.35f}, hot{1.0f, 0.97f, 0.88f};
            Rgb c = mix(tip, mid, smooth(0.1f, 0.55f, i_));
            c = mix(c, hot, core);
            std::uint8_t* o = &px[(y * N + x) * 4];
            // The alpha fades out between r = 0.9 and 1, so the flash never meets the image's
            // border as a hard edge. The colour is not multiplied by the alpha.
            o[0] = byte(c.r), o[1] = byte(c.g), o[2] = byte(c.b), o[3] = byte(i_ * (1 - smooth(0.9f, 1.0f, r)));
        }
    return write(dir / "muzzle_flash.png", 4, px);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: grimshot_textures FOLDER   (writes the game's textures there)\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // An error is not reported here; a folder that cannot be made shows up as failed writes below.
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    // paint stands before ok, so one failure does not keep the later textures from being written.
    for (auto& [name, p] : painters()) ok = paint(dir, name, p) && ok;
    ok = clouds(dir) && ok;
    ok = muzzleFlash(dir) && ok;
    std::printf("%s textures in %s\n", ok ? "wrote" : "failed to write some", dir.string().c_str());
    return ok ? 0 : 1;
}
