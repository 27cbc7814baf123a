/*
 * Turns one JSON material object into a new Material. Read walks the keys and writes each value
 * straight into the material, handing colour arrays to ReadColor; the first bad value or key is
 * reported through the caller's fail. Both functions carry on after calling fail as if the value
 * were good, so fail has to throw: if it returned, a fifth component would be written past the end
 * of the vec4.
 */
#include "engine/render/MaterialReader.h"

namespace engine {
namespace {

glm::vec4 ReadColor(const nlohmann::json& value, const std::string& key, const MaterialReader::Fail& fail) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        fail("material \"" + key + "\": expected [r, g, b] or [r, g, b, a]");
    }
    // Starting from all ones leaves alpha at 1 when three numbers are given: [0.5, 0, 0] becomes
    // (0.5, 0, 0, 1). Values are not clamped.
    glm::vec4 color(1.0f);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            fail("material \"" + key + "\": expected numbers");
        }
        color[static_cast<int>(i)] = value[i].get<float>();
    }
    return color;
}

}  // namespace

std::shared_ptr<Material> MaterialReader::Read(const nlohmann::json& value, const Fail& fail) {
    if (!value.is_object()) {
        fail("expected a material object");
    }
    auto material = std::make_shared<Material>();
    // nlohmann::json sorts object keys by default, so file order does not decide which of two keys
    // wins. "colors" comes after "color" and before "emission": a "_Color" inside "colors"
    // replaces "color", while "emission" replaces an "_EmissionColor" given there.
    for (const auto& [key, item] : value.items()) {
        if (!key.empty() && key[0] == '_') {
            continue;  // comments
        }
        if (key == "shader") {
            // A value that is not a string becomes "" and fails the same check as an unknown name.
            std::string shader = item.is_string() ? item.get<std::string>() : "";
            if (shader != "lit" && shader != "unlit" && shader != "dotMatrix") {
                fail("material \"shader\": expected \"lit\", \"unlit\" or \"dotMatrix\"");
            }
            material->shader = shader == "lit"     ? ShaderKind::Lit
                               : shader == "unlit" ? ShaderKind::Unlit
                                                   : ShaderKind::DotMatrix;
        } else if (key == "color") {
            material->SetColor("_Color", ReadColor(item, key, fail));
        } else if (key == "emission") {
            material->SetColor("_EmissionColor", ReadColor(item, key, fail));
        } else if (key == "texture") {
            if (!item.is_string()) {
                fail("material \"texture\": expected a path");
            }
            material->SetMainTexture(
                Texture::Load(item.get<std::string>()));  // missing: logged, samples white
        } else if (key == "lightMap") {
            if (!item.is_string()) {
                fail("material \"lightMap\": expected a path");
            }
            material->SetLightMap(Texture::Load(item.get<std::string>()));  // missing: logged, none used
        } else if (key == "transparent") {
            if (!item.is_boolean()) {
                fail("material \"transparent\": expected true or false");
            }
            material->transparent = item.get<bool>();
        } else if (key == "twoSided") {
            if (!item.is_boolean()) {
                fail("material \"twoSided\": expected true or false");
            }
            material->twoSided = item.get<bool>();
        } else if (key == "colors" && item.is_object()) {
            // Names in here are shader properties, so a leading underscore does not mark a comment
            // as it does one level up. A "colors" or "floats" value that is not an object skips
            // its branch and is reported as an unknown key.
            for (const auto& [name, color] : item.items()) {
                material->SetColor(name, ReadColor(color, name, fail));
            }
        } else if (key == "floats" && item.is_object()) {
            for (const auto& [name, number] : item.items()) {
                if (!number.is_number()) {
                    fail("material \"" + name + "\": expected a number");
                }
                material->SetFloat(name, number.get<float>());
            }
        } else {
            fail("material: unknown key \"" + key + "\"");
        }
    }
    return material;
}

}  // namespace engine
