/*
 * Bakes world triangles into a Detour mesh with Recast and moves a Detour crowd over it in the
 * Animate phase. build replaces the mesh, query and crowd together, and only after its last step
 * has succeeded. _agents lists enabled agents whether or not they could be placed; _crowdIndex
 * ties an agent to its crowd slot, and -1 means it has none. requestMove hands a target to the
 * crowd, update advances the crowd and copies positions into the transforms, and the query methods
 * read the crowd's state between updates.
 */
#include "engine/nav/NavSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Heights are measured in steps of this size during the build, so an agent 2.0 high needs 10 free
// cells and a step of 0.4 spans 2.
constexpr float kCellHeight = 0.2f;
constexpr int kMaxVertsPerPoly = 6;
// Flag bit n stands for area n, the same layout as the area masks callers pass in. Giving a
// polygon another area therefore means giving it the matching flag as well.
constexpr unsigned short kWalkableFlag = 1;  // area 0 ("Walkable") as a query flag
// How far above and below a point the mesh is searched when placing agents and targets.
constexpr float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};

/// Recast reports why a step failed through its context: its warnings and errors go to our log.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // The text is built from the given length, and a negative length is clamped to zero so
        // that it cannot turn into a huge size_t.
        const std::string line = "[NavSystem::build] Recast: " + std::string(message, static_cast<size_t>(std::max(0, length)));
        if (category == RC_LOG_ERROR) Log::error(line);
        else if (category == RC_LOG_WARNING) Log::warning(line);
    }
};

// Detour allocates these objects with its own allocator, so they must go back through its free
// functions rather than through delete.
struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Frees Recast's intermediate data on every path out of the build.
struct RecastData {
    // All pointers start null, so a build that stops early can still run the destructor over the
    // stages it never reached.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastData() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

dtQueryFilter filterFor(int areaMask) {
    dtQueryFilter filter;
    // Detour's polygon flags are 16 bits wide, so only areas 0 to 15 can be selected. The
    // all-areas mask of -1 becomes 0xFFFF.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFF));
    filter.setExcludeFlags(0);
    return filter;
}

}  // namespace

struct NavSystem::Detour {
    // The order of these members matters: destruction runs in reverse, so the crowd and the query
    // go before the mesh they point into.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter walkable = filterFor(kWalkableFlag);
};

NavSystem::NavSystem() : _detour(std::make_unique<Detour>()) {
    // The callback captures this, so the handle is kept for the destructor to unregister it.
    _system = Engine::current().addSystem(FramePhase::Animate, [this] { update(); });
}

NavSystem::~NavSystem() {
    if (Engine* engine = Engine::currentOrNull()) engine->removeSystem(_system);
    // Agents can outlive the system. Clearing the index makes them report that they are off the
    // mesh instead of keeping a slot in a crowd that is gone.
    for (NavAgent* agent : _agents) agent->_crowdIndex = -1;
}

bool NavSystem::hasMesh() const { return _detour->mesh != nullptr; }

NavSystem& NavSystem::current() { return Engine::current().service<NavSystem>(); }

NavSystem* NavSystem::find() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->findService<NavSystem>() : nullptr;
}

