/*
 * Keeps two toggles and the saved record in step, with the record as the source. A tap reaches
 * setSound or setVibration through the listeners added in awake; these write the record, apply and
 * save it, then redraw both toggles from it through showRecord. Enabling and each level load
 * redraw too, so a change made to the record elsewhere shows up then.
 */
#include "game/feedback/SettingsSwitches.h"

#include "engine/reflect/ReflectDefine.h"

#include "engine/scene/SceneObject.h"
#include "game/feedback/GameFeedback.h"
#include "game/shared/Events.h"
#include "persistence/BaseDatabase.h"

namespace game {

SettingsSwitches::SettingsSwitches() {
    _subscriptions.on(Events::GAME_STARTED, this, &SettingsSwitches::onGameStarted)
        .on(Events::LEVEL_LOADED, this, &SettingsSwitches::onLevelLoaded);
}

void SettingsSwitches::awake() {
    // The listeners hold a Ref and test it on each call, since a toggle may outlive this
    // component.
    const engine::Ref<SettingsSwitches> self(this);
    if (_soundToggle) _soundToggle->onValueChanged.addListener([self](bool on) {
        if (self) self->setSound(on);
    });
    if (_vibrationToggle) _vibrationToggle->onValueChanged.addListener([self](bool on) {
        if (self) self->setVibration(on);
    });
}

void SettingsSwitches::onEnable() {
    _subscriptions.subscribe(*this);
    showRecord();
}

void SettingsSwitches::onDisable() { _subscriptions.unsubscribe(); }

void SettingsSwitches::onGameStarted(engine::Object*, Signal&) { showSwitches(false); }

void SettingsSwitches::onLevelLoaded(engine::Object*, Signal&) {
    showSwitches(true);
    showRecord();
}

// Only the toggles' own objects are switched. This component has to stay enabled meanwhile,
// because onDisable drops the LEVEL_LOADED subscription that brings them back.
void SettingsSwitches::showSwitches(bool show) {
    for (engine::Toggle* toggle : {_soundToggle.get(), _vibrationToggle.get()})
        if (toggle) toggle->sceneObject().setActive(show);
}

void SettingsSwitches::setSound(bool on) {
    if (Vexlo::BaseDataSO* record = _record.get()) {
        record->sound = on;
        GameFeedback::applySwitches(this, record->sound, record->disableHaptic);
        save();
    }
    showRecord();
}

void SettingsSwitches::setVibration(bool on) {
    if (Vexlo::BaseDataSO* record = _record.get()) {
        // The record stores the opposite sense: a switch turned on writes false.
        record->disableHaptic = !on;
        GameFeedback::applySwitches(this, record->sound, record->disableHaptic);
        save();
    }
    showRecord();
}

void SettingsSwitches::showRecord() {
    const Vexlo::BaseDataSO* record = _record.get();
    if (!record) return;
    // Setting the value with notification would run the listener, and so setSound, which saves the
    // game and calls back here.
    if (_soundToggle) _soundToggle->setIsOnWithoutNotify(record->sound);
    if (_vibrationToggle) _vibrationToggle->setIsOnWithoutNotify(!record->disableHaptic);
    // dim reads isOn, so it must follow the new values.
    dim(_soundToggle.get());
    dim(_vibrationToggle.get());
}

// The switch's own graphic and its children's (the icon) fade while it is off.
void SettingsSwitches::dim(engine::Toggle* toggle) {
    if (!toggle) return;
    const float alpha = toggle->isOn() ? 1.0f : kOffAlpha;
    engine::SceneObject& object = toggle->sceneObject();
    if (auto* graphic = object.getComponent<engine::Graphic>()) graphic->color.a = alpha;
    for (size_t i = 0; i < object.childCount(); ++i)
        if (auto* graphic = object.childAt(i)->getComponent<engine::Graphic>()) graphic->color.a = alpha;
}

void SettingsSwitches::save() {
    if (Vexlo::BaseDatabase* database = Vexlo::BaseDatabase::instance()) database->saveGame();
}

}  // namespace game

ENGINE_REFLECT_DEFINE(game::SettingsSwitches)
