/*
 * Turns level geometry into a tiled Detour navigation mesh by way of Recast, and makes chosen
 * tiles again with a new set of carves. Build fixes the tile grid, sorts triangles and solid boxes
 * into the tiles they touch, then loads the tiles of an identical earlier build or has BuildTiles
 * make them. BuildTiles runs MakeTile on several threads, which only read the sorted geometry, and
 * passes the bytes to PutTile on the calling thread. RebuildTiles takes the same way and relies on
 * the grid, codes and settings left by the last Build.
 */
#include "engine/nav/nav_tiles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <thread>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/base/log.h"
#include "engine/nav/nav_mesh.h"

namespace engine {
namespace {

// Recast marks areas with a byte where 0 is "no mesh"; ours are shifted up by
// one. Never-walkable gets the highest code so it wins wherever two surfaces
// merge within a climb step, and is cleared right after rasterising.
constexpr unsigned char kNotWalkableCode = RC_WALKABLE_AREA - 1;
constexpr float kMaxEdgeLength = 12.0f;  // m: long walls are split for better corners
constexpr int kMergeRegionArea = 400;    // cells: small regions join their neighbours
constexpr int kMaxTileBits = 14;         // 32-bit polygon ids keep at least 8 bits for polygons
constexpr float kLargeCarve = 1000.0f;   // m: a wider cylinder is cut as an outline, clipped to the tile

// An ordinary area 3 becomes code 4; MakeTile takes the one off again before the polygons go to
// Detour.
unsigned char CodeOf(int area) {
    return area == kNotWalkableArea ? kNotWalkableCode : static_cast<unsigned char>(area + 1);
}

// Tiles are built on worker threads: their errors are kept and logged by the
// thread that adds the tiles, in tile order.
class BuildLog : public rcContext {
public:
    // Logging has to be on for doLog to be called at all. The list belongs to the Tile being made
    // and must outlive this object.
    explicit BuildLog(std::vector<std::string>& errors) : rcContext(true), errors_(errors) { enableTimer(false); }

protected:
    // Keeps errors and drops the rest. One entry is enough for BuildTiles to report the build as
    // not clean, which keeps it out of the kept meshes.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            errors_.push_back("Navigation build: " + std::string(msg, static_cast<std::size_t>(len)));
    }

private:
    std::vector<std::string>& errors_;
};

// Recast has a free function for each structure; the overloads let one deleter serve them, so the
// early returns in MakeTile release whatever was allocated so far.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Cell counts from metres; the small bias keeps 0.5 / (0.5 / 3) at 3 cells.
int CeilCells(float metres, float cell) { return static_cast<int>(std::ceil(metres / cell - 1e-3f)); }
int FloorCells(float metres, float cell) { return static_cast<int>(std::floor(metres / cell + 1e-3f)); }

// The bits needed to number v things, rounded up: 1 gives 0, while 5 and 8 both give 3. Build caps
// v at 2^14, far below where the shift would overflow.
int Log2(unsigned int v) {
    int b = 0;
    while ((1u << b) < v) ++b;
    return b;
}

// The tile holding a coordinate given in tiles from the origin, kept within
// -1..count so that far or endless bounds never overflow an int.
int TileAt(double tiles, int count) {
    // NaN would pass through the clamp, and turning it into an int is undefined. In TilesTouching
    // the -1 becomes a low end of 0 or a high end of -1, which is an empty range.
    if (std::isnan(tiles)) return -1;
    return static_cast<int>(std::clamp(std::floor(tiles), -1.0, static_cast<double>(count)));
}

// A convex outline in the xz plane cut to the rectangle lo..hi (Recast turns
// the outline's bounds into cell numbers, which a far corner would overflow).
std::vector<float> ClipOutline(const std::vector<Vector3>& outline, const float lo[3], const float hi[3]) {
    std::vector<glm::dvec2> poly;
    for (const Vector3& p : outline) poly.emplace_back(p.x, p.z);
    // Cuts by one side after another, each working on the result of the last: 0 and 1 are the low
    // x and z sides, 2 and 3 the high ones. Axis 1 means z, which is index 1 in the 2D points but
    // 2 in lo and hi, hence axis * 2.
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        const int axis = edge % 2;
        const double bound = edge < 2 ? lo[axis * 2] : hi[axis * 2];
        auto inside = [&](const glm::dvec2& p) { return edge < 2 ? p[axis] >= bound : p[axis] <= bound; };
        std::vector<glm::dvec2> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const glm::dvec2& a = poly[i];
            const glm::dvec2& b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            // One end is inside and the other is not, so the divisor is not zero. With a bound of
            // 10, a at 4 and b at 16, the factor is 6 / 12, halfway.
            if (inside(a) != inside(b)) out.push_back(a + (b - a) * ((bound - a[axis]) / (b[axis] - a[axis])));
        }
        poly = std::move(out);
    }
    std::vector<float> pts;
    // The height of 0 is a filler: rcMarkConvexPolyArea reads only x and z and gets its heights as
    // separate arguments.
    for (const glm::dvec2& p : poly) pts.insert(pts.end(), {static_cast<float>(p.x), 0.0f, static_cast<float>(p.y)});
    return pts;
}

