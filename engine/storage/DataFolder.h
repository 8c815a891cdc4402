#pragma once
// The persistent data folder: where save files and preferences live.
//
// In order of precedence: the folder set by the application (`--data-dir DIR`), the environment
// variable VEXLO_DATA_DIR, then the platform's per-user data folder ($XDG_DATA_HOME, else
// ~/.local/share) followed by the product name "Vexlo".

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class DataFolder {
public:
    static constexpr const char* kProductName = "Vexlo";
    static constexpr const char* kEnvironmentVariable = "VEXLO_DATA_DIR";
    static constexpr const char* kCommandLineOption = "--data-dir";

    /// The folder as a path without a trailing separator. Read anew on every call (cheap).
    [[nodiscard]] static std::filesystem::path path();
    /// The same as text, the form the save database builds its paths from.
    [[nodiscard]] static std::string pathText() { return path().string(); }

    /// Sets or clears the application's choice, which wins over the environment.
    static void setOverride(std::optional<std::filesystem::path> folder);
    /// Takes `--data-dir DIR` or `--data-dir=DIR` from the arguments, if present, as the
    /// override; returns false when the option is given without a folder.
    [[nodiscard]] static bool applyCommandLine(const std::vector<std::string>& arguments);
};

}  // namespace engine
