/*
 * Plays one music clip on audio sources that the caller supplies, and fades their volume. Playing
 * loads the clip if none is set, then writes clip, volume, pitch and loop to the source before
 * starting it. A fade in changes only the volume, so play has to come before it; a play during the
 * fade would jump to the full volume. Each fade is a tween that ends in the callback, with a
 * separate task that only logs.
 */
#include "audio/MusicSO.h"

#include <algorithm>

#include "core/Dispatcher.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioClips.h"
#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Task.h"
#include "engine/tween/Tweens.h"

namespace Vexlo {

namespace {

std::string clipName(const engine::Ref<engine::AudioSource>& source) {
    const engine::AudioClip* clip = source ? source->clip() : nullptr;
    return clip ? clip->name() : "null";
}

// Diagnostics of a fade, run on the dispatcher (a data asset has no frame of its own). They end
// when the source is destroyed, which a fade cannot prevent.
engine::Task fadeInDiagnostics(engine::Ref<engine::AudioSource> source, float compareVolume) {
    // The source can be destroyed while the task is suspended, so it is tested again after each
    // frame.
    while (source && source->volume() < compareVolume) {
        engine::Log::info("************ FadeIn Volume: " + std::to_string(source->volume()));
        co_await engine::nextFrame();
    }
    if (!source) co_return;
    engine::Log::info("************ FadeIn Completed music: " + clipName(source) +
                      " Volume: " + std::to_string(source->volume()));
}

engine::Task fadeOutDiagnostics(engine::Ref<engine::AudioSource> source, float startVolume) {
    while (source && source->volume() > 0.0f && source->isPlaying()) {
        engine::Log::info("************ FadeOut Volume: " + std::to_string(source->volume()));
        co_await engine::nextFrame();
    }
    if (!source) co_return;
    engine::Log::info("************ FadeOut Completed music: " + clipName(source) +
                      " Volume: " + std::to_string(std::min(startVolume, source->volume())));
}

// The callbacks hold a Ref because the tween may outlive the source; reads then give 0 and writes
// are dropped. With the usual exponential ease-in the change comes late: a fade from 0 to 1 is at
// about 0.03 halfway through.
engine::TweenHandle tweenVolume(engine::AudioSource& source, float to, float duration) {
    engine::Ref<engine::AudioSource> ref(source);
    return engine::Tweens::to<float>([ref] { return ref ? ref->volume() : 0.0f; },
                                     [ref](const float& v) {
                                         if (ref) ref->setVolume(v);
                                     },
                                     to, duration)
        .setTarget(&source)
        .setEase(engine::Ease::InExpo);
}

}  // namespace

void MusicSO::configure(const Settings& settings) {
    _music = settings.music;
    _assetName = settings.assetName;
    _volume = settings.volume;
    _pitch = settings.pitch;
    _loop = settings.loop;
    // Gives values set in code the limits of a loaded asset: volume 1.5 becomes 1, pitch -1
    // becomes 0.
    onEnable();
}

void MusicSO::onEnable() {
    _volume = std::clamp(_volume, 0.0f, 1.0f);
    _pitch = std::clamp(_pitch, 0.0f, 4.0f);
}

void MusicSO::loadIfNeeded() {
    // A clip that is already set wins over the asset name. If loading yields none, the next call
    // tries again.
    if (!_music) _music = engine::AudioClips::loadResource(assetFullPath(), engine::AudioClipLoadType::Streaming);
}

void MusicSO::cache() { loadIfNeeded(); }

void MusicSO::play(engine::AudioSource* source) {
    // Comes before the source test, so a null source still gets the clip loaded.
    loadIfNeeded();
    if (!source) return;
    source->setClip(_music.get());
    source->setVolume(_volume);
    source->setPitch(_pitch);
    source->setLoop(_loop);
    source->play();
}

void MusicSO::stop(engine::AudioSource* source) {
    if (source) source->stop();
}

void MusicSO::pause(engine::AudioSource* source) {
    if (source) source->pause();
}

void MusicSO::resume(engine::AudioSource* source) {
    if (!source) return;
    // Tested first so that a paused source continues instead of being started; one already playing
    // is left alone.
    if (source->isPaused())
        source->unPause();
    else if (!source->isPlaying())
        source->play();
}

void MusicSO::fadeIn(float duration, engine::AudioSource* source, std::function<void()> onComplete) {
    if (!source) return;
    // Read before the volume drops to 0; afterwards it would be 0 and the logging loop would end
    // at once.
    const float compareVolume = source->volume();
    source->setVolume(0.0f);
    if (Dispatcher* dispatcher = Dispatcher::instance())
        engine::startTask(*dispatcher, fadeInDiagnostics(engine::Ref<engine::AudioSource>(source), compareVolume));
    tweenVolume(*source, _volume, duration).setFrom(0.0f).setOnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void MusicSO::fadeOut(float duration, engine::AudioSource* source, std::function<void()> onComplete) {
    if (!source) return;
    if (Dispatcher* dispatcher = Dispatcher::instance())
        engine::startTask(*dispatcher, fadeOutDiagnostics(engine::Ref<engine::AudioSource>(source), source->volume()));
    engine::Ref<engine::AudioSource> ref(source);
    // The callback is run even if the source is gone by then.
    tweenVolume(*source, 0.0f, duration).setOnComplete([ref, onComplete = std::move(onComplete)] {
        if (ref) ref->stop();
        if (onComplete) onComplete();
    });
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::MusicSO)
