/*
 * Checks navigation from building a mesh to agents walking on it. Most tests first call
 * buildArena, which makes colliders and a surface and runs a frame so that the mesh exists; agents
 * are placed after that. They then query NavMesh directly or give agents destinations, step
 * through simulated seconds and look at positions and path state. Tests without an arena cover
 * failed builds and queries when there is no mesh.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int kBuildingLayer = 13;

// A 40 x 40 ground with its top at y = 0 and a 6 x 4 x 6 building in the middle.
class NavTest : public testing_support::EngineFixture {
protected:
    // The ground is centred at y = -0.5 with height 1, so its top is at 0 and it reaches 20 units
    // each way. The building is centred at y = 2 with height 4, so it stands on the ground from 0
    // to 4 and covers -3 to 3 in x and z.
    void buildArena(bool withBuilding = true) {
        SceneObject& ground = makeObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({40, 1, 40});
        if (withBuilding) {
            SceneObject& building = makeObject("Building");
            building.setLayer(kBuildingLayer);
            building.transform().setPosition({0, 2, 0});
            building.addComponent<BoxCollider>().setSize({6, 4, 6});
        }
        SceneObject& level = makeObject("Level");
        auto& surface = level.addComponent<NavMeshSurface>();
        // The field is a bit mask, not a layer number, so the building's layer is shifted into
        // place. Without this bit the building would not be marked as an obstacle.
        surface.obstacleLayers = 1 << kBuildingLayer;
        step(1);  // the surface builds before its first frame
    }
    // Call this after buildArena, so that a mesh is there when the agent is created. The position
    // is set before the component is added, so the agent starts out at the given place.
    NavAgent& agentAt(const Vector3& at, const std::string& name = "Agent") {
        SceneObject& o = makeObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavAgent>();
    }
    // Area queries take a mask with one bit per area. Walkable is area 0, which makes this 1 << 0
    // = 1.
    const int walkable = 1 << NavMesh::getAreaFromName(NavMesh::kWalkable);
};

}  // namespace

TEST_F(NavTest, BuildIsLoggedAndCarvesOutTheBuilding) {
    buildArena();
    EXPECT_TRUE(log().containsFragment("[NavMeshSurface::buildNavMesh] Navigation mesh built in "));
    ASSERT_TRUE(NavMesh::hasMesh());

    auto open = NavMesh::samplePosition({10, 0.5f, 10}, 1.0f, walkable);
    ASSERT_TRUE(open);
    EXPECT_NEAR(open->position.y, 0.0f, 0.25f);
    EXPECT_NEAR(open->position.x, 10.0f, 0.01f);
    EXPECT_EQ(open->mask, 1);

    // Neither inside nor on top of the building is there mesh; beside it (beyond the agent
    // radius) there is.
    EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, 1.0f, walkable));
    EXPECT_FALSE(NavMesh::samplePosition({0, 4, 0}, 1.0f, walkable));
    // With an agent radius of 0.5 the mesh begins about 3.5 from the centre. From 3.2 a search of
    // 0.1 reaches 3.3 and finds nothing, while from 4.0 a search of 0.3 reaches 3.7 and does.
    EXPECT_FALSE(NavMesh::samplePosition({3.2f, 0, 0}, 0.1f, walkable));
    EXPECT_TRUE(NavMesh::samplePosition({4.0f, 0, 0}, 0.3f, walkable));
}

TEST_F(NavTest, AFailedBuildNamesWhyThereIsNoMesh) {
    // A 20 x 20 square as two triangles, walkable or not.
    auto square = [](bool walkableGround) {
        engine::NavGeometry geometry;
        geometry.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        geometry.triangles = {0, 2, 1, 0, 3, 2};
        geometry.walkable = {walkableGround, walkableGround};
        return geometry;
    };
    struct Case {
        const char* label;
        engine::NavGeometry geometry;
        std::string failure;
    };
    const Case cases[] = {
        {"nothing", engine::NavGeometry{}, engine::NavSystem::kNoGeometry},
        {"only obstacles", square(false), engine::NavSystem::kNoWalkableSurface},
        {"ground", square(true), ""},
    };
    // These builds hand geometry straight to the system, without colliders or a surface component,
    // so each failure reason can be provoked alone.
    engine::NavSystem& navigation = engine::NavSystem::current();
    for (const Case& c : cases) {
        EXPECT_EQ(navigation.build(c.geometry, {}), c.failure.empty()) << c.label;
        EXPECT_EQ(navigation.lastBuildFailure(), c.failure) << c.label;
    }

    // The surface says which: a scene without colliders has no geometry at all.
    makeObject("Level").addComponent<NavMeshSurface>();
    step(1);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning,
                               "[NavMeshSurface::buildNavMesh] No navigation mesh for Level (NavMeshSurface): the "
                               "geometry has no triangles."));
}

// The distance counts height too: a point 3 above the ground is missed with a limit of 2.5 and
// found with 3.2. The point at x = 30 is 10 away from the ground's edge at 20, beyond its limit of
// 5. A negative limit finds nothing.
TEST_F(NavTest, SamplePositionFoundWithinDistanceOnly) {
    buildArena(false);
    struct Case {
        Vector3 point;
        float maxDistance;
        int areaMask;
        bool found;
    } cases[] = {
        {{5, 0.1f, 5}, 1.0f, NavMesh::kAllAreas, true},
        {{5, 3.0f, 5}, 2.5f, NavMesh::kAllAreas, false},
        {{5, 3.0f, 5}, 3.2f, NavMesh::kAllAreas, true},
        {{30, 0, 0}, 5.0f, NavMesh::kAllAreas, false},   // off the arena
        {{5, 0.1f, 5}, 1.0f, 1 << 2, false},             // no "Jump" area
        {{5, 0.1f, 5}, -1.0f, NavMesh::kAllAreas, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NavMesh::samplePosition(c.point, c.maxDistance, c.areaMask).has_value(), c.found)
            << math::toString(c.point) << " within " << c.maxDistance;
}

// Area names can be looked up before any mesh is built. An unknown name gives -1, which must not
// be used as a shift count for a mask.
TEST_F(NavTest, NoMeshMeansNotFound) {
    EXPECT_FALSE(NavMesh::hasMesh());
    EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, 100.0f, NavMesh::kAllAreas));
    EXPECT_EQ(NavMesh::getAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::getAreaFromName("Lava"), -1);
}

// Start and destination lie on opposite sides of the building, so the straight line is blocked. A
// route past corners near (-3.5, 3.5) and (3.5, 3.5) is about 7.4 + 7 + 7.4 = 21.8 units long. At
// speed 5 that takes under 5 seconds plus the time to speed up, well within the 10 seconds
// simulated.
TEST_F(NavTest, AgentWalksAroundTheBuildingToItsDestination) {
    buildArena();
    NavAgent& agent = agentAt({-10, 0, 0});
    agent.setSpeed(5.0f);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination({10, 0, 0}));
    step(2);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    float previous = agent.remainingDistance();
    EXPECT_GT(previous, 20.0f);  // the way round is longer than the straight 20 units
    EXPECT_NEAR(agent.pathEndPosition().x, 10.0f, 0.1f);

    // The variable fell starts true and is cleared if the remaining distance grows by more than
    // 0.05 between two frames, so small corrections are tolerated but a detour is not.
    bool fell = true, passedInside = false;
    for (int i = 0; i < 60 * 10; ++i) {
        step(1);
        const Vector3 p = agent.transform().position();
        // This tests against the building's real half width of 3, not the mesh edge near 3.5, so
        // an agent that cuts slightly into the margin at a corner still passes.
        if (std::abs(p.x) < 3.0f && std::abs(p.z) < 3.0f) passedInside = true;
        const float remaining = agent.remainingDistance();
        if (remaining > previous + 0.05f) fell = false;
        previous = remaining;
    }
    EXPECT_TRUE(fell);
    EXPECT_FALSE(passedInside);
    EXPECT_LT(math::distance(agent.transform().position(), Vector3(10, 0, 0)), 0.5f);
    EXPECT_LT(agent.remainingDistance(), 0.5f);
    // It turned toward its motion: facing roughly +x at the end of the walk.
    EXPECT_GT(agent.transform().forward().x, 0.5f);
}

// With a destination at x = 10 and a stopping distance of 3 the agent should halt near x = 7.
// Halting there does not end the path: hasPath stays true until resetPath, which also sets the
// remaining distance to 0.
TEST_F(NavTest, StoppingDistanceAndReset) {
    buildArena(false);
    NavAgent& agent = agentAt({-10, 0, 5});
    agent.setStoppingDistance(3.0f);
    agent.setDestination({10, 0, 5});
    step(60 * 10);
    const float x = agent.transform().position().x;
    EXPECT_NEAR(x, 7.0f, 0.8f);
    EXPECT_TRUE(agent.hasPath());

    agent.resetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(NavTest, DisabledAgentNeitherMovesNorHoldsAPath) {
    buildArena(false);
    NavAgent& agent = agentAt({-10, 0, 5});
    agent.setDestination({10, 0, 5});
    step(10);
    agent.setEnabled(false);
    // No step comes between disabling and this check, so the path has to be dropped by setEnabled
    // itself.
    EXPECT_FALSE(agent.hasPath());
    const Vector3 stopped = agent.transform().position();
    step(60);
    EXPECT_EQ(agent.transform().position(), stopped);
    EXPECT_FALSE(agent.setDestination({10, 0, 5}));
    EXPECT_TRUE(log().contains(LogLevel::Error, "[NavAgent::setDestination] Agent (NavAgent) is not on a navigation mesh."));

    // Enabling must put the agent back on the mesh at once, because setDestination is expected to
    // succeed without a frame in between.
    agent.setEnabled(true);
    EXPECT_TRUE(agent.setDestination({10, 0, 5}));
    step(60);
    EXPECT_GT(agent.transform().position().x, stopped.x + 1.0f);
}

// The agents walk straight at each other along one line, so without avoidance they would pass
// through each other and the closest distance would drop to nearly 0. It is measured every frame
// because the moment of passing is short.
TEST_F(NavTest, AgentsAvoidEachOther) {
    buildArena(false);
    NavAgent& a = agentAt({-8, 0, 0}, "A");
    NavAgent& b = agentAt({8, 0, 0}, "B");
    a.setDestination({8, 0, 0});
    b.setDestination({-8, 0, 0});
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        step(1);
        closest = std::min(closest, math::distance(a.transform().position(), b.transform().position()));
    }
    EXPECT_GT(closest, 0.7f);  // two radii of 0.5, give or take the avoidance's slack
    EXPECT_LT(math::distance(a.transform().position(), Vector3(8, 0, 0)), 1.0f);
}

// The target is 2 units above the ground, and the agent must end up on the mesh near y = 0 instead
// of staying in the air. No frame runs after warp, so the new position and the dropped path have
// to be there as soon as it returns.
TEST_F(NavTest, WarpMovesAtOnceAndDropsThePath) {
    buildArena(false);
    NavAgent& agent = agentAt({-10, 0, 5});
    agent.setDestination({10, 0, 5});
    step(5);
    EXPECT_TRUE(agent.warp({5, 2, -5}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.01f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.25f);
}