// An upright cylinder far larger than a tile, as an outline of many sides.
std::vector<Vector3> CircleOutline(const Vector3& centre, float radius) {
    // For a radius of 1000 m the corners lie at 1000 / cos(pi / 64), about 1001.2 m, so the
    // outline reaches little more than a metre too far.
    constexpr int kSides = 64;
    std::vector<Vector3> out;
    for (int i = 0; i < kSides; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / kSides;
        // Grown to pass through the circle's edge between corners, not inside it.
        const double r = radius / std::cos(3.14159265358979 / kSides);
        out.emplace_back(static_cast<float>(centre.x + r * std::cos(a)), centre.y,
                         static_cast<float>(centre.z + r * std::sin(a)));
    }
    return out;
}

// 0 lets BuildTiles use as many threads as the hardware reports.
int g_buildThreads = 0;

// Levels built before, by their inputs: an unchanged level loads its tiles.
struct KeptMesh {
    uint64_t hash = 0;
    // Compared in full after the hash, so two levels that happen to hash alike do not get each
    // other's tiles.
    std::vector<unsigned char> inputs;
    std::vector<std::vector<unsigned char>> tiles;  // in tile order
};
constexpr std::size_t kKeptMeshes = 4;
// One list shared by the NavTiledMesh objects, newest build first. It has no lock, so builds must
// not run at the same time on different threads.
std::deque<KeptMesh>& Kept() {
    static std::deque<KeptMesh> kept;
    return kept;
}

// Passing an earlier result as h continues that hash over further bytes. With n = 0 the pointer is
// not read and h comes back unchanged.
uint64_t Fnv(const unsigned char* p, std::size_t n, uint64_t h = 14695981039346656037ull) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Copies raw memory, so T must be plain data without padding: stray bytes would make equal inputs
// compare as different.
template <class T>
void Put(std::vector<unsigned char>& out, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}
// The length goes first, so that lists of different lengths standing one after another cannot run
// together into the same bytes.
template <class T>
void PutAll(std::vector<unsigned char>& out, const std::vector<T>& values) {
    Put(out, values.size());
    const auto* p = reinterpret_cast<const unsigned char*>(values.data());
    out.insert(out.end(), p, p + values.size() * sizeof(T));
}

// Everything a build depends on, field by field (no padding bytes).
std::vector<unsigned char> BuildInputs(const NavBuildSettings& s, const NavGeometry& g,
                                       const std::vector<NavCarve>& carves) {
    std::vector<unsigned char> out;
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cs(), s.ch(), s.minRegionArea})
        Put(out, f);
    Put(out, s.tileSize);
    PutAll(out, g.verts);
    PutAll(out, g.tris);
    PutAll(out, g.areas);
    for (const NavGeometry::Solid& solid : g.solids) {
        Put(out, solid.firstTriangle);
        Put(out, solid.aligned);
        Put(out, solid.bmin);
        Put(out, solid.bmax);
        Put(out, solid.area);
    }
    for (const NavCarve& c : carves) {
        PutAll(out, c.outline);
        for (float f : {c.base.x, c.base.y, c.base.z, c.radius, c.height, c.hmin, c.hmax}) Put(out, f);
    }
    return out;
}

}  // namespace

