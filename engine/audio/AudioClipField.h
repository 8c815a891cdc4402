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

    static Json toJson(const Ref<AudioClip>& v) {
        const AudioClip* clip = v.get();
        if (!clip || clip->path().empty()) return Json(nullptr);
        return Json{{clip->loadType() == AudioClipLoadType::Streaming ? kStreamed : kDecoded, clip->path()}};
    }

    static Ref<AudioClip> fromJson(const Json& json, const Ref<AudioClip>&, const ReadOptions&) {
        if (json.is_null()) return {};
        for (const char* key : {kDecoded, kStreamed}) {
            auto it = json.is_object() ? json.find(key) : json.end();
            if (it == json.end()) continue;
            if (!it->is_string()) throw ConversionError(std::string("the \"") + key + "\" of a sound clip is a path");
            const auto type = key == kDecoded ? AudioClipLoadType::DecompressOnLoad : AudioClipLoadType::Streaming;
            return Ref<AudioClip>(AudioClips::load(it->get<std::string>(), type));
        }
        throw ConversionError("expected " + kind() + ", got " + json.dump());
    }

    static void remap(Ref<AudioClip>&, const ReferenceRemap&) {}  // clips are shared, never copied
    static Value box(const Ref<AudioClip>& v) { return Value(Ref<Object>(v.get())); }
    static Ref<AudioClip> unbox(const Value& value) {
        auto* ref = std::get_if<Ref<Object>>(&value);
        if (!ref) reflect_detail::boxMismatch(kind().c_str(), value);
        return Ref<AudioClip>(dynamic_cast<AudioClip*>(ref->get()));
    }
};

}  // namespace engine
