/*
 * Compiles a vertex and a fragment shader, links them into a GL program and remembers its uniform
 * locations. Build changes the members only once linking has succeeded, so a failed rebuild leaves
 * the previous program and its cache usable. The context generation stored by Build decides later
 * whether the program may still be deleted or went away with its context.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so error becomes an empty string when GL reports no log.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program && Window::ContextAlive(generation)) {
        glDeleteProgram(program);
    }
}

bool ShaderProgram::Build(const std::string& vertexSource, const std::string& fragmentSource,
                          std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) {
        return false;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    // Attribute locations take effect only at link time, so they must be bound before
    // glLinkProgram.
    glBindAttribLocation(linked, 0, "aPosition");
    glBindAttribLocation(linked, 1, "aNormal");
    glBindAttribLocation(linked, 2, "aUv");
    glLinkProgram(linked);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(linked, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(linked);
        return false;
    }
    if (program && Window::ContextAlive(generation)) {
        glDeleteProgram(program);
    }
    program = linked;
    generation = Window::ContextGeneration();
    // Locations belong to one linked program, so the old ones must not outlive it.
    uniforms.clear();
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program);
}

int ShaderProgram::Uniform(const std::string& name) {
    if (auto found = uniforms.find(name); found != uniforms.end()) {
        return found->second;
    }
    int location = glGetUniformLocation(program, name.c_str());
    // A missing name is stored too, as -1, so GL is asked once per name.
    uniforms[name] = location;
    return location;
}

void ShaderProgram::Abandon() {
    // With program at 0, the destructor and Build both skip glDeleteProgram.
    program = 0;
    uniforms.clear();
}

}  // namespace engine
