#pragma once
// The game's sound and vibration: it builds the audio manager, the effect player with the game's
// sound assets (data/audio/<key>.asset.json, whose clips scripts/make-sounds.py makes), the music
// and the haptic manager, and turns the match's events into effects: day and night stingers
// (CAN_FIGHT), a bot's death (ENEMY_KILLED), win and loss (LEVEL_COMPLETED, LEVEL_FAILED). The
// MatchEffects it adds play shots, hits, grenade blasts and the player's pick-ups from their
// events; menu buttons send no event, so the MenuButtonHooks it adds give each a click.

#include "audio/AudioFX.h"
#include "audio/BasicAudioSO.h"
#include "audio/MusicSO.h"
#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/weapons/GunType.h"
#include "persistence/BaseDataSO.h"

namespace game {

class GameFeedback : public engine::Component {
public:
    static constexpr const char* kMusicName = "Music";
    /// Where the game's sound assets are: one document per effect key, and "Music".
    static constexpr const char* kAudioFolder = "data/audio/";

    /// The saved switches: `sound` (sound on) and `disableHaptic`.
    void applySavedSwitches(bool sound, bool disableHaptic);
    /// Turns vibration and sound on or off now, `sender` sending the sound switch's event.
    static void applySwitches(engine::Object* sender, bool sound, bool disableHaptic);
    /// The saved record whose switches apply before the first frame (set before then).
    void setSavedRecord(Vexlo::BaseDataSO* record) { _savedRecord = record; }

    // The effects, by what happened.
    /// A value outside the four guns plays nothing.
    static void gunFired(GunType gun);
    static void grenadeExploded();
    /// `player` true when the player was hit (it also vibrates).
    static void characterHit(bool player);
    static void pickedUp();
    static void boosted();
    static void buttonClicked();

    [[nodiscard]] engine::AudioSource* musicSource() const { return _musicSource.get(); }
    [[nodiscard]] engine::AudioMixer& mixer() { return _mixer; }

    GameFeedback();
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void onCanFight(engine::Object*, Vexlo::Event<bool>& e);
    void onEnemyKilled(engine::Object*, Vexlo::Event<engine::SceneObject*>& e);
    void onLevelCompleted(engine::Object*, Vexlo::Event<engine::Object*>& e);
    void onLevelFailed(engine::Object*, Vexlo::Event<engine::Object*>& e);
    void onSoundState(engine::Object*, Vexlo::Event<bool>& e);

    engine::AudioMixer _mixer;
    engine::Ref<Vexlo::MusicSO> _music;
    engine::Ref<engine::AudioSource> _musicSource;
    engine::Ref<Vexlo::BaseDataSO> _savedRecord;
    Vexlo::EventSubscriptions _subscriptions;
};

}  // namespace game
