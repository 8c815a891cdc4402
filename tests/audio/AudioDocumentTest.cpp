// Sound and music assets authored as documents, clips named by path.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "audio/MusicSO.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/audio/AudioTestFixture.h"

namespace {

// Gives each test a data folder with one real sound file, and writes asset documents beside it.
class AudioDocumentTest : public audio_testing::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        (void)Vexlo::BasicAudioSO::staticType();
        (void)Vexlo::MusicSO::staticType();
        // The asset root moves to the test's own folder, so the relative paths in the documents
        // resolve there.
        engine::AssetDatabase::setRoot(dataDir());
        std::filesystem::create_directories(dataDir() / "Resources/Audio");
        std::filesystem::create_directories(dataDir() / "data");
        // This is the one clip on disk. `Gone.wav` is named by a document below but not written,
        // which makes it the missing file.
        audio_testing::writeWav(dataDir() / "Resources/Audio/Hit.wav", audio_testing::sine(300.0f, 0.2f, 8000), 1, 8000,
                                audio_testing::WavEncoding::Pcm16);
    }
    void TearDown() override {
        engine::AssetDatabase::unloadAll();
        // The root is shared by the whole process, so it is put back after the assets loaded from
        // it are released.
        engine::AssetDatabase::setRoot(std::nullopt);
        AudioFixture::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the caller loads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dataDir() / "data" / name) << text; }
};

TEST_F(AudioDocumentTest, ASoundAssetLoadsItsClipsRangesAndLimits) {
    write("Hit.asset.json", R"({"type": "Vexlo.BasicAudioSO", "fields": {
        "_clips": [{"clip": "Resources/Audio/Hit.wav"}, {"clip": "Resources/Audio/Gone.wav"}],
        "_volume": {"minValue": 0.5, "maxValue": 0.5},
        "_pitch": {"minValue": 1.0, "maxValue": 9.0},
        "_requiredCountForBatch": 1, "_pitchStepCount": 0, "_usePitch": true}})");
    auto& sound = engine::AssetDatabase::load<Vexlo::BasicAudioSO>("data/Hit.asset.json");
    // Values outside the limits are corrected on load rather than refused: the batch count of 1
    // rises to 2, and the pitch maximum of 9 drops to 4.
    EXPECT_EQ(sound.requiredCountForBatch(), 2);
    EXPECT_EQ(sound.pitchRange().maxValue, 4.0f);
    // The missing file is named once and its slot stays empty: that play is silent.
    EXPECT_EQ(log().count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log().containsFragment("Gone.wav"));
    engine::AudioSource& source = makeSource();
    sound.play(&source);
    ASSERT_NE(source.clip(), nullptr);
    EXPECT_EQ(source.clip()->name(), "Hit");
    // Equal minimum and maximum leave one possible volume, so the value can be checked exactly.
    EXPECT_FLOAT_EQ(source.volume(), 0.5f);
    EXPECT_TRUE(source.isPlaying());
    // The clips are taken in turn, so the second play reaches the empty slot. It clears the clip
    // left by the first play and stops the source instead of sounding `Hit` again.
    sound.play(&source);
    EXPECT_EQ(source.clip(), nullptr);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioDocumentTest, AMusicAssetStreamsItsClipAndWritesItBack) {
    write("Theme.asset.json", R"({"type": "Vexlo.MusicSO", "fields": {
        "_music": {"stream": "Resources/Audio/Hit.wav"}, "_volume": 3.0, "_loop": false}})");
    auto& music = engine::AssetDatabase::load<Vexlo::MusicSO>("data/Theme.asset.json");
    ASSERT_NE(music.music(), nullptr);
    EXPECT_EQ(music.music()->loadType(), engine::AudioClipLoadType::Streaming);
    engine::AudioSource& source = makeSource();
    music.play(&source);
    // The document's volume of 3.0 is limited to 1.
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    EXPECT_FALSE(source.loop());
    // Saving writes the clip back under `stream`, the key it was read from, so a reload would find
    // the same kind of reference.
    const engine::Json saved = engine::toJson(music.reflectedType(), music.reflectedInstance());
    EXPECT_EQ(saved.at("_music").at("stream").get<std::string>(), music.music()->path());
}

TEST_F(AudioDocumentTest, AClipFieldOfTheWrongShapeFailsTheDocumentNamingTheField) {
    // The list holds a bare path where an object with a `clip` key is expected.
    write("Bad.asset.json", R"({"type": "Vexlo.BasicAudioSO", "fields": {"_clips": ["Resources/Audio/Hit.wav"]}})");
    try {
        (void)engine::AssetDatabase::load<Vexlo::BasicAudioSO>("data/Bad.asset.json");
        // Reached only if the load returned without throwing, which would otherwise let the test
        // pass with nothing checked.
        ADD_FAILURE() << "loaded";
    } catch (const engine::DocumentError& e) {
        // The message must name both the field and the document, so an author can find the
        // mistake.
        EXPECT_NE(std::string(e.what()).find("_clips"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Bad.asset.json"), std::string::npos) << e.what();
    }
}

}  // namespace