void NavTiledMesh::SetBuildThreads(int threads) { g_buildThreads = std::max(0, threads); }

void NavTiledMesh::ForgetKeptMeshes() { Kept().clear(); }

// Chains the stored bytes of the tiles present, row by row along z. An empty place adds nothing,
// and without a mesh the result is the bare start value.
uint64_t NavTiledMesh::Fingerprint() const {
    uint64_t h = Fnv(nullptr, 0);
    if (!nav_) return h;
    const dtNavMesh* nav = nav_;
    for (int z = 0; z < tilesZ_; ++z)
        for (int x = 0; x < tilesX_; ++x)
            if (const dtMeshTile* tile = nav->getTileAt(x, z, 0); tile && tile->header)
                h = Fnv(tile->data, static_cast<std::size_t>(tile->dataSize), h);
    return h;
}

void NavTiledMesh::PutTile(int tile, const std::vector<unsigned char>& data) {
    const int tx = tile % tilesX_, tz = tile / tilesX_;
    // An empty place gives reference 0, which removeTile turns down without harm, so first builds
    // and rebuilds can share this path.
    nav_->removeTile(nav_->getTileRefAt(tx, tz, 0), nullptr, nullptr);
    // No bytes means no walkable ground or a failed build. The former tile is already gone, so the
    // place stays empty.
    if (data.empty()) return;
    // Detour frees this memory itself with dtFree (DT_TILE_FREE_DATA), so it must come from
    // dtAlloc. It also writes links into the bytes, which is why it gets a copy and the kept tiles
    // stay as they were built.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy) {
        Log::Error(fmt::format("Navigation build: no memory for tile ({}, {})", tx, tz));
        return;
    }
    std::memcpy(copy, data.data(), data.size());
    if (dtStatusFailed(nav_->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        // A refused tile does not pass into Detour's ownership, so it is released here.
        dtFree(copy);
        Log::Error(fmt::format("Navigation build: tile ({}, {}) could not be added", tx, tz));
    }
}

// If given, built receives the bytes in the order of tiles, with an empty entry for a tile without
// mesh. The result is false when making any tile reported an error; the other tiles are still put
// in place.
bool NavTiledMesh::BuildTiles(const std::vector<int>& tiles, const std::vector<NavCarve>& carves,
                              std::vector<std::vector<unsigned char>>* built) {
    // Each tile reads only the shared, unchanging geometry and writes its own
    // slot; Detour's mesh is touched afterwards, on this thread, in tile order.
    std::vector<Tile> made(tiles.size());
    std::atomic<std::size_t> next{0};
    // Threads draw the next index from a shared counter rather than taking fixed shares, so one
    // that gets cheap tiles goes on to more. Each index goes to a single thread, so the slots need
    // no lock.
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < tiles.size();)
            made[i] = MakeTile(tiles[i] % tilesX_, tiles[i] / tilesX_, carves);
    };
    // The standard lets hardware_concurrency give 0 when the number is unknown.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads =
        std::min<std::size_t>(g_buildThreads > 0 ? static_cast<unsigned>(g_buildThreads) : hardware, tiles.size());
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: for 8 threads, 7 are started.
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    bool clean = true;
    if (built) built->clear();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        for (const std::string& e : made[i].errors) Log::Error(e);
        clean = clean && made[i].errors.empty();
        // Must come before the move below, which takes the bytes away.
        PutTile(tiles[i], made[i].data);
        if (built) built->push_back(std::move(made[i].data));
    }
    return clean;
}

NavTiledMesh::NavTiledMesh() = default;

// The tiles were added with DT_TILE_FREE_DATA, so their memory goes with the mesh. Null is
// accepted.
NavTiledMesh::~NavTiledMesh() { dtFreeNavMesh(nav_); }

int NavTiledMesh::polyCount() const {
    if (!nav_) return 0;
    // Through a const pointer, as Detour's non-const getTile is private.
    const dtNavMesh* nav = nav_;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = nav->getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}

