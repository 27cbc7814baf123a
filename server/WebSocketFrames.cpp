/*
 * Decodes a client's WebSocket byte stream piece by piece and builds the server's outgoing frames.
 * Feed collects a header, which CheckStart and CheckHeader validate, then unmasks the payload in
 * the caller's buffer and returns at most one event per call. Partial headers, payload positions
 * and open messages are kept in members between calls, so input may be split anywhere. Message
 * data is passed on as it arrives, while control payloads are gathered whole for ControlFrame. A
 * failure is permanent: later calls to Feed fail too.
 */
#include "server/WebSocketFrames.h"

#include <algorithm>

WebSocketFrames::Result WebSocketFrames::Fail(std::uint16_t code, std::string why) {
    failed = true;
    Result result;
    result.event = Event::FAILED;
    result.code = code;
    result.error = std::move(why);
    return result;
}

// Runs as soon as two header bytes are in, so a bad frame is refused before its length and mask
// arrive. Bytes 0x82 0xFE mean a final, masked binary frame with short length 126, which makes
// headerNeeded 2 + 2 + 4 = 8.
bool WebSocketFrames::CheckStart(Result& result) {
    const std::uint8_t first = header[0];
    const std::uint8_t second = header[1];
    finalFragment = (first & 0x80) != 0;
    opcode = first & 0x0F;
    const int shortLength = second & 0x7F;
    // No extension is ever agreed, so every reserved bit must be clear.
    if ((first & 0x70) != 0) {
        result = Fail(CLOSE_PROTOCOL_ERROR, "WebSocket frame with reserved bits set");
        return false;
    }
    // The protocol requires clients to mask their frames.
    if ((second & 0x80) == 0) {
        result = Fail(CLOSE_PROTOCOL_ERROR, "unmasked WebSocket frame");
        return false;
    }
    // Control opcodes are numbered from the close opcode upwards, the data opcodes below it.
    if (opcode >= OPCODE_CLOSE) {
        if (opcode != OPCODE_CLOSE && opcode != OPCODE_PING && opcode != OPCODE_PONG) {
            result = Fail(CLOSE_PROTOCOL_ERROR, "unknown WebSocket opcode " + std::to_string(opcode));
            return false;
        }
        // Control frames may come between the fragments of a message, so they must be whole and
        // short themselves. 125 is the largest length that needs no extended length field.
        if (!finalFragment || shortLength > 125) {
            result = Fail(CLOSE_PROTOCOL_ERROR, "fragmented or long WebSocket control frame");
            return false;
        }
    } else if (opcode == OPCODE_TEXT) {
        result = Fail(CLOSE_UNSUPPORTED_DATA, "WebSocket text message");
        return false;
    } else if (opcode == OPCODE_CONTINUATION) {
        // Continuations are valid only inside an open message, and a new binary frame only outside
        // one, so messages cannot overlap.
        if (!inMessage) {
            result = Fail(CLOSE_PROTOCOL_ERROR, "WebSocket continuation without a message");
            return false;
        }
    } else if (opcode == OPCODE_BINARY) {
        if (inMessage) {
            result = Fail(CLOSE_PROTOCOL_ERROR, "WebSocket message inside a fragmented one");
            return false;
        }
    } else {
        result = Fail(CLOSE_PROTOCOL_ERROR, "unknown WebSocket opcode " + std::to_string(opcode));
        return false;
    }
    // Short lengths 126 and 127 announce 2 or 8 more length bytes; the last 4 are the mask.
    headerNeeded = 2 + (shortLength == 126 ? 2 : shortLength == 127 ? 8 : 0) + 4;
    return true;
}

// Needs the complete header. Decodes the payload length and the mask, then opens the frame for
// Feed.
bool WebSocketFrames::CheckHeader(Result& result) {
    const int shortLength = header[1] & 0x7F;
    std::size_t at = 2;
    if (shortLength < 126) {
        length = static_cast<std::uint64_t>(shortLength);
    } else {
        const std::size_t bytes = shortLength == 126 ? 2 : 8;
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            // High byte first: 0x01 0x2C gives 1 * 256 + 44 = 300.
            length = length << 8 | header[at++];
        }
        if (bytes == 8 && (header[2] & 0x80) != 0) {
            result = Fail(CLOSE_PROTOCOL_ERROR, "WebSocket length with its top bit set");
            return false;
        }
    }
    std::copy_n(header.begin() + static_cast<std::ptrdiff_t>(at), 4, mask.begin());
    if (opcode < OPCODE_CLOSE) {
        // A binary frame starts a new message and its count; a continuation adds to the running
        // one. The limit covers the whole message, and the room left is found by subtraction
        // because adding a huge length could wrap around. With a limit of 6 and 4 bytes counted, a
        // fragment of 3 is refused, since only 2 remain.
        if (opcode == OPCODE_BINARY) {
            messageBytes = 0;
        }
        // Checked from the header alone, before a byte of the payload is taken.
        if (length > maxMessage - std::min(messageBytes, maxMessage)) {
            result =
                Fail(CLOSE_TOO_BIG, "WebSocket message of more than " + std::to_string(maxMessage) +
                                        " bytes (" + std::to_string(messageBytes + length) + " announced)");
            return false;
        }
        inMessage = true;
    }
    inFrame = true;
    done = 0;
    return true;
}

