#pragma once
// Clips as fields of documents: {"clip": "Resources/Audio/Hit.wav"} (decoded) or
// {"stream": "Resources/Audio/Music.wav"} (streamed), paths under the assets folder. A file that
// cannot be read logs its error once and leaves the field empty, so the document still loads and
// that sound is silent. Include this header where a class declares a clip field.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/reflect/FieldTraits.h"

namespace engine {

template <>
struct FieldTraits<Ref<AudioClip>> {
    static constexpr bool kBoxable = true;
    static constexpr const char* kDecoded = "clip";
    static constexpr const char* kStreamed = "stream";

    static std::string kind() { return "a sound clip ({\"clip\": path} or {\"stream\": path})"; }
    static void toJson(const Ref<AudioClip>& v, Json& out);
    static Ref<AudioClip> fromJson(const Json& json, const Ref<AudioClip>& current, const ReadOptions& options);
    static void remap(Ref<AudioClip>&, const ReferenceRemap&) {}  // clips are shared, never copied
    static Value box(const Ref<AudioClip>& v) { return Value(Ref<Object>(v.get())); }
    static Ref<AudioClip> unbox(const Value& value);
};

}  // namespace engine
