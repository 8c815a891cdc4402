/*
 * Compares the layer masks compiled into the game with the layer names in its physics settings,
 * which are read from the assets folder named by an environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/physics/PhysicsSettings.h"
#include "game/shared/Layers.h"

// The masks the game queries with must name the layers its physics settings document declares.
TEST(LayersTest, MasksMatchTheLayersOfThePhysicsSettings) {
    const char* assets = std::getenv("VEXLO_ASSETS_DIR");
    ASSERT_NE(assets, nullptr);
    engine::PhysicsSettings settings;
    settings.loadFile(std::string(assets) + "/settings/physics.json");
    const std::pair<int, const char*> masks[] = {{Layers::PLAYER_LAYER, "Player"},
                                                 {Layers::COLLECTABLE_LAYER, "Collectable"},
                                                 {Layers::HITBOX_LAYER, "HitBox"},
                                                 {Layers::ENEMY_LAYER, "Enemy"},
                                                 {Layers::BUILDING_LAYER, "Building"}};
    // A mask holds a single bit: a layer at index 9 needs 1 << 9 = 512, so moving a name in the
    // settings breaks its mask.
    for (const auto& [mask, name] : masks) EXPECT_EQ(mask, 1 << settings.nameToLayer(name)) << name;
}