// Called when the whole payload is in control. A ping's data points into that buffer, so it must
// be used before the next control frame is fed.
WebSocketFrames::Result WebSocketFrames::ControlFrame() {
    Result result;
    std::span<const std::uint8_t> payload(control.data(), static_cast<std::size_t>(length));
    if (opcode == OPCODE_PING) {
        result.event = Event::PING;
        result.data = payload;
    } else if (opcode == OPCODE_CLOSE) {
        result.event = Event::CLOSE;
        // A close frame without a payload is answered as a normal close. A single byte cannot hold
        // a code and counts as a protocol error.
        result.code = CLOSE_NORMAL;
        if (payload.size() == 1) {
            result.code = CLOSE_PROTOCOL_ERROR;
        } else if (payload.size() >= 2) {
            // Bytes 0x03 0xE8 give 1000, which is echoed; 1005 lies outside the ranges below and
            // is answered with a protocol error.
            const std::uint16_t code = static_cast<std::uint16_t>(payload[0] << 8 | payload[1]);
            // Echo a code a peer may send; answer any other with a protocol error.
            const bool sendable = (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) ||
                                  (code >= 3000 && code <= 4999);
            result.code = sendable ? code : CLOSE_PROTOCOL_ERROR;
        }
    }
    return result;  // a pong needs nothing: NEED_MORE goes on reading
}

// The caller goes on with the bytes after taken. Bytes already taken must not be fed again,
// because they have been unmasked in place.
WebSocketFrames::Result WebSocketFrames::Feed(std::span<std::uint8_t> data, std::size_t& taken) {
    taken = 0;
    if (failed) {
        return Fail(CLOSE_PROTOCOL_ERROR, "WebSocket frames after a failure");
    }
    while (true) {
        Result result;
        if (!inFrame) {
            // headerNeeded starts at 2 and grows inside this loop when CheckStart has seen the
            // short length: a 5-byte payload raises it to 6, and the loop goes on for the mask.
            while (headerBytes < headerNeeded && taken < data.size()) {
                header[static_cast<std::size_t>(headerBytes++)] = data[taken++];
                if (headerBytes == 2 && !CheckStart(result)) {
                    return result;
                }
            }
            if (headerBytes < headerNeeded) {
                return result;
            }
            if (!CheckHeader(result)) {
                return result;
            }
        }
        const std::size_t available = data.size() - taken;
        // The minimum is taken in 64 bits, so a large announced length is not cut down before it
        // is compared.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, available));
        std::uint8_t* bytes = data.data() + taken;
        const bool isControl = opcode >= OPCODE_CLOSE;
        for (std::size_t i = 0; i < count; ++i) {
            // The mask position counts from the start of the frame, not of this piece: when 5
            // bytes came earlier, the next one uses mask[1].
            bytes[i] ^= mask[(done + i) & 3];
        }
        if (isControl) {
            // CheckStart limited the length to 125, and a ping or close is reported only once its
            // payload is complete.
            std::copy_n(bytes, count, control.begin() + static_cast<std::ptrdiff_t>(done));
        } else {
            messageBytes += count;
        }
        taken += count;
        done += count;
        const bool frameEnd = done == length;
        if (frameEnd) {
            // Set up for the next header before the returns below, since the next call resumes
            // from these members.
            inFrame = false;
            headerBytes = 0;
            headerNeeded = 2;
        }
        // This branch leaves inMessage and messageBytes alone, so a fragmented message continues
        // after a control frame in its middle.
        if (isControl) {
            if (!frameEnd) {
                return result;
            }
            result = ControlFrame();
            if (result.event != Event::NEED_MORE) {
                return result;
            }
            continue;  // a pong: read on
        }
        const bool messageEnd = frameEnd && finalFragment;
        if (messageEnd) {
            inMessage = false;
        }
        // An empty final fragment still yields an event, with no data, because the caller has to
        // learn that the message ended.
        if (count > 0 || messageEnd) {
            result.event = Event::DATA;
            // A view into the caller's buffer, valid until that buffer is refilled.
            result.data = std::span<const std::uint8_t>(bytes, count);
            result.messageEnd = messageEnd;
            return result;
        }
        if (!frameEnd) {
            return result;  // no byte left to take
        }
        // An empty fragment that does not end its message: read on.
    }
}

// Builds a single unmasked, final frame, as a server sends it. The length takes the shortest of
// three forms: 5 is one byte, 300 becomes 126, 0x01, 0x2C, and sizes above 65535 take 127 and
// eight bytes.
std::vector<std::uint8_t> WebSocketFrames::Frame(std::uint8_t frameOpcode,
                                                 std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> frame;
    // The longest header is 10 bytes: two plus an 8-byte length.
    frame.reserve(payload.size() + 10);
    frame.push_back(static_cast<std::uint8_t>(0x80 | frameOpcode));
    const std::uint64_t size = payload.size();
    if (size < 126) {
        frame.push_back(static_cast<std::uint8_t>(size));
    } else if (size <= 0xFFFF) {
        frame.push_back(126);
        frame.push_back(static_cast<std::uint8_t>(size >> 8));
        frame.push_back(static_cast<std::uint8_t>(size));
    } else {
        frame.push_back(127);
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame.push_back(static_cast<std::uint8_t>(size >> shift));
        }
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

std::vector<std::uint8_t> WebSocketFrames::Binary(std::span<const std::uint8_t> payload) {
    return Frame(OPCODE_BINARY, payload);
}

std::vector<std::uint8_t> WebSocketFrames::Pong(std::span<const std::uint8_t> payload) {
    return Frame(OPCODE_PONG, payload);
}

// The payload is just the code, high byte first, without a reason text: 1001 becomes 0x03 0xE9.
std::vector<std::uint8_t> WebSocketFrames::Close(std::uint16_t code) {
    const std::uint8_t payload[2] = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
    return Frame(OPCODE_CLOSE, payload);
}
