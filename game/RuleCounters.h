#pragma once
// What the table rules did over a run, for the app's --report: how often each cut scene played (by
// the controller's state), how often each feature was reached, and the best score of any game.

#include <array>
#include <cstdint>
#include <map>
#include <string>

struct RuleCounters {
    /// Shots started, indexed by the state they entered.
    std::array<std::int64_t, 33> cutScenes{};
    /// Features reached, keyed "ramp:1", "mode:drift", "gear:3" ...
    std::map<std::string, std::int64_t> features;
    /// Highest score any game of the run reached.
    std::int64_t bestScore = 0;

    void Feature(const std::string& key) { ++features[key]; }
};
