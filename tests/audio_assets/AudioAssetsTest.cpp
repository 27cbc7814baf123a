// The shipped clips, decoded by the game's own clip loader (stb_vorbis for OGG, PCM WAV), checked
// against what each source needs: present, decodable, of a length that fits where it is played,
// loud enough but not clipping, levelled like its neighbours, and seamless where it loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/AssetDirectory.h"

namespace {

const std::filesystem::path ASSETS = std::filesystem::path(KORVANE_SOURCE_DIR) / "assets";
const std::filesystem::path AUDIO_DIR = ASSETS / "audio";
constexpr int RATE = 44100;

struct Expected {
    const char* name;
    bool loop;
    double minSeconds, maxSeconds;  // what the game leaves room for
};

// Every audio source of the game. Tally and countdown steps are 2 s apart; flipper, kicker and
// button sounds repeat quickly; "go" plays three times back to back; the music loops 30-90 s.
const Expected SOURCES[] = {
    {"menuMusicSpeaker", true, 30, 90},
    {"gameMusicSpeaker", true, 30, 90},
    {"garageMusicSpeaker", true, 30, 90},
    {"extraModeMusicSpeaker", true, 30, 90},
    {"bonusMusicSpeaker", true, 30, 90},
    {"bonusBumpsSpeaker", false, 0.3, 2.0},
    {"bonusDistanceSpeaker", false, 0.3, 2.0},
    {"bonusRampsSpeaker", false, 0.3, 2.0},
    {"bonusSpeaker", false, 0.3, 2.0},
    {"noBonusSpeaker", false, 0.3, 2.0},
    {"countdownThreeSpeaker", false, 0.3, 2.0},
    {"countdownTwoSpeaker", false, 0.3, 2.0},
    {"countdownOneSpeaker", false, 0.3, 2.0},
    {"getReadySpeaker", false, 0.5, 2.0},
    {"goSpeaker", false, 0.3, 1.0},
    {"crashSpeaker", false, 0.5, 2.0},
    {"ignitionSpeaker", false, 1.0, 3.0},
    {"phewSpeaker", false, 0.3, 2.0},
    {"skidSpeaker", false, 0.5, 2.0},
    {"gameOverSpeaker", false, 0.8, 3.0},
    {"engineSpeaker", true, 1.0, 10.0},
    {"burnoutSpeaker", false, 0.8, 2.5},
    {"ohYeahSpeaker", false, 0.4, 2.0},
    {"slideSpeaker", false, 0.3, 2.0},
    {"upSpeaker", false, 0.05, 0.3},
    {"downSpeaker", false, 0.05, 0.3},
    {"pushSpeaker", false, 0.1, 1.0},
    {"bumperSpeaker", false, 0.05, 0.4},
    {"bounceSpeaker", false, 0.05, 0.5},
    {"switchOnSpeaker", false, 0.1, 1.5},
    {"switchSpeaker", false, 0.1, 1.0},
    {"voltageSpeaker", true, 0.5, 10.0},
    {"electricPlate2/voltageSpeaker", true, 0.5, 10.0},
    {"electricPlate3/voltageSpeaker", true, 0.5, 10.0},
    {"electricPlate4/voltageSpeaker", true, 0.5, 10.0},
    {"gearUpSpeaker", false, 0.3, 2.0},
    {"speedSpeaker", false, 0.3, 2.0},
    {"rpmSpeaker", false, 0.3, 2.0},
    {"hud/engineSpeaker", false, 0.3, 2.0},
    {"buttonPressedSpeaker", false, 0.03, 0.3},
    {"buttonBackSpeaker", false, 0.03, 0.3},
    {"crowdHappySpeaker", false, 1.0, 4.0},
    {"crowdDisappointedSpeaker", false, 1.0, 4.0},
    {"soundVolumeSpeaker", false, 0.1, 1.5},
};

struct Clip {
    int rate = 0, channels = 0;
    std::vector<std::vector<float>> channel;  // samples per channel, -1..1
    std::size_t Frames() const { return channel.empty() ? 0 : channel[0].size(); }
    double Seconds() const { return double(Frames()) / rate; }
};

// Decoded by the engine's own clip loader, exactly as the game loads it for an audio source.
bool Load(const std::string& file, Clip& clip) {
    const std::shared_ptr<engine::AudioClip> loaded = engine::AudioClip::Load("audio/" + file);
    if (!loaded)
        return false;
    clip.rate = loaded->SampleRate();
    clip.channels = loaded->Channels();
    const std::vector<std::int16_t>& pcm = loaded->Samples();
    const std::size_t frames = pcm.size() / clip.channels;
    clip.channel.assign(clip.channels, std::vector<float>(frames));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < clip.channels; ++c)
            clip.channel[c][i] = pcm[i * clip.channels + c] / 32768.0f;
    return true;
}

