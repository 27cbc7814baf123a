#pragma once
// Thrown by the required lookups when the scene lacks an object or component the code relies on:
// a broken scene, reported loudly with the path that was looked for.

#include <stdexcept>
#include <string>

namespace engine {

class ObjectNotFoundError : public std::runtime_error {
public:
    ObjectNotFoundError(std::string pathIn, const std::string& message)
        : std::runtime_error(message), path(std::move(pathIn)) {}

    /// The path (or object path plus component type) that was not found.
    const std::string& Path() const { return path; }

private:
    std::string path;
};

}  // namespace engine
