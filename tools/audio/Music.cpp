/*
 * Composes the music loops as data and renders them. Each song function fills a Song with tempo,
 * length and parts, where a part pairs an Instrument with mix values and a list of notes, and then
 * calls RenderSong. The helpers turn chord lists and step patterns into notes whose positions are
 * in beats, four to a bar, counted from the start of the song, with bars numbered from 0. Section
 * lengths are written out by hand in every song, so a change to the bar count has to be carried
 * through its note lists and repeat counts. Garage also mixes in an engine after its song is
 * rendered.
 */
#include "Music.h"

#include <cmath>
#include <memory>

#include "Dsp.h"
#include "Engine.h"
#include "Instruments.h"
#include "Sequencer.h"

namespace audio::music {

namespace {
namespace in = instruments;

// Drums share one seeded generator per song, so every render is identical.
struct Kit {
    // The instruments below copy this pointer into their closures, so the generator lives as long
    // as any of them, even after the Kit is gone. Because they draw from one sequence, adding or
    // removing a noise hit also changes the noise of the hits rendered after it.
    std::shared_ptr<Random> rng;
    explicit Kit(std::uint64_t seed) : rng(std::make_shared<Random>(seed)) {}
    // Drums ignore the note's pitch and length; velocity is the one value that reaches them. The
    // kick has no noise and so needs no generator.
    Instrument Kick() const {
        return [](double, double, float v) { return in::Kick(v); };
    }
    Instrument Snare() const {
        auto r = rng;
        return [r](double, double, float v) { return in::Snare(v, *r); };
    }
    Instrument Clap() const {
        auto r = rng;
        return [r](double, double, float v) { return in::Clap(v, *r); };
    }
    Instrument Hat(bool open) const {
        auto r = rng;
        return [r, open](double, double, float v) { return in::HiHat(v, open, *r); };
    }
    Instrument Cymbal() const {
        auto r = rng;
        return [r](double, double, float v) { return in::Crash(v, *r); };
    }
    // The sweep lasts the `seconds` fixed here, whatever length the note carries.
    Instrument PassBy(double seconds) const {
        auto r = rng;
        return [r, seconds](double, double, float v) { return in::PassBy(seconds, v, *r); };
    }
};

// An engine blipping up through the revs over the note's length: the car in the music.
Instrument Rev(std::uint64_t seed) {
    // The revs climb from 1800 to 6600 rpm over the first 80 % of the note and then hold. Halfway
    // up the climb the factor is 0.5^1.5, about 0.35, or roughly 3500 rpm, so the rise is slow at
    // first and quickens. The seed is fixed, so notes of equal length and velocity sound the same.
    return [seed](double, double seconds, float v) {
        const EngineVoice voice{1.0, 1.0, 0.2, 0.05, 3.0};
        Signal s = RenderEngine(
            seconds,
            [&](double t) { return 1800 + 4800 * std::pow(std::min(t / (0.8 * seconds), 1.0), 1.5); },
            [](double) { return 1.0; }, voice, false, seed);
        // The fades scale with the note, so a short rev keeps the same shape as a long one. The
        // fade-out takes the last quarter and thus begins just before the revs reach their top.
        FadeEdges(s, 0.15 * seconds, 0.25 * seconds);
        Scale(s, v);
        return s;
    };
}

// An Instrument is called with pitch, length and velocity alone, so tone settings such as the
// cutoff are bound here, by value. The in:: prefix matters: a plain Bass in this namespace names
// this factory, not the voice. The factories below work the same way.
Instrument Bass(double cutoff) {
    return [cutoff](double hz, double s, float v) { return in::Bass(hz, s, v, cutoff); };
}
Instrument Lead(double cutoff) {
    return [cutoff](double hz, double s, float v) { return in::Lead(hz, s, v, cutoff); };
}
Instrument Chip(double width) {
    return [width](double hz, double s, float v) { return in::Chip(hz, s, v, width); };
}
Instrument Pad(double cutoff) {
    return [cutoff](double hz, double s, float v) { return in::Pad(hz, s, v, cutoff); };
}
Instrument Pluck(double cutoff) {
    return [cutoff](double hz, double s, float v) { return in::Pluck(hz, s, v, cutoff); };
}
Instrument Bell() {
    return [](double hz, double s, float v) { return in::Bell(hz, s, v); };
}
Instrument Piano() {
    return [](double hz, double s, float v) { return in::ElectricPiano(hz, s, v); };
}

// A chord is kept low, at bass pitch, so one list can serve the bass directly and the other parts
// through an octave shift.
struct Chord {
    int root;                // MIDI of the root in the bass octave
    std::vector<int> tones;  // intervals above the root
};

// Intervals are in semitones: 4 and 7 are the major third and fifth, 3 the minor third, 10 and 11
// the sevenths.
const std::vector<int> MAJOR = {0, 4, 7}, MINOR = {0, 3, 7}, MAJOR7 = {0, 4, 7, 11}, MINOR7 = {0, 3, 7, 10};
const std::vector<int> POWER = {0, 7, 12};

// Chords held for `barsEach` bars each, played `octaves` above the bass root.
std::vector<Note> Held(const std::vector<Chord>& chords, int fromBar, int barsEach, int octaves,
                       float velocity) {
    // The length stops 0.1 beat short of the next chord, so consecutive chords do not run
    // together. With two bars each from bar 0, the second chord starts at beat 8 and lasts 7.9
    // beats.
    std::vector<Note> notes;
    for (std::size_t c = 0; c < chords.size(); ++c)
        for (int tone : chords[c].tones)
            notes.push_back({(fromBar + double(c) * barsEach) * 4.0, barsEach * 4.0 - 0.1,
                             chords[c].root + 12 * octaves + tone, velocity});
    return notes;
}

// The bass follows the chord roots in the step rhythm of `pattern` ('x' root, 'o' octave up).
std::vector<Note> Bassline(const std::vector<Chord>& chords, int fromBar, int barsEach,
                           const std::string& pattern, double stepBeats = 0.25) {
    // The pattern is laid down once per bar, so its steps times `stepBeats` should come to 4
    // beats, as 16 steps of 0.25 do.
    std::vector<Note> notes;
    const int steps = static_cast<int>(pattern.size());
    for (std::size_t c = 0; c < chords.size(); ++c)
        for (int bar = 0; bar < barsEach; ++bar)
            for (int s = 0; s < steps; ++s) {
                // Any character other than '.' and 'o' plays the root.
                if (pattern[s] == '.')
                    continue;
                // With two bars per chord from bar 0, step 13 in the second bar of the third chord
                // falls on (4 + 1) * 4 + 3.25 = beat 23.25.
                const double beat = (fromBar + double(c) * barsEach + bar) * 4.0 + s * stepBeats;
                notes.push_back({beat, stepBeats * 0.9, chords[c].root + (pattern[s] == 'o' ? 12 : 0),
                                 pattern[s] == 'o' ? 0.7f : 0.9f});
            }
    return notes;
}

// Arpeggio over the chord tones (up, then down), one note per `stepBeats`.
std::vector<Note> Arpeggio(const std::vector<Chord>& chords, int fromBar, int barsEach, int octaves,
                           double stepBeats, float velocity) {
    // The figure starts again from the root at every chord, even if the last one was cut off
    // partway.
    std::vector<Note> notes;
    for (std::size_t c = 0; c < chords.size(); ++c) {
        std::vector<int> order;
        for (int tone : chords[c].tones)
            order.push_back(tone);
        // The octave is the turning point and the way down stops above the root, so neither end is
        // struck twice when the figure wraps. A minor triad gives 0, 3, 7, 12, 7, 3.
        order.push_back(12);
        for (int k = static_cast<int>(chords[c].tones.size()) - 1; k > 0; --k)
            order.push_back(chords[c].tones[k]);
        // The cast drops a fraction, so `stepBeats` should divide the chord's length evenly; two
        // bars at 0.25 make 32 steps.
        const int steps = static_cast<int>(barsEach * 4 / stepBeats);
        for (int s = 0; s < steps; ++s) {
            const double beat = (fromBar + double(c) * barsEach) * 4.0 + s * stepBeats;
            // The accent follows the step count, not the figure: every fourth step is louder, so a
            // six-note triad figure shifts against the beat.
            notes.push_back({beat, stepBeats * 0.8, chords[c].root + 12 * octaves + order[s % order.size()],
                             velocity * (s % 4 == 0 ? 1.0f : 0.75f)});
        }
    }
    return notes;
}

// The first copy stays where it is and later ones move by whole multiples of `everyBeats`. A
// spacing shorter than the phrase would overlap the copies.
std::vector<Note> Repeat(const std::vector<Note>& notes, double everyBeats, int times) {
    std::vector<Note> out;
    for (int k = 0; k < times; ++k)
        for (Note n : notes) {
            // The loop variable is a copy, so the source notes stay unshifted for the next round.
            n.beat += k * everyBeats;
            out.push_back(n);
        }
    return out;
}
}  // namespace

Stereo Menu() {
    // F major, laid back: electric piano, pad, soft bass and brushes; a car passes now and then.
    Song song;
    // Sixteen bars are 64 beats, or 40 s at this tempo.
    song.bpm = 96;
    song.bars = 16;
    song.room = 0.75;
    Kit kit(301);
    // Eight chords of two bars fill the sixteen bars. The closing C seventh is the dominant of F
    // and pulls back to the first chord when the music loops.
    const std::vector<Chord> chords = {{41, MAJOR7}, {45, MINOR7}, {38, MINOR7}, {46, MAJOR7},
                                       {41, MAJOR7}, {45, MINOR7}, {46, MAJOR7}, {48, {0, 4, 7, 10}}};
    song.parts.push_back({Pad(1800), 0.28f, 0.0f, 0.4f, Held(chords, 0, 2, 1, 0.7f)});
    // One note per beat over a four-note chord makes an eight-note figure, which fits the two bars
    // of a chord exactly.
    song.parts.push_back({Piano(), 0.33f, -0.3f, 0.3f, Arpeggio(chords, 0, 2, 2, 1.0, 0.6f)});
    song.parts.push_back({Bass(500), 0.5f, 0.0f, 0.05f, Bassline(chords, 0, 2, "x.....x.....x...")});
    song.parts.push_back({kit.Kick(), 0.55f, 0.0f, 0.05f, Hits("x.......x..x....", 0, 16)});
    song.parts.push_back({kit.Clap(), 0.2f, 0.1f, 0.3f, Hits("....x.......x...", 0, 16)});
    song.parts.push_back({kit.Hat(false), 0.18f, 0.35f, 0.1f, Hits("..o...o...o...oo", 0, 16)});
    // The lengths add up to 16 beats, so this phrase spans beats 16 to 32; the one below starts at
    // 48. The bells are thus silent for the first sixteen beats and between the phrases.
    std::vector<Note> melody = Line(
        16.0,
        {{72, 1.5}, {69, 0.5}, {67, 1}, {69, 1}, {-1, 4}, {72, 1}, {74, 1}, {76, 1.5}, {72, 0.5}, {-1, 4}});
    Add(melody, Line(48.0, {{77, 1.5}, {76, 0.5}, {74, 1}, {72, 1}, {-1, 4}, {70, 1}, {72, 1}, {69, 2}}));
    song.parts.push_back({Bell(), 0.22f, 0.25f, 0.45f, melody});
    // Length and pitch (1 and 60) are placeholders that the instrument ignores. The sweep is
    // loudest after 1.5 s, or 2.4 beats, so the car is nearest at about beats 30.4 and 62.4.
    song.parts.push_back({kit.PassBy(3.0), 0.35f, -0.5f, 0.3f, {{28.0, 1, 60, 0.6f}, {60.0, 1, 60, 0.5f}}});
    return RenderSong(song);
}

Stereo Game() {
    // A minor, driving: pumping eighth-note bass, rock drums, power-chord stabs and a saw lead.
    Song song;
    song.bpm = 132;
    // Three sections of eight bars: the verse twice, then the drive from bar 16. The start bars 0,
    // 8 and 16 below, and beats 0, 32 and 64, all refer to this plan.
    song.bars = 24;
    song.room = 0.5;
    Kit kit(302);
    const std::vector<Chord> verse = {{45, MINOR}, {41, MAJOR}, {36, MAJOR}, {43, MAJOR}};
    const std::vector<Chord> drive = {{41, MAJOR}, {43, MAJOR}, {45, MINOR}, {45, MINOR}};
    std::vector<Note> bass = Bassline(verse, 0, 2, "x.x.x.x.x.x.xoxo");
    Add(bass, Bassline(verse, 8, 2, "x.x.x.x.x.x.xoxo"));
    Add(bass, Bassline(drive, 16, 2, "xxx.xxx.xxx.xoxo"));
    song.parts.push_back({Bass(700), 0.55f, 0.0f, 0.03f, bass});
    song.parts.push_back({kit.Kick(), 0.7f, 0.0f, 0.03f, Hits("x.....x.x.......", 0, 24)});
    song.parts.push_back({kit.Snare(), 0.45f, 0.05f, 0.15f, Hits("....X.......X..o", 0, 24)});
    song.parts.push_back({kit.Hat(false), 0.22f, 0.3f, 0.05f, Hits("x.x.x.x.x.x.x.x.", 0, 24)});
    // A single open hat at beat 31.5, half a beat before the second section and its crash.
    song.parts.push_back({kit.Hat(true), 0.15f, 0.3f, 0.1f, Hits("..............x.", 7, 1)});
    song.parts.push_back(
        {kit.Cymbal(), 0.35f, -0.2f, 0.2f, {{0, 1, 60, 0.8f}, {32, 1, 60, 0.7f}, {64, 1, 60, 0.8f}}});
    // Power-chord stabs on the first beats of every chord: 1, the "and" of 2, and 4.
    auto stabsOf = [&](const std::vector<Chord>& chords, int fromBar) {
        std::vector<Note> stabs;
        // The 2.0 assumes two bars per chord, and the stabs fall in the first of them. The second
        // verse chord, root 41, is struck at beats 8, 9.5 and 11 with pitches 53, 60 and 65.
        for (std::size_t c = 0; c < chords.size(); ++c)
            for (double at : {0.0, 1.5, 3.0})
                for (int tone : POWER)
                    stabs.push_back({(fromBar + 2.0 * c) * 4.0 + at, 0.4, chords[c].root + 12 + tone, 0.55f});
        return stabs;
    };
    std::vector<Note> stabs = stabsOf(verse, 0);
    Add(stabs, stabsOf(verse, 8));
    Add(stabs, stabsOf(drive, 16));
    song.parts.push_back({Lead(1600), 0.16f, -0.35f, 0.15f, stabs});
    // The sounding notes of this phrase and of the answer below fill eight beats each, so together
    // they cover beats 32 to 48.
    std::vector<Note> riff = Line(32.0, {{69, 0.5},
                                         {72, 0.5},
                                         {76, 1},
                                         {74, 0.5},
                                         {72, 0.5},
                                         {74, 1},
                                         {72, 0.5},
                                         {69, 0.5},
                                         {67, 1},
                                         {69, 2},
                                         {-1, 1}});
    Add(riff, Line(40.0, {{69, 0.5},
                          {72, 0.5},
                          {76, 1},
                          {79, 0.5},
                          {76, 0.5},
                          {74, 1},
                          {72, 0.5},
                          {74, 0.5},
                          {76, 3},
                          {-1, 1}}));
    // Playing the riff twice fills the second verse up to beat 64, where the drive melody takes
    // over. Its two lines are 16 beats each and end with the song at beat 96.
    std::vector<Note> lead = Repeat(riff, 16, 2);
    Add(lead, Line(64.0, {{77, 2}, {76, 2}, {79, 2}, {76, 2}, {81, 3}, {79, 1}, {76, 4}}));
    Add(lead, Line(80.0, {{77, 2}, {79, 2}, {81, 2}, {84, 2}, {83, 4}, {81, 4}}));
    song.parts.push_back({Lead(3200), 0.3f, 0.2f, 0.25f, lead});
    song.parts.push_back({Pluck(2500), 0.15f, 0.45f, 0.2f, Arpeggio(drive, 16, 2, 2, 0.25, 0.5f)});
    // Revs lead into the second verse and the drive section; a car passes in the drive.
    song.parts.push_back({Rev(310), 0.3f, -0.2f, 0.1f, {{28.0, 4, 60, 0.8f}, {60.0, 4, 60, 1.0f}}});
    // The 2.5 s sweep peaks 2.75 beats in at this tempo, near beat 74.75.
    song.parts.push_back({kit.PassBy(2.5), 0.3f, 0.4f, 0.2f, {{72.0, 1, 60, 0.7f}}});
    return RenderSong(song);
}

Stereo Garage() {
    // E minor, waiting in the pit lane: an idling V8 under a pulsing bass and ticking hats. The
    // twelve bars build in three sections of four: a pluck motif over the pad; then claps, electric
    // piano stabs and a sixteenth arpeggio; then a lead line, open hats and a rev that carries the
    // loop back to its start. Most voices sit between 250 Hz and 4 kHz, where a phone speaker plays.
    Song song;
    song.bpm = 90;
    // Twelve bars are 48 beats, or 32 s. The chords change each bar and come round every 16 beats,
    // hence the repeats of 16 beats, three times, below.
    song.bars = 12;
    song.room = 0.7;
    Kit kit(303);
    const std::vector<Chord> chords = {{40, MINOR}, {40, MINOR}, {36, MAJOR}, {38, MAJOR}};
    // Throughout: pad an octave up and brighter, bass, hats and a kick on the one.
    song.parts.push_back({Pad(2200), 0.26f, 0.0f, 0.4f, Repeat(Held(chords, 0, 1, 2, 0.6f), 16, 3)});
    song.parts.push_back(
        {Bass(600), 0.36f, 0.0f, 0.03f, Repeat(Bassline(chords, 0, 1, "x..x..x.x..x..x."), 16, 3)});
    song.parts.push_back({kit.Hat(false), 0.16f, 0.35f, 0.1f, Hits("xoxoxoxoxoxoxoxo", 0, 12)});
    song.parts.push_back({kit.Kick(), 0.4f, 0.0f, 0.03f, Hits("x.........x.....", 0, 12)});
    // Bars 1-4: the pluck motif.
    std::vector<Note> plucks = Line(0.0, {{64, 0.5}, {-1, 1.0}, {67, 0.5}, {-1, 1.5}, {71, 0.5}});
    // The motif is four beats long but repeats after eight, so it sounds in the first and third
    // bars and leaves the second and fourth open.
    song.parts.push_back({Pluck(2400), 0.2f, -0.4f, 0.4f, Repeat(plucks, 8, 2)});
    // Bars 5-12: claps on three, piano stabs on the off-beats, a sixteenth arpeggio.
    song.parts.push_back({kit.Clap(), 0.22f, -0.1f, 0.4f, Hits("........x.......", 4, 8)});
    std::vector<Note> stabs;
    // The remainder maps the bar to its chord in the four-bar cycle. Bar 6 uses the third chord,
    // so its stabs play 60, 64 and 67, two octaves above the root 36.
    for (int bar = 4; bar < 12; ++bar)
        for (double at : {0.5, 1.5, 2.5, 3.5})
            for (int tone : chords[bar % 4].tones)
                stabs.push_back({bar * 4.0 + at, 0.3, chords[bar % 4].root + 24 + tone, 0.55f});
    song.parts.push_back({Piano(), 0.24f, 0.3f, 0.3f, stabs});
    song.parts.push_back({Pluck(3000), 0.13f, -0.45f, 0.25f, Arpeggio(chords, 4, 1, 2, 0.25, 0.5f)});
    // Bars 9-12: the lead, open hats, a snare fill and the rev back into bar 1.
    song.parts.push_back({Lead(3000), 0.22f, 0.15f, 0.3f,
                          Line(32.0,
                               {{71, 1.5},
                                {74, 0.5},
                                {76, 2},
                                {79, 1},
                                {76, 1},
                                {74, 2},
                                {72, 1.5},
                                {71, 0.5},
                                {69, 2},
                                {71, 1},
                                {74, 1},
                                {78, 2},
                                {-1, 0}},
                               0.7f)});
    song.parts.push_back({kit.Hat(true), 0.12f, -0.3f, 0.15f, Hits("..x...x...x...x.", 8, 4)});
    // The fill sits on the last four steps of the final bar, from beat 47 to the loop point.
    song.parts.push_back({kit.Snare(), 0.3f, 0.05f, 0.2f, Hits("............XoXX", 11, 1)});
    // The rev runs from beat 44 to 47.5 and so has faded before the loop restarts.
    song.parts.push_back({Rev(312), 0.25f, -0.2f, 0.1f, {{44.0, 3.5, 60, 0.8f}}});
    Stereo out = RenderSong(song);
    // The idle: a loping V8 whose revs swing gently, a whole number of cycles per loop.
    const EngineVoice voice{1.0, 0.4, 0.12, 0.05, 2.0};
    // Taking the length from the song ties the engine loop to the music. The revs swing between
    // 760 and 880 rpm exactly three times in that span, so the speed at the end meets the speed at
    // the start.
    const double seconds = song.Seconds();
    Signal engine = RenderEngine(
        seconds, [&](double t) { return 820 + 60 * std::sin(2 * PI * t * 3 / seconds); },
        [](double t) { return 0.55 + 0.25 * std::sin(t * 2.1); }, voice, true, 304);
    // Trims the engine or pads it with silence to the song's length, so the loop below can index
    // both buffers even if their lengths differ by rounding.
    engine.resize(out.left.size(), 0.0f);
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        // The same engine sample goes to both sides, which puts the idle in the centre. It is
        // added after RenderSong and so passes through none of the song's mixing; the music is
        // lowered to 0.8 to leave room for it.
        out.left[i] = out.left[i] * 0.8f + engine[i] * 0.22f;
        out.right[i] = out.right[i] * 0.8f + engine[i] * 0.22f;
    }
    return out;
}