// Rounded up to whole tiles in x and z: a level 25 m wide on 10 m tiles gives 30 m.
void NavTiledMesh::Bounds(Vector3& bmin, Vector3& bmax) const {
    bmin = origin_;
    bmax = Vector3(origin_.x + static_cast<float>(tilesX_) * tileWidth_, ymax_,
                   origin_.z + static_cast<float>(tilesZ_) * tileWidth_);
}

// Widened by the border, because a tile also voxelises a rim of its neighbours' ground. With 10 m
// tiles and a 1 m border, a box from 10.5 to 12 m gives (10.5 - 1) / 10 and (12 + 1) / 10, so
// tiles 0 and 1.
std::vector<int> NavTiledMesh::TilesTouching(const Vector3& bmin, const Vector3& bmax) const {
    std::vector<int> out;
    if (tilesX_ == 0) return out;
    auto range = [&](float lo, float hi, float origin, int count, int& a, int& b) {
        // A box past the last tile gives a = count and b = count - 1, and one before the first
        // gives a = 0 and b = -1; the loops below then add nothing.
        a = std::max(0, TileAt((static_cast<double>(lo) - origin - border_) / tileWidth_, count));
        b = std::min(count - 1, TileAt((static_cast<double>(hi) - origin + border_) / tileWidth_, count));
    };
    int x0, x1, z0, z1;
    range(bmin.x, bmax.x, origin_.x, tilesX_, x0, x1);
    range(bmin.z, bmax.z, origin_.z, tilesZ_, z0, z1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) out.push_back(z * tilesX_ + x);
    return out;
}

