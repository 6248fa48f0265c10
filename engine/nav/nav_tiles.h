#pragma once
// The tiled Recast/Detour mesh of one scene. Tiles let obstacles re-carve a
// small part of the level without building it all again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"

class dtNavMesh;
class rcContext;
struct rcHeightfield;

namespace engine {

class NavTiledMesh {
public:
    NavTiledMesh();
    ~NavTiledMesh();
    NavTiledMesh(const NavTiledMesh&) = delete;
    NavTiledMesh& operator=(const NavTiledMesh&) = delete;

    // Builds every tile, on worker threads (the same mesh, bit for bit, on any
    // number of them). A level built before from the same geometry, settings
    // and carves is not built again: its tiles are kept (in memory, the last
    // few levels) and loaded. False, with the reason logged, when nothing
    // usable came out.
    bool Build(NavGeometry geometry, const NavBuildSettings& settings, const std::vector<NavCarve>& carves);

    // Threads for a build (0: one per hardware thread).
    static void SetBuildThreads(int threads);
    // Drops every kept level: the next build of each builds its tiles.
    static void ForgetKeptMeshes();
    // A digest of every tile's bytes: equal for equal meshes.
    uint64_t Fingerprint() const;
    // Tiles whose build reaches into the box (a tile's build reads past its edge
    // by the agent radius and a margin).
    std::vector<int> TilesTouching(const Vector3& bmin, const Vector3& bmax) const;
    // Builds those tiles again with the current carves.
    void RebuildTiles(const std::vector<int>& tiles, const std::vector<NavCarve>& carves);

    dtNavMesh* mesh() const { return nav_; }
    // The box that holds every tile.
    void Bounds(Vector3& bmin, Vector3& bmax) const;
    const NavBuildSettings& settings() const { return settings_; }
    int polyCount() const;

private:
    // One tile as Detour's data, and what went wrong; safe on any thread.
    struct Tile {
        std::vector<unsigned char> data;  // empty: no mesh there
        std::vector<std::string> errors;
    };
    Tile MakeTile(int tx, int tz, const std::vector<NavCarve>& carves) const;
    // Builds the tiles in parallel and puts them in the mesh in their order.
    // False when any logged an error; `built` gets each tile's data.
    bool BuildTiles(const std::vector<int>& tiles, const std::vector<NavCarve>& carves,
                    std::vector<std::vector<unsigned char>>* built);
    void PutTile(int tile, const std::vector<unsigned char>& data);
    void FillSolid(const NavGeometry::Solid& solid, int index, rcHeightfield& hf, rcContext& ctx,
                   int walkableClimb) const;

    NavBuildSettings settings_;
    NavGeometry geometry_;
    std::vector<unsigned char> codes_;          // Recast area code per triangle
    std::vector<unsigned char> solidCodes_;     // of each aligned solid's top
    std::vector<std::vector<int>> tileTris_;    // loose triangles reaching into each tile
    std::vector<std::vector<int>> tileSolids_;  // solids reaching into each tile
    Vector3 origin_{0.0f};
    float ymax_ = 0.0f;
    float tileWidth_ = 0.0f;
    float border_ = 0.0f;  // metres a tile's build reads past its edge
    int tilesX_ = 0, tilesZ_ = 0;
    int maxPolysPerTile_ = 0;
    dtNavMesh* nav_ = nullptr;
};

}  // namespace engine
