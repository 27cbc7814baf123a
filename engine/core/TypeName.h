#pragma once
// Readable C++ type names for error messages ("Ball", "engine::RigidBody").

#include <string>
#include <typeinfo>

namespace engine {

/// Demangled name of a type_info.
std::string ReadableTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return ReadableTypeName(typeid(T));
}

}  // namespace engine
