/*
 * Builds the audio objects in awake(), applies the saved switches and begins the music in start(),
 * then answers match events and static calls with sounds and vibrations. Effects go through the
 * AudioPlayer and HapticManager singletons, while the music has its own source and mixer group.
 * That is why onSoundState() has to pause and resume the music itself. start() depends on awake()
 * having set `_music` and `_musicSource`.
 */
#include "game/feedback/GameFeedback.h"

#include "audio/AudioManager.h"
#include "audio/AudioPlayer.h"
#include "core/VexloConstants.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/base/Log.h"
#include "game/feedback/MatchEffects.h"
#include "game/feedback/MenuButtonHooks.h"
#include "game/shared/Events.h"
#include "haptics/HapticManager.h"

namespace game {

namespace {

using Vexlo::AudioFX;
using Vexlo::AudioPlayer;
using Vexlo::HapticFeedbackType;
using Vexlo::HapticManager;

/// The game's effects, each authored as data/audio/<key>.asset.json.
constexpr AudioFX kEffects[] = {
    AudioFX::Counter,      AudioFX::ShotShotgun,  AudioFX::ShotPistol, AudioFX::ShotRifle, AudioFX::ShotGrenadeLauncher,
    AudioFX::GrenadeBlast, AudioFX::PickUp,       AudioFX::Boost,      AudioFX::Hit,       AudioFX::Death,
    AudioFX::DayStinger,   AudioFX::NightStinger, AudioFX::Win,        AudioFX::Loss,      AudioFX::ButtonClick,
};

// The name "Music" gives "data/audio/Music.asset.json"; effect keys go through the same pattern by
// their text form.
std::string assetPath(const std::string& name) {
    return std::string(GameFeedback::kAudioFolder) + name + ".asset.json";
}

/// By GunType's value.
constexpr AudioFX kGunSounds[] = {AudioFX::ShotShotgun, AudioFX::ShotPistol, AudioFX::ShotRifle,
                                  AudioFX::ShotGrenadeLauncher};

/// The asset, or null after an error naming the document (that sound stays silent).
template <class T>
T* loadAsset(const std::string& path) {
    // Only a DocumentError becomes a null result; other exceptions pass on to the caller.
    try {
        return &engine::AssetDatabase::load<T>(path);
    } catch (const engine::DocumentError& e) {
        engine::Log::error(std::string("[GameFeedback::awake] ") + e.what());
        return nullptr;
    }
}

}  // namespace

GameFeedback::GameFeedback() {
    // The handlers are gathered here once, so that onEnable() and onDisable() can attach and
    // detach them as one set.
    _subscriptions.on(Events::CAN_FIGHT, this, &GameFeedback::onCanFight)
        .on(Events::ENEMY_KILLED, this, &GameFeedback::onEnemyKilled)
        .on(Events::LEVEL_COMPLETED, this, &GameFeedback::onLevelCompleted)
        .on(Events::LEVEL_FAILED, this, &GameFeedback::onLevelFailed)
        .on(Vexlo::VexloConstants::Events::SETTINGS_SOUND_STATE_CHANED, this, &GameFeedback::onSoundState);
}

void GameFeedback::awake() {
    using engine::SceneObject;
    _mixer.exposeVolume(Vexlo::AudioManager::ExposedVolumeParam, _mixer.masterGroup());
    engine::AudioMixerGroup& musicGroup = _mixer.addGroup("Music");
    // -6 dB is about half the amplitude: 10^(-6/20) = 0.50.
    musicGroup.setVolumeDb(-6.0f);  // music sits under the effects

    SceneObject& managerObject = SceneObject::create("AudioManager", &transform());
    // The object stays inactive while its component is set up, so the manager becomes active only
    // with its mixer and audio parent in place.
    managerObject.setActive(false);
    auto& manager = managerObject.addComponent<Vexlo::AudioManager>();
    manager.setMixer(&_mixer);
    manager.setAudioParent(&managerObject.transform());
    managerObject.setActive(true);

    (void)Vexlo::BasicAudioSO::staticType();
    (void)Vexlo::MusicSO::staticType();
    std::vector<Vexlo::AudioData<AudioFX>> table;
    // An effect whose asset fails to load is left out of the table, and the loop goes on with the
    // others.
    for (const AudioFX key : kEffects)
        if (auto* sound = loadAsset<Vexlo::BasicAudioSO>(assetPath(Vexlo::toString(key))))
            table.push_back({key, sound});
    // An existing player is kept with the list it has, and the table built here is then dropped. A
    // new one is created without a parent, unlike the audio manager, which sits under this object.
    if (!AudioPlayer::Singleton::instance())
        SceneObject::create("AudioPlayer").addComponent<AudioPlayer>().setAudioList(std::move(table));
    if (!HapticManager::instance()) SceneObject::create("HapticManager").addComponent<HapticManager>();

    _music = loadAsset<Vexlo::MusicSO>(assetPath(kMusicName));
    // Pooled sources sit on the manager, not where things happen, so the game's effects are flat.
    sceneObject().addComponent<MatchEffects>();
    sceneObject().addComponent<MenuButtonHooks>();
    auto& musicSource = sceneObject().addComponent<engine::AudioSource>();
    musicSource.setOutputAudioMixerGroup(&musicGroup);
    _musicSource = &musicSource;
}

void GameFeedback::start() {
    // The switches go first because isSoundOn() below decides whether the music begins.
    if (Vexlo::BaseDataSO* record = _savedRecord.get()) applySavedSwitches(record->sound, record->disableHaptic);
    if (!_musicSource || !_music) return;
    // With the sound off the music is not started at all; onSoundState() begins it later, since
    // its test also accepts a source that is not playing. Without a manager the music plays.
    if (Vexlo::AudioManager* manager = Vexlo::AudioManager::instance(); manager && !manager->isSoundOn()) return;
    _music->play(_musicSource.get());
    _music->fadeIn(2.0f, _musicSource.get());
}

void GameFeedback::onEnable() { _subscriptions.subscribe(*this); }

void GameFeedback::onDisable() { _subscriptions.unsubscribe(); }

void GameFeedback::applySavedSwitches(bool sound, bool disableHaptic) { applySwitches(this, sound, disableHaptic); }

void GameFeedback::applySwitches(engine::Object* sender, bool sound, bool disableHaptic) {
    // The two flags have opposite senses: `disableHaptic` is inverted here, while `sound` is
    // passed on as it is.
    if (HapticManager* haptics = HapticManager::instance()) haptics->setIsActive(!disableHaptic);
    // The same event a settings control sends, so every listener hears it.
    Vexlo::Event<bool> e(Vexlo::VexloConstants::Events::SETTINGS_SOUND_STATE_CHANED, sound);
    // With a dispatcher the switch travels as an event, which also reaches onSoundState(). Without
    // one the audio manager is set directly and no listener is told.
    if (Vexlo::Dispatcher* dispatcher = Vexlo::Dispatcher::instance())
        dispatcher->dispatch<bool>(sender, e, false);
    else if (Vexlo::AudioManager* manager = Vexlo::AudioManager::instance())
        manager->setSoundOn(sound);
}

void GameFeedback::onSoundState(engine::Object*, Vexlo::Event<bool>& e) {
    // The music plays on its own source, outside the manager's switch.
    engine::AudioSource* source = _musicSource.get();
    if (!source || !_music) return;
    // Switching on resumes a paused source and one that never began; a source already playing is
    // left alone, so a repeated "on" does not disturb the music.
    if (!e.data())
        _music->pause(source);
    else if (source->isPaused() || !source->isPlaying())
        _music->resume(source);
}

void GameFeedback::onCanFight(engine::Object*, Vexlo::Event<bool>& e) {
    // True comes at nightfall and false at daybreak. The day stinger therefore also sounds at the
    // match start, where StateController's first startDay() sends false.
    AudioPlayer::PlaySFX(e.data() ? AudioFX::NightStinger : AudioFX::DayStinger);
}

void GameFeedback::onEnemyKilled(engine::Object*, Vexlo::Event<engine::SceneObject*>&) {
    AudioPlayer::PlaySFX(AudioFX::Death);
    HapticManager::Feedback(HapticFeedbackType::FeedbackMedium);
}

void GameFeedback::onLevelCompleted(engine::Object*, Vexlo::Event<engine::Object*>&) {
    AudioPlayer::PlaySFX(AudioFX::Win, false, true);
    HapticManager::Feedback(HapticFeedbackType::FeedbackSuccess);
}

void GameFeedback::onLevelFailed(engine::Object*, Vexlo::Event<engine::Object*>&) {
    // The player's death and the loss come together.
    AudioPlayer::PlaySFX(AudioFX::Death);
    AudioPlayer::PlaySFX(AudioFX::Loss, false, true);
    HapticManager::Feedback(HapticFeedbackType::FeedbackError);
}

void GameFeedback::gunFired(GunType gun) {
    const auto index = static_cast<size_t>(gun);  // a negative value wraps past the end
    // The value indexes the table directly, so its order must follow GunType: 2 plays ShotRifle,
    // and 4 is already past the end.
    if (index >= std::size(kGunSounds)) return;
    AudioPlayer::PlaySFX(kGunSounds[index]);
}

void GameFeedback::grenadeExploded() {
    AudioPlayer::PlaySFX(AudioFX::GrenadeBlast);
    HapticManager::Feedback(HapticFeedbackType::FeedbackLight);
}

void GameFeedback::characterHit(bool player) {
    AudioPlayer::PlaySFX(AudioFX::Hit);
    if (player) HapticManager::Feedback(HapticFeedbackType::FeedbackHeavy);
}

void GameFeedback::pickedUp() {
    AudioPlayer::PlaySFX(AudioFX::PickUp);
    HapticManager::Feedback(HapticFeedbackType::FeedbackSelection);
}

// Sound only, without the vibration that pickedUp() adds.
void GameFeedback::boosted() { AudioPlayer::PlaySFX(AudioFX::Boost); }

void GameFeedback::buttonClicked() {
    AudioPlayer::PlaySFX(AudioFX::ButtonClick);
    HapticManager::Feedback(HapticFeedbackType::FeedbackSelection);
}

}  // namespace game
