#pragma once
// A GLSL program built from a vertex and a fragment source file of the shader folder. A file
// that is missing or does not compile logs an error naming it, and the program falls back to a
// flat magenta one, so whatever it draws stays visible and the game goes on.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Math.h"

namespace engine {

class ShaderProgram {
public:
    /// `name` picks `<folder>/<name>.vert` and `<folder>/<name>.frag`. Needs the graphics context.
    ShaderProgram(const std::filesystem::path& folder, const std::string& name);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// False when the fallback is in use.
    [[nodiscard]] bool valid() const { return _valid; }
    void use() const;

    void set(const char* uniform, int value);
    void set(const char* uniform, float value);
    void set(const char* uniform, const Vector2& value);
    void set(const char* uniform, const Vector3& value);
    void set(const char* uniform, const Matrix4& value);
    void setMatrix3(const char* uniform, const float (&rowMajor)[3][3]);

private:
    int location(const char* uniform);
    static unsigned compile(unsigned stage, const std::string& source, const std::string& origin, std::string& error);
    static unsigned link(unsigned vertex, unsigned fragment, std::string& error);

    unsigned _program = 0;
    bool _valid = false;
    // Looked up by the caller's text as it is: a uniform set every draw builds no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> _locations;
};

}  // namespace engine
