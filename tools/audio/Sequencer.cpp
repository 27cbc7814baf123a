/*
 * Turns step patterns and melodic lines into note lists, and renders a song into one stereo loop.
 * Each note is voiced by its part's instrument and mixed twice: panned into the dry buffers, and
 * scaled by the part's send into a mono buffer that feeds two reverbs. Their output joins the dry
 * mix before the master stage. The buffers have the loop's length from the start, and notes wrap
 * within them.
 */
#include "Sequencer.h"

#include <cmath>

#include "Dsp.h"

namespace audio {

std::vector<Note> Hits(const std::string& pattern, int fromBar, int bars, int midi) {
    std::vector<Note> notes;
    // The pattern must not be empty, because the step is taken modulo its length.
    const int steps = static_cast<int>(pattern.size());
    const int total = bars * 16;
    for (int step = 0; step < total; ++step) {
        const char c = pattern[step % steps];
        const float velocity = c == 'X' ? 1.0f : c == 'x' ? 0.8f : c == 'o' ? 0.5f : 0.0f;
        // A step is a quarter of a beat: step 6 counted from bar 2 lands on beat 8 + 1.5 = 9.5.
        if (velocity > 0)
            notes.push_back({fromBar * 4.0 + step * 0.25, 0.25, midi, velocity});
    }
    return notes;
}

std::vector<Note> Line(double beat, const std::vector<std::pair<int, double>>& notes, float velocity) {
    std::vector<Note> out;
    for (const auto& [midi, beats] : notes) {
        // A rest adds no note but still moves the beat forward.
        if (midi >= 0)
            out.push_back({beat, beats, midi, velocity});
        beat += beats;
    }
    return out;
}

void Add(std::vector<Note>& notes, const std::vector<Note>& more) {
    notes.insert(notes.end(), more.begin(), more.end());
}

Stereo RenderSong(const Song& song) {
    const int length = Samples(song.Seconds());
    const double secondsPerBeat = 60.0 / song.bpm;
    Stereo dry{Signal(length, 0.0f), Signal(length, 0.0f)};
    Signal send(length, 0.0f);
    for (const Part& part : song.parts) {
        for (const Note& note : part.notes) {
            const Signal voice =
                part.instrument(MidiToHz(note.midi), note.beats * secondsPerBeat, note.velocity);
            // Rounds from the absolute beat, so errors do not build up along the song; at 120 bpm,
            // beat 1.5 is 0.75 s, or sample 33075.
            const int at = static_cast<int>(std::lround(note.beat * secondsPerBeat * RATE));
            MixPanned(dry, voice, at, part.gain, part.pan, true);
            MixWrapped(send, voice, at, part.gain * part.reverbSend);
        }
    }
    // Two rooms with different delay spreads give a wide stereo tail.
    const Signal left = ReverbOf(send, song.room, 0.4, 0, true, 0);
    const Signal right = ReverbOf(send, song.room, 0.4, 23, true, 0);
    Stereo out{Signal(length), Signal(length)};
    for (int i = 0; i < length; ++i) {
        out.left[i] = dry.left[i] + left[i];
        out.right[i] = dry.right[i] + right[i];
    }
    // Master: gentle saturation glues the mix; memoryless, so the loop stays seamless.
    const float peak = std::max(Peak(out.left), Peak(out.right));
    // A silent song skips the division by zero. Both channels share one gain, which keeps the
    // stereo balance.
    if (peak > 0) {
        Scale(out.left, 1.2f / peak);
        Scale(out.right, 1.2f / peak);
    }
    SoftClip(out.left, 1.3f);
    SoftClip(out.right, 1.3f);
    return out;
}

}  // namespace audio
