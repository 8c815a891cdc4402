// Localization: the table format, choosing the language table, the lookup and the label component.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/SimulatedAndroidDevice.h"
#include "engine/platform/SystemLocale.h"
#include "localization/Localization.h"
#include "localization/LocalizationTable.h"
#include "localization/TextLocalization.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vexlo::Localization;
using Vexlo::LocalizationData;

// Must match the parser's log line in full, because the tests count whole messages.
constexpr const char* kMalformed = "[Localization::loadCSV] Possible Load CSV ERROR, each row must contain 2 values";

class LocalizationTest : public testing_support::EngineFixture {
protected:
    // The tables, the locale override and source, the bridge and the asset root are all
    // process-wide, so each is put back. The localization is reset first, while the assets and the
    // fixture's own tables still exist.
    void TearDown() override {
        Localization::reset();
        (void)engine::SystemLocale::setOverride("");
        engine::SystemLocale::setSource(nullptr);
        engine::AndroidBridge::install(nullptr);
        engine::AssetDatabase::unloadAll();
        engine::AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }
    // Each asset has its own allocation, so a returned reference stays valid when the vector
    // grows. Tests rely on this when they create several texts in one expression.
    engine::TextAsset& text(const std::string& name, const std::string& content) {
        texts.push_back(std::make_unique<engine::TextAsset>(name, content));
        return *texts.back();
    }
    // Builds a table set that points to texts owned by the fixture. A null entry in tables is
    // passed on as it is, which lets a test describe a missing language file. The name given here
    // is the one the log messages quote.
    LocalizationData& data(const std::string& keys, std::vector<engine::TextAsset*> tables) {
        auto& d = *datas.emplace_back(std::make_unique<LocalizationData>());
        d.setName("Tables");
        d.keys = &text("Keys", keys);
        for (auto* t : tables) d.csvFiles.emplace_back(t);
        return d;
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed but carries on without
    // init() having run.
    void initOn(const std::string& device, LocalizationData& d) {
        ASSERT_TRUE(engine::SystemLocale::setOverride(device));
        Localization::init(d);
    }

    // These are destroyed after TearDown, so the localization has been reset before its tables go
    // away.
    std::vector<std::unique_ptr<engine::TextAsset>> texts;
    std::vector<std::unique_ptr<LocalizationData>> datas;
};

// The lookup joins two tables by identifier: PLAY has row 12 in the keys, and row 12 of de-DE
// holds SPIELEN. The device's de_DE is turned into de-DE before a table is chosen, and a key in
// neither table comes back as itself.
TEST_F(LocalizationTest, AKeyFindsItsTranslationThroughTheRowIdentifier) {
    auto& d = data("12,PLAY\n13,QUIT", {&text("en", "12,PLAY\n13,QUIT"), &text("de-DE", "12,SPIELEN\n13,BEENDEN")});
    initOn("de_DE", d);
    EXPECT_EQ(Localization::countryCode(), "de-DE");
    EXPECT_TRUE(log().contains("[Localization::languageCountryCode] Code: de-DE"));
    EXPECT_TRUE(log().contains("Language code getLanguage: de"));
    EXPECT_EQ(Localization::localized("PLAY"), "SPIELEN");
    EXPECT_EQ(Localization::localized("QUIT"), "BEENDEN");
    EXPECT_EQ(Localization::localized("SETTINGS"), "SETTINGS");
}

TEST_F(LocalizationTest, LargeTablesTranslateEveryKeyAndKeepTheLastTextOfARepeatedRow) {
    // Fifty thousand rows, the translations in the opposite order of the keys and each row given
    // twice (the second text wins in the first one's place).
    constexpr int kRows = 50'000;
    std::string keys, translations;
    for (int i = 0; i < kRows; ++i) keys += std::to_string(i) + ",KEY_" + std::to_string(i) + "\n";
    // All drafts come before the final texts, so each repeat lies 50,000 lines after its first
    // row. The table must still begin with row 49999, the first one seen, but carry its second
    // text.
    for (int i = kRows - 1; i >= 0; --i) translations += std::to_string(i) + ",draft\n";
    for (int i = kRows - 1; i >= 0; --i) translations += std::to_string(i) + ",Text " + std::to_string(i) + "\n";
    const auto table = Vexlo::LocalizationTable::parse(translations);
    ASSERT_EQ(table.rows().size(), static_cast<size_t>(kRows));
    EXPECT_EQ(table.rows().front(), (std::pair<std::string, std::string>{std::to_string(kRows - 1), "Text 49999"}));

    initOn("de_DE", data(keys, {&text("de", translations)}));
    // Counted in one number so that a failure prints one line and not thousands. Because the two
    // tables run in opposite directions, matching rows by position or by scanning for each key
    // would be wrong or very slow.
    int translated = 0;
    for (int i = 0; i < kRows; ++i)
        translated += Localization::localized("KEY_" + std::to_string(i)) == "Text " + std::to_string(i);
    EXPECT_EQ(translated, kRows);
}

TEST_F(LocalizationTest, BeforeInitAndWithoutAFittingTableEveryKeyComesBackUnchanged) {
    EXPECT_EQ(Localization::localized("PLAY"), "PLAY");
    auto& d = data("12,PLAY", {&text("de-DE", "12,SPIELEN")});
    // Japanese matches neither the full name nor the language of de-DE. The fallback is the key
    // itself, not some other language.
    initOn("ja-JP", d);
    EXPECT_FALSE(Localization::isLocalizationAvailable());
    EXPECT_EQ(Localization::localized("PLAY"), "PLAY");
    EXPECT_TRUE(log().containsFragment("No table of 'Tables' fits the language code 'ja-JP'"));
}

// A row is split at its first comma only, so "1,Hallo, Welt" gives identifier 1 and the text
// "Hallo, Welt". A carriage return left on a key would make it "HELLO\r", and no lookup would find
// it.
TEST_F(LocalizationTest, ValuesKeepTheirCommasAndCarriageReturnsAreDropped) {
    const std::string lf = "1,HELLO\n2,BYE\n";
    const std::string crlf = "1,HELLO\r\n2,BYE\r\n";
    const std::string de = "1,Hallo, Welt\n2,Tschüss\n";
    auto& withLf = data(lf, {&text("de", de)});
    initOn("de-AT", withLf);
    EXPECT_EQ(Localization::localized("HELLO"), "Hallo, Welt");
    EXPECT_EQ(Localization::localized("BYE"), "Tschüss");
    auto& withCrLf = data(crlf, {&text("de", "1,Hallo, Welt\r\n2,Tschüss\r\n")});
    // The locale override from initOn() still holds, and this second init() replaces the tables of
    // the first.
    Localization::init(withCrLf);
    EXPECT_EQ(Localization::localized("HELLO"), "Hallo, Welt");
    EXPECT_EQ(Localization::localized("BYE"), "Tschüss");
}

TEST_F(LocalizationTest, MalformedRowsAreSkippedWithALineAndLaterRowsReplaceEarlierOnes) {
    const auto table = Vexlo::LocalizationTable::parse("1,a\nno comma\n,starts with comma\n1,b\n2,c\n\n3,d");
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // The three skipped rows are the one without a comma, the one with nothing before its comma
    // and the empty line. The text b takes the place of a, so row 1 stays in front.
    EXPECT_EQ(table.rows(), (Rows{{"1", "b"}, {"2", "c"}, {"3", "d"}}));
    EXPECT_EQ(log().count(kMalformed), 3u);
    log().clear();
    (void)Vexlo::LocalizationTable::parse("1,a\n");  // the row after the final line feed
    EXPECT_EQ(log().count(kMalformed), 1u);
}

// One device language and the text expected for it. Each table in the test translates the word
// into its own name, so the result tells which table was chosen.
struct TableChoice {
    const char* device;
    const char* expected;
};

class TableChoiceTest : public LocalizationTest, public ::testing::WithParamInterface<TableChoice> {};

// For fr-BE no name is exact, and of fr-FR and fr-CA the later one wins. For pt-PT the plain pt
// table also fits but pt-BR comes after it, so the order of the files decides. For es-ES nothing
// fits and the key comes back.
TEST_P(TableChoiceTest, AnExactNameWinsElseTheLastTableOfTheLanguage) {
    auto& d = data("1,WORD", {&text("fr-FR", "1,fr-FR"), &text("fr-CA", "1,fr-CA"), &text("ar", "1,ar"),
                              &text("pt", "1,pt"), &text("pt-BR", "1,pt-BR")});
    initOn(GetParam().device, d);
    EXPECT_EQ(Localization::localized("WORD"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Devices, TableChoiceTest,
                         ::testing::Values(TableChoice{"fr-BE", "fr-CA"}, TableChoice{"fr-FR", "fr-FR"},
                                           TableChoice{"fr-CA", "fr-CA"}, TableChoice{"ar-EG", "ar"},
                                           TableChoice{"pt-PT", "pt-BR"}, TableChoice{"pt-BR", "pt-BR"},
                                           TableChoice{"es-ES", "WORD"}),
                         [](const auto& param) {
                             // Googletest allows no hyphen in a test name, so fr-BE becomes frBE.
                             // The shortened names must stay distinct from each other.
                             std::string name = param.param.device;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

TEST_F(LocalizationTest, KeysWithoutATranslatedRowAndRowsWithoutAKeyAreLeftOut) {
    // ONE belongs to rows 1 and 3. Row 4 has a text but no key, so "quattro" cannot be reached:
    // lookups go by key, and asking for 4 gives 4 back.
    auto& d = data("1,ONE\n2,TWO\n3,ONE", {&text("it", "1,uno\n2,due\n4,quattro\n3,UNO")});
    initOn("it-IT", d);
    EXPECT_EQ(Localization::localized("ONE"), "UNO");  // the later identifier with the same key wins
    EXPECT_EQ(Localization::localized("TWO"), "due");
    EXPECT_EQ(Localization::localized("4"), "4");
}

// The three cases share one log and the de-DE override. Each looks for a different message, so an
// earlier case cannot satisfy a later one.
TEST_F(LocalizationTest, AMissingOrEmptyTableIsReportedAndTextsStayAsAuthored) {
    auto& emptyLanguage = data("1,PLAY", {&text("de", "")});
    initOn("de-DE", emptyLanguage);
    EXPECT_EQ(Localization::localized("PLAY"), "PLAY");
    EXPECT_TRUE(log().containsFragment("The table for 'de-DE' of 'Tables' holds no rows"));

    auto& noKeys = data("", {&text("de", "1,SPIELEN")});
    // The pointer is cleared after data() has set it, which stands for a keys table that is absent
    // and not merely empty.
    noKeys.keys = nullptr;
    Localization::init(noKeys);
    EXPECT_EQ(Localization::localized("PLAY"), "PLAY");
    EXPECT_TRUE(log().containsFragment("The keys table of 'Tables' is missing"));

    // The gap comes before the good table, so it must be reported and passed over without ending
    // the search.
    auto& holey = data("1,PLAY", {nullptr, &text("de", "1,SPIELEN")});
    Localization::init(holey);
    EXPECT_EQ(Localization::localized("PLAY"), "SPIELEN");
    EXPECT_TRUE(log().containsFragment("A language table of 'Tables' is missing"));
}

TEST_F(LocalizationTest, ALabelWithAnEmptyKeyTranslatesItsAuthoredTextAndKeepsItAsTheKey) {
    auto& d = data("12,PLAY", {&text("de-DE", "12,SPIELEN")});
    initOn("de-DE", d);
    auto& object = makeObject("Label");
    auto& label = object.addComponent<engine::Text>();
    // The authored text has to be set before the first step, since that is when the component
    // takes it as its key and replaces it with the translation.
    label.text = "PLAY";
    auto& localizer = object.addComponent<Vexlo::TextLocalization>();
    step();
    EXPECT_EQ(label.text, "SPIELEN");
    EXPECT_EQ(localizer.localizationKey(), "PLAY");
    // This changes what the label shows, not the key the component remembers. QUIT has no
    // translation here, so it is shown as it is while the key stays PLAY.
    localizer.updateLocalizationKey("QUIT");
    EXPECT_EQ(label.text, "QUIT");
    EXPECT_EQ(localizer.localizationKey(), "PLAY");
}

// Without a country the code has no hyphen and no trailing part.
TEST_F(LocalizationTest, ALanguageWithoutACountryIsTheCodeAlone) {
    auto& d = data("1,PLAY", {&text("de-DE", "1,SPIELEN")});
    initOn("de", d);
    EXPECT_EQ(Localization::countryCode(), "de");
    EXPECT_TRUE(log().contains("[Localization::languageCountryCode] Code: de"));
    EXPECT_EQ(Localization::localized("PLAY"), "SPIELEN");  // the language part still finds de-DE
}

TEST_F(LocalizationTest, TablesComeFromTextFilesNamedByTheirLanguage) {
    const auto root = dataDir() / "assets";
    std::filesystem::create_directories(root / "localization");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the database reads it.
    std::ofstream(root / "localization" / "Keys.csv") << "1,PLAY\n";
    std::ofstream(root / "localization" / "de-DE.csv") << "1,SPIELEN\n";
    std::ofstream(root / "localization" / "Tables.asset.json")
        << R"({"type": "Vexlo.LocalizationData", "fields": {"keys": {"text": "localization/Keys.csv"},
              "csvFiles": [{"text": "localization/de-DE.csv"}]}})";
    std::ofstream(root / "localization" / "Broken.asset.json")
        << R"({"type": "Vexlo.LocalizationData", "fields": {"keys": {"text": "localization/Missing.csv"}}})";
    // Paths in load() and inside the asset files are relative to this root, so it must be set
    // before the first load.
    engine::AssetDatabase::setRoot(root);
    auto& tables = engine::AssetDatabase::load<LocalizationData>("localization/Tables.asset.json");
    ASSERT_EQ(tables.csvFiles.size(), 1u);
    // The table's name is the file name without its extension, and that name is what the device
    // language is matched against.
    EXPECT_EQ(tables.csvFiles[0]->name(), "de-DE");
    EXPECT_TRUE(tables.hasFile("de-DE"));
    initOn("de-DE", tables);
    EXPECT_EQ(Localization::localized("PLAY"), "SPIELEN");
    // The keys file is required: without it the load fails, and the error has to name the missing
    // path. A missing language file is treated more mildly, as the next test shows.
    try {
        (void)engine::AssetDatabase::load<LocalizationData>("localization/Broken.asset.json");
        ADD_FAILURE() << "a missing table loaded";
    } catch (const engine::DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("localization/Missing.csv"), std::string::npos) << e.what();
    }
}

TEST_F(LocalizationTest, AMissingLanguageTableIsLeftOutAndTheOtherLanguagesWork) {
    const auto root = dataDir() / "assets";
    std::filesystem::create_directories(root / "localization");
    std::ofstream(root / "localization" / "Keys.csv") << "1,PLAY\n";
    std::ofstream(root / "localization" / "fr-FR.csv") << "1,JOUER\n";
    std::ofstream(root / "localization" / "Tables.asset.json")
        << R"({"type": "Vexlo.LocalizationData", "fields": {"keys": {"text": "localization/Keys.csv"},
              "csvFiles": [{"text": "localization/de-DE.csv"}, {"text": "localization/fr-FR.csv"}]}})";
    engine::AssetDatabase::setRoot(root);
    auto& tables = engine::AssetDatabase::load<LocalizationData>("localization/Tables.asset.json");
    // The gap is logged while loading and its entry dropped, so csvFiles holds fr-FR alone at
    // index 0.
    EXPECT_TRUE(log().containsFragment("the text file 'localization/de-DE.csv' of csvFiles does not exist"));
    ASSERT_EQ(tables.csvFiles.size(), 1u);
    EXPECT_EQ(tables.csvFiles[0]->name(), "fr-FR");
    // German now has no table and falls back to the keys, while French works from the same loaded
    // set.
    initOn("de-DE", tables);
    EXPECT_EQ(Localization::localized("PLAY"), "PLAY");
    initOn("fr-FR", tables);
    EXPECT_EQ(Localization::localized("PLAY"), "JOUER");
}

