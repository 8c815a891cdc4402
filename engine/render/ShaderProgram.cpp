/*
 * Builds a GLSL program from two files and passes uniform values to it. The constructor reads,
 * compiles and links in turn, each step running only if the one before succeeded, and the first
 * failure leaves its message in one shared error string. If no program results, that message is
 * logged and the built-in magenta sources go through the same compile and link steps. Afterwards
 * the setters resolve names through a location cache and write to whichever program is current, so
 * use() has to come before them.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <fstream>
#include <sstream>

#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The stand-in when a shader file fails: positions as the lit and UI programs lay them out.
constexpr const char* kFallbackVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
uniform bool uInstanced;
void main() { gl_Position = uViewProjection * (uInstanced ? aModel : mat4(1.0)) * vec4(aPosition, 1.0); }
)";
constexpr const char* kFallbackFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Reads the bytes unchanged, without newline translation. On failure text is left untouched.
bool readFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path vertexPath = folder / (name + ".vert"), fragmentPath = folder / (name + ".frag");
    std::string vertexSource, fragmentSource, error;
    unsigned vertex = 0, fragment = 0;
    // Both names start at 0, so the cleanup below can tell which shaders exist, whichever step
    // failed.
    if (!readFile(vertexPath, vertexSource)) {
        error = "cannot read the shader file '" + vertexPath.string() + "'";
    } else if (!readFile(fragmentPath, fragmentSource)) {
        error = "cannot read the shader file '" + fragmentPath.string() + "'";
    } else if ((vertex = compile(GL_VERTEX_SHADER, vertexSource, vertexPath.string(), error)) != 0 &&
               (fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, fragmentPath.string(), error)) != 0) {
        _program = link(vertex, fragment, error);
        // link() leaves only the driver's log in error, so the two paths are added here; compile()
        // already names its file.
        if (!_program) error = "cannot link '" + vertexPath.string() + "' with '" + fragmentPath.string() + "': " + error;
    }
    // A linked program keeps its code after its shader objects are deleted, so they are released
    // on success as well as on failure.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    _valid = _program != 0;
    if (_valid) return;

    Log::error("[Renderer] Shader '" + name + "': " + error + "; drawing in magenta instead.");
    std::string ignored;
    vertex = compile(GL_VERTEX_SHADER, kFallbackVertex, "fallback", ignored);
    fragment = compile(GL_FRAGMENT_SHADER, kFallbackFragment, "fallback", ignored);
    _program = link(vertex, fragment, ignored);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    // glUniform calls act on the current program, so the fallback must be bound before its flag is
    // set. With 1, as for "lit" and "shadow", it places vertices by the per-instance matrix; with
    // 0 it uses the identity and ignores that attribute.
    use();
    set("uInstanced", name == "lit" || name == "shadow" ? 1 : 0);
}

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

// Returns the shader, which the caller must delete, or 0 with the reason in error. A failed shader
// is deleted here.
unsigned ShaderProgram::compile(unsigned stage, const std::string& source, const std::string& origin,
                                std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // A longer log is cut to 1023 characters plus the terminating zero.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = "'" + origin + "' does not compile: " + log;
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    glDeleteShader(shader);
    return 0;
}

// Returns the program, owned by the caller, or 0 with the driver's log in error.
unsigned ShaderProgram::link(unsigned vertex, unsigned fragment, std::string& error) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(program);
    return 0;
}

void ShaderProgram::use() const { glUseProgram(_program); }

// Asks the driver once per name and remembers the answer. A name the program lacks is cached as
// -1, which glUniform calls silently ignore, so setting a uniform that a shader does not use is
// harmless.
int ShaderProgram::location(const char* uniform) {
    auto it = _locations.find(std::string_view(uniform));
    if (it == _locations.end()) it = _locations.emplace(uniform, glGetUniformLocation(_program, uniform)).first;
    return it->second;
}

void ShaderProgram::set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
void ShaderProgram::set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
void ShaderProgram::set(const char* uniform, const Vector2& value) { glUniform2f(location(uniform), value.x, value.y); }
void ShaderProgram::set(const char* uniform, const Vector3& value) {
    glUniform3f(location(uniform), value.x, value.y, value.z);
}
void ShaderProgram::set(const char* uniform, const Matrix4& value) {
    // GL_FALSE because glm already stores matrices column by column, as OpenGL expects.
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::setMatrix3(const char* uniform, const float (&rowMajor)[3][3]) {
    // GL_TRUE makes OpenGL transpose the row-major array while loading it.
    glUniformMatrix3fv(location(uniform), 1, GL_TRUE, &rowMajor[0][0]);
}

}  // namespace engine
