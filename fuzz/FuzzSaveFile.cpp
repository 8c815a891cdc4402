// The save-file reader and the saved record's JSON overwrite, as the database runs them on a file
// it finds in the data folder.

#include "engine/reflect/Json.h"
#include "fuzz/FuzzSupport.h"
#include "persistence/BaseDataSO.h"
#include "persistence/SaveFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::Bytes bytes(data, data + size);
    std::string json;
    try {
        json = Vexlo::SaveFileFormat::read(bytes);
    } catch (const std::exception&) {
        return 0;  // refused cleanly
    }
    DataSO record;
    try {
        engine::overwriteFromJsonText(record, json);
        (void)engine::toJsonText(record);
    } catch (const std::exception&) {
    }
    return 0;
}