/// A bridge whose locale object has no string methods: every call to one is a bridge error.
class FailingLocaleBridge final : public engine::AndroidBridge {
public:
    // Ids in the order they were given back. The class is always 1 and the locale object 2, so the
    // list shows both what was released and when.
    std::vector<int> released;
    engine::JavaRef findClass(const std::string&) override { return {1}; }
    engine::JavaRef getStaticObjectField(engine::JavaRef, const std::string&) override { return {}; }
    int32_t getStaticIntField(engine::JavaRef, const std::string&) override { return 0; }
    engine::JavaRef callStaticObjectMethod(engine::JavaRef, const std::string&, const engine::JavaArguments&) override {
        return {2};
    }
    engine::JavaRef callObjectMethod(engine::JavaRef, const std::string&, const engine::JavaArguments&) override { return {}; }
    // By the time this throws, the caller already holds the class and the locale, which is the
    // state where a missed release would leak.
    std::string callStringMethod(engine::JavaRef, const std::string& method, const engine::JavaArguments&) override {
        throw std::runtime_error("java.lang.NoSuchMethodError: " + method);
    }
    bool callBooleanMethod(engine::JavaRef, const std::string&, const engine::JavaArguments&) override { return false; }
    void callVoidMethod(engine::JavaRef, const std::string&, const engine::JavaArguments&) override {}
    void release(engine::JavaRef reference) override { released.push_back(reference.id); }
};

