#pragma once
// The touches of a run, frame by frame, and their text file.
//
// The file is plain text, one item a line:
//
//   vexlo-input-recording 1          format marker and version (a reader takes its own version only)
//   property seed 7                  properties of the run, in order (free text after the key)
//   frames 5400                      frames the run lasted
//   frame 0                          from frame 0 on: no finger down
//   frame 31 0 540 480               from frame 31 on: finger 0 at (540, 480); more fingers follow
//
// Only changes are written; a "frame" line holds until the next one. Positions are written in
// the shortest form that reads back as the same float, so a replay feeds the game bit for bit
// the touches it had. Only touches are kept: the game reads nothing else.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

/// Raised for a file that cannot be read as a recording; the message names the file and why.
class InputRecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputRecording {
public:
    static constexpr const char* kFormatMarker = "vexlo-input-recording";
    static constexpr int kFormatVersion = 1;

    struct Change {
        int frame = 0;
        std::vector<RawTouch> touches;
    };

    /// Appends the touches of the next frame (frame number = frames recorded so far).
    void addFrame(const std::vector<RawTouch>& touches);
    /// The touches of `frame` (none beyond the last change's).
    [[nodiscard]] const std::vector<RawTouch>& touchesAt(int frame) const;
    [[nodiscard]] int frameCount() const { return _frameCount; }
    [[nodiscard]] const std::vector<Change>& changes() const { return _changes; }

    void setProperty(const std::string& key, const std::string& value);
    /// Empty when the recording has no such property.
    [[nodiscard]] std::string property(const std::string& key) const;
    [[nodiscard]] bool hasProperty(const std::string& key) const;

    [[nodiscard]] std::string toText() const;
    /// Raises InputRecordingError; `source` names the text in messages (a file name).
    static InputRecording fromText(const std::string& text, const std::string& source);

    /// Raise InputRecordingError when the file cannot be written or read.
    void save(const std::string& path) const;
    static InputRecording load(const std::string& path);

private:
    std::vector<std::pair<std::string, std::string>> _properties;
    std::vector<Change> _changes;
    int _frameCount = 0;
};

}  // namespace engine
