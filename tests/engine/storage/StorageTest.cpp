/*
 * Checks where the data folder is found, how files are read and replaced whole, and how the
 * preference store treats files it can or cannot use. Values go from setInt into a JSON file in
 * the data folder, and a second PreferenceStore opened on the same path shows what really reached
 * the disk. Override, simulated crash and environment are shared by the whole process, so TearDown
 * and ScopedEnvironment put them back. A damaged file is set aside and replaced, one that cannot
 * be read is left alone, and a single bad value costs just that value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Preferences.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

engine::Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string textOf(const engine::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Sets or clears an environment variable for the scope and restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        // The old value is copied, since the pointer from getenv may no longer hold once setenv
        // changes the variable. An unset variable leaves _old without a value, and the destructor
        // then unsets it again.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    // Kept as a bare pointer, so the name must outlive the guard; the tests pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

class StorageTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        // These two settings are static and would carry over into the next test; -1 turns the
        // simulated crash off.
        engine::DataFolder::setOverride(std::nullopt);
        engine::Files::simulateCrashAfterBytes(-1);
        EngineFixture::TearDown();
    }
    std::string file(const std::string& name) const { return (dataDir() / name).string(); }
};

TEST_F(StorageTest, DataFolderPrecedence) {
    EXPECT_EQ(engine::DataFolder::path(), dataDir());  // the fixture sets the environment variable
    {
        ScopedEnvironment dir("VEXLO_DATA_DIR", nullptr);
        ScopedEnvironment xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(engine::DataFolder::path(), fs::path("/xdg/data/Vexlo"));
        // This second guard on the variable saves /xdg/data as its old value. Guards are destroyed
        // in reverse order, so the first one comes last and restores the original.
        ScopedEnvironment noXdg("XDG_DATA_HOME", "");
        ScopedEnvironment home("HOME", "/home/someone");
        EXPECT_EQ(engine::DataFolder::path(), fs::path("/home/someone/.local/share/Vexlo"));
    }
    // A choice from the command line outranks the environment variable, which is set again by now.
    // Other arguments are skipped, both spellings of the option work, and a closing slash is
    // dropped.
    EXPECT_TRUE(engine::DataFolder::applyCommandLine({"arena", "--headless", "--data-dir", "/chosen/"}));
    EXPECT_EQ(engine::DataFolder::pathText(), "/chosen");
    EXPECT_TRUE(engine::DataFolder::applyCommandLine({"--data-dir=/other"}));
    EXPECT_EQ(engine::DataFolder::pathText(), "/other");
    EXPECT_FALSE(engine::DataFolder::applyCommandLine({"--data-dir"}));
    engine::DataFolder::setOverride(std::nullopt);
    EXPECT_EQ(engine::DataFolder::path(), dataDir());
}

TEST_F(StorageTest, FileOperations) {
    const std::string path = file("a/b/c.bin");
    EXPECT_FALSE(engine::Files::exists(path));
    EXPECT_THROW((void)engine::Files::length(path), engine::FileError);
    EXPECT_THROW((void)engine::Files::readAll(path), engine::FileError);
    EXPECT_THROW(engine::Files::writeAll(path, bytesOf("x")), engine::FileError);  // no folder yet

    engine::Files::createDirectories(file("a/b"));
    EXPECT_TRUE(engine::Files::directoryExists(file("a/b")));
    // exists answers for files and not for folders, which have a call of their own.
    EXPECT_FALSE(engine::Files::exists(file("a/b")));
    engine::Files::writeAll(path, bytesOf("hello"));
    EXPECT_TRUE(engine::Files::exists(path));
    EXPECT_EQ(engine::Files::length(path), 5u);
    EXPECT_EQ(textOf(engine::Files::readAll(path)), "hello");
    engine::Files::writeAll(path, {});
    EXPECT_EQ(engine::Files::length(path), 0u);
}

TEST_F(StorageTest, AtomicWriteReplacesAndLeavesNoTemporary) {
    const std::string path = file("save.bin");
    engine::Files::writeAtomically(path, bytesOf("first"));
    engine::Files::writeAtomically(path, bytesOf("second"));
    EXPECT_EQ(textOf(engine::Files::readAll(path)), "second");
    // The temporary sits beside the target, under the same name plus ".tmp".
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(StorageTest, InterruptedAtomicWriteKeepsTheOldFile) {
    const std::string path = file("save.bin");
    engine::Files::writeAtomically(path, bytesOf("old contents"));
    // The new text has 28 bytes, so each cut stops the write before it is complete, and the old
    // file must still be whole afterwards.
    for (long long cut : {0LL, 1LL, 7LL}) {
        engine::Files::simulateCrashAfterBytes(cut);
        EXPECT_THROW(engine::Files::writeAtomically(path, bytesOf("new contents that are longer")), engine::FileError);
        EXPECT_EQ(textOf(engine::Files::readAll(path)), "old contents") << cut;
    }
    engine::Files::simulateCrashAfterBytes(-1);
    engine::Files::writeAtomically(path, bytesOf("new"));  // a leftover temporary does not get in the way
    EXPECT_EQ(textOf(engine::Files::readAll(path)), "new");
}

TEST_F(StorageTest, PreferencesPersistInTheDataFolder) {
    engine::Preferences::setInt("TimeBasedAction_a", 3);
    engine::Preferences::setInt("b", -7);
    EXPECT_EQ(engine::Preferences::getInt("TimeBasedAction_a"), 3);
    EXPECT_EQ(engine::Preferences::getInt("missing", 11), 11);
    EXPECT_TRUE(engine::Files::exists(file("prefs.json")));

    // Reads the file afresh. Nothing was saved by hand, so setInt itself must have written it.
    engine::PreferenceStore reopened(dataDir() / "prefs.json");
    EXPECT_EQ(reopened.getInt("TimeBasedAction_a"), 3);
    EXPECT_EQ(reopened.getInt("b"), -7);
    reopened.deleteKey("b");
    EXPECT_FALSE(engine::PreferenceStore(dataDir() / "prefs.json").hasKey("b"));
}

TEST_F(StorageTest, UnreadablePreferenceFilesAreSetAsideAndTheStoreStartsEmpty) {
    // One text is no JSON at all; the other three parse but are not an object, the form in which
    // keys are stored.
    for (const char* text : {"{not json", "[1, 2]", "7", "\"text\""}) {
        engine::Files::writeAll(file("prefs.json"), bytesOf(text));
        engine::PreferenceStore store(dataDir() / "prefs.json");
        EXPECT_FALSE(store.hasKey("x")) << text;
        EXPECT_TRUE(log().containsFragment("[PreferenceStore] Could not read '" + file("prefs.json") + "': ")) << text;
        EXPECT_EQ(textOf(engine::Files::readAll(file("prefs.json.corrupt"))), text);
        store.setInt("x", 1);
        EXPECT_EQ(engine::PreferenceStore(dataDir() / "prefs.json").getInt("x"), 1) << text;
        // Clears the traces of this round, or the next one could pass on its leftovers.
        fs::remove(file("prefs.json.corrupt"));
        log().clear();
    }
}

TEST_F(StorageTest, APreferenceFileThatCannotBeReadIsKeptAndNotWrittenThatRun) {
    // Reading /proc/self/mem at offset 0 fails with an I/O error, like a file without permission.
    fs::create_symlink("/proc/self/mem", file("prefs.json"));
    engine::PreferenceStore store(dataDir() / "prefs.json");
    EXPECT_TRUE(log().contains(engine::LogLevel::Error,
                               "[PreferenceStore] Could not read file '" + file("prefs.json") +
                                   "': Input/output error. The file is left as it is and will not be written "
                                   "during this run."));
    store.setInt("TimeBasedAction_Hint_Level", 3);
    EXPECT_EQ(store.getInt("TimeBasedAction_Hint_Level"), 3);  // for this run, in memory
    store.deleteAll();
    // The link itself is the evidence: a file renamed onto this path would have replaced it with a
    // regular file.
    EXPECT_TRUE(fs::is_symlink(file("prefs.json")));
    EXPECT_EQ(fs::read_symlink(file("prefs.json")), "/proc/self/mem");
    EXPECT_FALSE(fs::exists(file("prefs.json.corrupt")));
    EXPECT_FALSE(fs::exists(file("prefs.json.tmp")));
}

TEST_F(StorageTest, OnlyWholeNumbersInRangeAreRead) {
    // "wraps" is 2^32 + 1, which would turn into 1 if cut to 32 bits, and "above" is one past the
    // highest value. "low" and "high" are the limits themselves and must be accepted.
    engine::Files::writeAll(file("prefs.json"),
                            bytesOf(R"({"huge":1e300,"wraps":4294967297,"fraction":1.9,"flag":true,"text":"3",)"
                                    R"("list":[1],"low":-2147483648,"high":2147483647,"above":2147483648,"ok":5})"));
    engine::PreferenceStore store(dataDir() / "prefs.json");
    for (const char* bad : {"huge", "wraps", "fraction", "flag", "text", "list", "above"}) {
        EXPECT_FALSE(store.hasKey(bad)) << bad;
        EXPECT_EQ(store.getInt(bad, -1), -1) << bad;
        EXPECT_TRUE(log().containsFragment(std::string("[PreferenceStore] '") + bad + "' in '" + file("prefs.json") +
                                           "' is not a whole number in the 32-bit range: "))
            << bad;
    }
    EXPECT_EQ(store.getInt("low"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getInt("high"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getInt("ok"), 5);

    // A change writes the file again with the values it could not read, unchanged.
    store.setInt("ok", 6);
    store.setInt("flag", 1);
    const auto written = nlohmann::json::parse(textOf(engine::Files::readAll(file("prefs.json"))));
    EXPECT_EQ(written["huge"], 1e300);
    EXPECT_EQ(written["wraps"], 4294967297u);
    EXPECT_EQ(written["text"], "3");
    EXPECT_EQ(written["ok"], 6);
    EXPECT_EQ(written["flag"], 1);
    // Values of the wrong kind do not condemn the whole file, so it is not set aside.
    EXPECT_FALSE(fs::exists(file("prefs.json.corrupt")));
}

TEST_F(StorageTest, AKeyThatIsNotUtf8IsRefusedAndLaterWritesStillWork) {
    engine::PreferenceStore store(dataDir() / "prefs.json");
    store.setInt("kept", 4);
    // The byte 0xff never occurs in UTF-8. The JSON library by default throws when it writes such
    // a string, so a stored key like this would make later writes of the file fail.
    store.setInt(std::string("bad\xff\xfe"), 1);
    EXPECT_FALSE(store.hasKey(std::string("bad\xff\xfe")));
    EXPECT_TRUE(log().contains(engine::LogLevel::Error,
                               "[PreferenceStore::setInt] The key is not valid UTF-8 text and is not stored."));
    store.setInt("after", 2);
    engine::PreferenceStore reopened(dataDir() / "prefs.json");
    EXPECT_EQ(reopened.getInt("kept"), 4);
    EXPECT_EQ(reopened.getInt("after"), 2);
}

}  // namespace