TEST_F(LocalizationTest, OnAPhoneTheLocaleComesFromTheBridgeAndItsReferencesAreReleased) {
    auto device = std::make_shared<engine::SimulatedAndroidDevice>(30);
    device->setLocale("pt", "BR");
    engine::AndroidBridge::install(device);
    engine::SystemLocale::setSource(std::make_shared<engine::AndroidLocaleSource>());
    auto& d = data("1,PLAY", {&text("pt-PT", "1,JOGAR (PT)"), &text("pt-BR", "1,JOGAR")});
    // init() is called directly, because initOn() would set an override and this test needs the
    // answer of the Android source.
    Localization::init(d);
    EXPECT_EQ(Localization::countryCode(), "pt-BR");
    EXPECT_EQ(Localization::localized("PLAY"), "JOGAR");
    EXPECT_TRUE(log().contains("Getting Language code: getCountry"));
    size_t releases = 0;
    for (const auto& call : device->calls()) releases += call.kind == engine::BridgeCall::Kind::Release;
    EXPECT_EQ(releases, 4u);  // the class and the locale, for each of the two questions

    auto failing = std::make_shared<FailingLocaleBridge>();
    // The locale source stays the same; it asks whichever bridge is installed at the time of the
    // call.
    engine::AndroidBridge::install(failing);
    EXPECT_THROW(Localization::init(d), std::runtime_error);
    // Both references are released although the question failed, the locale before the class it
    // came from. Only two releases appear because the error ends init() at the first question.
    EXPECT_EQ(failing->released, (std::vector<int>{2, 1}));
    engine::SystemLocale::setSource(nullptr);
    engine::AndroidBridge::install(nullptr);
}

TEST_F(LocalizationTest, TheDebugLanguagesListHebrewByItsOldCode) {
    // The size is asserted first so that the indexed access below stays in range. Positions are
    // fixed as well: a new entry ahead of iw-IL would move it from index 10 and fail the test.
    ASSERT_EQ(Localization::debugLanguages.size(), 23u);
    EXPECT_EQ(Localization::debugLanguages.front(), "ar");
    EXPECT_EQ(Localization::debugLanguages[10], "iw-IL");
    EXPECT_EQ(Localization::debugLanguages.back(), "as-QQ");
}

}  // namespace
