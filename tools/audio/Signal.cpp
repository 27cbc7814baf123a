/*
 * Converts seconds to samples and adds mono sounds into buffers that either grow to fit or act as
 * a loop of fixed length. MixPanned works out a gain for each channel and leaves the adding to one
 * of the two mono mixers.
 */
#include "Signal.h"

#include <cmath>

namespace audio {

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * RATE));
}

void MixInto(Signal& dst, const Signal& src, int offset, float gain) {
    // A negative offset drops the whole source, not just the part before the start.
    if (offset < 0)
        return;
    if (dst.size() < src.size() + offset)
        dst.resize(src.size() + offset, 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += src[i] * gain;
}

void MixWrapped(Signal& dst, const Signal& src, int offset, float gain) {
    const std::size_t n = dst.size();
    if (n == 0)
        return;
    // Brings negative offsets into range too: with n = 100, -30 becomes 70.
    std::size_t at = static_cast<std::size_t>(((offset % static_cast<long>(n)) + n) % n);
    for (float s : src) {
        dst[at] += s * gain;
        if (++at == n)
            at = 0;
    }
}

void MixPanned(Stereo& dst, const Signal& src, int offset, float gain, float pan, bool wrapped) {
    // Maps pan -1..1 to a quarter circle; the factor of root two makes the centre gain 1 on both
    // sides.
    const double angle = (pan + 1.0) * PI / 4.0;
    const float left = gain * static_cast<float>(std::cos(angle)) * 1.4142135f;
    const float right = gain * static_cast<float>(std::sin(angle)) * 1.4142135f;
    if (wrapped) {
        MixWrapped(dst.left, src, offset, left);
        MixWrapped(dst.right, src, offset, right);
    } else {
        MixInto(dst.left, src, offset, left);
        MixInto(dst.right, src, offset, right);
    }
}

}  // namespace audio
