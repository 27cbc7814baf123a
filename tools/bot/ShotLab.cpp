// Shot lab: plays single shots on the real table scene (real Bullet, the controller in play) and
// prints where each ball went, for tuning the bot's aim.
//
//   korvane_shot_lab rest <side> <x> <z>
//       holds flipper side (0 lower left, 1 lower right), drops the ball at design point (x, z) and
//       prints where it comes to rest.
//   korvane_shot_lab cradle <side> <x> <z> <firstDelay> <lastDelay> <flipFrames>
//       the same drop, then for every delay (frames) between the release of the rested ball and the
//       flip: the sensors the ball entered within the watch time, in order.
//   korvane_shot_lab launch <firstPull> <lastPull>
//       plunger pulls of so many frames from the ball on the plunger; the sensors entered.
//   korvane_shot_lab train <path> [flipper]
//       writes the bot's aim table (assets/bot/aim.json): every flipper's cradle (or only the named
//       one) at every flip length and delay, each played from three starts, and every plunger pull,
//       from two; a path keeps the events all agree on, then the features most of them made.
//       After a change to the table's layout or physics: cmake --build build --target korvane_shot_lab
//       && build/tools/korvane_shot_lab train assets/bot/aim.json (one process per cradle, about 5
//       minutes on six cores; the run is deterministic and writes the checked-in file byte for byte).
//
//   korvane_shot_lab stats <rpm> <gear> <seconds> <firstSeed> <lastSeed> [<x> <z>]
//       the bot plays a game from these gauges (from the plunger, or a ball dropped at (x, z)): RPM
//       words, gear changes with their time, seconds per tachometer step and where the ball was, and
//       which contact came last before each RPM letter. KORVANE_STATS_TRACE prints every sensor and
//       contact, KORVANE_STATS_DRAINS the last 2.5 s before each drain, KORVANE_STATS_PATH the ball's path.
//   korvane_shot_lab raise <side> <x> <z> <firstFrame> <lastFrame>
//       the ball dropped at (x, z) and the flipper of side (0 left, 1 right, 2 both) raised so many
//       frames later and held: where the ball is 1, 2 and 4 s later (can a held flipper catch it?).
//
//   korvane_shot_lab trace <x> <z> <vx> <vz> <frames>
//       the ball thrown from (x, z) with that velocity; its position and speed every frame. With
//       KORVANE_SHOT_TRACE set, the cradle mode prints the ball's position every other frame as well.
//
// Run from the build directory (it finds assets like the app).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/DataDirectory.h"
#include "engine/scene/SceneLoader.h"
#include "game/AutoPlayer.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "game/PlayStats.h"
#include "table/Ball.h"
#include "table/Hand.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"

namespace {
constexpr int WIDTH = 720, HEIGHT = 1280;
constexpr std::int64_t LEFT = 0x7B07'0001, RIGHT = 0x7B07'0002;
constexpr float SURFACE = 0.05f;  // design y of the playfield's top

struct Lab {
    std::unique_ptr<GameLoop> loop;
    std::map<std::string, std::int64_t> seen;
    std::map<std::string, std::int64_t> seenFeatures;

    Game& G() { return loop->GetGame(); }

    void Start() {
        loop.reset();
        engine::Time::Reset();
        engine::ApplicationOptions options;
        options.headless = true;
        options.fixedFrameTime = true;
        options.frameTime = 1.0f / 60.0f;
        options.width = WIDTH;
        options.height = HEIGHT;
        loop = std::make_unique<GameLoop>(engine::SceneLoader::AssetPath("scenes/table.json"), options);
        loop->Start();
        for (int i = 0; i < 125; ++i) {
            loop->Frame();
        }
        G().ResetTable();
        G().StartNewGame();
        Frames(2);
        G().canMoveHands = true;
        G().playTime = 100.0f;  // past the false start
        seen = PlayStats::Get().hits;
        seenFeatures = G().ruleCounters.features;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop->Frame();
        }
    }

    engine::Vector3 World(float x, float y, float z) {
        return G().table->GetTransform().TransformPoint(engine::Vector3(x, SURFACE + y, z));
    }
    engine::Vector3 Design(const engine::Vector3& p) {
        engine::Vector3 q = G().table->GetTransform().InverseTransformPoint(p);
        q.y -= SURFACE;
        return q;
    }

