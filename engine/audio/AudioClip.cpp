/*
 * Makes clips either from samples handed over in memory or from a file through a decoder; a frame
 * holds one sample per channel, and lengths are counted in frames.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

namespace engine {

std::unique_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->setName(std::move(name));
    // At least one channel, since the frame count is divided by it; 7 samples on 2 channels then
    // give 3 whole frames.
    clip->_channels = channels < 1 ? 1 : channels;
    clip->_frequency = sampleRate;
    clip->_frames = static_cast<int64_t>(samples.size()) / clip->_channels;
    clip->_data = std::move(samples);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::load(const std::string& path, AudioClipLoadType loadType) {
    std::unique_ptr<AudioDecoder> decoder = openAudioDecoder(path);
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->setName(std::filesystem::path(path).stem().string());
    clip->_path = path;
    clip->_channels = decoder->channels();
    clip->_frequency = decoder->sampleRate();
    clip->_frames = decoder->frameCount();
    clip->_loadType = loadType;
    // Other load types keep only the path and the values the decoder reported; the decoder is
    // released on return and _data stays empty.
    if (loadType == AudioClipLoadType::DecompressOnLoad) {
        clip->_data.resize(static_cast<size_t>(clip->_frames) * clip->_channels);
        const int64_t got = decoder->read(clip->_data.data(), clip->_frames);
        if (got < clip->_frames)
            throw AudioLoadError(path, "truncated: " + std::to_string(got) + " of " + std::to_string(clip->_frames) +
                                           " frames could be read");
    }
    return clip;
}

}  // namespace engine
