/*
 * Works out the data folder anew on each call, so a changed override or environment takes effect
 * at once. The override lives in one function-local static, written by setOverride and, through
 * it, by applyCommandLine; the command line must therefore be applied before the first path is
 * used.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>

namespace engine {

namespace {

std::optional<std::filesystem::path>& overrideFolder() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// "/data//" becomes "/data", while "/" alone stays as it is.
std::filesystem::path withoutTrailingSeparator(std::filesystem::path p) {
    std::string text = p.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

const char* nonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path DataFolder::path() {
    if (overrideFolder()) return withoutTrailingSeparator(*overrideFolder());
    if (const char* dir = nonEmptyEnvironment(kEnvironmentVariable)) return withoutTrailingSeparator(dir);
    if (const char* xdg = nonEmptyEnvironment("XDG_DATA_HOME")) return std::filesystem::path(xdg) / kProductName;
    // Without a home folder the path is relative to the working directory.
    const char* home = nonEmptyEnvironment("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / kProductName;
}

void DataFolder::setOverride(std::optional<std::filesystem::path> folder) { overrideFolder() = std::move(folder); }

// Other arguments are ignored, and when the option is repeated the last one wins.
bool DataFolder::applyCommandLine(const std::vector<std::string>& arguments) {
    const std::string option = kCommandLineOption;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == option) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return false;
            setOverride(arguments[i + 1]);
        } else if (argument.rfind(option + "=", 0) == 0) {
            // For "--data-dir=/tmp/x" the folder starts at index 11, after the ten characters of
            // the option and the equals sign.
            std::string folder = argument.substr(option.size() + 1);
            if (folder.empty()) return false;
            setOverride(folder);
        }
    }
    return true;
}

}  // namespace engine
