/*
 * Plays the server side of a TCP connection on the loopback interface, using blocking sockets
 * whose waits for input are bounded by poll. The constructor binds and listens, Accept hands out
 * descriptors that the object goes on owning, and the static Read, Write and Silent work on such a
 * descriptor.
 */
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
// back. A negative backlog binds without listening.
std::uint16_t Listen(int fd, int backlog) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (backlog >= 0) {
        listen(fd, backlog);
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace

ScriptedPeer::ScriptedPeer(int backlog) : listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    port = Listen(listener, backlog);
}

ScriptedPeer::~ScriptedPeer() {
    // Accepted descriptors are closed here, so a test must not close one itself: its number could
    // already belong to another file.
    for (int fd : accepted) {
        close(fd);
    }
    close(listener);
}

int ScriptedPeer::Accept() {
    pollfd wait{listener, POLLIN, 0};
    if (poll(&wait, 1, 10000) != 1) {
        return -1;
    }
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        accepted.push_back(fd);
    }
    return fd;
}

ScriptedPeer::Bytes ScriptedPeer::Read(int fd, std::size_t count) {
    Bytes bytes(count);
    std::size_t done = 0;
    while (done < count) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, 10000) != 1) {
            break;
        }
        ssize_t got = recv(fd, bytes.data() + done, count - done, 0);
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    // A timeout, a close or an error all end the loop early and show up as a short result.
    bytes.resize(done);
    return bytes;
}

void ScriptedPeer::Write(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE and end the
        // test process.
        ssize_t sent = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        done += static_cast<std::size_t>(sent);
    }
}

bool ScriptedPeer::Silent(int fd, int millis) {
    pollfd wait{fd, POLLIN, 0};
    // A connection closed by the other side polls as readable, so it does not count as silent.
    return poll(&wait, 1, millis) == 0;
}

std::uint16_t ScriptedPeer::UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::uint16_t port = Listen(fd, -1);
    close(fd);
    return port;
}