// Works entirely in local objects until the end, so any failure leaves the current mesh and its
// agents untouched. The lambda below records the failed step for lastBuildFailure and returns
// false, which lets each check exit in one statement.
bool NavSystem::build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    _lastBuildFailure.clear();
    auto failed = [this](std::string step) {
        _lastBuildFailure = std::move(step);
        return false;
    };
    if (geometry.vertices.empty() || geometry.triangles.empty()) return failed(kNoGeometry);
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (const Vector3& v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});

    rcConfig cfg{};
    // Half the agent radius gives cells fine enough for the erosion below; the lower limit keeps a
    // tiny or zero radius from producing an enormous grid or a division by zero. A radius of 0.5
    // gives 0.25 cells.
    cfg.cs = std::max(0.05f, settings.agentRadius * 0.5f);
    cfg.ch = kCellHeight;
    cfg.walkableSlopeAngle = settings.maxSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through a
    // gap too low or up a step too high. With the default settings these come to 10, 2 and 2 cells
    // for height, climb and radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // A length of 12 world units expressed in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells. At a cell size of 0.25, 64 cells cover 4 square units and
    // 400 cover 25, so small isolated patches are discarded and small regions may be merged.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // The grid spans the bounds of all the input, so one far-away collider enlarges the whole
    // height field.
    rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastLog context;
    RecastData data;
    data.solid = rcAllocHeightfield();
    if (!data.solid || !rcCreateHeightfield(&context, *data.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("creating the height field of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                      " cells failed");
    // Walkable by slope, except the triangles of obstacles, which only block.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    // This marks triangles by slope alone. The loop after it must follow, since it takes the mark
    // away again from obstacle triangles, such as a flat roof.
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts.data(), vertexCount, geometry.triangles.data(),
                            triangleCount, areas.data());
    for (int t = 0; t < triangleCount; ++t)
        if (!geometry.walkable[static_cast<size_t>(t)]) areas[static_cast<size_t>(t)] = RC_NULL_AREA;
    // Triangles with the null area are rasterised as well: they still occupy space and so block
    // what lies beneath or within them.
    if (!rcRasterizeTriangles(&context, verts.data(), vertexCount, geometry.triangles.data(), areas.data(), triangleCount,
                              *data.solid, cfg.walkableClimb))
        return failed("rasterising the triangles failed");
    // The first filter makes low obstacles such as kerbs walkable where they can be stepped onto.
    // The next two then remove ledges and places without enough headroom, so they have the last
    // word on those spans.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *data.solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *data.solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *data.solid);

    data.chf = rcAllocCompactHeightfield();
    // Switches from solid spans to the open space above them, which is what the following steps
    // work on.
    if (!data.chf || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *data.solid, *data.chf))
        return failed("building the compact height field failed");
    // Surfaces rasterise hollow: a tall building would leave the ground inside it walkable.
    for (const NavGeometry::Obstacle& obstacle : geometry.obstacles) {
        // Only x and z describe the polygon; the vertical extent comes from minY and maxY, so the
        // y written here is a placeholder.
        std::vector<float> footprint;
        for (const Vector3& corner : obstacle.footprint) footprint.insert(footprint.end(), {corner.x, 0.0f, corner.z});
        rcMarkConvexPolyArea(&context, footprint.data(), static_cast<int>(obstacle.footprint.size()), obstacle.minY,
                             obstacle.maxY, RC_NULL_AREA, *data.chf);
    }
    // Runs after the obstacles are marked, so the margin is kept from their volumes too. The agent
    // can then be treated as a point: its centre stays a radius away from walls and edges.
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *data.chf))
        return failed("eroding the walkable area by the agent radius failed");
    // The watershed partitioning in rcBuildRegions reads this distance field, so the two calls
    // cannot be swapped.
    if (!rcBuildDistanceField(&context, *data.chf)) return failed("building the distance field failed");
    if (!rcBuildRegions(&context, *data.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("building the regions failed");
    data.contours = rcAllocContourSet();
    // Region outlines are simplified here, then split into convex polygons in the next step,
    // because Detour searches paths across convex polygons.
    if (!data.contours || !rcBuildContours(&context, *data.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *data.contours))
        return failed("building the contours failed");
    data.polys = rcAllocPolyMesh();
    if (!data.polys || !rcBuildPolyMesh(&context, *data.contours, cfg.maxVertsPerPoly, *data.polys))
        return failed("building the polygon mesh failed");
    data.detail = rcAllocPolyMeshDetail();
    // Adds height detail sampled from the compact height field, so positions on a polygon follow
    // the ground more closely than its flat outline would.
    if (!data.detail || !rcBuildPolyMeshDetail(&context, *data.polys, *data.chf, cfg.detailSampleDist,
                                               cfg.detailSampleMaxError, *data.detail))
        return failed("building the detail mesh failed");
    // Every Recast step can succeed and still yield nothing, for instance when all slopes are too
    // steep. Checking here gives that case its own reason instead of a failure of the Detour step.
    if (data.polys->npolys == 0) return failed(kNoWalkableSurface);

    // Recast's walkable area becomes our area 0, "Walkable".
    for (int i = 0; i < data.polys->npolys; ++i)
        if (data.polys->areas[i] == RC_WALKABLE_AREA) {
            // The flag is what queries test: a polygon left with flag 0 would be skipped by every
            // filter in use here, whatever its area.
            data.polys->areas[i] = 0;
            data.polys->flags[i] = kWalkableFlag;
        }

    dtNavMeshCreateParams params{};
    params.verts = data.polys->verts;
    params.vertCount = data.polys->nverts;
    params.polys = data.polys->polys;
    params.polyAreas = data.polys->areas;
    params.polyFlags = data.polys->flags;
    params.polyCount = data.polys->npolys;
    params.nvp = data.polys->nvp;
    params.detailMeshes = data.detail->meshes;
    params.detailVerts = data.detail->verts;
    params.detailVertsCount = data.detail->nverts;
    params.detailTris = data.detail->tris;
    params.detailTriCount = data.detail->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.stepHeight;
    rcVcopy(params.bmin, data.polys->bmin);
    rcVcopy(params.bmax, data.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up finding polygons near a point, which sampling, placing
    // and targeting all rely on.
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize))
        return failed("creating the navigation mesh data from " + std::to_string(params.polyCount) +
                      " polygons and " + std::to_string(params.vertCount) + " vertices failed");

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh takes ownership of navData once init succeeds. If it fails
    // the buffer is still ours, hence the dtFree below.
    if (!mesh || dtStatusFailed(mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        return failed("setting up the navigation mesh failed");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    // The second crowd argument is the largest agent radius it plans for. Four times the build
    // radius leaves room for bigger agents: 0.5 gives 2.0, and the lower limit gives at least 0.4.
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048)) || !crowd ||
        !crowd->init(kMaxAgents, std::max(settings.agentRadius, 0.1f) * 4.0f, mesh.get()))
        return failed("setting up the path query and the crowd failed");
    // Cheaper avoidance than Detour's default; plenty for characters of one size.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    // Changes a copy of parameter set 0 and writes it back to the same slot, which placeAgent
    // selects through obstacleAvoidanceType.
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    // Filter 0 is the one agents use through queryFilterType, so crowd paths follow the same flag
    // as the searches that place agents and targets.
    crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);

    // Agents of the old mesh go onto the new one.
    for (NavAgent* agent : _agents) agent->_crowdIndex = -1;
    // The old crowd and query are released before the old mesh, because both hold pointers to it.
    // The indices were cleared first, since slots of the old crowd mean nothing in the new one.
    _detour->crowd = std::move(crowd);
    _detour->query = std::move(query);
    _detour->mesh = std::move(mesh);
    for (NavAgent* agent : _agents) {
        // A target belongs to the old crowd and is not carried over, so a moving agent needs a new
        // setDestination after a rebuild.
        agent->_hasDestination = false;
        placeAgent(*agent);
    }
    return true;
}