bool NavTiledMesh::Build(NavGeometry geometry, const NavBuildSettings& settings, const std::vector<NavCarve>& carves) {
    settings_ = settings;
    geometry_ = std::move(geometry);
    if (geometry_.empty()) return false;

    const auto& v = geometry_.verts;
    Vector3 bmin(v[0], v[1], v[2]), bmax = bmin;
    for (std::size_t i = 0; i < v.size(); i += 3) {
        bmin = glm::min(bmin, Vector3(v[i], v[i + 1], v[i + 2]));
        bmax = glm::max(bmax, Vector3(v[i], v[i + 1], v[i + 2]));
    }
    const float cs = settings_.cs(), ch = settings_.ch();
    tileWidth_ = static_cast<float>(settings_.tileSize) * cs;
    // Must match cfg.borderSize in MakeTile, or geometry in a tile's rim would be missing from its
    // list. A radius of 0.5 m on 0.25 m cells gives 2 + 3 cells, 1.25 m.
    border_ = static_cast<float>(CeilCells(settings_.agentRadius, cs) + 3) * cs;
    // Recast puts a surface at the top of the voxel holding it. With the layers
    // lined up on whole multiples of the cell height, raised by a hair, a floor
    // at such a height (0, 0.5, 1...) comes out exactly, not one cell high.
    origin_ = Vector3(bmin.x, (std::floor(bmin.y / ch) - 1.0f) * ch + 0.01f * ch, bmin.z);
    ymax_ = bmax.y + ch;
    // Counted in double: a huge (or endless) level must be refused, not wrap round.
    const double across = std::max(1.0, std::ceil((static_cast<double>(bmax.x) - bmin.x) / tileWidth_));
    // At least one tile each way, so a level without extent along an axis still has a grid.
    const double deep = std::max(1.0, std::ceil((static_cast<double>(bmax.z) - bmin.z) / tileWidth_));
    const double tiles = across * deep;
    if (!(tiles <= static_cast<double>(1 << kMaxTileBits))) {
        Log::Error(fmt::format("Navigation build: the level needs {:g} tiles, more than {}; raise cellSize or tileSize",
                               tiles, 1 << kMaxTileBits));
        // With an empty grid TilesTouching gives nothing and RebuildTiles drops the indices it is
        // handed.
        tilesX_ = tilesZ_ = 0;
        return false;
    }
    tilesX_ = static_cast<int>(across);
    tilesZ_ = static_cast<int>(deep);
    const long long tileCount = static_cast<long long>(tilesX_) * tilesZ_;
    const int tileBits = Log2(static_cast<unsigned int>(tileCount));
    // Tile and polygon numbers share 22 bits, leaving Detour the 10 it needs for the salt that
    // tells old references from new. 100 tiles take 7 bits and leave 15, or 32768 polygons per
    // tile; 16384 tiles leave 256.
    maxPolysPerTile_ = 1 << (22 - tileBits);

    // Slopes are judged once per triangle, as Recast does: cos of the slope against the normal's y.
    const float walkableY = std::cos(settings_.agentSlope / 180.0f * 3.14159265f);
    codes_.assign(geometry_.areas.size(), RC_NULL_AREA);
    tileTris_.assign(static_cast<std::size_t>(tileCount), {});
    tileSolids_.assign(static_cast<std::size_t>(tileCount), {});
    // Marks the 12 triangles of each box. They stay out of tileTris_ and reach the tiles through
    // tileSolids_, where FillSolid makes the box solid instead of a shell.
    std::vector<bool> inSolid(geometry_.areas.size(), false);
    solidCodes_.assign(geometry_.solids.size(), RC_NULL_AREA);
    for (std::size_t i = 0; i < geometry_.solids.size(); ++i) {
        const NavGeometry::Solid& solid = geometry_.solids[i];
        for (int t = solid.firstTriangle; t < solid.firstTriangle + 12; ++t) inSolid[t] = true;
        // The slope test for an upright normal; a limit of 0 degrees, whose cosine is 1, makes
        // even flat tops unwalkable. This code serves aligned boxes, while turned ones use the
        // codes of their faces.
        if (1.0f > walkableY) solidCodes_[i] = CodeOf(solid.area);  // a flat top
        for (int tile : TilesTouching(solid.bmin, solid.bmax)) tileSolids_[tile].push_back(static_cast<int>(i));
    }
    for (int t = 0; t < geometry_.triangleCount(); ++t) {
        const int* idx = &geometry_.tris[3 * t];
        const Vector3 a(v[3 * idx[0]], v[3 * idx[0] + 1], v[3 * idx[0] + 2]);
        const Vector3 b(v[3 * idx[1]], v[3 * idx[1] + 1], v[3 * idx[1] + 2]);
        const Vector3 c(v[3 * idx[2]], v[3 * idx[2] + 1], v[3 * idx[2] + 2]);
        const Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A loose triangle is a surface, walkable from above whichever way it is wound.
        const float up = inSolid[t] ? n.y : std::abs(n.y);
        // The length test leaves out triangles without area, which have no normal. At a limit of
        // 45 degrees walkableY is about 0.707: a 30 degree slope (0.866) passes, a 60 degree one
        // (0.5) keeps RC_NULL_AREA but is still rasterised and blocks.
        if (len > 1e-12f && up / len > walkableY) codes_[t] = CodeOf(geometry_.areas[t]);
        if (inSolid[t]) continue;
        for (int tile : TilesTouching(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))))
            tileTris_[tile].push_back(t);
    }

    // Pointers and polygon references into the former mesh end here and must be looked up anew.
    dtFreeNavMesh(nav_);
    nav_ = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.orig[0] = origin_.x;
    params.orig[1] = origin_.y;
    params.orig[2] = origin_.z;
    // Tiles are square; Detour's tileHeight is the extent along z, not upwards.
    params.tileWidth = tileWidth_;
    params.tileHeight = tileWidth_;
    params.maxTiles = static_cast<int>(tileCount);
    params.maxPolys = maxPolysPerTile_;
    if (!nav_ || dtStatusFailed(nav_->init(&params))) {
        Log::Error("Navigation build: the tiled mesh could not be set up");
        return false;
    }
    std::vector<int> all(static_cast<std::size_t>(tileCount));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    auto& kept = Kept();
    std::vector<unsigned char> inputs = BuildInputs(settings_, geometry_, carves);
    const uint64_t hash = Fnv(inputs.data(), inputs.size());
    auto found =
        std::find_if(kept.begin(), kept.end(), [&](const KeptMesh& k) { return k.hash == hash && k.inputs == inputs; });
    if (found != kept.end()) {
        for (std::size_t i = 0; i < all.size(); ++i) PutTile(all[i], found->tiles[i]);
    } else {
        KeptMesh entry{hash, std::move(inputs), {}};
        // Only a clean build is kept: a failed tile is tried again next time.
        if (BuildTiles(all, carves, &entry.tiles)) {
            // A hit does not move its entry forward, so the one dropped is the oldest built, not
            // the longest unused.
            kept.push_front(std::move(entry));
            if (kept.size() > kKeptMeshes) kept.pop_back();
        }
    }
    // The empty mesh stays in place, so RebuildTiles can still fill it, for instance once a carve
    // that covered the whole floor is gone.
    if (polyCount() == 0) {
        Log::Warning("Navigation build: the geometry has no walkable surface");
        return false;
    }
    return true;
}