    void Hold(int side, bool down) {
        const std::int64_t source = side == 0 ? LEFT : RIGHT;
        if (down) {
            engine::Input::PointerDown(source, side == 0 ? WIDTH * 0.25f : WIDTH * 0.75f, HEIGHT * 0.1f);
        } else {
            engine::Input::PointerUp(source);
        }
    }

    void Place(float x, float z) {
        G().ball->body->SetPosition(World(x, 0.135f, z));
        G().ball->body->SetVelocity(engine::Vector3(0.0f));
        G().ball->body->SetAngularVelocity(engine::Vector3(0.0f));
    }

    float Speed() { return glm::length(G().ball->body->Velocity()); }

    // New sensor and target hits and features since the last call, in the order the frame saw them.
    void Collect(int frame, std::vector<std::pair<std::string, int>>& out) {
        for (const auto& [key, count] : PlayStats::Get().hits) {
            auto it = seen.find(key);
            const std::int64_t before = it == seen.end() ? 0 : it->second;
            if (count > before && (key.rfind("sensor:", 0) == 0 || key.rfind("target:", 0) == 0)) {
                out.emplace_back(key.substr(key.find(':') + 1), frame);
            }
        }
        seen = PlayStats::Get().hits;
        for (const auto& [key, count] : G().ruleCounters.features) {
            if (count > seenFeatures[key]) {
                out.emplace_back(key, frame);
            }
        }
        seenFeatures = G().ruleCounters.features;
    }

    // New sensor hits and features since the last call, as "name@frame" words.
    void Events(int frame, std::string& out) {
        for (const auto& [key, count] : PlayStats::Get().hits) {
            auto it = seen.find(key);
            const std::int64_t before = it == seen.end() ? 0 : it->second;
            if (count > before && key.rfind("sensor:", 0) == 0) {
                out.append(" ").append(key, 7).append("@").append(std::to_string(frame));
            } else if (count > before && key.rfind("target:", 0) == 0) {
                out.append(" ").append(key).append("@").append(std::to_string(frame));
            }
        }
        seen = PlayStats::Get().hits;
        for (const auto& [key, count] : G().ruleCounters.features) {
            if (count > seenFeatures[key]) {
                out += " [" + key + "]";
            }
        }
        seenFeatures = G().ruleCounters.features;
    }

    // Holds the flipper and drops the ball; frames until it rests (or -1).
    int Cradle(int side, float x, float z) {
        Hold(side, true);
        Frames(2);
        Place(x, z);
        int still = 0;
        for (int f = 0; f < 1500; ++f) {
            Frames(1);
            still = Speed() < 0.05f ? still + 1 : 0;
            if (std::getenv("LAB_TRACE") != nullptr && f % 30 == 0) {
                const engine::Vector3 p = Design(G().ball->body->Position());
                std::printf("  f%d (%.3f, %.3f, %.3f) %.3f\n", f, p.x, p.y, p.z, Speed());
            }
            if (still >= 20) {
                return f;
            }
        }
        return -1;
    }
};

void PrintBall(Lab& lab, const char* what) {
    const engine::Vector3 p = lab.Design(lab.G().ball->body->Position());
    std::printf("%s ball at (%.3f, %.3f, %.3f) speed %.3f\n", what, p.x, p.y, p.z, lab.Speed());
}

void Watch(Lab& lab, int frames, std::string& out) {
    for (int f = 0; f < frames; ++f) {
        lab.Frames(1);
        lab.Events(f, out);
        if (std::getenv("KORVANE_SHOT_TRACE") != nullptr && f % 2 == 0) {
            const engine::Vector3 p = lab.Design(lab.G().ball->body->Position());
            std::printf("  %d (%.2f, %.2f, %.2f) %.1f\n", f, p.x, p.y, p.z, lab.Speed());
        }
        if (lab.G().state != Game::STATE_PLAY) {
            out += " state" + std::to_string(lab.G().state) + "@" + std::to_string(f);
            break;
        }
    }
    const engine::Vector3 p = lab.Design(lab.G().ball->body->Position());
    char end[80];
    std::snprintf(end, sizeof end, " | end (%.2f, %.2f)", p.x, p.z);
    out += end;
}
// A shot's path as " NAME@frame ..." in the order the events came.
std::string PathText(const std::vector<std::pair<std::string, int>>& events) {
    std::string line;
    for (const auto& [name, frame] : events) {
        line.append(" ").append(name).append("@").append(std::to_string(frame));
    }
    return line;
}
}  // namespace

