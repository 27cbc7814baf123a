/*
 * Serialises a filled-in Report to indented JSON and stores that same text in a file, reporting a
 * failed write through the error string.
 */
#include "app/Report.h"

#include <fstream>
#include <nlohmann/json.hpp>

std::string Report::ToJson() const {
    // Starts as an explicit array so that a run without HUD widgets gives [] and not null.
    nlohmann::json widgets = nlohmann::json::array();
    for (const HudWidget& widget : hud) {
        widgets.push_back({{"object", widget.object}, {"text", widget.text}});
    }
    const nlohmann::json json = {
        {"state", state},
        {"score", score},
        {"balls", balls},
        {"frames", frames},
        {"simulated_seconds", simulatedSeconds},
        {"physics_steps", physicsSteps},
        {"frame_cpu_mean_ms", frameCpuMeanMs},
        {"frame_cpu_p99_ms", frameCpuP99Ms},
        {"camera_state", cameraState},
        {"camera_travel", cameraTravel},
        {"ball_out_of_view_frames", ballOutOfViewFrames},
        {"frame_median_ms", frameMedianMs},
        {"peak_memory_mb", peakMemoryMb},
        {"quality_level", qualityLevel},
        {"hud", widgets},
        {"games_started", gamesStarted},
        {"games_over", gamesOver},
        {"balls_drained", ballsDrained},
        {"hits", hits},
        {"max_ball_speed", maxBallSpeed},
        {"ball_escapes", ballEscapes},
        {"longest_still_s", longestStillSeconds},
        {"cut_scenes", cutScenes},
        {"features", features},
        {"best_score", bestScore},
        {"sounds", sounds},
    };
    return json.dump(2) + '\n';
}

bool Report::Write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    out << ToJson();
    // Closing flushes the buffer, so a write that fails late, such as on a full disk, shows in the
    // stream state tested next. A failed open is caught by the same test, since it leaves the
    // stream failed and the output above does nothing.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
