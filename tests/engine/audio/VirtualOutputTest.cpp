// The virtual output's mix: what plays is audible at its gain, what is stopped or muted is
// silent, streamed clips sound like decoded ones, and the mix round-trips through a WAV file.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/support/EngineFixture.h"

namespace {

// Each test starts with an 8 kHz capture running and a source that holds a one-second tone but
// does not play yet. Captured samples are stereo and interleaved, so frame n has its left value at
// 2n and its right value at 2n + 1.
class VirtualOutputTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Capture starts before any step, so the times given to peak and rms count from the start
        // of the test.
        output().startCapture(8000);
        // At 8000 Hz a 400 Hz period is exactly 20 samples, so its crests fall on samples and a
        // measured peak can reach the full 0.5.
        clip = engine::AudioClip::fromSamples("Tone", audio_testing::sine(400.0f, 1.0f, 8000, 1, 0.5f), 1, 8000);
        source = &makeObject("Speaker").addComponent<engine::AudioSource>();
        source->setClip(clip.get());
    }
    void TearDown() override {
        engine::AudioClips::unloadAll();
        EngineFixture::TearDown();
    }
    // Needs the virtual backend to be the current output, as the pointer is dereferenced.
    engine::VirtualAudioBackend& output() { return *engine::AudioSystem::current().virtualBackend(); }

    // Owns the tone, while the source is handed a raw pointer. As a fixture member it lives until
    // after TearDown.
    std::unique_ptr<engine::AudioClip> clip;
    // Not owned; it points at the component added to the Speaker object.
    engine::AudioSource* source = nullptr;
};

TEST_F(VirtualOutputTest, APlayingSoundIsAudibleAtItsGainAndAStoppedOneIsSilent) {
    step(2, 0.1f);  // 0.0 - 0.2 s: nothing plays
    source->setVolume(0.5f);
    source->play();
    step(3, 0.1f);  // 0.2 - 0.5 s
    source->stop();
    step(2, 0.1f);  // 0.5 - 0.7 s
    EXPECT_NEAR(output().capturedSeconds(), 0.7, 1e-6);
    EXPECT_EQ(output().peak(0.0, 0.2), 0.0f);
    EXPECT_NEAR(output().peak(0.2, 0.5), 0.25f, 0.01f);  // amplitude 0.5 at volume 0.5
    // The RMS of a sine is its peak divided by the square root of 2, here about 0.177. The 0.3 s
    // window holds 120 whole periods, so no partial one skews it.
    EXPECT_NEAR(output().rms(0.2, 0.5), 0.25f / std::sqrt(2.0f), 0.01f);
    EXPECT_EQ(output().peak(0.5, 0.7), 0.0f);
}

TEST_F(VirtualOutputTest, AClipEndsInTheMixWhereItEnds) {
    // 0.25 s ends in the middle of the third 0.1 s step, so the sound has to stop inside a step
    // and not at its edge. The checks below keep 10 ms clear of that point on both sides.
    auto shortClip = engine::AudioClip::fromSamples("Blip", audio_testing::sine(400.0f, 0.25f, 8000, 1, 0.5f), 1, 8000);
    source->setClip(shortClip.get());
    source->play();
    step(5, 0.1f);
    EXPECT_GT(output().peak(0.0, 0.24), 0.45f);
    EXPECT_EQ(output().peak(0.26, 0.5), 0.0f);
}

TEST_F(VirtualOutputTest, PitchChangesTheHeardFrequency) {
    source->setPitch(2.0f);
    source->play();
    step(5, 0.1f);
    // Count zero crossings of the left channel over 0.4 s: 400 Hz at pitch 2 gives 800 Hz.
    const auto& mix = output().captured();
    int crossings = 0;
    // 3200 frames are 0.4 s. A sine crosses zero twice per period, so 800 Hz gives about 640
    // crossings, and 640 / 0.4 / 2 is 800 again.
    for (size_t i = 2; i < 3200 * 2; i += 2) crossings += (mix[i - 2] < 0.0f) != (mix[i] < 0.0f);
    EXPECT_NEAR(crossings / 0.4 / 2.0, 800.0, 20.0);
}

