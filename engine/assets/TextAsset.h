#pragma once
// A text file of the assets folder as an asset (localization tables and other authored text).
// Documents refer to one as {"text": "localization/de-DE.csv"}; its name is the file name
// without its last extension ("de-DE").

#include <string>

#include "engine/assets/DataAsset.h"

namespace engine {

class TextAsset : public DataAsset {
public:
    TextAsset() = default;
    TextAsset(std::string name, std::string text) : _text(std::move(text)) { setName(std::move(name)); }

    /// The file's bytes as they stand (UTF-8 expected, nothing converted).
    [[nodiscard]] const std::string& text() const { return _text; }

private:
    friend class AssetDatabase;
    std::string _text;
};

}  // namespace engine
