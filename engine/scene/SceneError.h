#pragma once
// A scene file that cannot be built: bad JSON, an unknown component type or field, a value of the
// wrong kind, a reference to a missing object. The message names the file, the object path, the
// component type and the field, as far as they are known.

#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
public:
    SceneError(std::string fileIn, std::string objectPathIn, std::string fieldIn, const std::string& message)
        : std::runtime_error(message),
          file(std::move(fileIn)),
          objectPath(std::move(objectPathIn)),
          field(std::move(fieldIn)) {}

    const std::string& File() const { return file; }
    /// Path of the object being built ("/table/ball"), empty at file level.
    const std::string& ObjectPath() const { return objectPath; }
    /// The field (or component type, or top-level key) that failed, empty when none.
    const std::string& Field() const { return field; }

private:
    std::string file;
    std::string objectPath;
    std::string field;
};

}  // namespace engine