TEST_F(VirtualOutputTest, AMutedGroupAndAPausedSourceAreSilent) {
    engine::AudioMixer mixer;
    source->setOutputAudioMixerGroup(&mixer.masterGroup());
    // As a plain gain, -80 dB would be 0.0001 and leave a faint signal. The exact zero expected
    // below requires this level to count as full silence.
    mixer.masterGroup().setVolumeDb(-80.0f);
    source->play();
    step(2, 0.1f);
    // The source keeps playing while muted, so raising the group to 0 dB, a gain of 1, is enough
    // to make it heard.
    mixer.masterGroup().setVolumeDb(0.0f);
    step(2, 0.1f);
    source->pause();
    step(2, 0.1f);
    EXPECT_EQ(output().peak(0.0, 0.2), 0.0f);
    EXPECT_GT(output().peak(0.2, 0.4), 0.45f);
    EXPECT_EQ(output().peak(0.4, 0.6), 0.0f);
}

TEST_F(VirtualOutputTest, PositionalSoundsFadeWithDistanceAndPanToTheirSide) {
    auto& ear = makeObject("Ear").addComponent<engine::AudioListener>();
    (void)ear;
    source->setSpatialBlend(1.0f);
    source->transform().setPosition({4.0f, 0.0f, 0.0f});  // to the right, 4 m away
    source->play();
    step(2, 0.1f);
    const auto& mix = output().captured();
    float left = 0.0f, right = 0.0f;
    for (size_t i = 0; i < mix.size(); i += 2) {
        left = std::max(left, std::abs(mix[i]));
        right = std::max(right, std::abs(mix[i + 1]));
    }
    // Tone amplitude 0.5, times 1/4 for 4 m of distance, times the square root of 2 for a sound
    // wholly on one side: about 0.177.
    EXPECT_NEAR(right, 0.5f * 0.25f * std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(left, 0.0f, 0.01f);
}

TEST_F(VirtualOutputTest, WithoutAListenerTheMainCameraHears) {
    auto& cameraObject = makeObject("Camera");
    // The tag is what marks this camera as the main one.
    cameraObject.setTag(engine::Camera::kMainCameraTag);
    cameraObject.addComponent<engine::Camera>();
    cameraObject.transform().setPosition({10.0f, 0.0f, 0.0f});
    // Read before any step, so the listener state has to follow the scene without waiting for a
    // frame.
    EXPECT_EQ(engine::AudioSystem::current().listenerState().position, engine::Vector3(10.0f, 0.0f, 0.0f));
    // The sound sits 2 m to the camera's left: quieter by distance, and on the left.
    source->setSpatialBlend(1.0f);
    source->transform().setPosition({8.0f, 0.0f, 0.0f});
    source->play();
    step(2, 0.1f);
    float left = 0.0f, right = 0.0f;
    for (size_t i = 0; i < output().captured().size(); i += 2) {
        left = std::max(left, std::abs(output().captured()[i]));
        right = std::max(right, std::abs(output().captured()[i + 1]));
    }
    // The camera is at x = 10 and the sound at x = 8, so the distance gain is 1/2 and the expected
    // peak about 0.354.
    EXPECT_NEAR(left, 0.5f * 0.5f * std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(right, 0.0f, 0.01f);

    // A listener, once there, takes over from the camera.
    makeObject("Ear").addComponent<engine::AudioListener>();
    // The new object was never moved, so the position has to jump from the camera's 10 to the
    // origin, again without a step.
    EXPECT_EQ(engine::AudioSystem::current().listenerState().position, engine::Vector3(0.0f));
}

TEST_F(VirtualOutputTest, AStreamedClipSoundsLikeItsDecodedTwinAndLoops) {
    const std::string path = (dataDir() / "music.wav").string();
    // 0.3 s at 8000 Hz makes 2400 frames, the loop length used in the comparison below.
    audio_testing::writeWav(path, audio_testing::sine(200.0f, 0.3f, 8000, 1, 0.5f), 1, 8000,
                            audio_testing::WavEncoding::Pcm16);
    engine::AudioClip* streamed = engine::AudioClips::load(path, engine::AudioClipLoadType::Streaming);
    ASSERT_NE(streamed, nullptr);
    source->setClip(streamed);
    source->setLoop(true);
    source->play();
    step(10, 0.1f);  // 1 s: three loops and a bit
    EXPECT_TRUE(source->isPlaying());
    // Both clips read the same 16-bit file, so rounding is identical and the tolerance can be
    // tiny.
    const auto whole = engine::AudioClip::load(path, engine::AudioClipLoadType::DecompressOnLoad);
    const auto& mix = output().captured();
    // The frames cover the first pass, its last frame 2399, and the three passes after it. Frame
    // 6034, for example, must equal clip frame 6034 - 4800 = 1234; a frame lost or doubled at a
    // loop point would shift all later ones.
    for (size_t frame : {100u, 2399u, 2400u + 100u, 4800u + 1234u, 7200u + 50u})
        EXPECT_NEAR(mix[frame * 2], whole->data()[frame % 2400], 1e-6f) << frame;
}

TEST_F(VirtualOutputTest, LoudSoundsTogetherAreTurnedDownUnderFullScale) {
    auto loudClip = engine::AudioClip::fromSamples("Loud", audio_testing::sine(400.0f, 1.0f, 8000, 1, 0.8f), 1, 8000);
    auto& second = makeObject("Speaker2").addComponent<engine::AudioSource>();
    source->setClip(loudClip.get());
    second.setClip(loudClip.get());
    source->play();
    second.play();  // in phase: 1.6 together
    step(5, 0.1f);
    EXPECT_LE(output().peak(0.0, 0.5), engine::MasterLimiter::ceiling() * 1.000001f);  // give or take rounding
    // One clip alone peaks at 0.8, so the limiter may not push the pair below the level of a
    // single sound.
    EXPECT_GT(output().peak(0.0, 0.5), 0.8f);
}

/// Share of the energy of `seconds` of the left channel, from `from` on, that lies above `hz`
/// (Hann window, plain DFT), in decibels.
double energyAboveDb(const std::vector<float>& mix, int rate, double from, double seconds, double hz) {
    const auto first = static_cast<size_t>(from * rate);
    const auto n = static_cast<size_t>(seconds * rate);
    std::vector<double> x(n);
    // The window fades both ends to zero, so a tone that does not fit the stretch exactly does not
    // smear into distant bins and pass for high-frequency energy.
    for (size_t i = 0; i < n; ++i)
        x[i] = mix[(first + i) * 2] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n));
    double above = 0.0, total = 0.0;
    // Bin k stands for k * rate / n hertz: with 4410 samples at 44100 Hz the bins are 10 Hz apart.
    // Bin 0, the constant offset, is left out.
    for (size_t k = 1; k < n / 2; ++k) {
        std::complex<double> bin = 0.0;
        const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / n);
        std::complex<double> w = 1.0;
        // Multiplying w by turn advances the phase one sample at a time, which spares a sine and
        // cosine per sample.
        for (size_t i = 0; i < n; ++i, w *= turn) bin += x[i] * w;
        const double power = std::norm(bin);
        total += power;
        if (static_cast<double>(k) * rate / n > hz) above += power;
    }
    // -40 dB means one ten-thousandth of the energy. The stretch must contain sound, since silence
    // would give 0 / 0.
    return 10.0 * std::log10(above / total);
}

