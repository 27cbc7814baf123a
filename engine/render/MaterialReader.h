#pragma once
// Reads a material description of a scene file:
//   {"shader": "lit" | "unlit", "color": [r, g, b(, a)], "emission": [r, g, b(, a)],
//    "texture": "textures/playfield.png", "transparent": false, "twoSided": false,
//    "colors": {"_Name": [r, g, b, a]}, "floats": {"_Name": 0.5}}
// Every key is optional; colours default to white and no emission.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Material.h"

namespace engine {

class MaterialReader {
public:
    /// Reports a bad description; must not return (it throws the scene's error).
    using Fail = std::function<void(const std::string& what)>;

    /// The material described by value.
    static std::shared_ptr<Material> Read(const nlohmann::json& value, const Fail& fail);
};

}  // namespace engine
