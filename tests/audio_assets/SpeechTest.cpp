// The spoken call-outs must stay as intelligible as the plain synthesised voice they are made from.
// An offline recogniser (pocketsphinx with its US English model) hears every shipped call-out and the
// same words spoken plainly by espeak-ng with the recording's settings (tools/audio/callouts.txt),
// both resampled to the recogniser's 16 kHz. It listens twice: with its general language model
// (open vocabulary) and with a small grammar of call-outs, numbers and look-alike words
// (callouts.gram). For each call-out and each way of listening, the shipped clip must get at least
// as many of its words right as the plain voice does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/AssetDirectory.h"

namespace {

namespace fs = std::filesystem;

// The build must define this macro as the source root: the call-out list, the shipped clips and
// the grammar are all looked up below it.
const fs::path SOURCE = KORVANE_SOURCE_DIR;
const fs::path MODEL = "/usr/share/pocketsphinx/model/en-us";
constexpr int RECOGNISER_RATE = 16000;

// One line of the list, in file order. Speed and pitch stay text until std::stoi reads them, which
// throws on a non-number. The voice field names the temporary WAVs and the recogniser ids, so it
// must be unique and free of spaces; source is the clip's path under audio/ without its extension.
struct CallOut {
    std::string source, voice, speed, pitch, text;
};

// A list that cannot be opened gives an empty vector, which the test rejects before doing any
// work.
std::vector<CallOut> CallOuts() {
    std::vector<CallOut> callOuts;
    std::ifstream in(SOURCE / "tools/audio/callouts.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(field);
        // Lines with another number of fields are skipped. A text containing '|' makes six fields,
        // and an empty text after the last '|' makes four, because getline yields no field at the
        // end of the stream.
        if (fields.size() == 5)
            callOuts.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return callOuts;
}

// Lower-case words of a text, letters only.
std::vector<std::string> Words(const std::string& text) {
    // The last element is always the word being built, so it starts as one empty string. "Ball 2,
    // lost!" gives "ball" and "lost" plus an empty tail that is popped at the end; an apostrophe
    // splits a word, so "don't" gives "don" and "t".
    std::vector<std::string> words(1);
    for (char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// Words of `expected` heard in order (longest common subsequence).
int WordsRight(const std::vector<std::string>& expected, const std::vector<std::string>& heard) {
    // best[i][j] is the score for the first i expected and first j heard words; row and column 0
    // stay zero for the empty prefixes. Expecting "extra ball", hearing "ball extra ball" scores
    // 2, while "ball extra" scores 1 because order counts. Extra heard words cost nothing.
    std::vector<std::vector<int>> best(expected.size() + 1, std::vector<int>(heard.size() + 1, 0));
    for (std::size_t i = 1; i <= expected.size(); ++i)
        for (std::size_t j = 1; j <= heard.size(); ++j)
            best[i][j] = expected[i - 1] == heard[j - 1] ? best[i - 1][j - 1] + 1
                                                         : std::max(best[i - 1][j], best[i][j - 1]);
    return best[expected.size()][heard.size()];
}

// Mono mix of a decoded clip, windowed-sinc resampled to the recogniser's rate (band-limited to 7 kHz).
std::vector<float> ForRecogniser(const engine::AudioClip& clip) {
    const int channels = clip.Channels();
    const std::vector<std::int16_t>& pcm = clip.Samples();
    std::vector<float> mono(pcm.size() / channels, 0.0f);
    // Dividing by the channel count as well as by 32768 averages the channels, so the mix stays
    // within -1 to 1: a stereo frame of 16384 and 0 becomes 0.25.
    for (std::size_t i = 0; i < mono.size(); ++i)
        for (int c = 0; c < channels; ++c)
            mono[i] += pcm[i * channels + c] / (32768.0f * static_cast<float>(channels));
    // Input samples per output sample: 2.75625 for a 44100 Hz clip. The cutoff is then about 0.159
    // cycles per sample, leaving the filter room to fall off before 8 kHz, above which sound would
    // alias at the new rate.
    const double step = double(clip.SampleRate()) / RECOGNISER_RATE;
    const double cutoff = 7000.0 / clip.SampleRate();  // cycles per input sample
    const int half = 24;
    std::vector<float> out(static_cast<std::size_t>(double(mono.size()) / step));
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double centre = double(k) * step;
        // The 49 taps lie between 25 samples before the centre and 24 after it, so the Hann
        // window, which reaches zero at half + 1 = 25, stays positive over all of them.
        const long first = static_cast<long>(std::floor(centre)) - half;
        double sum = 0;
        for (long i = first; i <= first + 2 * half; ++i) {
            // Samples beyond either end count as silence.
            if (i < 0 || i >= static_cast<long>(mono.size()))
                continue;
            const double x = double(i) - centre;
            // The sinc's limit at zero is 2 * cutoff; the formula itself would give 0/0 there. Its
            // taps sum to about one, so loudness is kept without normalising.
            const double sinc = x == 0 ? 2 * cutoff : std::sin(2 * M_PI * cutoff * x) / (M_PI * x);
            const double window = 0.5 + 0.5 * std::cos(M_PI * x / (half + 1));
            sum += mono[i] * sinc * window;
        }
        out[k] = static_cast<float>(sum);
    }
    return out;
}

// Writes the plain 44-byte header that Recognise skips with -adchdr 44; adding a chunk means
// changing both. Numbers go out in the host's byte order, which has to be little-endian for WAV.
void WriteWav16(const fs::path& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 1000 samples are 2000 data bytes, so
    // 2036 is written.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(RECOGNISER_RATE);
    u32(RECOGNISER_RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The filter can overshoot full scale, and without the clamp such a peak would wrap round to
    // the opposite sign in 16 bits.
    for (float x : samples)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767))));
}

