#pragma once
// A linked GLSL ES 3.00 program with its uniform locations cached by name. Made by BuiltinShaders.

#include <string>
#include <unordered_map>

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false with the compiler's message in error.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
    /// Makes it the current program.
    void Use() const;
    /// Location of a uniform (-1 when the program has none of that name).
    int Uniform(const std::string& name);
    /// The GL program name (0 before Build).
    unsigned Handle() const { return program; }
    /// Forgets the GL program without deleting it (its context is gone).
    void Abandon();

private:
    unsigned program = 0;
    int generation = 0;
    std::unordered_map<std::string, int> uniforms;
};

}  // namespace engine