TEST_F(VirtualOutputTest, AStreamedClipIsResampledWithoutImagesAsADecodedOneIs) {
    // 1 kHz at 22.05 kHz played at 44.1 kHz: repeating each sample leaves an image near 21 kHz.
    output().startCapture(44100);
    const std::string path = (dataDir() / "music22k.wav").string();
    // Float samples add no integer rounding noise that could count as energy above the limit.
    audio_testing::writeWav(path, audio_testing::sine(1000.0f, 0.5f, 22050, 1, 0.5f), 1, 22050,
                            audio_testing::WavEncoding::Float32);
    engine::AudioClip* streamed = engine::AudioClips::load(path, engine::AudioClipLoadType::Streaming);
    ASSERT_NE(streamed, nullptr);
    const auto decoded = engine::AudioClip::load(path, engine::AudioClipLoadType::DecompressOnLoad);
    auto& second = makeObject("Speaker2").addComponent<engine::AudioSource>();
    source->setClip(streamed);
    source->play();
    step(4, 0.1f);  // 0.0 - 0.4 s: the streamed clip
    source->stop();
    second.setClip(decoded.get());
    second.play();
    step(4, 0.1f);  // 0.4 - 0.8 s: its decoded twin
    const auto& mix = output().captured();
    // 11025 Hz is half the clip's own rate, so nothing above it can come from the clip itself.
    // Both windows open 0.1 s after their sound starts, clear of the onset.
    const double streamedImages = energyAboveDb(mix, 44100, 0.1, 0.1, 11025.0);
    const double decodedImages = energyAboveDb(mix, 44100, 0.5, 0.1, 11025.0);
    EXPECT_LT(decodedImages, -40.0);
    EXPECT_LT(streamedImages, -40.0);
    EXPECT_NEAR(streamedImages, decodedImages, 3.0);
}