struct CradleSpec {
    const char* flipper;
    int finger;
    float drops[3][2];
};
// The five flippers' cradles, each reached from two drops that settle on the same rest.
constexpr CradleSpec CRADLES[] = {
    {"hand1", 0, {{-1.9f, -3.3f}, {-1.0f, -3.2f}, {-1.127f, -3.852f}}},
    {"hand2", 1, {{1.4f, -3.3f}, {0.5f, -3.2f}, {0.597f, -3.852f}}},
    {"hand4", 0, {{-1.8f, 0.8f}, {-1.6f, 1.0f}, {-1.672f, 0.713f}}},
    {"hand5", 1, {{1.8f, 3.2f}, {1.9f, 3.4f}, {2.135f, 2.944f}}},
    {"hand3", 1, {{1.45f, 3.9f}, {1.6f, 4.1f}, {1.685f, 3.787f}}},
};
constexpr int LONGEST_DELAY = 72;  // frames: the ball rolls off the lowered flipper soon after
constexpr int FLIP_FRAMES = 15;
// Flip lengths the table holds, frames: a full flip, and taps whose flipper turns back mid-swing.
constexpr int FLIPS[] = {15, 1, 2, 3, 4};
constexpr int WATCH_FRAMES = 480;

// Follows a shot until the ball is back above the lower flippers ("LOW": the bot catches it there),
// drains, or the watch ends.
void WatchShot(Lab& lab, int firstFrame, std::vector<std::pair<std::string, int>>& events,
               bool upFirst = false) {
    constexpr float CENTRE_X = -0.265f, LOW_Z = -3.4f, LOW_REACH = 1.5f, UP_Z = -2.0f;  // design units
    bool wentUp = !upFirst;
    for (int f = 0; f < WATCH_FRAMES && lab.G().state == Game::STATE_PLAY; ++f) {
        lab.Frames(1);
        lab.Collect(firstFrame + f, events);
        const engine::Vector3 p = lab.Design(lab.G().ball->body->Position());
        wentUp = wentUp || p.z > UP_Z;
        if (wentUp && p.z < LOW_Z && std::fabs(p.x - CENTRE_X) < LOW_REACH) {
            events.emplace_back("LOW", firstFrame + f);
            return;
        }
    }
}

// One cradled shot: rests the ball from drop, releases, flips after delay frames; the events seen.
std::vector<std::pair<std::string, int>> Shot(Lab& lab, const CradleSpec& spec, int drop, int delay, int flip,
                                              engine::Vector3& rest) {
    std::vector<std::pair<std::string, int>> events;
    lab.Start();
    if (lab.Cradle(spec.finger, spec.drops[drop][0], spec.drops[drop][1]) < 0) {
        return events;
    }
    rest = lab.Design(lab.G().ball->body->Position());
    lab.Hold(spec.finger, false);
    lab.Frames(delay);
    lab.Hold(spec.finger, true);
    lab.Frames(flip);
    lab.Hold(spec.finger, false);
    lab.Collect(0, events);
    WatchShot(lab, flip, events, true);
    return events;
}

// One launch: the ball waits on the plunger for wait frames, then the plunger is pulled for pull frames.
std::vector<std::pair<std::string, int>> Launch(Lab& lab, int wait, int pull) {
    std::vector<std::pair<std::string, int>> events;
    lab.Start();
    lab.G().canMoveHands = false;
    lab.Frames(wait);
    lab.Hold(1, true);
    lab.Frames(pull);
    lab.Hold(1, false);
    lab.Collect(0, events);
    WatchShot(lab, 0, events);
    return events;
}

// The events all runs agree on (the longest common start of their sequences, with the first run's
// frames), then the features (ramps made, targets hit) most of the runs reached beyond it.
std::string Agreed(const std::vector<std::vector<std::pair<std::string, int>>>& runs) {
    std::string row = "[";
    std::size_t common = 0;
    auto add = [&](const std::pair<std::string, int>& event) {
        row.append(common == 0 && row.size() == 1 ? "\"" : ", \"").append(event.first).append("@");
        row.append(std::to_string(event.second)).append("\"");
    };
    for (;; ++common) {
        bool same = true;
        for (const auto& run : runs) {
            same = same && common < run.size() && run[common].first == runs.front()[common].first;
        }
        if (!same) {
            break;
        }
        add(runs.front()[common]);
    }
    std::vector<std::string> added;
    for (const auto& run : runs) {
        for (std::size_t i = common; i < run.size(); ++i) {
            const std::string& name = run[i].first;
            if (name.find(':') == std::string::npos ||
                std::find(added.begin(), added.end(), name) != added.end()) {
                continue;
            }
            int reached = 0;
            for (const auto& other : runs) {
                reached +=
                    std::any_of(other.begin() + static_cast<std::ptrdiff_t>(std::min(common, other.size())),
                                other.end(), [&](const auto& event) { return event.first == name; });
            }
            if (2 * reached > static_cast<int>(runs.size())) {
                added.push_back(name);
                add(run[i]);
            }
        }
    }
    return row + "]";
}

