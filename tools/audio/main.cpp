// korvane_audio_gen: renders every clip of the game and its manifest.
//   korvane_audio_gen <voice dir> <asset dir> <work dir>
// Short clips are written as WAV straight into the asset dir; the others as WAV into the work dir,
// which the generate script then encodes to OGG Vorbis. Short loops stay WAV: a lossy codec
// leaves a small step where the end meets the start, which the music masks but a bare engine hum
// would not. Everything is seeded: same input, same output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Effects.h"
#include "Loudness.h"
#include "Music.h"
#include "Voice.h"
#include "WavFile.h"

using namespace audio;

namespace {

struct Clip {
    std::string key;    // the audio source's field name ("hud/" marks the HUD's own engine sound)
    std::string file;   // file name under assets/audio/
    std::string owner;  // the scene object or component class that holds the source
    bool music;         // mixer group "music", else "sfx"
    bool loop;
    std::function<Stereo()> render;
};

constexpr double MUSIC_LUFS = -16.0;   // integrated loudness of the music loops
constexpr double EFFECT_LUFS = -14.0;  // loudest 400 ms of every effect
// Integrated loudness of the looping effects (engine, plate hum): they run under the music, so they
// sit 4 dB below it at volume 1.
constexpr double LOOP_LUFS = -20.0;
constexpr float CEILING = 0.85f;  // sample-peak ceiling, about -1.4 dBFS, before lossy coding
constexpr double WAV_MAX_SECONDS = 0.6;
constexpr double WAV_MAX_LOOP_SECONDS = 3.0;

Stereo Mono(Signal s) {
    return Stereo{std::move(s), {}};
}

std::string voiceDir;

Signal Voice(const std::string& name, AnnouncerStyle style = {}) {
    Signal s = Announcer(voiceDir + "/" + name + ".wav", style);
    if (s.empty())
        std::fprintf(stderr, "missing or unreadable voice recording %s\n", name.c_str());
    return s;
}

// Where a call-out's stinger sits: never on the word at full level, where it would mask the
// vowel's formants. Under: high above the formants, and ducked while the voice sounds.
enum class Stinger { None, Before, After, Under };

// A call-out with an arcade stinger just before, just after or ducked under the word.
Signal CallOut(const std::string& name, const Signal& stinger, Stinger where, float stingerGain,
               AnnouncerStyle style = {}) {
    Signal voice = Voice(name, style);
    Signal s;
    switch (where) {
        case Stinger::None:
            s = voice;
            break;
        case Stinger::Before:
            MixInto(s, stinger, 0, stingerGain);
            MixInto(s, voice, static_cast<int>(stinger.size()) + Samples(0.1));
            break;
        case Stinger::After:
            s = voice;
            MixInto(s, stinger,
                    std::max(0, static_cast<int>(voice.size()) - Samples(style.tail)) + Samples(0.03),
                    stingerGain);
            break;
        case Stinger::Under: {
            // The voice's envelope (5 ms attack, 60 ms release) pulls the stinger down by up to 20 dB.
            Signal ducked = stinger;
            float envelope = 0;
            const float peak = std::max(Peak(voice), 1e-6f);
            const float attack = 1.0f - std::exp(-1.0f / (0.005f * RATE));
            const float release = 1.0f - std::exp(-1.0f / (0.06f * RATE));
            for (std::size_t i = 0; i < ducked.size(); ++i) {
                const float level = i < voice.size() ? std::fabs(voice[i]) / peak : 0.0f;
                envelope += (level > envelope ? attack : release) * (level - envelope);
                ducked[i] *= 1.0f - 0.9f * std::min(1.0f, envelope * 3.0f);
            }
            s = voice;
            MixInto(s, ducked, 0, stingerGain);
            break;
        }
    }
    FadeEdges(s, 0.001, 0.05);
    return s;
}

// Levels a clip to its loudness target (music and looping effects by integrated loudness, one-shots
// by their loudest 400 ms); a soft ceiling catches the peaks (memoryless, so loops stay seamless).
void Level(Stereo& clip, bool music, bool loop) {
    const bool integrated = music || loop;
    const double target = music ? MUSIC_LUFS : loop ? LOOP_LUFS : EFFECT_LUFS;
    for (int pass = 0; pass < 6; ++pass) {
        const Loudness l = Measure(clip);
        const double measured = integrated ? l.integratedLufs : l.momentaryMaxLufs;
        const float gain = static_cast<float>(std::pow(10.0, (target - measured) / 20.0));
        for (Signal* c : {&clip.left, &clip.right}) {
            for (float& x : *c) {
                x *= gain;
                if (std::fabs(x) > CEILING * 0.7f) {
                    // Above 70 % of the ceiling, bend smoothly towards it.
                    const float knee = CEILING * 0.7f, room = CEILING - knee;
                    const float over = std::fabs(x) - knee;
                    x = std::copysign(knee + room * std::tanh(over / room), x);
                }
            }
        }
    }
}

// Loops start where the waveform is calmest within the last 100 ms before the loop point, so the
// seam does not fall on a drum onset or a firing pulse; rotating a periodic signal keeps it seamless.
void RotateToCalmestStart(Stereo& clip) {
    const long n = static_cast<long>(clip.left.size()), window = Samples(0.003);
    auto roughness = [&](long at) {
        double sum = 0;
        for (const Signal* c : {&clip.left, &clip.right}) {
            if (c->empty())
                continue;
            auto x = [&](long i) { return double((*c)[((i % n) + n) % n]); };
            for (long i = at - window; i <= at + window; ++i)
                sum += std::fabs(x(i) - 2 * x(i - 1) + x(i - 2));
        }
        return sum;
    };
    long best = 0;
    double bestRoughness = roughness(0);
    for (long at = n - Samples(0.1); at < n; ++at) {
        const double r = roughness(at);
        if (r < bestRoughness) {
            best = at;
            bestRoughness = r;
        }
    }
    for (Signal* c : {&clip.left, &clip.right})
        if (!c->empty())
            std::rotate(c->begin(), c->begin() + best, c->end());
}

std::vector<Clip> Clips() {
    using namespace effects;
    AnnouncerStyle relieved{0.93, 0.1};
    return {
        // Music (sounds2D, and the HUD's menu music).
        {"menuMusicSpeaker", "menuMusicSpeaker.ogg", "hud", true, true, [] { return music::Menu(); }},
        {"gameMusicSpeaker", "gameMusicSpeaker.ogg", "sounds2D", true, true, [] { return music::Game(); }},
        {"garageMusicSpeaker", "garageMusicSpeaker.ogg", "sounds2D", true, true,
         [] { return music::Garage(); }},
        {"extraModeMusicSpeaker", "extraModeMusicSpeaker.ogg", "sounds2D", true, true,
         [] { return music::ExtraMode(); }},
        {"bonusMusicSpeaker", "bonusMusicSpeaker.ogg", "sounds2D", true, true,
         [] { return music::BonusTally(); }},
        // The controller's effects and call-outs (sounds2D).
        {"bonusBumpsSpeaker", "", "sounds2D", false, false, [] { return Mono(BonusBumps()); }},
        {"bonusDistanceSpeaker", "", "sounds2D", false, false, [] { return Mono(BonusDistance()); }},
        {"bonusRampsSpeaker", "", "sounds2D", false, false, [] { return Mono(BonusRamps()); }},
        {"bonusSpeaker", "", "sounds2D", false, false, [] { return Mono(Bonus()); }},
        {"countdownThreeSpeaker", "", "sounds2D", false, false,
         [] { return Mono(CallOut("three", CountdownBeep(880), Stinger::Before, 0.5f)); }},
        {"countdownTwoSpeaker", "", "sounds2D", false, false,
         [] { return Mono(CallOut("two", CountdownBeep(880), Stinger::Before, 0.5f)); }},
        {"countdownOneSpeaker", "", "sounds2D", false, false,
         [] { return Mono(CallOut("one", CountdownBeep(880), Stinger::Before, 0.5f)); }},
        {"crashSpeaker", "", "sounds2D", false, false, [] { return Mono(Crash()); }},
        {"getReadySpeaker", "", "sounds2D", false, false,
         [] { return Mono(CallOut("getReady", CountdownBeep(660), Stinger::Before, 0.4f)); }},
        {"goSpeaker", "", "sounds2D", false, false,
         [=] { return Mono(CallOut("go", GoSparkle(), Stinger::Under, 0.5f)); }},
        {"ignitionSpeaker", "", "sounds2D", false, false, [] { return Mono(Ignition()); }},
        {"noBonusSpeaker", "", "sounds2D", false, false, [] { return Mono(NoBonus()); }},
        {"phewSpeaker", "", "sounds2D", false, false,
         [=] { return Mono(CallOut("phew", {}, Stinger::None, 0.0f, relieved)); }},
        {"skidSpeaker", "", "sounds2D", false, false, [] { return Mono(Skid()); }},
        {"gameOverSpeaker", "", "sounds2D", false, false,
         [] { return Mono(CallOut("gameOver", GameOverTones(), Stinger::After, 0.45f)); }},
        // The ball.
        {"engineSpeaker", "", "ball", false, true, [] { return Mono(DrivingEngine()); }},
        {"burnoutSpeaker", "", "ball", false, false, [] { return Mono(Burnout()); }},
        {"ohYeahSpeaker", "", "ball", false, false,
         [=] { return Mono(CallOut("ohYeah", {}, Stinger::None, 0.0f)); }},
        {"slideSpeaker", "", "ball", false, false, [] { return Mono(Slide()); }},
        // Flippers, plunger, kickers, pop bumpers.
        {"upSpeaker", "", "Hand", false, false, [] { return Mono(FlipperUp()); }},
        {"downSpeaker", "", "Hand", false, false, [] { return Mono(FlipperDown()); }},
        {"pushSpeaker", "", "Pusher", false, false, [] { return Mono(PlungerPush()); }},
        {"bumperSpeaker", "", "Bumper", false, false, [] { return Mono(Kicker()); }},
        {"bounceSpeaker", "", "Mushroom", false, false, [] { return Mono(PopBumper()); }},
        // Lamps, plates and gauges.
        {"switchOnSpeaker", "", "TableSwitch", false, false, [] { return Mono(LampOn()); }},
        {"switchSpeaker", "", "TableSwitchGroup", false, false, [] { return Mono(GroupSwitch()); }},
        // Every plate has its own hum; the scene generator gives plate N the key "electricPlateN/...".
        {"voltageSpeaker", "", "ElectricPlate", false, true, [] { return Mono(VoltageHum(0)); }},
        {"electricPlate2/voltageSpeaker", "voltageSpeaker2.wav", "ElectricPlate", false, true,
         [] { return Mono(VoltageHum(1)); }},
        {"electricPlate3/voltageSpeaker", "voltageSpeaker3.wav", "ElectricPlate", false, true,
         [] { return Mono(VoltageHum(2)); }},
        {"electricPlate4/voltageSpeaker", "voltageSpeaker4.wav", "ElectricPlate", false, true,
         [] { return Mono(VoltageHum(3)); }},
        {"gearUpSpeaker", "", "Gearbox", false, false, [] { return Mono(GearUp()); }},
        {"speedSpeaker", "", "Speedometer", false, false, [] { return Mono(SpeedGauge()); }},
        {"rpmSpeaker", "", "Tachometer", false, false, [] { return Mono(RpmGauge()); }},
        // The HUD.
        {"hud/engineSpeaker", "hudEngineSpeaker.ogg", "hud", false, false, [] { return Mono(MenuRev()); }},
        {"buttonPressedSpeaker", "", "hud", false, false, [] { return Mono(ButtonPressed()); }},
        {"buttonBackSpeaker", "", "hud", false, false, [] { return Mono(ButtonBack()); }},
        {"crowdHappySpeaker", "", "hud", false, false, [] { return Mono(CrowdHappy()); }},
        {"crowdDisappointedSpeaker", "", "hud", false, false, [] { return Mono(CrowdDisappointed()); }},
        {"soundVolumeSpeaker", "", "hud", false, false, [] { return Mono(VolumeSample()); }},
    };
}

std::string Stem(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <voice dir> <asset dir> <work dir>\n", argv[0]);
        return 2;
    }
    voiceDir = argv[1];
    const std::string assetDir = argv[2], workDir = argv[3];
    std::vector<Clip> clips = Clips();
    std::string manifest = "{\n";
    bool ok = true;
    for (std::size_t k = 0; k < clips.size(); ++k) {
        Clip& clip = clips[k];
        Stereo audio = clip.render();
        if (audio.left.empty()) {
            ok = false;
            continue;
        }
        Level(audio, clip.music, clip.loop);
        if (clip.loop)
            RotateToCalmestStart(audio);
        const double seconds = double(audio.left.size()) / RATE;
        if (clip.file.empty())
            clip.file = clip.key + ((clip.loop ? seconds <= WAV_MAX_LOOP_SECONDS : seconds <= WAV_MAX_SECONDS)
                                        ? ".wav"
                                        : ".ogg");
        const bool wav = clip.file.ends_with(".wav");
        if (!wav && !clip.loop) {
            // 3 ms of silence ahead of a one-shot keeps the codec's pre-echo off its first sample.
            for (Signal* c : {&audio.left, &audio.right})
                if (!c->empty())
                    c->insert(c->begin(), Samples(0.003), 0.0f);
        }
        const std::string path =
            (wav ? assetDir : workDir) + "/" + (wav ? clip.file : Stem(clip.file) + ".wav");
        if (!WriteWav(path, audio)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ok = false;
        }
        const Loudness l = Measure(audio);
        std::printf("%-26s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  max %6.1f LUFS  int %6.1f LUFS\n",
                    clip.key.c_str(), seconds, l.peakDbfs, l.rmsDbfs, l.momentaryMaxLufs, l.integratedLufs);
        manifest += "  \"" + clip.key + "\": {\"file\": \"" + clip.file +
                    "\", \"loop\": " + (clip.loop ? "true" : "false") + ", \"group\": \"" +
                    (clip.music ? "music" : "sfx") + "\", \"owner\": \"" + clip.owner + "\"}" +
                    (k + 1 < clips.size() ? ",\n" : "\n");
    }
    manifest += "}\n";
    std::ofstream(assetDir + "/manifest.json") << manifest;
    return ok ? 0 : 1;
}
