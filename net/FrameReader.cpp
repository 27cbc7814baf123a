/*
 * Feed builds one frame over as many calls as its bytes need, header first and then payload, and
 * stops at the frame's last byte. A finished frame blocks further input until TakeFrame resets the
 * state, so a caller alternates the two and feeds the untaken rest again.
 */
#include "net/FrameReader.h"

#include <algorithm>

FrameReader::Status FrameReader::Feed(std::span<const std::uint8_t> data, std::size_t& taken) {
    taken = 0;
    if (complete) {
        return Status::FRAME;
    }
    while (headerBytes < 4 && taken < data.size()) {
        header[headerBytes++] = data[taken++];
        if (headerBytes == 4) {
            length = static_cast<std::uint32_t>(header[0]) << 24 |
                     static_cast<std::uint32_t>(header[1]) << 16 |
                     static_cast<std::uint32_t>(header[2]) << 8 | header[3];
            if ((header[0] & 0x80) != 0 || length > maxLength) {
                return Status::BAD_LENGTH;
            }
        }
    }
    if (headerBytes < 4) {
        return Status::NEED_MORE;
    }
    // The payload never outgrows length, so the subtraction cannot wrap. With length 0 nothing is
    // wanted, and an empty frame completes on its fourth header byte.
    std::size_t wanted = std::min<std::size_t>(length - payload.size(), data.size() - taken);
    // Never reserve ahead from the announced length: the buffer grows only with what came.
    payload.insert(payload.end(), data.begin() + static_cast<std::ptrdiff_t>(taken),
                   data.begin() + static_cast<std::ptrdiff_t>(taken + wanted));
    taken += wanted;
    if (payload.size() == length) {
        complete = true;
        return Status::FRAME;
    }
    return Status::NEED_MORE;
}

std::vector<std::uint8_t> FrameReader::TakeFrame() {
    std::vector<std::uint8_t> frame;
    frame.swap(payload);
    headerBytes = 0;
    length = 0;
    complete = false;
    return frame;
}
