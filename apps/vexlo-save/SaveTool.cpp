/*
 * Runs one of two commands picked by the argument list: `dump` turns a save file into its JSON
 * text on the output stream, `write` turns JSON text from the input stream into a save file. Each
 * checks its data first, so a failed `dump` prints nothing to the output stream and refused input
 * never reaches the file. Messages go to the error stream, and the outcome is returned as the exit
 * code.
 */
#include "apps/vexlo-save/SaveTool.h"

#include <istream>
#include <iterator>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/reflect/FieldTraits.h"
#include "engine/storage/Files.h"
#include "persistence/SaveFileFormat.h"

namespace vexlo_save {

namespace {

constexpr const char* kUsage =
    "usage: vexlo-save dump FILE     print the JSON text of a save file\n"
    "       vexlo-save write FILE    write a save file from the JSON text on standard input\n";

// Wraps the text in a JSON string value and serialises it, which throws on a malformed byte
// sequence. The text is not parsed, so a true result does not mean that it is valid JSON.
bool isValidUtf8(const std::string& text) {
    // The JSON writer checks the encoding as the game's reader does.
    try {
        (void)engine::Json(text).dump();
        return true;
    } catch (const engine::Json::exception&) {
        return false;
    }
}

int dump(const std::string& file, std::ostream& out, std::ostream& err) {
    engine::Bytes bytes;
    try {
        bytes = engine::Files::readAll(file);
    } catch (const engine::FileError& e) {
        err << "vexlo-save: " << e.what() << "\n";
        return 1;
    }
    std::string text;
    try {
        text = Vexlo::SaveFileFormat::read(bytes);
    } catch (const Vexlo::SaveFileError& e) {
        err << "vexlo-save: '" << file << "' is not a save file: " << e.what() << "\n";
        return 1;
    }
    if (!isValidUtf8(text)) {
        err << "vexlo-save: '" << file << "' holds a record whose text is not valid UTF-8; the game refuses it\n";
        return 1;
    }
    out << text;
    return 0;
}

int write(const std::string& file, std::istream& in, std::ostream& err) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A line typed or echoed in ends with a line break that is not part of the record.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // With exceptions turned off, malformed or empty text yields a discarded value instead of a
    // throw. Valid JSON of another kind, such as `[1]` or `42`, is refused too.
    const engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        err << "vexlo-save: standard input is not a JSON object; nothing was written\n";
        return 1;
    }
    try {
        // The text goes in as it was read, not serialised again from `json`, so key order and
        // spacing are those of the input.
        engine::Files::writeAtomically(file, Vexlo::SaveFileFormat::write(text));
        return 0;
    } catch (const engine::FileError& e) {
        err << "vexlo-save: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "dump") return dump(args[1], out, err);
    if (args.size() == 2 && args[0] == "write") return write(args[1], in, err);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    err << kUsage;
    return 2;
}

}  // namespace vexlo_save