Stereo ExtraMode() {
    // D minor at full throttle: four-on-the-floor, sixteenth arpeggios, octave bass and a siren lead.
    Song song;
    song.bpm = 150;
    song.bars = 24;
    song.room = 0.45;
    Kit kit(305);
    // One bar per chord makes a 16-beat cycle, and six cycles fill the 24 bars. The bass, arpeggio
    // and pad all use that 16 and 6, so a change to the bar count must reach all three.
    const std::vector<Chord> chords = {{38, MINOR}, {46, MAJOR}, {48, MAJOR}, {45, MAJOR}};
    std::vector<Note> bass = Repeat(Bassline(chords, 0, 1, "xoxoxoxoxoxoxoxo"), 16, 6);
    song.parts.push_back({Bass(900), 0.5f, 0.0f, 0.03f, bass});
    song.parts.push_back({kit.Kick(), 0.75f, 0.0f, 0.02f, Hits("x...x...x...x...", 0, 24)});
    song.parts.push_back({kit.Snare(), 0.4f, 0.0f, 0.15f, Hits("....X.......X.oo", 0, 24)});
    song.parts.push_back({kit.Hat(false), 0.2f, 0.3f, 0.05f, Hits("xxXxxxXxxxXxxxXx", 0, 24)});
    song.parts.push_back({kit.Hat(true), 0.14f, -0.3f, 0.1f, Hits("..x...x...x...x.", 8, 16)});
    song.parts.push_back(
        {kit.Cymbal(), 0.35f, 0.2f, 0.2f, {{0, 1, 60, 0.8f}, {32, 1, 60, 0.8f}, {64, 1, 60, 0.9f}}});
    song.parts.push_back(
        {Pluck(3000), 0.2f, 0.4f, 0.15f, Repeat(Arpeggio(chords, 0, 1, 2, 0.25, 0.6f), 16, 6)});
    std::vector<Note> siren;
    // Eight bars from beat 32 to 64. Even bars rise from 74 to 81 and odd ones from 77 to 81; the
    // three pitches are the notes of a D minor chord.
    for (int k = 0; k < 8; ++k)
        Add(siren, Line(32.0 + k * 4, {{74 + (k % 2) * 3, 2}, {81, 2}}, 0.6f));
    song.parts.push_back({Lead(3500), 0.22f, -0.25f, 0.25f, siren});
    // The hook is eight beats long, so four repeats carry it from the end of the siren at beat 64
    // to the end of the song.
    std::vector<Note> hook = Line(64.0, {{86, 0.5},
                                         {84, 0.5},
                                         {81, 0.5},
                                         {84, 0.5},
                                         {86, 1},
                                         {89, 1},
                                         {88, 0.5},
                                         {86, 0.5},
                                         {84, 0.5},
                                         {81, 0.5},
                                         {84, 2}});
    song.parts.push_back({Chip(0.25), 0.2f, 0.15f, 0.2f, Repeat(hook, 8, 4)});
    song.parts.push_back({Pad(2200), 0.16f, 0.0f, 0.3f, Repeat(Held(chords, 0, 1, 1, 0.6f), 16, 6)});
    // Full-throttle revs into the hook and back around the loop point.
    song.parts.push_back({Rev(311), 0.3f, 0.0f, 0.1f, {{60.0, 4, 60, 0.9f}, {92.0, 4, 60, 1.0f}}});
    return RenderSong(song);
}

