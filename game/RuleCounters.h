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
    /// Features reached, keyed "ramp:1", "mode:drift", "gear:3" ...; every feature is listed from the
    /// start, so a report always has the same keys.
    std::map<std::string, std::int64_t> features;
    /// Highest score any game of the run reached.
    std::int64_t bestScore = 0;

    RuleCounters() {
        for (const char* key : {"ramp:1", "ramp:2", "ramp:3", "ramp:4", "ramp:5", "ramp:uturn",
                                "repeated_ramp", "rpm_word", "drift_word", "mode:drift", "mode:nitros",
                                "mode:korvane", "extra_ball_lit", "extra_ball_used"}) {
            features[key] = 0;
        }
        for (int n = 0; n < 6; ++n) {
            features["nitros_target:" + std::to_string(n)] = 0;
        }
        for (int g = 1; g <= 5; ++g) {
            features["gear:" + std::to_string(g)] = 0;
        }
        for (int m = 2; m <= 7; ++m) {
            features["score_multiplier:" + std::to_string(m)] = 0;
        }
    }

    void Feature(const std::string& key) { ++features[key]; }
};