bool Installed(const std::string& command) {
    return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Text of a call-out as a single-quoted shell word (the texts are our own data; quotes are refused).
std::string Quoted(const std::string& text) {
    return text.find('\'') == std::string::npos ? "'" + text + "'" : "''";
}

// Hypotheses of pocketsphinx_batch over every WAV named in `ids` under `dir`, by id.
std::map<std::string, std::string> Recognise(const fs::path& dir, const std::vector<std::string>& ids,
                                             const std::string& extra) {
    {
        // The enclosing block closes the stream, so the list is flushed to disk before the
        // recogniser reads it.
        std::ofstream ctl(dir / "files.ctl");
        for (const std::string& id : ids)
            ctl << id << '\n';
    }
    const fs::path hyp = dir / "heard.hyp";
    const std::string command = "pocketsphinx_batch -adcin yes -adchdr 44 -cepext .wav -cepdir '" +
                                dir.string() + "' -ctl '" + (dir / "files.ctl").string() + "' -hyp '" +
                                hyp.string() + "' -hmm " + (MODEL / "en-us").string() + " -dict " +
                                (MODEL / "cmudict-en-us.dict").string() + " " + extra + " -logfn /dev/null";
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::map<std::string, std::string> heard;
    std::ifstream in(hyp);
    for (std::string line; std::getline(in, line);) {
        // "words (id score)"
        const std::size_t open = line.rfind('(');
        // The last parenthesis is the one that opens the id and score. "extra ball (plain_x
        // -1234)" is stored under plain_x as "extra ball " with its trailing space, which Words
        // ignores.
        if (open == std::string::npos)
            continue;
        std::stringstream tail(line.substr(open + 1));
        std::string id;
        tail >> id;
        heard[id] = line.substr(0, open);
    }
    return heard;
}

// Missing tools fail the test instead of skipping it. All clips are prepared first, so that each
// way of listening needs just one recogniser run over the whole list.
TEST(SpeechTest, EveryCallOutIsHeardAtLeastAsWellAsThePlainVoice) {
    ASSERT_TRUE(Installed("espeak-ng") && Installed("pocketsphinx_batch") && fs::exists(MODEL))
        << "needs espeak-ng, pocketsphinx and pocketsphinx-en-us (packages.txt)";
    const std::vector<CallOut> callOuts = CallOuts();
    ASSERT_FALSE(callOuts.empty());
    // Must come before the loads below, which name the shipped clips relative to the assets
    // directory.
    engine::AssetDirectory::Set((SOURCE / "assets").string());

    // The process id keeps simultaneous runs apart; anything left under the same id is cleared
    // first.
    const fs::path dir = fs::temp_directory_path() / ("korvane-speech-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> ids;
    for (const CallOut& c : callOuts) {
        SCOPED_TRACE(c.source);
        const fs::path plain = dir / (c.voice + ".espeak.wav");
        const std::string speak = "espeak-ng -v en-us+m3 -s " + std::to_string(std::stoi(c.speed)) + " -p " +
                                  std::to_string(std::stoi(c.pitch)) + " -a 180 -w '" + plain.string() +
                                  "' " + Quoted(c.text);
        ASSERT_EQ(std::system(speak.c_str()), 0) << speak;
        const std::shared_ptr<engine::AudioClip> plainClip = engine::AudioClip::Load(plain.string());
        const std::shared_ptr<engine::AudioClip> shipped =
            engine::AudioClip::Load("audio/" + c.source + ".ogg");
        ASSERT_TRUE(plainClip && shipped);
        // Both clips pass through the same mixing and resampling, so that step favours neither.
        WriteWav16(dir / ("plain_" + c.voice + ".wav"), ForRecogniser(*plainClip));
        WriteWav16(dir / ("shipped_" + c.voice + ".wav"), ForRecogniser(*shipped));
        ids.push_back("plain_" + c.voice);
        ids.push_back("shipped_" + c.voice);
    }
    const std::string grammar = "-jsgf '" + (SOURCE / "tests/audio_assets/callouts.gram").string() + "'";
    const std::map<std::string, std::string> open =
        Recognise(dir, ids, "-lm " + (MODEL / "en-us.lm.bin").string());
    const std::map<std::string, std::string> closed = Recognise(dir, ids, grammar);
    fs::remove_all(dir);

    std::printf("%-22s %-12s | %-24s %-24s | %-24s %-24s\n", "call-out", "text", "shipped (model)",
                "plain (model)", "shipped (grammar)", "plain (grammar)");
    for (const CallOut& c : callOuts) {
        SCOPED_TRACE(c.source);
        const std::vector<std::string> expected = Words(c.text);
        // An id without a hypothesis counts as nothing heard and scores 0.
        auto heard = [&](const std::map<std::string, std::string>& from, const std::string& id) {
            const auto it = from.find(id);
            return it == from.end() ? std::string() : it->second;
        };
        const std::string plainOpen = heard(open, "plain_" + c.voice),
                          shippedOpen = heard(open, "shipped_" + c.voice);
        const std::string plainClosed = heard(closed, "plain_" + c.voice),
                          shippedClosed = heard(closed, "shipped_" + c.voice);
        const int so = WordsRight(expected, Words(shippedOpen)), po = WordsRight(expected, Words(plainOpen));
        const int sc = WordsRight(expected, Words(shippedClosed)),
                  pc = WordsRight(expected, Words(plainClosed));
        std::printf("%-22s %-12s | %d/%zu %-20s %d/%zu %-20s | %d/%zu %-20s %d/%zu %-20s\n", c.source.c_str(),
                    c.text.c_str(), so, expected.size(), ("\"" + shippedOpen + "\"").c_str(), po,
                    expected.size(), ("\"" + plainOpen + "\"").c_str(), sc, expected.size(),
                    ("\"" + shippedClosed + "\"").c_str(), pc, expected.size(),
                    ("\"" + plainClosed + "\"").c_str());
        // The bar is relative: if the plain voice gets one word of two, one is enough for the
        // shipped clip, and if it gets none the clip cannot fail. Being non-fatal, the check lets
        // the table run on to the last call-out.
        EXPECT_GE(so, po) << "general model heard \"" << shippedOpen << "\", plain voice \"" << plainOpen
                          << "\"";
        EXPECT_GE(sc, pc) << "grammar heard \"" << shippedClosed << "\", plain voice \"" << plainClosed
                          << "\"";
    }
}

}  // namespace
