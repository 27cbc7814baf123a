#pragma once
// The bot's aim table (assets/bot/aim.json, made by tools/bot's shot lab on the real table): for each
// flipper the spot where a ball cradled on it comes to rest, and for each delay between letting the
// rested ball roll and flipping it, what the ball then passed (sensor zones, targets and made
// features, each with its frame after the flip press), for a full flip and for short taps that turn
// the flipper back mid-swing; also what each plunger pull did. The physics
// runs on fixed steps, so a ball flipped from the same rest after the same number of frames takes
// the same path. The bot loads it once and picks its shots from it.

#include <string>
#include <vector>

#include "engine/math/Types.h"

struct AimEvent {
    std::string name;  ///< sensor id name ("RPM2"), target name ("NITROS_N"), feature ("ramp:1"), or "LOW"
    int frame = 0;     ///< frames after the flip press (cradles) or the plunger's release (launches)
};

using AimPath = std::vector<AimEvent>;

struct AimCradle {
    std::string flipper;         ///< the flipper's object name, "hand1" ... "hand5"
    engine::Vector3 rest{0.0f};  ///< where the ball rests on it, table frame (x, z), units
    /// shots[k][d - 1]: the path of a flip held flips[k] frames, pressed d frames after the release
    std::vector<std::vector<AimPath>> shots;
};

struct AimTable {
    std::vector<int> flips;  ///< the flip lengths the shots were made with, frames
    std::vector<AimCradle> cradles;
    int firstPull = 0;              ///< frames of the first launch's pull
    std::vector<AimPath> launches;  ///< launches[k]: a pull of firstPull + k frames

    /// Reads the table at an asset path; an empty table (and one log line) when it cannot.
    static AimTable Load(const std::string& assetPath);
    /// The cradle of the named flipper, or nullptr.
    const AimCradle* Find(const std::string& flipper) const;
};
