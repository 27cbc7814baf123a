/*
 * Speaks WebSocket by hand over a TestClient that is opened without its own service-id frame. The
 * constructor does the HTTP upgrade first, and only then may frames follow. A protocol payload is
 * wrapped twice on the way out, first in its 4-byte length and then in a WebSocket frame, and
 * ReadFrame undoes both layers. SendWebFrame leaves its header fields to the caller, so tests can
 * also build frames that break the rules.
 */
#include "WebSocketClient.h"

#include "server/WebSocketHandshake.h"

WebSocketClient::WebSocketClient(std::uint16_t port, bool upgrade, bool identify) : socket(port, false) {
    if (!upgrade) {
        return;
    }
    const std::string answer = Handshake(Request());
    // The expected value belongs to the default key of Request, so the check holds only for that
    // key. The leading CR LF ties the match to the start of a header line.
    upgraded = answer.starts_with("HTTP/1.1 101 ") &&
               answer.find("\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n") != std::string::npos;
    if (upgraded && identify) {
        SendFrame({0, 2});
    }
}

std::string WebSocketClient::Request(const std::string& key, const std::string& extra) {
    return "GET / HTTP/1.1\r\nHost: 127.0.0.1:8001\r\nOrigin: http://127.0.0.1:8080\r\n"
           "Connection: keep-alive, Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: " +
           key + "\r\nSec-WebSocket-Extensions: permessage-deflate; client_max_window_bits\r\n" + extra +
           "\r\n";
}

std::string WebSocketClient::Handshake(const std::string& request) {
    socket.SendRaw(Bytes(request.begin(), request.end()));
    std::string answer;
    std::uint8_t byte = 0;
    // Reads one byte at a time to stop right after the blank line; a larger read could swallow the
    // start of the first WebSocket frame.
    while (!answer.ends_with("\r\n\r\n") && answer.size() < 4096 && socket.Read(&byte, 1)) {
        answer.push_back(static_cast<char>(byte));
    }
    return answer.ends_with("\r\n\r\n") ? answer : std::string();
}

void WebSocketClient::SendWebFrame(int opcode, const Bytes& payload, bool final, bool masked,
                                   std::optional<std::uint64_t> announced) {
    const std::uint64_t length = announced.value_or(payload.size());
    const std::uint8_t maskBit = masked ? 0x80 : 0;
    Bytes frame;
    // The longest header is 14 bytes: 2 fixed, 8 of length and 4 of mask.
    frame.reserve(14 + payload.size());
    frame.push_back(static_cast<std::uint8_t>((final ? 0x80 : 0) | opcode));
    if (length < 126) {
        frame.push_back(static_cast<std::uint8_t>(maskBit | length));
    } else {
        // Lengths from 126 need the extended form: 300 is sent as 126 followed by 1 and 44, while
        // 65536 takes the marker 127 and eight bytes.
        const int bytes = length <= 0xFFFF ? 2 : 8;
        frame.push_back(static_cast<std::uint8_t>(maskBit | (bytes == 2 ? 126 : 127)));
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
            frame.push_back(static_cast<std::uint8_t>(length >> shift));
        }
    }
    const std::uint8_t mask[4] = {0x37, 0xFA, 0x21, 0x3D};
    if (masked) {
        frame.insert(frame.end(), mask, mask + 4);
    }
    for (std::size_t i = 0; i < payload.size(); ++i) {
        // The four mask bytes repeat over the payload, and the receiver gets it back with the same
        // XOR.
        frame.push_back(masked ? static_cast<std::uint8_t>(payload[i] ^ mask[i & 3]) : payload[i]);
    }
    socket.SendRaw(frame);
}

void WebSocketClient::SendFrame(const Bytes& payload) {
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    Bytes frame;
    frame.reserve(4 + payload.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    SendWebFrame(BINARY, frame);
}

std::optional<WebSocketClient::Frame> WebSocketClient::ReadWebFrame() {
    std::uint8_t header[2];
    if (!socket.Read(header, 2)) {
        return std::nullopt;
    }
    // The server sends only final, unmasked frames without reserved bits.
    if ((header[0] & 0xF0) != 0x80 || (header[1] & 0x80) != 0) {
        return std::nullopt;
    }
    std::uint64_t length = header[1] & 0x7F;
    if (length >= 126) {
        std::uint8_t extended[8];
        const std::size_t bytes = length == 126 ? 2 : 8;
        if (!socket.Read(extended, bytes)) {
            return std::nullopt;
        }
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            length = length << 8 | extended[i];
        }
    }
    // Checked before the resize, so a wrong length cannot make the test allocate more than 16 MiB.
    if (length > (1u << 24)) {
        return std::nullopt;
    }
    Frame frame;
    frame.opcode = header[0] & 0x0F;
    frame.payload.resize(length);
    if (length > 0 && !socket.Read(frame.payload.data(), length)) {
        return std::nullopt;
    }
    return frame;
}

std::optional<WebSocketClient::Bytes> WebSocketClient::ReadFrame() {
    std::optional<Frame> message = ReadWebFrame();
    // A pong counts as no message here, so a test that has sent a ping must take the pong with
    // ReadWebFrame first.
    if (!message || message->opcode != BINARY || message->payload.size() < 4) {
        return std::nullopt;
    }
    const Bytes& bytes = message->payload;
    const std::uint32_t length =
        static_cast<std::uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    if (length != bytes.size() - 4) {
        return std::nullopt;
    }
    return Bytes(bytes.begin() + 4, bytes.end());
}

int WebSocketClient::CloseCode() {
    std::optional<Frame> frame = ReadWebFrame();
    if (!frame) {
        // A failed read can mean a close, a timeout or a malformed frame. The check without
        // waiting tells them apart: -1 if the connection has ended, otherwise -2.
        return socket.ClosedByServer(0) ? -1 : -2;
    }
    // A close frame alone is not enough: it must carry exactly a 2-byte code, and the connection
    // must end after it.
    if (frame->opcode != CLOSE || frame->payload.size() != 2 || !socket.ClosedByServer()) {
        return -2;
    }
    return frame->payload[0] << 8 | frame->payload[1];
}