constexpr int SHORTEST_LAUNCH = 20, LONGEST_LAUNCH = 60;  // frames of pull

// One cradle's block of the aim table: its rest and, per flip length and delay, the events the three
// drops agreed on with the frame after the flip of each.
std::string CradleBlock(Lab& lab, const CradleSpec& spec) {
    engine::Vector3 rest(0.0f), other(0.0f);
    std::vector<std::vector<std::string>> rows(std::size(FLIPS));
    for (std::size_t k = 0; k < std::size(FLIPS); ++k) {
        for (int delay = 1; delay <= LONGEST_DELAY; ++delay) {
            std::vector<std::vector<std::pair<std::string, int>>> runs;
            for (int drop = 0; drop < 3; ++drop) {
                runs.push_back(Shot(lab, spec, drop, delay, FLIPS[k], drop == 0 ? rest : other));
            }
            rows[k].push_back("        " + Agreed(runs));
        }
        std::fprintf(stderr, "%s flip %d done\n", spec.flipper, FLIPS[k]);
    }
    char head[128];
    std::snprintf(head, sizeof head, "\n    {\"flipper\": \"%s\", \"rest\": [%.4f, %.4f], \"shots\": [",
                  spec.flipper, rest.x, rest.z);
    std::string block = head;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        block += k == 0 ? "\n      [\n" : ",\n      [\n";
        for (std::size_t i = 0; i < rows[k].size(); ++i) {
            block += rows[k][i] + (i + 1 < rows[k].size() ? ",\n" : "\n");
        }
        block += "      ]";
    }
    return block + "\n    ]}";
}

std::string LaunchBlock(Lab& lab) {
    std::string block;
    for (int pull = SHORTEST_LAUNCH; pull <= LONGEST_LAUNCH; ++pull) {
        const auto a = Launch(lab, 30, pull);
        const auto b = Launch(lab, 90, pull);
        block += "    " + Agreed({a, b}) + (pull < LONGEST_LAUNCH ? ",\n" : "\n");
    }
    return block;
}

