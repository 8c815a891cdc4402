/*
 * Builds the scene that day and night tests run in: a dispatcher, a recorder of events, the state
 * object with its timers and panels, and bots, a player and power-up spawners on request. SetUp
 * makes the dispatcher and recorder, which the sending methods then use as their sender. A test
 * adds what it needs, calls startMatch and reads the outcome from the recorder, the stored
 * pointers or the count of living bots. Objects whose fields must be filled first are kept
 * inactive until they are complete.
 */
#include "tests/game/daynight/DayNightFixture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Dispatcher.h"
#include "core/VexloExtensions.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TypeInfo.h"
#include "game/shared/Events.h"

using namespace engine;
using Vexlo::EventHandler;
using Vexlo::VexloExtensions;

namespace daynight_test {

namespace {
// Objects, transforms and components all go into a field as the same Ref<Object> type, so one
// helper serves every reference set below.
Value ref(Object* o) { return Value(Ref<Object>(o)); }
}  // namespace

void EventRecorder::listen() {
    // These six events carry an Object*, the payload send() uses too. The two events after the
    // loop carry a bool and a Transform*, so each needs a handler of its own type.
    for (const char* name : {Events::LEVEL_LOADED, Events::LEVEL_FAILED, Events::LEVEL_COMPLETED, Events::SPAWN_COLLECTABLES,
                             Events::CLOSE_COLLECTABLES, Events::GAME_STARTED})
        VexloExtensions::addListener(*this, name, EventHandler<Object*>(this, &EventRecorder::onSignal));
    VexloExtensions::addListener(*this, Events::CAN_FIGHT, EventHandler<bool>(this, &EventRecorder::onCanFight));
    VexloExtensions::addListener(*this, Events::GO_AROUND_PLAYER,
                                 EventHandler<Transform*>(this, &EventRecorder::onGoAround));
}

size_t EventRecorder::count(const std::string& name) const {
    // Names must match exactly, and an event that never came counts as 0.
    return static_cast<size_t>(std::count(events.begin(), events.end(), name));
}

void DayNightFixture::SetUp() {
    EngineFixture::SetUp();
    makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
    recorder = &makeObject("Recorder").addComponent<EventRecorder>();
    // Listening starts only once the dispatcher exists, and before the test body builds anything,
    // so early events are not missed.
    recorder->listen();
}

void DayNightFixture::TearDown() {
    // Templates handed out by powerUpTemplate end here, before the engine fixture shuts down.
    _templates.clear();
    EngineFixture::TearDown();
}

void DayNightFixture::buildState(const StateSetup& setup) {
    SceneObject& ui = makeObject("Canvas");
    dayUI = &makeObject("DayTime", &ui.transform());
    nightUI = &makeObject("NightTime", &ui.transform());
    nightUI->setActive(false);
    dayTimer = &makeObject("DayTimer", &dayUI->transform()).addComponent<Image>();
    nightTimer = &makeObject("NightTimer", &nightUI->transform()).addComponent<Image>();
    playerCount = &makeObject("PlayerCount", &ui.transform()).addComponent<Text>();

    stateObject = &makeObject("State");
    stateObject->setTag("State");
    // The object stays inactive while its controllers are added and filled, so they first become
    // active with every reference and duration in place.
    stateObject->setActive(false);
    state = &stateObject->addComponent<StateController>();
    night = &stateObject->addComponent<NightController>();
    night->totalEnemy = setup.totalEnemy;
    night->wantedMinEnemy = setup.wantedMinEnemy;
    setField(*state, "_nightController", ref(night));
    setField(*state, "_dayDuration", Value(setup.dayDuration));
    setField(*state, "_nightDuration", Value(setup.nightDuration));
    setField(*state, "_dayTimerImage", ref(dayTimer));
    setField(*state, "_nightTimerImage", ref(nightTimer));
    setField(*state, "_playerCountText", ref(playerCount));
    setField(*state, "_dayTimeUI", ref(dayUI));
    setField(*state, "_nightTimeUI", ref(nightUI));
    setField(*state, "_dayTimeUITransform", ref(&dayUI->transform()));
    setField(*state, "_nightTimeUITransform", ref(&nightUI->transform()));
    setField(*state, "_fromScaleVector", Value(setup.fromScale));
    stateObject->setActive(true);
}

SceneObject& DayNightFixture::addBot(const Vector3& at) {
    // The number is taken before the bot is added, so the first is Bot0. The list keeps plain
    // pointers and is not trimmed when a bot is destroyed; livingBots gives the current count.
    SceneObject& bot = makeObject("Bot" + std::to_string(bots.size()));
    bot.setTag("Enemy");
    bot.transform().setPosition(at);
    bots.push_back(&bot);
    return bot;
}

void DayNightFixture::addBots(int count) {
    // Three bots stand at x = 1, 2 and 3, leaving the origin free. A second call starts again at x
    // = 1, though the names go on counting.
    for (int i = 0; i < count; ++i) addBot({static_cast<float>(i + 1), 0.0f, 0.0f});
}

SceneObject& DayNightFixture::addPlayer(const Vector3& at) {
    player = &makeObject("Player");
    player->setTag("Player");
    player->transform().setPosition(at);
    return *player;
}

const Prefab& DayNightFixture::powerUpTemplate(const std::string& name, float yawDegrees) {
    Json root = {{"name", name}, {"tag", "PowerUp"}, {"transform", {{"rotation", {{"y", yawDegrees}}}}}};
    // Each template is held by its own pointer, so references returned earlier stay valid while
    // the list grows.
    _templates.push_back(std::make_unique<Prefab>("templates/" + name + ".prefab.json", root));
    return *_templates.back();
}

PowerUpSpawner& DayNightFixture::addSpawner(const Vector3& at, const std::vector<const Prefab*>& templates) {
    SceneObject& spot = makeObject("PowerUpSpot");
    spot.transform().setPosition(at);
    spot.setActive(false);
    auto& spawner = spot.addComponent<PowerUpSpawner>();
    Json list = Json::array();
    // References cannot be boxed in lists; documents resolve them, so resolve them here too.
    struct Resolver : ReferenceResolver {
        std::vector<const Prefab*> all;
        // Entry {"index": 1} resolves to the second template. The indices are made from the same
        // list, so they stay in range, and the cast is needed because the interface returns a
        // non-const object.
        Object* resolve(const Json& reference, const ObjectFilter&) override {
            return const_cast<Prefab*>(all[reference.at("index").get<size_t>()]);
        }
    } resolver;
    resolver.all = templates;
    for (size_t i = 0; i < templates.size(); ++i) list.push_back({{"index", i}});
    // Unknown members count as errors, so a renamed field would be reported instead of leaving the
    // spawner without templates.
    overwriteFromJson(spawner.reflectedType(), spawner.reflectedInstance(), Json{{"_powerUps", list}},
                      ReadOptions{.unknownMembersAreErrors = true, .resolver = &resolver});
    spot.setActive(true);
    return spawner;
}

void DayNightFixture::send(const char* eventName) {
    Vexlo::Event<Object*> e(eventName, recorder);
    VexloExtensions::dispatchEvent<Object*>(Ref<Component>(recorder), e);
}

void DayNightFixture::sendEnemyKilled(SceneObject* bot) {
    // This only announces the death, with the bot as payload; the bot itself is neither destroyed
    // nor changed here.
    Vexlo::Event<SceneObject*> e(Events::ENEMY_KILLED, bot);
    VexloExtensions::dispatchEvent<SceneObject*>(Ref<Component>(recorder), e);
}

void DayNightFixture::startMatch() {
    // One frame runs before the event, so objects built just before have been through a frame when
    // it arrives.
    step(1, kDt);
    send(Events::GAME_STARTED);
}

int DayNightFixture::livingBots() {
    int n = 0;
    // Bots are found by tag, and those already marked for destruction are left out: five tagged
    // bots with two pending give 3.
    for (SceneObject* b : world().findObjectsWithTag("Enemy"))
        if (!b->isDestroyPending()) ++n;
    return n;
}

}  // namespace daynight_test
