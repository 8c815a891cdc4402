/*
 * Moves physics bodies into and out of trigger areas and contacts, and checks which listeners are
 * told and in what order. The listeners of a test append to one shared journal, so comparing that
 * list checks the receivers, the event names and the sequence together. Events either climb from
 * the area's object through its parents or, with global dispatch, reach listeners anywhere. The
 * fixture adds a dispatcher before a test registers its listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "core/VexloExtensions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "game/shared/Events.h"
#include "tests/support/EngineFixture.h"
#include "util/tasks/CollisionListener.h"
#include "util/tasks/TriggerArea.h"

using namespace engine;
using Vexlo::Event;
using Vexlo::EventHandler;

namespace {

// Records "label:event:otherName" for trigger events and collision events.
class Listener : public Component {
public:
    // Borrowed from the fixture and set by its listener helper; the handlers use it unchecked, so
    // it must be set before an event arrives.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void onCollider(Object*, Event<Collider*>& e) { journal->push_back(label + ":" + e.eventName() + ":" + e.data()->name()); }
    void onCollision(Object*, Event<const Collision*>& e) {
        journal->push_back(label + ":" + e.eventName() + ":" + e.data()->collider->name());
    }
};

class TriggerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
    }
    // Trigger events carry a collider and contact events a collision, so the two name lists are
    // registered with different handler types. A parent places the listener on the path of events
    // raised below it.
    Listener& listener(const std::string& label, const std::vector<std::string>& colliderEvents,
                       const std::vector<std::string>& collisionEvents = {}, Transform* parent = nullptr) {
        auto& l = makeObject(label, parent).addComponent<Listener>();
        l.journal = &journal;
        l.label = label;
        for (const auto& name : colliderEvents)
            Vexlo::VexloExtensions::addListener<Collider*>(l, name, EventHandler<Collider*>(&l, &Listener::onCollider));
        for (const auto& name : collisionEvents)
            Vexlo::VexloExtensions::addListener<const Collision*>(
                l, name, EventHandler<const Collision*>(&l, &Listener::onCollision));
        return l;
    }
    SceneObject& visitor(Vector3 at) {
        SceneObject& o = makeObject("Visitor");
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>();
        // Kinematic, so the visitor stays where it was placed and does not fall out of the area
        // under gravity.
        o.addComponent<Rigidbody>().setKinematic(true);
        return o;
    }
    // Uses the physics step as frame time, so n frames advance the simulation by n fixed steps.
    void fixedSteps(int n) { step(n, Time::fixedDeltaTime()); }
    std::vector<std::string> journal;
};

const std::string kEnter = Vexlo::TriggerArea::kDefaultEnterEvent;
const std::string kExit = Vexlo::TriggerArea::kDefaultExitEvent;

}  // namespace

TEST_F(TriggerTest, TriggerAreaPropagatesToItsObjectAndParents) {
    Listener& root = listener("Root", {kEnter, kExit});
    Listener& area = listener("Area", {kEnter, kExit}, {}, &root.transform());
    // Outside the Root and Area hierarchy, so it must hear nothing; an entry from it would break
    // the exact comparisons below.
    listener("Bystander", {kEnter, kExit});
    area.sceneObject().addComponent<BoxCollider>().setTrigger(true);
    area.sceneObject().addComponent<Vexlo::TriggerArea>();
    SceneObject& v = visitor({0, 0, 0});
    fixedSteps(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Area:" + kEnter + ":Visitor", "Root:" + kEnter + ":Visitor"}));
    journal.clear();
    // Destroying a visitor inside the area must count as leaving, and the exit event must still
    // give its name. The area itself is told before its parent.
    Object::destroy(&v);
    step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Area:" + kExit + ":Visitor", "Root:" + kExit + ":Visitor"}));
}

TEST_F(TriggerTest, TriggerAreaWithGlobalDispatchReachesEveryListener) {
    listener("Bystander", {"IN"});
    listener("Other", {"IN"});
    SceneObject& areaObject = makeObject("Area");
    areaObject.addComponent<BoxCollider>().setTrigger(true);
    auto& area = areaObject.addComponent<Vexlo::TriggerArea>();
    // Set after the component is added but before the first step. The listeners have no tie to the
    // area and are reached only through this flag, in the order they were registered.
    area._useGlobalDispatch = true;
    area._triggerEnterEventName = "IN";
    visitor({0, 0, 0});
    fixedSteps(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Bystander:IN:Visitor", "Other:IN:Visitor"}));
}

TEST_F(TriggerTest, TriggerAreaUsesAnAuthoredColliderOrRaisesWithoutOne) {
    SceneObject& lonely = makeObject("Lonely");
    // Neither its own object nor the field supplies a collider, so the error must show up in the
    // log after the first step.
    lonely.addComponent<Vexlo::TriggerArea>();
    step(1);
    EXPECT_TRUE(log().containsFragment(Vexlo::TriggerArea::kMissingColliderError));

    SceneObject& volume = makeObject("Volume");
    auto& box = volume.addComponent<BoxCollider>();
    SceneObject& holder = makeObject("Holder");
    auto& area = holder.addComponent<Vexlo::TriggerArea>();
    // The holder has no collider of its own, so the assigned one on another object has to be
    // enough.
    area._triggerCollider = &box;
    // Lonely's error from above would otherwise make the check below fail.
    log().clear();
    step(1);
    EXPECT_FALSE(log().containsFragment(Vexlo::TriggerArea::kMissingColliderError));

    // Calling start directly lets the exception reach the test; during a step the same failure
    // ends up as a log line.
    EXPECT_THROW(
        {
            SceneObject& bare = makeObject("Bare");
            bare.addComponent<Vexlo::TriggerArea>().start();
        },
        std::runtime_error);
}

TEST_F(TriggerTest, CollisionListenerPropagatesTheFourContactEvents) {
    // Only the parent listens, so each journal entry also proves that the event climbed up from
    // the body.
    Listener& parent = listener("Parent", {Events::ON_TRIGGER_ENTER, Events::ON_TRIGGER_EXIT},
                                {Events::ON_COLLISION_ENTER, Events::ON_COLLISION_EXIT});
    SceneObject& body = makeObject("Body", &parent.transform());
    body.transform().setPosition({0, 1.2f, 0});
    body.addComponent<SphereCollider>();
    body.addComponent<Rigidbody>();
    body.addComponent<CollisionListener>();
    SceneObject& ground = makeObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. The body starts at 1.2 and
    // falls through the zone before it lands, which fixes the order of the two enter events.
    ground.addComponent<BoxCollider>().setSize({10, 1, 10});
    SceneObject& zone = makeObject("Zone");
    zone.transform().setPosition({0, 0.5f, 0});
    zone.addComponent<BoxCollider>().setTrigger(true);

    fixedSteps(60);
    EXPECT_EQ(journal, (std::vector<std::string>{"Parent:ON_TRIGGER_ENTER:Zone", "Parent:ON_COLLISION_ENTER:Ground"}));
    journal.clear();
    // Disabling the collider ends both contacts at once, without another step, and the collision
    // exit comes before the trigger exit.
    body.getComponent<SphereCollider>()->setEnabled(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"Parent:ON_COLLISION_EXIT:Ground", "Parent:ON_TRIGGER_EXIT:Zone"}));
}
