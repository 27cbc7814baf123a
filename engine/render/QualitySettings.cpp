#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

const std::array<std::string, 6> NAMES = {"QUALITY_VERY_LOW", "QUALITY_LOW",       "QUALITY_MEDIUM",
                                          "QUALITY_HIGH",     "QUALITY_VERY_HIGH", "QUALITY_ULTRA"};
constexpr std::array<int, 6> ANTI_ALIASING = {0, 0, 0, 2, 4, 8};

int current = 2;

bool InRange(int i) {
    return i >= 0 && i < static_cast<int>(NAMES.size());
}

}  // namespace

int QualitySettings::Count() {
    return static_cast<int>(NAMES.size());
}

const std::string& QualitySettings::Name(int i) {
    static const std::string none;
    return InRange(i) ? NAMES[static_cast<std::size_t>(i)] : none;
}

int QualitySettings::AntiAliasing(int i) {
    return InRange(i) ? ANTI_ALIASING[static_cast<std::size_t>(i)] : 0;
}

int QualitySettings::Current() {
    return current;
}

void QualitySettings::Set(int i, bool applyExpensiveChanges) {
    (void)applyExpensiveChanges;  // nothing else depends on the level yet: targets are remade by the game
    current = std::clamp(i, 0, Count() - 1);
}

}  // namespace engine
