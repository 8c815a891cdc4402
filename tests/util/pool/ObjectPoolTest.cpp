/*
 * Takes pooled objects through acquire, release and a second acquire, in the single and the batch
 * form. The caller names a category and type when acquiring and passes a generator for new
 * objects; on release the keys come from the object's own pooled part. The two forms differ in
 * naming, preparation and checking, and the tests pin those differences. Results are read from the
 * in-use and available lists, the shared entity counter, the generator count and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "util/pool/IPooledObject.h"
#include "util/pool/ObjectPool.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using Vexlo::ObjectPool;

constexpr int kProjectiles = 1;
constexpr int kBullet = 2;
constexpr int kRocket = 3;

// Category and type are plain fields, so a test can have an object filed under other keys. The
// reuse count shows whether the pool prepared the object before handing it out again.
class Projectile : public engine::Component, public Vexlo::IPooledObject {
public:
    int category = kProjectiles;
    int type = kBullet;
    int reuseCount = 0;

    int categoryType() const override { return category; }
    int entityType() const override { return type; }
    // Goes through the singleton instead of a stored pool, so a pool must exist when this is
    // called.
    void release() override { ObjectPool::instance()->release(&sceneObject()); }
    void prepareForReuse() override { ++reuseCount; }
};

class ObjectPoolTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        pool = &makeObject("Pool").addComponent<ObjectPool>();
        // Cleared last, so a test that expects an empty log sees only what its own calls wrote.
        log().clear();
    }

    /// The generator: a new "Bullet" object with its pooled part.
    ObjectPool::Generator bullets() {
        // Captures the fixture to count calls and make objects, so the generator must not outlive
        // the test.
        return [this] {
            ++generated;
            SceneObject& object = makeObject("Bullet");
            object.addComponent<Projectile>();
            return &object;
        };
    }
    SceneObject* acquireBullet() { return pool->acquire(kProjectiles, kBullet, bullets()); }
    static Projectile& part(SceneObject* object) { return *object->getComponent<Projectile>(); }

    ObjectPool* pool = nullptr;
    int generated = 0;
};

// The exact suffixes need the static counter to be at zero when the test starts. Reuse runs
// neither the generator nor the counter, so both stay at 2 after the third acquire, while the
// reuse count goes from 0 to 1.
TEST_F(ObjectPoolTest, NewObjectsAreNumberedAndAReleasedOneComesBackPreparedWithItsName) {
    SceneObject* first = acquireBullet();
    SceneObject* second = acquireBullet();
    EXPECT_EQ(first->name(), "Bullet_0");
    EXPECT_EQ(second->name(), "Bullet_1");
    EXPECT_EQ(ObjectPool::entityCount(), 2u);
    EXPECT_EQ(part(first).reuseCount, 0);

    pool->release(first);
    EXPECT_FALSE(first->activeSelf());
    SceneObject* again = acquireBullet();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->name(), "Bullet_0");
    EXPECT_EQ(part(again).reuseCount, 1);
    EXPECT_EQ(ObjectPool::entityCount(), 2u);
    EXPECT_EQ(generated, 2);
}

TEST_F(ObjectPoolTest, TheCounterIsSharedByAllCategories) {
    acquireBullet();
    // Other keys, but the same generator: the name comes from the generated object, and its suffix
    // 1 shows that the count goes on from the bullet's 0.
    SceneObject* rocket = pool->acquire(7, kRocket, bullets());
    EXPECT_EQ(rocket->name(), "Bullet_1");
}

TEST_F(ObjectPoolTest, FreeObjectsComeBackFirstInFirstOut) {
    SceneObject* a = acquireBullet();
    SceneObject* b = acquireBullet();
    // Released in the reverse of the acquire order, so the result follows the release order and
    // not the order of creation.
    pool->release(b);
    pool->release(a);
    EXPECT_EQ(acquireBullet(), b);
    EXPECT_EQ(acquireBullet(), a);
}

TEST_F(ObjectPoolTest, ReleasingTwiceWithTheSingleFormFilesTheObjectOnce) {
    SceneObject* bullet = acquireBullet();
    pool->release(bullet);
    // The first call took the bullet off the in-use list, so this one finds nothing to move and
    // returns without a log line.
    pool->release(bullet);
    EXPECT_EQ(pool->availableCount(kProjectiles, kBullet), 1u);
    EXPECT_EQ(pool->inUseCount(kProjectiles, kBullet), 0u);
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(ObjectPoolTest, TheSingleFormIgnoresAnObjectThatWasNeverAcquired) {
    SceneObject& stranger = makeObject("Stranger");
    stranger.addComponent<Projectile>();
    // The object has a pooled part but is not on the in-use list, so it stays active and is not
    // filed.
    pool->release(&stranger);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(pool->availableCount(kProjectiles, kBullet), 0u);
}

TEST_F(ObjectPoolTest, BatchAcquireTakesTheFreeObjectsThenMakesUnnamedNewOnes) {
    std::vector<SceneObject*> free{acquireBullet(), acquireBullet()};
    pool->release(free);
    // The counter has already counted the two single acquires; the three objects the batch makes
    // must leave it unchanged.
    const uint32_t counted = ObjectPool::entityCount();

    // Five are wanted and two are free, so the free ones fill places 0 and 1 in release order and
    // the generator makes the other three.
    const auto batch = pool->acquire(kProjectiles, kBullet, 5, bullets());
    ASSERT_EQ(batch.size(), 5u);
    EXPECT_EQ(batch[0], free[0]);
    EXPECT_EQ(batch[1], free[1]);
    for (SceneObject* entity : batch) {
        EXPECT_TRUE(entity->activeSelf());
        EXPECT_TRUE(pool->isInUse(*entity, kProjectiles, kBullet));
        EXPECT_EQ(part(entity).reuseCount, 0);  // the batch form does not prepare
    }
    // Batch-made objects keep the generator's name without a number, so their names are not
    // unique.
    for (size_t i = 2; i < batch.size(); ++i) EXPECT_EQ(batch[i]->name(), "Bullet");
    EXPECT_EQ(ObjectPool::entityCount(), counted);
    EXPECT_EQ(pool->inUseCount(kProjectiles, kBullet), 5u);
    EXPECT_EQ(pool->availableCount(kProjectiles, kBullet), 0u);
}

TEST_F(ObjectPoolTest, BatchAcquireOfFewerThanFreeLeavesTheRestFree) {
    std::vector<SceneObject*> free{acquireBullet(), acquireBullet(), acquireBullet()};
    pool->release(free);
    const auto batch = pool->acquire(kProjectiles, kBullet, 2, bullets());
    EXPECT_EQ(batch, (std::vector<SceneObject*>{free[0], free[1]}));
    EXPECT_TRUE(batch[0]->activeSelf() && batch[1]->activeSelf());
    EXPECT_FALSE(free[2]->activeSelf());
    EXPECT_TRUE(pool->isAvailable(*free[2], kProjectiles, kBullet));
    // Two of the three free objects cover the request, so the generator count stays at the three
    // from the setup above.
    EXPECT_EQ(generated, 3);
}

TEST_F(ObjectPoolTest, BatchReleaseFilesEveryObjectAsFreeEvenWhenNotInUse) {
    SceneObject& stranger = makeObject("Stranger");
    stranger.addComponent<Projectile>();
    // Unlike the single form, the batch form does not require the object to be in use: it
    // deactivates and files it.
    pool->release(std::vector<SceneObject*>{&stranger});
    EXPECT_FALSE(stranger.activeSelf());
    EXPECT_TRUE(pool->isAvailable(stranger, kProjectiles, kBullet));
    // Unchecked: a second batch release files it a second time.
    pool->release(std::vector<SceneObject*>{&stranger});
    // One object now fills two free entries, so the available count is a count of entries and not
    // of distinct objects.
    EXPECT_EQ(pool->availableCount(kProjectiles, kBullet), 2u);
}

TEST_F(ObjectPoolTest, BatchReleaseFilesEverythingUnderTheFirstObjectsTypes) {
    SceneObject* bullet = acquireBullet();
    SceneObject* rocket = pool->acquire(kProjectiles, kRocket, [this] {
        SceneObject& object = makeObject("Rocket");
        object.addComponent<Projectile>().type = kRocket;
        return &object;
    });
    // The keys are read once, from the bullet at the front. The rocket is therefore filed as a
    // bullet and also stays on the rocket in-use list, so callers should pass objects of one
    // category and type per batch.
    pool->release(std::vector<SceneObject*>{bullet, rocket});
    EXPECT_EQ(pool->availableCount(kProjectiles, kBullet), 2u);
    EXPECT_EQ(pool->availableCount(kProjectiles, kRocket), 0u);
    EXPECT_TRUE(pool->isInUse(*rocket, kProjectiles, kRocket));  // only the first's in-use list is searched
}

TEST_F(ObjectPoolTest, AFreeObjectDestroyedWhileWaitingIsReportedAndSkipped) {
    SceneObject* doomed = acquireBullet();
    SceneObject* survivor = acquireBullet();
    pool->release(doomed);
    pool->release(survivor);
    engine::Object::destroy(doomed);
    // A frame passes after the destroy, so the next acquire meets a dead entry at the front of the
    // free list.
    step();

    // One call drops the dead entry with a warning and goes on to the next, so the caller still
    // gets a live object.
    EXPECT_EQ(acquireBullet(), survivor);
    EXPECT_TRUE(log().contains(LogLevel::Warning,
                               "[ObjectPool::acquire] entity is null, something is really wrong here."));
    EXPECT_EQ(pool->inUseCount(kProjectiles, kBullet), 1u);
    EXPECT_EQ(pool->availableCount(kProjectiles, kBullet), 0u);
}

TEST_F(ObjectPoolTest, WhenEveryFreeObjectIsGoneANewOneIsMade) {
    std::vector<SceneObject*> free{acquireBullet(), acquireBullet()};
    pool->release(free);
    engine::Object::destroy(free[0]);
    engine::Object::destroy(free[1]);
    step();
    SceneObject* single = acquireBullet();
    ASSERT_NE(single, nullptr);
    // Numbers 0 and 1 went to the destroyed objects and are not given out again, so the
    // replacement gets 2.
    EXPECT_EQ(single->name(), "Bullet_2");
    // Each of the two dead entries is reported once.
    EXPECT_EQ(log().count("[ObjectPool::acquire] entity is null, something is really wrong here."), 2u);
}

TEST_F(ObjectPoolTest, ObjectsWithoutAPooledPartAreNotReleased) {
    SceneObject* plain = pool->acquire(kProjectiles, kBullet, [this] { return &makeObject("Plain"); });
    pool->release(plain);
    // The plain object comes first and has no part to read the keys from, so the whole batch is
    // dropped, including the valid bullet behind it. The message is logged once per release call,
    // which makes two with the single release above.
    pool->release(std::vector<SceneObject*>{plain, acquireBullet()});
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_EQ(pool->availableCount(kProjectiles, kBullet), 0u);
    EXPECT_EQ(log().count("[ObjectPool::release] Plain_0 has no IPooledObject component and cannot be released."), 2u);
}

TEST_F(ObjectPoolTest, APooledPartOnAnInactiveChildIsFound) {
    SceneObject* parent = pool->acquire(kProjectiles, kRocket, [this] {
        SceneObject& root = makeObject("Rocket");
        SceneObject& child = makeObject("Warhead", &root.transform());
        child.addComponent<Projectile>().type = kRocket;
        // The root has no pooled part of its own, so release must search the children, inactive
        // ones included, to learn the keys.
        child.setActive(false);
        return &root;
    });
    pool->release(parent);
    EXPECT_TRUE(pool->isAvailable(*parent, kProjectiles, kRocket));
}

TEST_F(ObjectPoolTest, AnEmptyBatchReleaseDoesNothing) {
    // There is no first object to take the keys from, so an empty list must be handled before any
    // lookup.
    pool->release(std::vector<SceneObject*>{});
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(ObjectPoolTest, DisablingForgetsEveryObjectWithoutTouchingThem) {
    SceneObject* inUse = acquireBullet();
    SceneObject* free = acquireBullet();
    pool->release(free);
    // Disabling empties both lists but leaves the objects as they were: the acquired one active,
    // the released one inactive and alive.
    pool->setEnabled(false);
    EXPECT_EQ(pool->inUseCount(kProjectiles, kBullet), 0u);
    EXPECT_EQ(pool->availableCount(kProjectiles, kBullet), 0u);
    EXPECT_TRUE(inUse->activeSelf());
    EXPECT_FALSE(free->activeSelf());
    EXPECT_TRUE(free->isAlive());

    // Used afterwards, the pool starts from empty lists.
    SceneObject* fresh = acquireBullet();
    EXPECT_NE(fresh, free);
    // The counter survives the disabling, so the new object gets 2, after the 0 and 1 given out
    // before.
    EXPECT_EQ(fresh->name(), "Bullet_2");
}

TEST_F(ObjectPoolTest, AnObjectHandsItselfBackThroughItsPooledPart) {
    SceneObject* bullet = acquireBullet();
    // The part reaches the pool through the singleton, with the same result as releasing the
    // object on the pool directly.
    part(bullet).release();
    EXPECT_TRUE(pool->isAvailable(*bullet, kProjectiles, kBullet));
}

}  // namespace