// A private data directory for this process, so that trainers running side by side never share
// config or save files; removed at exit.
struct PrivateDataDirectory {
    std::string path;
    PrivateDataDirectory() {
        char name[] = "/tmp/korvane-shot-lab.XXXXXX";
        if (mkdtemp(name) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = name;
        engine::DataDirectory::Set(path);
    }
    ~PrivateDataDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The aim table. Every cradle is trained in its own child process (each shot reloads the scene, so
// a process's results depend only on its cradle) while this process plays the plunger pulls; the
// blocks are then written in the table's order, so the file is the same however the work was spread.
int Train(const char* outPath, const char* only) {
    std::vector<const CradleSpec*> specs;
    for (const CradleSpec& spec : CRADLES) {
        if (only == nullptr || spec.flipper == std::string(only)) {
            specs.push_back(&spec);
        }
    }
    const std::string parts = std::string(outPath) + ".parts";
    std::filesystem::create_directories(parts);
    std::vector<pid_t> children;
    for (const CradleSpec* spec : specs) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) {
            int status = 1;
            {
                PrivateDataDirectory data;
                Lab lab;
                const std::string block = CradleBlock(lab, *spec);
                std::FILE* part = std::fopen((parts + "/" + spec->flipper).c_str(), "w");
                if (part != nullptr) {
                    std::fputs(block.c_str(), part);
                    status = std::fclose(part) == 0 ? 0 : 1;
                }
            }
            std::_Exit(status);
        }
        children.push_back(pid);
    }
    std::string launches;
    {
        PrivateDataDirectory data;
        Lab lab;
        launches = LaunchBlock(lab);
    }
    bool failed = false;
    for (const pid_t pid : children) {
        int status = 0;
        failed |= waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    std::string text = "{\n  \"flips\": [";
    for (std::size_t k = 0; k < std::size(FLIPS); ++k) {
        text += (k == 0 ? "" : ", ") + std::to_string(FLIPS[k]);
    }
    text += "],\n  \"cradles\": [";
    for (std::size_t i = 0; i < specs.size() && !failed; ++i) {
        std::FILE* part = std::fopen((parts + "/" + specs[i]->flipper).c_str(), "r");
        failed |= part == nullptr;
        if (part != nullptr) {
            text += i == 0 ? "" : ",";
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, part)) > 0;) {
                text.append(buffer, n);
            }
            std::fclose(part);
        }
    }
    std::filesystem::remove_all(parts);
    if (failed) {
        std::fprintf(stderr, "a cradle's trainer failed; %s not written\n", outPath);
        return 1;
    }
    text += "\n  ],\n  \"firstPull\": " + std::to_string(SHORTEST_LAUNCH) + ",\n  \"launches\": [\n";
    text += launches + "  ]\n}\n";
    std::FILE* out = std::fopen(outPath, "w");
    if (out == nullptr || std::fputs(text.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane_shot_lab rest|cradle|launch ...\n");
        return 2;
    }
    const PrivateDataDirectory data;
    const std::string mode = argv[1];
    auto arg = [&](int i, float fallback) { return i < argc ? std::strtof(argv[i], nullptr) : fallback; };
    if (mode == "catch") {
        // catch <pull> <holdFrom> <holdTo>: a launch, the left finger held from frame holdFrom after
        // the release; where the ball is then.
        const int pull = static_cast<int>(arg(2, 36));
        for (int from = static_cast<int>(arg(3, 140)); from <= static_cast<int>(arg(4, 200)); from += 5) {
            Lab lab;
            lab.Start();
            lab.G().canMoveHands = false;
            lab.Frames(30);
            lab.Hold(1, true);
            lab.Frames(pull);
            lab.Hold(1, false);
            lab.Frames(from);
            lab.Hold(0, true);
            lab.Frames(240);
            const engine::Vector3 p = lab.Design(lab.G().ball->body->Position());
            std::printf("hold from %d: ball (%.3f, %.3f) speed %.2f\n", from, p.x, p.z, lab.Speed());
        }
        return 0;
    }
    if (mode == "raise") {
        // raise <side> <x> <z> <firstFrame> <lastFrame>: see the list at the top.
        const int side = static_cast<int>(arg(2, 0));
        for (int f = static_cast<int>(arg(5, 0)); f <= static_cast<int>(arg(6, 60)); f += 2) {
            Lab lab;
            lab.Start();
            lab.Place(arg(3, -2.0f), arg(4, -2.6f));
            lab.Frames(f);
            lab.Hold(side == 1 ? 1 : 0, true);
            if (side == 2) {
                lab.Hold(1, true);  // both
            }
            std::string line;
            for (int s = 1; s <= 4; s *= 2) {
                lab.Frames(s == 4 ? 120 : 60);  // to 1, 2 and 4 s
                const engine::Vector3 p = lab.Design(lab.G().ball->body->Position());
                char part[64];
                std::snprintf(part, sizeof part, " %ds (%.2f, %.2f) %.2f", s, p.x, p.z, lab.Speed());
                line += part;
            }
            std::printf("raise at %d:%s\n", f, line.c_str());
        }
        return 0;
    }
    if (mode == "live") {
        // live <side> <x> <z> <firstFrame> <lastFrame>: the ball dropped at (x, z), the flipper of side
        // flipped f frames later; the path.
        const int side = static_cast<int>(arg(2, 1));
        for (int f = static_cast<int>(arg(5, 0)); f <= static_cast<int>(arg(6, 60)); ++f) {
            Lab lab;
            lab.Start();
            lab.Place(arg(3, 1.9f), arg(4, -2.2f));
            lab.Frames(f);
            lab.Hold(side, true);
            lab.Frames(FLIP_FRAMES);
            lab.Hold(side, false);
            std::vector<std::pair<std::string, int>> events;
            lab.Collect(0, events);
            WatchShot(lab, FLIP_FRAMES, events, true);
            const std::string line = PathText(events);
            std::printf("flip at %d:%s\n", f, line.c_str());
        }
        return 0;
    }
    if (mode == "combo") {
        // combo <cradle> <delay> <finger> <first> <last>: a cradled shot from the named cradle, then the
        // other finger flipped t frames after the flip press, for t from first to last; the path.
        const std::string flipper = argc > 2 ? argv[2] : "hand2";
        const CradleSpec* spec = nullptr;
        for (const CradleSpec& c : CRADLES) {
            spec = flipper == c.flipper ? &c : spec;
        }
        const int delay = static_cast<int>(arg(3, 23)), finger = static_cast<int>(arg(4, 0));
        const int firstFlip = static_cast<int>(arg(7, FLIP_FRAMES)),
                  secondHold = static_cast<int>(arg(8, FLIP_FRAMES));
        for (int t = static_cast<int>(arg(5, 30)); t <= static_cast<int>(arg(6, 60)); ++t) {
            Lab lab;
            lab.Start();
            if (spec == nullptr || lab.Cradle(spec->finger, spec->drops[0][0], spec->drops[0][1]) < 0) {
                return 1;
            }
            lab.Hold(spec->finger, false);
            lab.Frames(delay);
            lab.Hold(spec->finger, true);
            std::vector<std::pair<std::string, int>> events;
            for (int f = 0; f < t + secondHold; ++f) {
                if (f == firstFlip) {
                    lab.Hold(spec->finger, false);
                }
                if (f == t) {
                    lab.Hold(finger, true);
                }
                lab.Frames(1);
                lab.Collect(f, events);
            }
            lab.Hold(finger, false);
            const engine::Vector3 at = lab.Design(lab.G().ball->body->Position());
            events.emplace_back(
                "at(" + std::to_string(at.x).substr(0, 5) + "," + std::to_string(at.z).substr(0, 5) + ")",
                t + secondHold);
            WatchShot(lab, t + secondHold, events, true);
            const std::string line = PathText(events);
            std::printf("second flip at %d:%s\n", t, line.c_str());
        }
        return 0;
    }
    if (mode == "throw") {
        // throw <x> <z> <vx> <vz>: the ball at (x, z) with that velocity (table frame); the path.
        Lab lab;
        lab.Start();
        lab.Place(arg(2, -2.55f), arg(3, 0.9f));
        lab.G().ball->body->SetVelocity(lab.G().table->GetTransform().TransformDirection(
            engine::Vector3(arg(4, 0.0f), 0.0f, arg(5, 15.0f))));
        std::vector<std::pair<std::string, int>> events;
        WatchShot(lab, 0, events, true);
        const std::string line = PathText(events);
        std::printf("throw:%s\n", line.c_str());
        return 0;
    }
    if (mode == "trace") {
        // trace <x> <z> <vx> <vz> <frames>: the ball thrown as in throw; its position and speed each frame.
        Lab lab;
        lab.Start();
        lab.Place(arg(2, -2.55f), arg(3, 0.9f));
        lab.G().ball->body->SetVelocity(lab.G().table->GetTransform().TransformDirection(
            engine::Vector3(arg(4, 0.0f), 0.0f, arg(5, 15.0f))));
        for (int f = 0; f < static_cast<int>(arg(6, 120)); ++f) {
            lab.Frames(1);
            const engine::Vector3 p = lab.Design(lab.G().ball->body->Position());
            std::printf("%d %.3f %.3f %.3f %.2f\n", f, p.x, p.y, p.z, lab.Speed());
        }
        return 0;
    }
    if (mode == "bot") {
        // bot <rpm> <gear> <seconds> <firstSeed> <lastSeed>: the bot plays a new game from these gauges.
        const int rpm = static_cast<int>(arg(2, 0)), gear = static_cast<int>(arg(3, 0));
        const float seconds = arg(4, 60.0f);
        for (int seed = static_cast<int>(arg(5, 1)); seed <= static_cast<int>(arg(6, 1)); ++seed) {
            Game::randomSeed = static_cast<std::uint32_t>(seed);
            Lab lab;
            lab.Start();
            lab.G().playTime = 0.0f;
            lab.G().canMoveHands = false;
            lab.G().rpm = rpm;
            lab.G().gear = gear;
            AutoPlayer bot;
            std::vector<std::pair<std::string, int>> events;
            double now = 0.0;
            for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
                bot.Act(lab.G(), now, WIDTH, HEIGHT);
                lab.Frames(1);
                now += 1.0 / 60.0;
                lab.Collect(f, events);
            }
            std::string line;
            for (const auto& [name, frame] : events) {
                if (name.find(':') != std::string::npos || name == "HOLE" || name == "PUSHER") {
                    line.append(" ").append(name).append("@").append(std::to_string(frame / 60));
                }
            }
            std::printf("seed %d: rpm %d gear %d%s\n", seed, lab.G().rpm, lab.G().gear, line.c_str());
        }
        return 0;
    }
    if (mode == "stats") {
        // stats <rpm> <gear> <seconds> <firstSeed> <lastSeed> [<x> <z>]: see the list at the top.
        const int rpm = static_cast<int>(arg(2, 0)), gear = static_cast<int>(arg(3, 0));
        const float seconds = arg(4, 60.0f);
        std::map<std::string, double> time;
        std::map<std::string, int> letters, contacts;
        int words = 0, gears = 0, drains = 0;
        for (int seed = static_cast<int>(arg(5, 1)); seed <= static_cast<int>(arg(6, 1)); ++seed) {
            Game::randomSeed = static_cast<std::uint32_t>(seed);
            Lab lab;
            lab.Start();
            lab.G().playTime = 0.0f;
            lab.G().canMoveHands = false;
            lab.G().rpm = rpm;
            lab.G().gear = gear;
            if (argc > 8) {
                lab.G().canMoveHands = true;  // from a ball dropped at (x, z) in play
                lab.G().playTime = 100.0f;
                lab.Place(arg(7, 1.45f), arg(8, 3.9f));
            }
            AutoPlayer bot;
            AimTable aim = AimTable::Load("bot/aim.json");
            std::map<std::string, std::int64_t> before = PlayStats::Get().hits;
            std::string last = "none";
            std::map<std::string, std::int64_t> trace = before;
            double now = 0.0;
            const std::int64_t words0 = lab.G().ruleCounters.features["rpm_word"];
            const std::int64_t drains0 = PlayStats::Get().hits["sensor:HOLE"];
            const int gear0 = lab.G().gear;
            int shownGear = gear0;
            std::vector<std::string> recent;
            std::int64_t holes = PlayStats::Get().hits["sensor:HOLE"];
            for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
                const int litBefore = static_cast<int>(
                    std::count_if(lab.G().rpmLights->switches.begin(), lab.G().rpmLights->switches.end(),
                                  [](const TableSwitch* lamp) { return lamp->switched; }));
                bot.Act(lab.G(), now, WIDTH, HEIGHT);
                lab.Frames(1);
                now += 1.0 / 60.0;
                const auto& hits = PlayStats::Get().hits;
                for (const auto& [key, count] : hits) {
                    if ((key.rfind("flipper:", 0) == 0 || key == "plunger") && count > before[key]) {
                        last = key;
                        ++contacts[key];
                    }
                }
                before = hits;
                const int litAfter = static_cast<int>(
                    std::count_if(lab.G().rpmLights->switches.begin(), lab.G().rpmLights->switches.end(),
                                  [](const TableSwitch* lamp) { return lamp->switched; }));
                if (litAfter > litBefore || (litBefore == 2 && litAfter == 0)) {
                    ++letters[last];
                }
                if (std::getenv("KORVANE_STATS_TRACE") != nullptr) {
                    for (const auto& [key, count] : PlayStats::Get().hits) {
                        (void)count;
                        if (trace[key] != count && (key.rfind("sensor:", 0) == 0 || key == "plunger" ||
                                                    key.rfind("flipper:", 0) == 0)) {
                            const engine::Vector3 q = lab.Design(lab.G().ball->body->Position());
                            std::printf("%7.2f %-18s rpm %d lit %d->%d ball (%.2f, %.2f)\n", now, key.c_str(),
                                        lab.G().rpm, litBefore, litAfter, q.x, q.z);
                        }
                    }
                    trace = PlayStats::Get().hits;
                }
                if (std::getenv("KORVANE_STATS_DRAINS") != nullptr) {
                    const engine::Vector3 q = lab.Design(lab.G().ball->body->Position());
                    char line[120];
                    std::snprintf(line, sizeof line, "%7.2f (%.2f, %.2f) %.2f u/s hands %d%d%d%d%d", now, q.x,
                                  q.z, lab.Speed(), lab.G().leftHand->touch, lab.G().rightHand->touch,
                                  lab.G().upperLeftHand->touch, lab.G().upperRightHand->touch,
                                  lab.G().rpmHand->touch);
                    recent.push_back(line);
                    if (recent.size() > 150) {
                        recent.erase(recent.begin());
                    }
                    if (std::getenv("KORVANE_STATS_PATH") != nullptr && f % 6 == 0) {
                        std::printf("  %s\n", line);
                    }
                    if (PlayStats::Get().hits["sensor:HOLE"] != holes) {
                        holes = PlayStats::Get().hits["sensor:HOLE"];
                        std::printf("drain:\n");
                        for (std::size_t i = 0; i < recent.size(); i += 6) {
                            std::printf("  %s\n", recent[i].c_str());
                        }
                    }
                }
                if (lab.G().gear != shownGear) {
                    std::printf("  %7.1f s: gear %d\n", now, lab.G().gear);
                    shownGear = lab.G().gear;
                }
                if (lab.G().state != Game::STATE_PLAY) {
                    continue;
                }
                time["rpm " + std::to_string(lab.G().rpm) + " gear " + std::to_string(lab.G().gear)] +=
                    1.0 / 60.0;
                const engine::Vector3 p = lab.Design(lab.G().ball->body->Position());
                std::string where = "elsewhere";
                if (!lab.G().canMoveHands) {
                    where = "shooter lane";
                }
                for (const AimCradle& c : aim.cradles) {
                    if (std::hypot(p.x - c.rest.x, p.z - c.rest.z) < 0.4f) {
                        where = "near " + c.flipper;
                    }
                }
                if (p.z > 4.0f && p.x > 0.25f && p.x < 1.65f) {
                    where = "RPM lanes";
                }
                time[where] += 1.0 / 60.0;
            }
            words += static_cast<int>(lab.G().ruleCounters.features["rpm_word"] - words0);
            drains += static_cast<int>(PlayStats::Get().hits["sensor:HOLE"] - drains0);
            gears += lab.G().gear - gear0;
            std::printf("seed %d: rpm %d gear %d\n", seed, lab.G().rpm, lab.G().gear);
        }
        std::printf("rpm words %d, gear changes %d, drains %d\n", words, gears, drains);
        for (const auto& [what, s] : time) {
            std::printf("  %-20s %8.1f s\n", what.c_str(), s);
        }
        for (const auto& [what, n] : letters) {
            std::printf("  letter after %-20s %d (contacts %d)\n", what.c_str(), n, contacts[what]);
        }
        return 0;
    }
    if (mode == "train") {
        return Train(argc > 2 ? argv[2] : "aim.json", argc > 3 ? argv[3] : nullptr);
    }
    Lab lab;
    if (mode == "rest") {
        lab.Start();
        const int side = static_cast<int>(arg(2, 0));
        const int frames = lab.Cradle(side, arg(3, -1.6f), arg(4, -3.5f));
        std::printf("rest after %d frames\n", frames);
        PrintBall(lab, "rested");
        return 0;
    }
    if (mode == "cradle") {
        const int side = static_cast<int>(arg(2, 0));
        const int first = static_cast<int>(arg(5, 0)), last = static_cast<int>(arg(6, 30));
        const int flip = static_cast<int>(arg(7, 15));
        const int watch = static_cast<int>(arg(8, 360));
        for (int delay = first; delay <= last; ++delay) {
            lab.Start();
            if (lab.Cradle(side, arg(3, -1.6f), arg(4, -3.5f)) < 0) {
                std::printf("delay %d: no rest\n", delay);
                continue;
            }
            lab.Hold(side, false);
            std::string out;
            lab.Frames(delay);
            lab.Hold(side, true);
            float fastest = 0.0f;
            engine::Vector3 heading(0.0f);
            for (int f = 0; f < flip; ++f) {
                lab.Frames(1);
                if (lab.Speed() > fastest) {
                    fastest = lab.Speed();
                    heading = lab.G().table->GetTransform().InverseTransformDirection(
                        lab.G().ball->body->Velocity());
                }
            }
            lab.Hold(side, false);
            char line[80];
            std::snprintf(line, sizeof line, " v%.1f@%.0fdeg", fastest,
                          std::atan2(heading.z, heading.x) * 57.29578f);
            out += line;
            lab.Events(0, out);
            Watch(lab, watch, out);
            std::printf("delay %2d:%s\n", delay, out.c_str());
        }
        return 0;
    }
    if (mode == "launch") {
        const int first = static_cast<int>(arg(2, 10)), last = static_cast<int>(arg(3, 40));
        const int watch = static_cast<int>(arg(4, 300));
        for (int pull = first; pull <= last; ++pull) {
            lab.Start();
            lab.G().canMoveHands = false;
            lab.Frames(30);
            lab.Hold(1, true);
            lab.Frames(pull);
            lab.Hold(1, false);
            std::string out;
            lab.Events(0, out);
            Watch(lab, watch, out);
            std::printf("pull %2d:%s\n", pull, out.c_str());
        }
        return 0;
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
