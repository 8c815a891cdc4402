#pragma once
// The container of save files: a binary serialization stream of exactly three records whose
// root object is one string (the asset's JSON text).
//   header  00 | root id 1 | header id -1 | major 1 | minor 0   (little-endian int32s, 17 bytes)
//   string  06 | object id 1 | length (7 bits a byte, low group first) | UTF-8 bytes
//   end     0B

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/storage/Files.h"

namespace Vexlo {

/// A stream that is not the three records above; the message says what is wrong and where.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveFileFormat {
public:
    [[nodiscard]] static engine::Bytes write(std::string_view text);
    /// The string of the stream. Never reads past the end of `bytes`; SaveFileError otherwise.
    [[nodiscard]] static std::string read(const engine::Bytes& bytes);
};

}  // namespace Vexlo
