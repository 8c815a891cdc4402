/*
 * Converts clip references to and from JSON, where the key carries the load type and the value the
 * path, and takes them back out of boxed values.
 */
#include "engine/audio/AudioClipField.h"

#include <nlohmann/json.hpp>


namespace engine {

void FieldTraits<Ref<AudioClip>>::toJson(const Ref<AudioClip>& v, Json& out) {
    const AudioClip* clip = v.get();
    // A clip made in code has no path to load it by later, so it is written as null, which
    // fromJson reads as an empty reference.
    if (!clip || clip->path().empty()) out = nullptr;
    else out = Json{{clip->loadType() == AudioClipLoadType::Streaming ? kStreamed : kDecoded, clip->path()}};
}

Ref<AudioClip> FieldTraits<Ref<AudioClip>>::fromJson(const Json& json, const Ref<AudioClip>&, const ReadOptions&) {
    if (json.is_null()) return {};
    // With both keys present, "clip" wins because it is tried first.
    for (const char* key : {kDecoded, kStreamed}) {
        auto it = json.is_object() ? json.find(key) : json.end();
        if (it == json.end()) continue;
        if (!it->is_string()) throw ConversionError(std::string("the \"") + key + "\" of a sound clip is a path");
        const auto type = key == kDecoded ? AudioClipLoadType::DecompressOnLoad : AudioClipLoadType::Streaming;
        return Ref<AudioClip>(AudioClips::load(it->get<std::string>(), type));
    }
    throw ConversionError("expected " + kind() + ", got " + json.dump());
}

Ref<AudioClip> FieldTraits<Ref<AudioClip>>::unbox(const Value& value) {
    auto* ref = std::get_if<Ref<Object>>(&value);
    if (!ref) reflect_detail::boxMismatch(kind().c_str(), value);
    // The cast yields null for an empty reference and for an object that is not a clip.
    return Ref<AudioClip>(dynamic_cast<AudioClip*>(ref->get()));
}

}  // namespace engine
