/*
 * Decodes a clip into a cleared Stereo, choosing the decoder by file extension. Mono sources fill
 * the left channel and leave the right one empty.
 */
#include "ClipFile.h"

#include <cstdlib>

#include <stb_vorbis.h>

#include "WavFile.h"

namespace audio {

bool LoadClip(const std::string& path, Stereo& clip, int& rate) {
    clip = {};
    if (path.ends_with(".wav"))
        return ReadWavMono(path, clip.left, rate);
    int channels = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &pcm);
    if (frames <= 0 || channels < 1 || channels > 2) {
        // The decoder allocates pcm, so both exits free it; freeing null is harmless.
        std::free(pcm);
        return false;
    }
    clip.left.resize(frames);
    if (channels == 2)
        clip.right.resize(frames);
    for (int i = 0; i < frames; ++i) {
        // Samples are interleaved by channel; -32768 maps to -1.0.
        clip.left[i] = pcm[i * channels] / 32768.0f;
        if (channels == 2)
            clip.right[i] = pcm[i * channels + 1] / 32768.0f;
    }
    std::free(pcm);
    return true;
}

}  // namespace audio
