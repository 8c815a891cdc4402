// The localization table reader: any text gives a table, and every row it keeps has an
// identifier that is found again.

#include "fuzz/FuzzSupport.h"
#include "localization/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const auto table = Vexlo::LocalizationTable::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [identifier, text] : table.rows()) {
        const std::string* found = table.find(identifier);
        if (!found || *found != text) __builtin_trap();
    }
    return 0;
}
