/*
 * Runs the save tool in process, with string streams in place of the console, and checks its exit
 * codes, output and files. The tests compare against the save format's own writer, so the tool
 * must produce and accept the same bytes. Exit code 0 means success, 1 a file or input that
 * failed, and 2 wrong usage.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "apps/vexlo-save/SaveTool.h"
#include "engine/storage/Files.h"
#include "persistence/SaveFileFormat.h"
#include "tests/support/EngineFixture.h"

namespace {

class SaveToolTest : public testing_support::EngineFixture {
protected:
    // Both streams are emptied first, so after a call they hold the text of that run alone.
    int run(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return vexlo_save::run(args, in, out, err);
    }
    std::string file(const std::string& name) const { return (dataDir() / name).string(); }
    std::ostringstream out, err;
};

TEST_F(SaveToolTest, DumpPrintsTheTextExactly) {
    const std::string text = R"({"level":3,"note":"é \"x\""})";
    engine::Files::writeAll(file("DataSO_0.sdata"), Vexlo::SaveFileFormat::write(text));
    EXPECT_EQ(run({"dump", file("DataSO_0.sdata")}), 0);
    EXPECT_EQ(out.str(), text);
}

TEST_F(SaveToolTest, WriteThenDumpRoundTrips) {
    const std::string text = std::string(R"({"level":7,"pad":")") + std::string(200, 'p') + "\"}";
    // The newline added to the input must not reach the file: the bytes are compared with the
    // record made from `text` without it.
    EXPECT_EQ(run({"write", file("out.sdata")}, text + "\n"), 0) << err.str();
    EXPECT_EQ(engine::Files::readAll(file("out.sdata")), Vexlo::SaveFileFormat::write(text));
    EXPECT_EQ(run({"dump", file("out.sdata")}), 0);
    EXPECT_EQ(out.str(), text);
}

TEST_F(SaveToolTest, BadFilesAndInputFailClearly) {
    engine::Files::writeAll(file("junk.sdata"), {'j', 'u', 'n', 'k'});
    EXPECT_EQ(run({"dump", file("junk.sdata")}), 1);
    EXPECT_NE(err.str().find("is not a save file"), std::string::npos) << err.str();
    EXPECT_EQ(run({"dump", file("missing.sdata")}), 1);
    EXPECT_NE(err.str().find("Could not find file"), std::string::npos) << err.str();
    // Three ways to break UTF-8: a byte that can never occur, a two-byte sequence cut short by the
    // quote, and an encoded surrogate. Each sits in a well-formed save file, so it is the text
    // check that refuses it, and nothing may be printed before that.
    for (const std::string bad : {"{\"name\":\"\xFF\"}", "{\"name\":\"\xC3\"}", "{\"n\":\"\xED\xA0\x80\"}"}) {
        engine::Files::writeAll(file("latin1.sdata"), Vexlo::SaveFileFormat::write(bad));
        EXPECT_EQ(run({"dump", file("latin1.sdata")}), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("'" + file("latin1.sdata") + "' holds a record whose text is not valid UTF-8"),
                  std::string::npos)
            << err.str();
    }

    // Input that is not JSON is refused without leaving a file behind.
    EXPECT_EQ(run({"write", file("new.sdata")}, "not json"), 1);
    EXPECT_FALSE(engine::Files::exists(file("new.sdata")));
    EXPECT_EQ(run({"write", file("no/such/folder.sdata")}, "{}"), 1);

    EXPECT_EQ(run({"dump"}), 2);
    EXPECT_EQ(run({"frobnicate", "x"}), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
}

}  // namespace