std::optional<NavMeshHit> NavSystem::sample(const Vector3& point, float maxDistance, int areaMask) const {
    // A distance of zero is allowed and matches only a point exactly on the mesh.
    if (!_detour->query || maxDistance < 0.0f) return std::nullopt;
    const dtQueryFilter filter = filterFor(areaMask);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    const float center[3] = {point.x, point.y, point.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when nothing lies in the search box, so the reference has to be
    // tested too.
    if (dtStatusFailed(_detour->query->findNearestPoly(center, extents, &filter, &ref, nearest)) || !ref)
        return std::nullopt;
    const Vector3 found(nearest[0], nearest[1], nearest[2]);
    const float distance = math::distance(found, point);
    // The search box is a cube and reaches further at its corners than maxDistance. With a limit
    // of 1, a point offset by (0.9, 0.9, 0) is inside the box but about 1.27 away, and is
    // rejected.
    if (distance > maxDistance) return std::nullopt;
    unsigned char area = 0;
    _detour->mesh->getPolyArea(ref, &area);
    // The area number becomes a mask bit, so area 0 gives 1 and the result can be tested against
    // an areaMask directly.
    return NavMeshHit{found, distance, 1 << area};
}

void NavSystem::addAgent(NavAgent& agent) {
    // The agent is listed before placement is tried and stays listed if that fails, so a later
    // build tries again. The search prevents a double entry when it is added twice.
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
    placeAgent(agent);
}

void NavSystem::placeAgent(NavAgent& agent) {
    dtCrowd* crowd = _detour->crowd.get();
    // Without a crowd there is nothing to join, and an agent that already holds a slot must not
    // take a second one.
    if (!crowd || agent._crowdIndex >= 0) return;
    const Vector3 p = agent.transform().position();
    const float at[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // The status is not needed: ref starts at 0 and stays so when nothing is found, and nearest is
    // read only after that check.
    _detour->query->findNearestPoly(at, kPlaceExtents, &_detour->walkable, &ref, nearest);
    if (!ref) {
        Log::warning("[NavAgent] " + agent.toString() + " is not close enough to the navigation mesh.");
        return;
    }
    dtCrowdAgentParams params{};
    params.radius = agent._radius;
    params.height = agent._height;
    params.maxAcceleration = agent._acceleration;
    params.maxSpeed = agent._speed;
    // Both ranges grow with the agent: a radius of 0.5 looks for neighbours within 4 units and
    // shortens its path over up to 15.
    params.collisionQueryRange = agent._radius * 8.0f;
    params.pathOptimizationRange = agent._radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    const int index = crowd->addAgent(nearest, &params);
    if (index < 0) {
        Log::error("[NavAgent] The crowd is full; " + agent.toString() + " does not move.");
        return;
    }
    agent._crowdIndex = index;
    // Snaps the transform to the point where the crowd agent starts, so the first update causes no
    // jump.
    agent.transform().setPosition(Vector3(nearest[0], nearest[1], nearest[2]));
}

void NavSystem::removeAgent(NavAgent& agent) {
    // May be called repeatedly, as when an agent is disabled and then destroyed: the second call
    // finds index -1 and no list entry.
    if (agent._crowdIndex >= 0 && _detour->crowd) _detour->crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    std::erase(_agents, &agent);
}

void NavSystem::updateAgentParameters(NavAgent& agent) {
    // An unplaced agent needs no update, because placeAgent reads its current fields when it
    // joins.
    if (agent._crowdIndex < 0) return;
    const dtCrowdAgent* a = _detour->crowd->getAgent(agent._crowdIndex);
    // Starts from a copy of the live parameters so that the flags and filter choices set at
    // placement survive the update.
    dtCrowdAgentParams params = a->params;
    params.radius = agent._radius;
    params.height = agent._height;
    params.maxAcceleration = agent._acceleration;
    params.maxSpeed = agent._speed;
    _detour->crowd->updateAgentParameters(agent._crowdIndex, &params);
}

bool NavSystem::requestMove(NavAgent& agent, const Vector3& target) {
    if (agent._crowdIndex < 0) return false;
    const float at[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // The extents are half sizes, so a target up to 4 units above or below the mesh, or 2 to the
    // side on x or z, can still be snapped to it.
    _detour->query->findNearestPoly(at, kPlaceExtents, &_detour->walkable, &ref, nearest);
    // The call only registers the request; the path is found during later crowd updates, which is
    // why pathPending exists.
    if (!ref || !_detour->crowd->requestMoveTarget(agent._crowdIndex, ref, nearest)) return false;
    agent._destination = Vector3(nearest[0], nearest[1], nearest[2]);
    return true;
}

void NavSystem::resetMove(NavAgent& agent) {
    if (agent._crowdIndex >= 0) _detour->crowd->resetMoveTarget(agent._crowdIndex);
}

int NavSystem::targetState(const NavAgent& agent) const {
    if (agent._crowdIndex < 0) return DT_CROWDAGENT_TARGET_NONE;
    return _detour->crowd->getAgent(agent._crowdIndex)->targetState;
}

// Measures along the corners of the path rather than straight to the goal. From (0, 0, 0) around a
// corner at (3, 0, 4) to (3, 0, 10) it returns 5 + 6 = 11.
float NavSystem::remainingDistance(const NavAgent& agent) const {
    if (agent._crowdIndex < 0) return 0.0f;
    const dtCrowdAgent* a = _detour->crowd->getAgent(agent._crowdIndex);
    const dtPathCorridor& corridor = a->corridor;
    if (corridor.getPathCount() == 0) return 0.0f;
    // The straight path along the corridor, summed from the agent to the end.
    constexpr int kMaxPoints = 256;
    // The buffer bounds the cost on the stack; a path with more than 256 corners is measured only
    // as far as the points that fit.
    float points[kMaxPoints * 3];
    int count = 0;
    _detour->query->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                     points, nullptr, nullptr, &count, kMaxPoints);
    float total = 0.0f;
    const float* previous = a->npos;
    for (int i = 0; i < count; ++i) {
        total += dtVdist(previous, &points[i * 3]);
        previous = &points[i * 3];
    }
    return total;
}

Vector3 NavSystem::pathEnd(const NavAgent& agent) const {
    if (agent._crowdIndex < 0) return agent.transform().position();
    // The corridor's target can differ from _destination: when the goal cannot be reached, Detour
    // ends the path at the nearest point it could get to.
    const float* t = _detour->crowd->getAgent(agent._crowdIndex)->corridor.getTarget();
    return {t[0], t[1], t[2]};
}

Vector3 NavSystem::velocity(const NavAgent& agent) const {
    if (agent._crowdIndex < 0) return Vector3(0.0f);
    const float* v = _detour->crowd->getAgent(agent._crowdIndex)->vel;
    return {v[0], v[1], v[2]};
}

void NavSystem::update() {
    dtCrowd* crowd = _detour->crowd.get();
    const float dt = Time::deltaTime();
    // Nothing moves while scaled time stands still, and transforms are not rewritten either.
    if (!crowd || dt <= 0.0f) return;
    crowd->update(dt, nullptr);
    for (NavAgent* agent : _agents) {
        if (agent->_crowdIndex < 0) continue;
        const dtCrowdAgent* a = crowd->getAgent(agent->_crowdIndex);
        Transform& t = agent->transform();
        // The crowd owns the position of a placed agent, so a position set directly on the
        // transform is overwritten here. NavAgent::warp re-adds the agent for that reason.
        t.setPosition(Vector3(a->npos[0], a->npos[1], a->npos[2]));
        // Dropping y keeps the agent upright on slopes. The speed threshold below avoids asking
        // for a direction from a nearly zero vector, so a standing agent keeps its facing. At 120
        // degrees per second and a 0.05 s frame the turn is at most 6 degrees.
        const Vector3 flat(a->vel[0], 0.0f, a->vel[2]);
        if (agent->_angularSpeed > 0.0f && math::magnitude(flat) > 0.01f)
            t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(flat), agent->_angularSpeed * dt));
        // Stop within the stopping distance; the destination (and so hasPath) is kept.
        if (agent->_hasDestination && !agent->_arrived && a->targetState == DT_CROWDAGENT_TARGET_VALID &&
            agent->_stoppingDistance > 0.0f && remainingDistance(*agent) <= agent->_stoppingDistance) {
            // Clearing the target ends the steering, and _arrived then tells NavAgent to answer
            // from its stored destination. The check needs a valid target state, because a
            // corridor still being computed may not lead to the new goal yet. With a stopping
            // distance of 0 this branch is not taken and the crowd itself brings the agent to its
            // target.
            crowd->resetMoveTarget(agent->_crowdIndex);
            agent->_arrived = true;
        }
    }
}

}  // namespace engine
