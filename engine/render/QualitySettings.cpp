#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Cheapest first; on two cores with Mesa's software renderer each step costs more than the one below
// (bench/table_render.cpp): lighting per vertex, then per pixel with more point lights, reflections,
// then bloom and multi-sampling, which costs the most there. Up to the default level the playfield,
// the largest surface, takes the fixed table lights from its baked light map instead of per pixel. The
// lowest level also stretches the off-screen picture onto the screen pixel by pixel, unfiltered.
const std::array<QualityLevel, 6> LEVELS = {{
    {"QUALITY_VERY_LOW", 0, 0, 1, false, false, 1024, true, false},
    {"QUALITY_LOW", 0, 2, 1, false, false, 1024, true, true},
    {"QUALITY_MEDIUM", 0, 4, 1, true, false, 2048, true, true},
    {"QUALITY_HIGH", 2, 4, 1, true, true, 2048, false, true},
    {"QUALITY_VERY_HIGH", 4, 6, 2, true, true, 2048, false, true},
    {"QUALITY_ULTRA", 8, 8, 2, true, true, 4096, false, true},
}};

const std::array<std::string, 6> NAMES = {LEVELS[0].name, LEVELS[1].name, LEVELS[2].name,
                                          LEVELS[3].name, LEVELS[4].name, LEVELS[5].name};

int current = 2;
int generation = 0;

bool InRange(int i) {
    return i >= 0 && i < static_cast<int>(LEVELS.size());
}

}  // namespace

int QualitySettings::Count() {
    return static_cast<int>(LEVELS.size());
}

const QualityLevel& QualitySettings::Level(int i) {
    return LEVELS[static_cast<std::size_t>(std::clamp(i, 0, Count() - 1))];
}

const std::string& QualitySettings::Name(int i) {
    static const std::string none;
    return InRange(i) ? NAMES[static_cast<std::size_t>(i)] : none;
}

int QualitySettings::AntiAliasing(int i) {
    return InRange(i) ? LEVELS[static_cast<std::size_t>(i)].antiAliasing : 0;
}

int QualitySettings::Current() {
    return current;
}

void QualitySettings::Set(int i, bool applyExpensiveChanges) {
    int level = std::clamp(i, 0, Count() - 1);
    if (level != current && applyExpensiveChanges &&
        Level(level).maxTextureSize != Level(current).maxTextureSize) {
        ++generation;
    }
    current = level;
}

int QualitySettings::Generation() {
    return generation;
}

}  // namespace engine
