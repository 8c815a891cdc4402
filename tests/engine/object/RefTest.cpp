/*
 * Checks that references notice when their object is gone, and that destruction requests wait
 * until they are applied. The lifetime test swaps the engine-wide clock for a local variable, so
 * it can move time forward exactly and must put the clock back at the end.
 */
#include <gtest/gtest.h>

#include "engine/object/ObjectLifetime.h"
#include "engine/object/Ref.h"

namespace {

using namespace engine;

struct Asset : Object {
    using Object::Object;
};

TEST(RefTest, ReadsNullAfterDestructionAndKeepsIdentity) {
    auto asset = std::make_unique<Asset>("a");
    Ref<Asset> ref(asset.get());
    Ref<Object> base = ref;
    EXPECT_EQ(ref.get(), asset.get());
    EXPECT_TRUE(ref == base);
    EXPECT_NE(asset->instanceId(), Asset("b").instanceId());

    // This second reference has to be made while the asset still exists; afterwards there is no
    // valid pointer to build it from.
    Ref<Asset> other(asset.get());
    asset.reset();
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.sameObject(other));  // identity outlives the object
    EXPECT_TRUE(ref == Ref<Asset>());    // destroyed equals none
    EXPECT_TRUE(Ref<Asset>() == nullptr);
}

TEST(RefTest, DestroyWaitsForTheQueueAndHonoursDelays) {
    double now = 0.0;
    ObjectLifetime::setClock([&] { return now; });
    // These objects live on the stack, so destroying them may end their engine life but must not
    // free them; isAlive is still asked afterwards.
    Asset soon("soon"), later("later");
    Object::destroy(&soon);
    Object::destroy(&later, 1.5f);
    EXPECT_TRUE(soon.isAlive());
    EXPECT_TRUE(soon.isDestroyPending());
    ObjectLifetime::applyPending();
    EXPECT_FALSE(soon.isAlive());
    EXPECT_TRUE(later.isAlive());
    // The delayed request is due at 0 + 1.5. It must survive 1.49 and go at exactly 1.5, a value
    // that binary floats hold without rounding.
    now = 1.49;
    ObjectLifetime::applyPending();
    EXPECT_TRUE(later.isAlive());
    now = 1.5;
    ObjectLifetime::applyPending();
    EXPECT_FALSE(later.isAlive());
    EXPECT_EQ(ObjectLifetime::pendingCount(), 0u);

    Asset now1("now");
    Object::destroyImmediate(&now1);
    EXPECT_FALSE(now1.isAlive());
    Object::destroy(nullptr);  // ignored
    // The clock lambda refers to the local variable now, so leaving it installed would let later
    // code read a variable that no longer exists.
    ObjectLifetime::setClock(nullptr);
}

}  // namespace
