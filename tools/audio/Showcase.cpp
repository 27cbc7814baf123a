// korvane_audio_showcase: a listen-through of every shipped clip, for review.
//   korvane_audio_showcase <asset dir> <output.wav>
// Writes one stereo WAV with the clips in manifest order, 0.6 s apart. Music is shown as its last
// 4 s running over the loop point into its first 4 s; the electric hum the same with 1.5 s each; the
// engine loop three times at pitch 1.0 and three times at 0.75 (as the game plays it). It ends with
// the four plates' hums joining one by one, 1 s apart, as when several plates are switched on. Prints
// each clip's measured duration and levels.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ClipFile.h"
#include "Dsp.h"
#include "Loudness.h"
#include "WavFile.h"

using namespace audio;

namespace {
Signal Slice(const Signal& s, std::size_t from, std::size_t to) {
    return Signal(s.begin() + from, s.begin() + to);
}

// The last `seconds` of a loop followed by its first `seconds`: the seam is in the middle.
Stereo AcrossSeam(const Stereo& clip, double seconds) {
    const std::size_t n = clip.left.size(), k = std::min<std::size_t>(Samples(seconds), n / 2);
    Stereo out;
    for (const auto& [from, to] : {std::pair{&clip.left, &out.left}, std::pair{&clip.right, &out.right}}) {
        if (from->empty())
            continue;
        *to = Slice(*from, n - k, n);
        const Signal head = Slice(*from, 0, k);
        to->insert(to->end(), head.begin(), head.end());
    }
    return out;
}

void Append(Stereo& show, const Stereo& clip) {
    const Signal& right = clip.right.empty() ? clip.left : clip.right;
    show.left.insert(show.left.end(), clip.left.begin(), clip.left.end());
    show.right.insert(show.right.end(), right.begin(), right.end());
    show.left.resize(show.left.size() + Samples(0.6), 0.0f);
    show.right.resize(show.right.size() + Samples(0.6), 0.0f);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <asset dir> <output.wav>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::ifstream in(dir + "/manifest.json");
    const nlohmann::ordered_json manifest = nlohmann::ordered_json::parse(in, nullptr, false);
    if (manifest.is_discarded()) {
        std::fprintf(stderr, "cannot read %s/manifest.json\n", dir.c_str());
        return 1;
    }
    Stereo show;
    int failures = 0;
    for (const auto& [name, entry] : manifest.items()) {
        Stereo clip;
        int rate = 0;
        const std::string file = entry.value("file", "");
        if (!LoadClip(dir + "/" + file, clip, rate) || rate != RATE) {
            std::fprintf(stderr, "cannot decode %s\n", file.c_str());
            ++failures;
            continue;
        }
        const Loudness l = Measure(clip);
        std::printf(
            "%-26s %-28s %6.2f s %s peak %6.1f dBFS  rms %6.1f dBFS  max %6.1f LUFS  int %6.1f LUFS\n",
            name.c_str(), file.c_str(), double(clip.left.size()) / RATE,
            entry.value("loop", false) ? "loop" : "once", l.peakDbfs, l.rmsDbfs, l.momentaryMaxLufs,
            l.integratedLufs);
        if (!entry.value("loop", false)) {
            Append(show, clip);
        } else if (entry.value("group", "") == "music") {
            Append(show, AcrossSeam(clip, 4.0));
        } else if (name == "engineSpeaker") {
            Stereo engine;
            for (double pitch : {1.0, 0.75}) {
                const Signal pitched = Resample(clip.left, pitch);
                for (int k = 0; k < 3; ++k)
                    engine.left.insert(engine.left.end(), pitched.begin(), pitched.end());
            }
            Append(show, engine);
        } else {
            Append(show, AcrossSeam(clip, 1.5));
        }
    }
    // The plates together: each hum loops on its own clip; they join 1 s apart and then run 3 s.
    Stereo plates;
    plates.left.assign(Samples(6.0), 0.0f);
    int joined = 0;
    for (const auto& [name, entry] : manifest.items()) {
        if (entry.value("owner", "") != "ElectricPlate")
            continue;
        Stereo hum;
        int rate = 0;
        if (!LoadClip(dir + "/" + entry.value("file", ""), hum, rate) || hum.left.empty())
            continue;
        for (std::size_t i = Samples(1.0 * joined); i < plates.left.size(); ++i)
            plates.left[i] += hum.left[(i - Samples(1.0 * joined)) % hum.left.size()];
        ++joined;
    }
    const Loudness together = Measure(plates);
    std::printf("plates together: %d hums, peak %.1f dBFS, integrated %.1f LUFS (shown 6 dB lower)\n", joined,
                together.peakDbfs, together.integratedLufs);
    Scale(plates.left, 0.5f);
    Append(show, plates);
    if (!WriteWav(argv[2], show)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("showcase: %s (%.1f s)\n", argv[2], double(show.left.size()) / RATE);
    return failures ? 1 : 0;
}
