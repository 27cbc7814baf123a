#pragma once
// The score digits of the backbox display, grouped by thousands ("1 234 567"), painted through the
// text renderer into the counter's own texture only when the score is set, and faded out while an
// announcement plays (Display::ManagedUpdate drives the fade).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

class ScoreCounter : public engine::Component {
public:
    /// Work buffer of NumberWithSpaces: 19 digits, 6 spaces and a sign.
    static std::array<char, 26> numberChars;

    std::shared_ptr<engine::RenderTexture> texture;  ///< main texture of material
    engine::Color bc{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color tc{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color oc{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Material* material = nullptr;  ///< the counter's own material ("_Color" alpha fades)
    engine::Color materialColor{1.0f};

    void Awake() override;

    /// Paints the grouped number.
    void SetScore(std::int64_t score);
    /// One frame of fading the digits out (one unit of alpha per second).
    void FadeOut();
    /// One frame of fading them back in.
    void FadeIn();
    /// The score last set, as painted ("" before the first).
    const std::string& ShownText() const { return shown; }

    /// n in decimal with its digits in groups of three from the right, one space between groups
    /// ("1 234 567", "-1 000"); numbers from -999 to 999 plainly.
    static std::string NumberWithSpaces(std::int64_t n);

private:
    void WriteColor();
    std::string shown;
};
