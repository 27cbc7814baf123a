/*
 * Paints a score into the counter's own texture and fades it through the alpha of its material.
 * The two are independent: SetScore hands new text to the renderer, while the fades change only
 * the material colour, one frame's step per call. NumberWithSpaces works in a static buffer, so
 * two calls must not overlap.
 */
#include "hud/ScoreCounter.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "hud/TextRenderer.h"
#include "hud/TextTexture.h"

std::array<char, 26> ScoreCounter::numberChars{};

namespace {
constexpr float SCORE_OUTLINE = 0.25f;
constexpr float PIXELS_PER_UNIT = 120.0f;  // twice the display's dot pitch
}  // namespace

void ScoreCounter::Awake() {
    engine::MeshRenderer& renderer = GetObject().RequireComponent<engine::MeshRenderer>();
    texture = MakeTextTexture(renderer, PIXELS_PER_UNIT);
    material = renderer.sharedMaterials.front().get();
    materialColor = engine::Color(1.0f);
    WriteColor();
}

void ScoreCounter::SetScore(std::int64_t score) {
    shown = NumberWithSpaces(score);
    if (TextRenderer::instance != nullptr && texture) {
        TextRenderer::instance->RenderText(texture, shown, bc, tc, oc, SCORE_OUTLINE);
    }
}

void ScoreCounter::FadeOut() {
    // The small margin stops the material writes once the digits are practically invisible, so
    // this can be called in every frame.
    if (materialColor.a > 0.001f) {
        materialColor.a = std::clamp(materialColor.a - engine::Time::DeltaTime(), 0.0f, 1.0f);
        WriteColor();
    }
}

void ScoreCounter::FadeIn() {
    if (materialColor.a < 0.999f) {
        materialColor.a = std::clamp(materialColor.a + engine::Time::DeltaTime(), 0.0f, 1.0f);
        WriteColor();
    }
}

void ScoreCounter::WriteColor() {
    if (material != nullptr) {
        material->SetColor("_Color", materialColor);
    }
}

std::string ScoreCounter::NumberWithSpaces(std::int64_t n) {
    if (n >= -999 && n <= 999) {
        return std::to_string(n);
    }
    try {
        // Work on the magnitude as unsigned, so the most negative number has one too.
        std::uint64_t value = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
        std::size_t position = numberChars.size();
        int digits = 0;
        while (true) {
            // A space goes in before the fourth, seventh and later digits counted from the right:
            // 1234567 is written as 7, 6, 5, space, 4, 3, 2, space, 1.
            if (digits > 0 && digits % 3 == 0) {
                numberChars.at(--position) = ' ';
            }
            numberChars.at(--position) = static_cast<char>('0' + value % 10);
            ++digits;
            value /= 10;
            if (value == 0) {
                break;
            }
        }
        if (n < 0) {
            numberChars.at(--position) = '-';
        }
        // position is now the index of the leftmost character written, so characters left in front
        // of it by a longer earlier number are not copied.
        return std::string(numberChars.begin() + static_cast<std::ptrdiff_t>(position), numberChars.end());
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("NumberWithSpaces ") + error.what());
        return std::to_string(n);
    }
}
