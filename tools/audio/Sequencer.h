// The sequencer of the music: a song is a tempo, a length in bars and parts, each part one
// instrument playing notes at beat positions. Rendering wraps every tail around the loop point and
// runs the master chain periodically, so a song loops without a seam.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Signal.h"

namespace audio {

struct Note {
    double beat;     // start, in beats from the loop start
    double beats;    // length in beats
    int midi;        // MIDI note number (69 = A4 = 440 Hz); ignored by drums
    float velocity;  // 0..1
};

// Renders one note: frequency (Hz), length (s), velocity.
using Instrument = std::function<Signal(double hz, double seconds, float velocity)>;

struct Part {
    Instrument instrument;
    float gain = 1.0f;
    float pan = 0.0f;         // -1 left .. +1 right
    float reverbSend = 0.1f;  // share sent to the room
    std::vector<Note> notes;
};

struct Song {
    double bpm = 120;
    int bars = 16;  // four beats each
    double room = 0.6;
    std::vector<Part> parts;
    double Seconds() const { return bars * 4 * 60.0 / bpm; }
};

// Step pattern, 16 steps per bar ('X' accent, 'x' hit, 'o' soft, '.' rest), repeated over
// `bars` bars starting at bar `fromBar`; a pattern longer than a bar spans several bars.
std::vector<Note> Hits(const std::string& pattern, int fromBar, int bars, int midi = 60);
// A line of (midi, beats) pairs played one after another from `beat`; midi < 0 is a rest.
std::vector<Note> Line(double beat, const std::vector<std::pair<int, double>>& notes, float velocity = 0.8f);
// Appends `more` to `notes`.
void Add(std::vector<Note>& notes, const std::vector<Note>& more);

Stereo RenderSong(const Song& song);

}  // namespace audio