Stereo BonusTally() {
    // C major, bright and bouncy: bells count up over a bubbling bass while the bonus adds up.
    Song song;
    song.bpm = 120;
    song.bars = 16;
    song.room = 0.6;
    Kit kit(306);
    // Four one-bar chords played four times fill the sixteen bars.
    const std::vector<Chord> chords = {{36, MAJOR}, {45, MINOR}, {41, MAJOR}, {43, MAJOR}};
    song.parts.push_back(
        {Bass(800), 0.5f, 0.0f, 0.03f, Repeat(Bassline(chords, 0, 1, "x..ox..ox..ox.o."), 16, 4)});
    song.parts.push_back({kit.Kick(), 0.6f, 0.0f, 0.03f, Hits("x.......x.......", 0, 16)});
    song.parts.push_back({kit.Clap(), 0.3f, 0.0f, 0.25f, Hits("....x.......x...", 0, 16)});
    song.parts.push_back({kit.Hat(false), 0.18f, 0.3f, 0.05f, Hits("..x...x...x...x.", 0, 16)});
    // Half-beat steps give eight notes per bar over a six-note figure, so each bar plays the
    // figure once, adds its first two notes and starts afresh on the next chord.
    song.parts.push_back({Bell(), 0.16f, -0.3f, 0.3f, Repeat(Arpeggio(chords, 0, 1, 3, 0.5, 0.6f), 16, 4)});
    // The tune adds up to 16 beats, its closing rest included.
    std::vector<Note> tune = Line(0.0, {{76, 1},
                                        {79, 1},
                                        {84, 1.5},
                                        {83, 0.5},
                                        {81, 1},
                                        {79, 1},
                                        {76, 2},
                                        {77, 1},
                                        {81, 1},
                                        {84, 1},
                                        {81, 1},
                                        {79, 2},
                                        {-1, 2}});
    // Repeating after 32 beats places the tune at beats 0 and 32 and leaves the 16 beats after
    // each playing to the bells and rhythm.
    std::vector<Note> all = Repeat(tune, 32, 2);
    song.parts.push_back({Chip(0.5), 0.2f, 0.2f, 0.2f, all});
    song.parts.push_back({Pad(2000), 0.14f, 0.0f, 0.3f, Repeat(Held(chords, 0, 1, 1, 0.5f), 16, 4)});
    return RenderSong(song);
}

}  // namespace audio::music
