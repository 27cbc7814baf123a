/*
 * Opens a blocking IPv4 socket to the loopback address and exchanges frames with a 4-byte
 * big-endian length in front. A failed bind or connect leaves fd at -1: sends then do nothing, and
 * reads and waits report failure, so callers need no check of their own. Framed sends go through
 * SendRaw, reads through ReadExactly, while PutRequest, Code and Table translate between payload
 * bytes and score entries without touching a socket.
 */
#include "TestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/Message.h"
#include "net/Protocol.h"
#include "net/WorldTableReply.h"

namespace {

// TCP may deliver a frame in pieces, so this loops until count bytes have come. The 10 s limit
// applies to each wait, not to the whole read.
bool ReadExactly(int fd, std::uint8_t* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, 10000) != 1) {
            return false;
        }
        ssize_t got = recv(fd, into + done, count - done, 0);
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

TestClient::TestClient(std::uint16_t port, bool identify, const std::string& source) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!source.empty()) {
        // The port stays zero, so the system picks a free one on that address.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            close(fd);
            fd = -1;
            return;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        fd = -1;
        return;
    }
    // The payload is the number 2 as a big-endian 16-bit value.
    if (identify) {
        SendFrame({0, 2});
    }
}

TestClient::~TestClient() {
    if (fd >= 0) {
        close(fd);
    }
}

void TestClient::SendRaw(const Bytes& bytes) {
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole test process. The error is dropped, and the test notices the
        // close when it next reads.
        ssize_t sent = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        done += static_cast<std::size_t>(sent);
    }
}

void TestClient::SendFrame(const Bytes& payload) {
    std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    // Most significant byte first: the payload {0, 1} goes out as 0 0 0 2 0 1.
    Bytes frame = {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                   static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    SendRaw(frame);
}

bool TestClient::Read(std::uint8_t* into, std::size_t count) {
    return fd >= 0 && ReadExactly(fd, into, count);
}

std::optional<TestClient::Bytes> TestClient::ReadFrame() {
    std::uint8_t header[4];
    if (fd < 0 || !ReadExactly(fd, header, 4)) {
        return std::nullopt;
    }
    std::uint32_t length =
        static_cast<std::uint32_t>(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
    Bytes payload(length);
    if (length > (1u << 24) || !ReadExactly(fd, payload.data(), length)) {
        return std::nullopt;
    }
    return payload;
}

long TestClient::RaiseDescriptorLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // Read back so that the result is the limit in force, even if setrlimit failed.
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<long>(limit.rlim_cur);
}

bool TestClient::Pending(int millis) {
    pollfd wait{fd, POLLIN, 0};
    return fd >= 0 && poll(&wait, 1, millis) == 1;
}

bool TestClient::ClosedByServer(int millis) {
    pollfd wait{fd, POLLIN, 0};
    if (fd < 0 || poll(&wait, 1, millis) != 1) {
        return false;
    }
    std::uint8_t byte = 0;
    // When data is waiting instead of a close, this takes one byte of it, so no frame can be read
    // properly afterwards.
    return recv(fd, &byte, 1, 0) <= 0;  // an orderly close or a reset
}

TestClient::Bytes TestClient::PutRequest(const std::vector<ScoreEntry>& scores) {
    Message message;
    message.WriteShort(Protocol::CLIENT_PUT_SCORE);
    // The count travels as a signed 16-bit number, so scores may hold at most 32767 entries.
    message.WriteShort(static_cast<std::int16_t>(scores.size()));
    for (const ScoreEntry& entry : scores) {
        message.WriteUTF8(entry.nick);
        message.WriteLong(entry.score);
    }
    return Bytes(message.Payload().begin(), message.Payload().end());
}

int TestClient::Code(const std::optional<Bytes>& reply) {
    if (!reply || reply->size() < 2) {
        return -1;
    }
    return (*reply)[0] << 8 | (*reply)[1];
}

std::vector<ScoreEntry> TestClient::Table(const Bytes& reply) {
    Message message(reply);
    std::int16_t code = 0;
    // Moves past the code, so that ReadWorldTable starts at the table itself.
    message.ReadShort(code);
    std::vector<WorldTableEntry> table;
    ReadWorldTable(message, table);
    std::vector<ScoreEntry> entries;
    for (const auto& entry : table) {
        entries.push_back({entry.nick, entry.score});
    }
    return entries;
}