TEST_F(VirtualOutputTest, TheCaptureWritesAWavFileThatReadsBack) {
    source->play();
    step(3, 0.1f);
    const std::string path = (dataDir() / "capture.wav").string();
    ASSERT_TRUE(output().writeCapture(path));
    auto back = engine::AudioClip::load(path, engine::AudioClipLoadType::DecompressOnLoad);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 8000);
    // samples() counts frames, not single values: 0.3 s at 8000 Hz is 2400, while data() holds
    // 4800 values.
    EXPECT_EQ(back->samples(), 2400);
    // The odd stride of 101 visits left and right values in turn. The tolerance is about two steps
    // of a 16-bit sample.
    for (size_t i = 0; i < 4800; i += 101) EXPECT_NEAR(back->data()[i], output().captured()[i], 1.0f / 16000);

    EXPECT_FALSE(output().writeCapture((dataDir() / "no/such/folder/x.wav").string()));
    EXPECT_TRUE(log().containsFragment("no/such/folder/x.wav"));
}

TEST_F(VirtualOutputTest, ACaptureToAFileKeepsNothingInMemoryAndReadsBackTheSame) {
    const std::string path = (dataDir() / "run.wav").string();
    ASSERT_TRUE(output().startCaptureToFile(path, 8000));
    source->setVolume(0.5f);
    source->play();
    step(4, 0.1f);
    source->stop();
    step(1, 0.1f);
    EXPECT_LE(output().captured().size(), 800u * 2);  // one frame's worth at most
    EXPECT_NEAR(output().capturedSeconds(), 0.5, 1e-6);
    // Has to come before the file is loaded; it also ends the capture.
    ASSERT_TRUE(output().finishCaptureToFile());
    EXPECT_FALSE(output().capturing());
    auto back = engine::AudioClip::load(path, engine::AudioClipLoadType::DecompressOnLoad);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->samples(), 4000);
    // The source plays for 0.4 s, so frame 3199 is the last one with sound and frame 3200 the
    // first silent one.
    for (size_t frame : {10u, 1234u, 3199u})
        EXPECT_NEAR(back->data()[frame * 2], 0.5f * clip->data()[frame], 1.0f / 16000);
    for (size_t frame : {3200u, 3999u}) EXPECT_EQ(back->data()[frame * 2 + 1], 0.0f);

    // A start that fails must leave no capture running and name the path in the log.
    EXPECT_FALSE(output().startCaptureToFile((dataDir() / "no/such/dir/run.wav").string()));
    EXPECT_FALSE(output().capturing());
    EXPECT_TRUE(log().containsFragment("no/such/dir/run.wav"));
}

}  // namespace