double Db(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

// Second-order high-pass (RBJ), the pieces of the K-weighting below.
struct HighPass {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    HighPass(double hz, double q) {
        const double w = 2 * M_PI * hz / RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = (1 + c) / 2 / a0, a1 = -2 * c / a0,
        a2 = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Loudest 400 ms block of K-weighted power, in LUFS (a shorter clip is measured over its own length,
// as it sounds: padding it with silence would push a click far into clipping to match a call-out).
double MomentaryMaxLufs(const Clip& clip) {
    const std::size_t block = RATE * 4 / 10, hop = RATE / 10, n = clip.Frames();
    std::vector<double> power(n, 0.0);
    for (const auto& samples : clip.channel) {
        HighPass shelf(1500, 0.7071), low(38, 0.5);
        for (std::size_t i = 0; i < n; ++i) {
            const double y = low.Process(samples[i] + 0.5849 * shelf.Process(samples[i]));
            power[i] += y * y;
        }
    }
    double best = 0;
    for (std::size_t start = 0; start == 0 || start + block <= n; start += hop) {
        double sum = 0;
        for (std::size_t i = start; i < std::min(n, start + block); ++i)
            sum += power[i];
        best = std::max(best, sum / static_cast<double>(std::min(block, n)));
        if (start + block >= n)
            break;
    }
    return -0.691 + 10 * std::log10(std::max(best, 1e-20));
}

// Mean K-weighted power over the whole loop, in LUFS (ungated: the music never rests).
double MeanLufs(const Clip& clip) {
    double sum = 0;
    for (const auto& samples : clip.channel) {
        HighPass shelf(1500, 0.7071), low(38, 0.5);
        for (float x : samples) {
            const double y = low.Process(x + 0.5849 * shelf.Process(x));
            sum += y * y;
        }
    }
    return -0.691 + 10 * std::log10(std::max(sum / static_cast<double>(clip.Frames()), 1e-20));
}

double PeakDbfs(const Clip& clip) {
    float peak = 0;
    for (const auto& samples : clip.channel)
        for (float x : samples)
            peak = std::max(peak, std::fabs(x));
    return Db(peak);
}

// RMS of the quietest 100 ms window, in dBFS: a loop must never drop out.
double QuietestWindowDbfs(const Clip& clip) {
    const std::size_t window = RATE / 10;
    double quietest = 1e9;
    for (std::size_t start = 0; start + window <= clip.Frames(); start += window) {
        double sum = 0;
        for (const auto& samples : clip.channel)
            for (std::size_t i = start; i < start + window; ++i)
                sum += double(samples[i]) * samples[i];
        quietest = std::min(quietest, sum / (window * clip.channels));
    }
    return 10 * std::log10(std::max(quietest, 1e-20));
}

// How far the first sample lands from where the last samples were heading (second-order
// extrapolation), in units of what is normal there: the RMS of the same error over the 5 ms on
// either side of the seam, but never less than 30 dB below the clip's own RMS, where a step is
// masked by the sound around it. A clean loop scores below 4; a click stands out.
double SeamJumpScore(const Clip& clip) {
    const long side = RATE / 200, n = static_cast<long>(clip.Frames());
    double score = 0;
    for (const auto& samples : clip.channel) {
        auto at = [&](long i) { return double(samples[((i % n) + n) % n]); };
        auto error = [&](long i) { return at(i) - (2 * at(i - 1) - at(i - 2)); };
        double local = 1e-12, level = 1e-12;
        for (long i = 3; i < side; ++i)
            local += error(i) * error(i) + error(n - i) * error(n - i);
        for (float x : samples)
            level += double(x) * x;
        const double normal = std::max(std::sqrt(local / static_cast<double>(2 * (side - 3))),
                                       0.0316 * std::sqrt(level / static_cast<double>(n)));
        score = std::max(score,
                         std::max({std::fabs(error(0)), std::fabs(error(1)), std::fabs(error(2))}) / normal);
    }
    return score;
}

// Level difference (dB) between the last and the first second of a loop.
double SeamLevelStepDb(const Clip& clip) {
    const std::size_t w = std::min<std::size_t>(RATE, clip.Frames() / 2), n = clip.Frames();
    double head = 1e-12, tail = 1e-12;
    for (const auto& samples : clip.channel)
        for (std::size_t i = 0; i < w; ++i) {
            head += double(samples[i]) * samples[i];
            tail += double(samples[n - w + i]) * samples[n - w + i];
        }
    return std::fabs(10 * std::log10(head / tail));
}

// Second-order low-pass (RBJ); two in a row make the band edges of BandEnergy.
struct LowPass {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    LowPass(double hz, double q) {
        const double w = 2 * M_PI * hz / RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, b2 = (1 - c) / 2 / a0, a1 = -2 * c / a0,
        a2 = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Energy of samples [from, to) of every channel between `lowHz` and `highHz` (0 = no edge), through
// fourth-order Butterworth edges.
double BandEnergy(const Clip& clip, double lowHz, double highHz, std::size_t from = 0,
                  std::size_t to = SIZE_MAX) {
    to = std::min(to, clip.Frames());
    double sum = 0;
    for (const auto& samples : clip.channel) {
        HighPass h1(std::max(lowHz, 1.0), 0.5412), h2(std::max(lowHz, 1.0), 1.3066);
        LowPass l1(highHz > 0 ? highHz : RATE * 0.45, 0.5412), l2(highHz > 0 ? highHz : RATE * 0.45, 1.3066);
        for (std::size_t i = from; i < to; ++i) {
            double x = samples[i];
            if (lowHz > 0)
                x = h2.Process(h1.Process(x));
            if (highHz > 0)
                x = l2.Process(l1.Process(x));
            sum += x * x;
        }
    }
    return sum;
}

// Share of a clip's energy between `lowHz` and `highHz`.
double BandShare(const Clip& clip, double lowHz, double highHz) {
    return BandEnergy(clip, lowHz, highHz) / std::max(BandEnergy(clip, 0, 0), 1e-20);
}

// RMS in dBFS of the loudest and of the last `seconds`-long window of a clip.
std::pair<double, double> LoudestAndLastWindowDbfs(const Clip& clip, double seconds) {
    const std::size_t window = static_cast<std::size_t>(seconds * RATE), n = clip.Frames();
    auto rms = [&](std::size_t start) {
        double sum = 0;
        for (const auto& samples : clip.channel)
            for (std::size_t i = start; i < std::min(n, start + window); ++i)
                sum += double(samples[i]) * samples[i];
        return 10 * std::log10(std::max(sum / double(window * clip.channels), 1e-20));
    };
    double loudest = -400;
    for (std::size_t start = 0; start + window <= n; start += window / 4)
        loudest = std::max(loudest, rms(start));
    return {loudest, rms(n > window ? n - window : 0)};
}

nlohmann::json Manifest() {
    std::ifstream in(AUDIO_DIR / "manifest.json");
    return nlohmann::json::parse(in, nullptr, false);
}

class AudioAssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::AssetDirectory::Set(ASSETS.string());
        manifest = Manifest();
        if (manifest.is_discarded())
            return;
        for (const auto& [name, entry] : manifest.items())
            Load(entry.value("file", ""), clips[name]);
    }
    static inline nlohmann::json manifest;
    static inline std::map<std::string, Clip> clips;
};

TEST_F(AudioAssetsTest, ManifestNamesEverySourceWithItsFileAndLoopFlagAndNothingElse) {
    ASSERT_FALSE(manifest.is_discarded()) << "assets/audio/manifest.json is not valid JSON";
    EXPECT_EQ(manifest.size(), std::size(SOURCES));
    for (const Expected& source : SOURCES) {
        SCOPED_TRACE(source.name);
        ASSERT_TRUE(manifest.contains(source.name));
        const auto& entry = manifest[source.name];
        EXPECT_EQ(entry.value("loop", !source.loop), source.loop);
        const std::string file = entry.value("file", "");
        EXPECT_TRUE(std::filesystem::is_regular_file(AUDIO_DIR / file)) << file;
        const bool music = std::string(source.name).find("Music") != std::string::npos;
        EXPECT_EQ(entry.value("group", ""), music ? "music" : "sfx");
    }
    // Every file in the folder is a listed clip or the manifest itself.
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(AUDIO_DIR)) {
        bytes += file.file_size();
        const std::string name = file.path().filename().string();
        if (name == "manifest.json")
            continue;
        const bool listed = std::any_of(manifest.begin(), manifest.end(),
                                        [&](const nlohmann::json& e) { return e.value("file", "") == name; });
        EXPECT_TRUE(listed) << name << " is not in the manifest";
    }
    EXPECT_LT(bytes, 8u * 1024 * 1024) << "assets/audio/ must stay under 8 MB";
}

TEST_F(AudioAssetsTest, EveryClipDecodesWithAFittingLengthAndASoundLevel) {
    for (const Expected& source : SOURCES) {
        SCOPED_TRACE(source.name);
        ASSERT_TRUE(clips.count(source.name));
        const Clip& clip = clips[source.name];
        ASSERT_GT(clip.Frames(), 0u) << "does not decode";
        EXPECT_EQ(clip.rate, RATE);
        EXPECT_GE(clip.Seconds(), source.minSeconds);
        EXPECT_LE(clip.Seconds(), source.maxSeconds);
        EXPECT_LT(PeakDbfs(clip), -1.0) << "no headroom: clipping after mixing or resampling";
        EXPECT_GT(MomentaryMaxLufs(clip), -30.0) << "too quiet or silent";
        if (source.loop) {
            EXPECT_GT(QuietestWindowDbfs(clip), -45.0) << "a loop drops out";
        } else {
            // One-shots start and end at rest, so they neither click on start nor cut off.
            for (const auto& samples : clip.channel) {
                EXPECT_LT(std::fabs(samples.front()), 0.01f);
                EXPECT_LT(std::fabs(samples.back()), 0.01f);
            }
        }
    }
}

TEST_F(AudioAssetsTest, LoopsJoinWithoutAClickOrALevelStep) {
    for (const Expected& source : SOURCES) {
        if (!source.loop)
            continue;
        SCOPED_TRACE(source.name);
        const Clip& clip = clips[source.name];
        ASSERT_GT(clip.Frames(), static_cast<std::size_t>(RATE));
        EXPECT_LT(SeamJumpScore(clip), 4.0) << "the seam jumps";
        EXPECT_LT(SeamLevelStepDb(clip), 3.0) << "the level steps at the seam";
    }
}

TEST_F(AudioAssetsTest, TheSeamMeasureCatchesAJump) {
    // A loop whose second half is lifted by a small offset steps twice: at the seam and midway.
    Clip clip = clips["engineSpeaker"];
    ASSERT_GT(clip.Frames(), 0u);
    for (std::size_t i = clip.Frames() / 2; i < clip.Frames(); ++i)
        clip.channel[0][i] += 0.05f;
    EXPECT_GT(SeamJumpScore(clip), 4.0);
}

TEST_F(AudioAssetsTest, EffectsShareOneLoudnessTheMusicAnotherAndTheLoopsSitUnderTheMusic) {
    std::vector<std::pair<std::string, double>> effects, music, loops;
    for (const Expected& source : SOURCES) {
        const auto& entry = manifest[source.name];
        const Clip& clip = clips[source.name];
        if (clip.Frames() == 0)
            continue;
        if (entry.value("group", "") == "music") {
            music.push_back({source.name, MeanLufs(clip)});
        } else if (source.loop) {
            loops.push_back({source.name, MeanLufs(clip)});
        } else {
            effects.push_back({source.name, MomentaryMaxLufs(clip)});
        }
    }
    std::map<const void*, double> medians;
    for (const auto* group : {&effects, &music, &loops}) {
        ASSERT_FALSE(group->empty());
        std::vector<double> levels;
        for (const auto& [name, lufs] : *group)
            levels.push_back(lufs);
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        const double median = levels[levels.size() / 2];
        medians[group] = median;
        for (const auto& [name, lufs] : *group)
            EXPECT_NEAR(lufs, median, 2.0) << name;
    }
    // The engine and the plates' hum play for long stretches under the music: at volume 1 they stay
    // clearly below it, at about -20 LUFS.
    for (const auto& [name, lufs] : loops) {
        EXPECT_NEAR(lufs, -20.0, 1.0) << name;
        EXPECT_LT(lufs, medians[&music] - 3.0) << name;
    }
}

// Energy shares and envelopes of the clips where a phone speaker and the ear judge them.
TEST_F(AudioAssetsTest, ClipsKeepTheirWeightWherePhoneSpeakersPlayAndEndInAFade) {
    for (const Expected& source : SOURCES) {
        SCOPED_TRACE(source.name);
        const Clip& clip = clips[source.name];
        ASSERT_GT(clip.Frames(), 0u);
        if (std::string(source.name).find("Music") != std::string::npos) {
            EXPECT_LT(BandShare(clip, 0, 250), 0.8) << "the music is mostly below 250 Hz";
        } else if (!source.loop) {
            // A one-shot ends in its own release or fade: its last 50 ms are well under its loudest,
            // not a note cut off by the end of the clip.
            const auto [loudest, last] = LoudestAndLastWindowDbfs(clip, 0.05);
            EXPECT_LT(last, loudest - 15.0) << "cut off at the end";
        }
    }
    // The crash is heard as crunching metal (1-4 kHz), not as a low thump a phone cannot play.
    const Clip& crash = clips["crashSpeaker"];
    EXPECT_GT(BandShare(crash, 1000, 4000), 0.35);
    EXPECT_LT(BandShare(crash, 0, 250), 0.25);
}

TEST_F(AudioAssetsTest, TheGarageLoopDevelopsOverItsTwelveBarsInTheMidRange) {
    const Clip& garage = clips["garageMusicSpeaker"];
    ASSERT_GT(garage.Frames(), 0u);
    EXPECT_LT(BandShare(garage, 0, 250), 0.6);
    EXPECT_GT(BandShare(garage, 250, 4000), 0.35);
    // Bars that hold the same chord (four apart) differ audibly in some band above 250 Hz.
    const std::size_t bar = static_cast<std::size_t>(4 * 60.0 / 90 * RATE);
    ASSERT_GE(garage.Frames(), 12 * bar);
    const std::pair<double, double> BANDS[] = {
        {250, 500}, {500, 1000}, {1000, 2000}, {2000, 4000}, {4000, 0}};
    double largest = 0;
    for (std::size_t b = 0; b < 8; ++b)
        for (const auto& [low, high] : BANDS) {
            for (std::size_t later = b + 4; later < 12; later += 4) {
                const double now = BandEnergy(garage, low, high, b * bar, (b + 1) * bar);
                const double then = BandEnergy(garage, low, high, later * bar, (later + 1) * bar);
                largest = std::max(largest, std::fabs(10 * std::log10(then / now)));
            }
        }
    EXPECT_GT(largest, 4.0) << "the sections sound alike";
}

// Plates sounding together must not play one identical hum (which combs and phases): each has its
// own clip, and no two of them correlate.
TEST_F(AudioAssetsTest, EveryPlateHumsItsOwnHum) {
    const char* PLATES[] = {"voltageSpeaker", "electricPlate2/voltageSpeaker",
                            "electricPlate3/voltageSpeaker", "electricPlate4/voltageSpeaker"};
    for (const char* a : PLATES)
        for (const char* b : PLATES) {
            if (std::string(a) >= b)
                continue;
            SCOPED_TRACE(std::string(a) + " with " + b);
            EXPECT_NE(manifest[a].value("file", ""), manifest[b].value("file", ""));
            const Clip &x = clips[a], &y = clips[b];
            ASSERT_GT(x.Frames(), 0u);
            ASSERT_GT(y.Frames(), 0u);
            // The largest normalised cross-correlation over lags of one buzz period either way.
            const std::size_t n = std::min(x.Frames(), y.Frames()) - 1000;
            double best = 0;
            for (int lag = 0; lag < 500; lag += 3) {
                double xy = 0, xx = 0, yy = 0;
                for (std::size_t i = 0; i < n; i += 2) {
                    xy += double(x.channel[0][i]) * y.channel[0][i + lag];
                    xx += double(x.channel[0][i]) * x.channel[0][i];
                    yy += double(y.channel[0][i + lag]) * y.channel[0][i + lag];
                }
                best = std::max(best, std::fabs(xy) / std::sqrt(xx * yy + 1e-20));
            }
            EXPECT_LT(best, 0.5);
        }
}

}  // namespace
