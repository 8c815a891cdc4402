// The preference store reading its file, then writing it back after a change.

#include "engine/storage/Preferences.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::filesystem::path file = fuzz_support::scratchFolder() / "prefs.json";
    std::filesystem::remove(file.string() + ".corrupt");
    fuzz_support::writeFile(file, data, size);
    engine::PreferenceStore store(file);
    (void)store.getInt("TimeBasedAction_key");
    store.setInt("TimeBasedAction_key", 1);
    engine::PreferenceStore reread(file);  // what was written must read back
    if (reread.getInt("TimeBasedAction_key") != 1) __builtin_trap();
    return 0;
}