// The tiles are made from the geometry up, so carves must list the ones in force now, not just
// those that changed. The kept meshes are not touched.
void NavTiledMesh::RebuildTiles(const std::vector<int>& tiles, const std::vector<NavCarve>& carves) {
    if (!nav_) return;
    std::vector<int> valid;
    for (int tile : tiles)
        if (tile >= 0 && tile < tilesX_ * tilesZ_) valid.push_back(tile);
    BuildTiles(valid, carves, nullptr);
}

// A box is filled from its bottom to its top in every cell it covers: faces
// alone would leave it hollow, and a tall one would get mesh inside.
void NavTiledMesh::FillSolid(const NavGeometry::Solid& s, int index, rcHeightfield& hf, rcContext& ctx,
                             int walkableClimb) const {
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    const float by = hf.bmax[1] - hf.bmin[1];
    auto clampCell = [](int v, int n) { return std::clamp(v, 0, n - 1); };
    if (s.aligned) {
        // Cells whose inside the box overlaps, as the triangle rasteriser takes them.
        const int x0 = static_cast<int>(std::floor((s.bmin.x - hf.bmin[0]) * ics));
        // The ceil minus 1 keeps a box that ends on a cell's edge out of the next cell: from 1 to
        // 2 m on 0.5 m cells it covers cells 2 and 3, not 4.
        const int x1 = static_cast<int>(std::ceil((s.bmax.x - hf.bmin[0]) * ics)) - 1;
        const int z0 = static_cast<int>(std::floor((s.bmin.z - hf.bmin[2]) * ics));
        const int z1 = static_cast<int>(std::ceil((s.bmax.z - hf.bmin[2]) * ics)) - 1;
        // Has to be tested before clamping, which would pull a box outside the field into its edge
        // cells.
        if (x1 < 0 || z1 < 0 || x0 >= hf.width || z0 >= hf.height) return;
        const float lo = s.bmin.y - hf.bmin[1], hi = s.bmax.y - hf.bmin[1];
        if (hi < 0.0f || lo > by) return;
        const int smin = std::clamp(static_cast<int>(std::floor(std::max(lo, 0.0f) * ich)), 0, RC_SPAN_MAX_HEIGHT);
        // At least one cell thick, so a flat box still leaves a surface. As the origin is raised
        // by a hundredth of a cell, a top at a whole multiple of the cell height lies at n - 0.01
        // cells and rounds up to n.
        const int smax = std::clamp(static_cast<int>(std::ceil(std::min(hi, by) * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
        for (int z = clampCell(z0, hf.height); z <= clampCell(z1, hf.height); ++z)
            for (int x = clampCell(x0, hf.width); x <= clampCell(x1, hf.width); ++x)
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                          solidCodes_[index], walkableClimb);
        return;
    }
    // Turned boxes: rasterise the faces on their own, then fill each column
    // between its lowest and highest face, keeping the top face's area.
    const int x0 = clampCell(static_cast<int>(std::floor((s.bmin.x - hf.bmin[0]) * ics)), hf.width);
    const int x1 = clampCell(static_cast<int>(std::floor((s.bmax.x - hf.bmin[0]) * ics)), hf.width);
    const int z0 = clampCell(static_cast<int>(std::floor((s.bmin.z - hf.bmin[2]) * ics)), hf.height);
    const int z1 = clampCell(static_cast<int>(std::floor((s.bmax.z - hf.bmin[2]) * ics)), hf.height);
    if (s.bmax.x < hf.bmin[0] || s.bmax.z < hf.bmin[2] || s.bmin.x > hf.bmax[0] || s.bmin.z > hf.bmax[2]) return;
    const int w = x1 - x0 + 1, h = z1 - z0 + 1;
    // The small field starts on a cell edge of hf and shares its bottom, so its span heights carry
    // over as they are and its columns by adding x0 and z0.
    const float bmin[3] = {hf.bmin[0] + static_cast<float>(x0) * hf.cs, hf.bmin[1],
                           hf.bmin[2] + static_cast<float>(z0) * hf.cs};
    const float bmax[3] = {bmin[0] + static_cast<float>(w) * hf.cs, hf.bmax[1],
                           bmin[2] + static_cast<float>(h) * hf.cs};
    // In a field of its own the box cannot be joined with what hf already holds, such as the floor
    // below a raised box.
    RecastPtr<rcHeightfield> faces(rcAllocHeightfield());
    if (!faces || !rcCreateHeightfield(&ctx, *faces, w, h, bmin, bmax, hf.cs, hf.ch)) return;
    const float* v = geometry_.verts.data();
    for (int t = s.firstTriangle; t < s.firstTriangle + 12; ++t) {
        const int* idx = &geometry_.tris[static_cast<std::size_t>(3 * t)];
        rcRasterizeTriangle(&ctx, v + 3 * idx[0], v + 3 * idx[1], v + 3 * idx[2], codes_[t], *faces, walkableClimb);
    }
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            const rcSpan* span = faces->spans[x + z * w];
            if (!span) continue;
            unsigned int lo = span->smin, hi = span->smax, area = span->area;
            for (; span; span = span->next) {
                lo = std::min(lo, static_cast<unsigned int>(span->smin));
                // Spans of 2..3 and 9..10 become one of 2..10 with the area of the upper, so the
                // top face decides whether the column can be walked on.
                if (span->smax >= hi) {
                    hi = span->smax;
                    area = span->area;
                }
            }
            rcAddSpan(&ctx, hf, x0 + x, z0 + z, static_cast<unsigned short>(lo), static_cast<unsigned short>(hi),
                      static_cast<unsigned char>(area), walkableClimb);
        }
}

// Runs on several threads at once, so it may read members but write only to its own result. The
// data stays empty both when the tile has no walkable ground and when a step fails.
NavTiledMesh::Tile NavTiledMesh::MakeTile(int tx, int tz, const std::vector<NavCarve>& carves) const {
    Tile out;
    const std::vector<int>& tris = tileTris_[static_cast<std::size_t>(tz * tilesX_ + tx)];
    const std::vector<int>& solids = tileSolids_[static_cast<std::size_t>(tz * tilesX_ + tx)];
    if (tris.empty() && solids.empty()) return out;

    BuildLog ctx(out.errors);
    rcConfig cfg{};
    cfg.cs = settings_.cs();
    cfg.ch = settings_.ch();
    cfg.walkableSlopeAngle = settings_.agentSlope;
    // Recast needs at least 3 cells here. Height and radius round up and climb rounds down, so the
    // voxels do not make the agent smaller or abler than asked.
    cfg.walkableHeight = std::max(3, CeilCells(settings_.agentHeight, cfg.ch));
    cfg.walkableClimb = FloorCells(settings_.agentClimb, cfg.ch);
    cfg.walkableRadius = CeilCells(settings_.agentRadius, cfg.cs);
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // From square metres to cells: 2 m² on 0.25 m cells is 32.
    cfg.minRegionArea = static_cast<int>(settings_.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = kMergeRegionArea;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = settings_.tileSize;
    // The rim must be wider than the erosion reaches, so that walls just outside the tile still
    // push its mesh back and neighbouring tiles meet.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = origin_.x + static_cast<float>(tx) * tileWidth_ - border_;
    cfg.bmin[1] = origin_.y;
    cfg.bmin[2] = origin_.z + static_cast<float>(tz) * tileWidth_ - border_;
    cfg.bmax[0] = origin_.x + static_cast<float>(tx + 1) * tileWidth_ + border_;
    cfg.bmax[1] = ymax_;
    cfg.bmax[2] = origin_.z + static_cast<float>(tz + 1) * tileWidth_ + border_;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return out;
    const float* v = geometry_.verts.data();
    for (int t : tris) {
        const int* idx = &geometry_.tris[static_cast<std::size_t>(3 * t)];
        rcRasterizeTriangle(&ctx, v + 3 * idx[0], v + 3 * idx[1], v + 3 * idx[2], codes_[t], *solid, cfg.walkableClimb);
    }
    for (int i : solids) FillSolid(geometry_.solids[i], i, *solid, ctx, cfg.walkableClimb);
    // These compare spans with their neighbours, so the geometry must be complete. The first can
    // make low obstacles walkable again and therefore runs before the two that clear ledges and
    // low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return out;
    solid.reset();
    // Done after the filters: with RC_NULL_AREA from the start, a never-walkable surface within a
    // climb step above a floor could have been made walkable by the first of them.
    for (int i = 0; i < chf->spanCount; ++i)
        if (chf->areas[i] == kNotWalkableCode) chf->areas[i] = RC_NULL_AREA;
    // Carved before eroding, so that agents keep their radius from obstacles
    // as from walls. A step below the obstacle's foot still counts as under it.
    const float climb = settings_.agentClimb;
    for (const NavCarve& c : carves) {
        if (c.bmax.x < cfg.bmin[0] || c.bmin.x > cfg.bmax[0] || c.bmax.z < cfg.bmin[2] || c.bmin.z > cfg.bmax[2])
            continue;
        // Heights kept near the tile, as the outline is: Recast counts them in cells.
        const bool cylinder = c.outline.empty();
        const float hmin = std::max((cylinder ? c.base.y : c.hmin) - climb, cfg.bmin[1] - 1.0f);
        const float hmax = std::min(cylinder ? c.base.y + c.height : c.hmax, cfg.bmax[1] + 1.0f);
        // Skips carves wholly above or below the tile, and heights that are NaN, for which the
        // comparison is false.
        if (!(hmin <= hmax)) continue;
        if (cylinder && c.radius <= kLargeCarve) {
            const float base[3] = {c.base.x, hmin, c.base.z};
            rcMarkCylinderArea(&ctx, base, c.radius, hmax - hmin, RC_NULL_AREA, *chf);
            continue;
        }
        const std::vector<float> pts =
            ClipOutline(cylinder ? CircleOutline(c.base, c.radius) : c.outline, cfg.bmin, cfg.bmax);
        // Nine numbers are three corners; fewer enclose no area.
        if (pts.size() < 9) continue;
        rcMarkConvexPolyArea(&ctx, pts.data(), static_cast<int>(pts.size() / 3), hmin, hmax, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;
    if (!rcBuildDistanceField(&ctx, *chf)) return out;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return out;

    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return out;
    if (cset->nconts == 0) return out;
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return out;
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return out;
    if (pmesh->npolys == 0) return out;
    // A larger polygon number would not fit the bits Build left for it, so the tile is given up
    // whole.
    if (pmesh->npolys > maxPolysPerTile_) {
        out.errors.push_back(
            fmt::format("Navigation build: tile ({}, {}) has {} polygons, more than {}; lower tileSize", tx, tz,
                        pmesh->npolys, maxPolysPerTile_));
        return out;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Back from code to area, with one flag bit for each so that filters can choose areas by
        // mask: code 4 is area 3 and flag 8. The flags have 16 bits, so areas must stay below 16.
        const int area = pmesh->areas[i] - 1;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    for (int i = 0; i < 3; ++i) {
        // Recast has already taken the rim off these bounds; those in cfg still include it.
        params.bmin[i] = pmesh->bmin[i];
        params.bmax[i] = pmesh->bmax[i];
    }
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentClimb;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        out.errors.push_back(fmt::format("Navigation build: tile ({}, {}) could not be packed", tx, tz));
        return out;
    }
    // The packed bytes are Detour's allocation, now owned here: they are copied so that they can
    // be moved and kept, then released.
    out.data.assign(data, data + size);
    dtFree(data);
    return out;
}

}  // namespace engine
