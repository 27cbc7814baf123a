/*
 * Runs a framed TCP link on worker threads. Open starts the connect thread, which waits out the
 * delay, connects, writes the service frame itself and only then starts the receiver and the
 * sender. SendMessage and GetMessage touch just the two locked queues, which the workers drain and
 * fill. A worker that fails records it in the state and ends; its thread and the socket remain
 * until Close, so a failed connection must also be closed before Open works again.
 */
#include "net/Connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "net/FrameReader.h"
#include "net/ServerAddress.h"

namespace {

// A socket timeout set by SetTimeouts surfaces as EAGAIN, whose system text would not tell a log
// reader that time ran out.
std::string ErrorText(int error) {
    if (error == EAGAIN || error == EWOULDBLOCK) {
        return "timed out";
    }
    return std::strerror(error);
}

// The split keeps tv_usec below one million: 1500 ms becomes 1 s and 500000 us. A value of 0 would
// mean no timeout at all.
void SetTimeouts(int fd, int millis) {
    timeval timeout{};
    timeout.tv_sec = millis / 1000;
    timeout.tv_usec = (millis % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int noDelay = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
}

}  // namespace

Connection::Connection(std::int16_t sid) : Connection(sid, Settings{}) {}

Connection::Connection(std::int16_t sid, Settings settingsIn)
    : serviceId(sid), settings(std::move(settingsIn)), ping(2) {
    ping.WriteShort(0);
    cancelEvent = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

Connection::~Connection() {
    Close();
    if (cancelEvent >= 0) {
        ::close(cancelEvent);
    }
}

// A failed exchange reloads current, so the loop retries only while the state is still connecting
// or connected. The first failure therefore wins, and a later one cannot overwrite it.
void Connection::SetFailed(std::uint8_t failure) {
    std::uint8_t current = state.load();
    while ((current == STATE_CONNECTING || current == STATE_CONNECTED) &&
           !state.compare_exchange_weak(current, failure)) {
    }
}

void Connection::Open(int delay) {
    if (GetState() != STATE_CLOSED) {
        return;
    }
    // No lock is needed: in STATE_CLOSED the workers have been joined or were never started.
    msgOutQueue.clear();
    msgInQueue.clear();
    if (settings.host.empty() && ServerAddress::Offline()) {
        // Fails in this call, so the next frame sees the same failure on every run.
        engine::Log::Info("Failed to connect offline");
        SetState(STATE_CONNECT_FAILED);
        return;
    }
    running = true;
    connectDelayMillis = delay;
    SetState(STATE_CONNECTING);
    std::uint64_t drained = 0;
    // The event keeps Close's write until it is read, and a leftover would cancel this new attempt
    // at once. One read resets the counter; the next fails because the descriptor is non-blocking,
    // which ends the loop.
    while (cancelEvent >= 0 && ::read(cancelEvent, &drained, sizeof drained) > 0) {
    }
    try {
        connectThread = std::thread(&Connection::Connect, this);
    } catch (const std::system_error& e) {
        engine::Log::Info(std::string("connection open failed ") + e.what());
        running = false;
        SetState(STATE_CONNECT_FAILED);
    }
}

bool Connection::WaitForConnectDelay() {
    std::unique_lock lock(delayLock);
    delaySignal.wait_for(lock, std::chrono::milliseconds(connectDelayMillis), [this] { return !running; });
    return running;
}

void Connection::Connect() {
    engine::Log::Info("connecting...");
    if (connectDelayMillis >= 1 && !WaitForConnectDelay()) {
        engine::Log::Info("Failed to connect connection closed");
        SetFailed(STATE_CONNECT_FAILED);
        return;
    }
    std::string error;
    int fd = ConnectSocket(error);
    if (fd < 0) {
        engine::Log::Info("Failed to connect " + error);
        SetFailed(STATE_CONNECT_FAILED);
        return;
    }
    SetTimeouts(fd, settings.socketTimeoutMillis);
    engine::Log::Info("connected to server");
    Message serviceFrame(2);
    serviceFrame.WriteShort(serviceId);
    // Written from this thread before the sender exists, so no queued message can precede it on
    // the wire and WriteFrame needs no lock.
    if (!WriteFrame(serviceFrame, error)) {
        engine::Log::Info("Failed to connect " + error);
        SetFailed(STATE_CONNECT_FAILED);
        return;
    }
    try {
        startReceiving();
        startSending();
    } catch (const std::system_error& e) {
        SetFailed(STATE_CONNECT_FAILED);
        return;
    }
    // A worker that already failed keeps its failure visible.
    std::uint8_t expected = STATE_CONNECTING;
    state.compare_exchange_strong(expected, STATE_CONNECTED);
}

int Connection::ConnectSocket(std::string& error) {
    const bool fromSetting = settings.host.empty();
    std::string host = fromSetting ? ServerAddress::Host() : settings.host;
    const std::uint16_t port = fromSetting ? ServerAddress::Port() : settings.port;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int resolved = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        error = gai_strerror(resolved);
        return -1;
    }
    // Each failed attempt overwrites this text, so the caller gets the reason of the last address
    // tried.
    error = "no address for " + host;
    int connected = -1;
    for (addrinfo* address = found; address != nullptr && connected < 0; address = address->ai_next) {
        if (!running) {
            error = "connection closed";
            break;
        }
        int fd = socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = ErrorText(errno);
            continue;
        }
        client = fd;
        int result = ::connect(fd, address->ai_addr, address->ai_addrlen);
        int failure = result == 0 ? 0 : errno;
        if (failure == EINPROGRESS) {
            pollfd waits[2] = {{fd, POLLOUT, 0}, {cancelEvent, POLLIN, 0}};
            // The timeout applies to each address: two that never answer take up to 120 s with the
            // default of 60000 ms. Close ends the wait early through cancelEvent.
            int ready = poll(waits, 2, settings.socketTimeoutMillis);
            if (ready < 0) {
                failure = errno;
            } else if (ready == 0) {
                failure = ETIMEDOUT;
            } else if (waits[1].revents != 0 || !running) {
                failure = ECANCELED;
            } else {
                // The socket also becomes writable when the connect was refused; SO_ERROR holds
                // the real outcome, 0 for success.
                socklen_t length = sizeof failure;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length);
            }
        }
        if (failure == 0) {
            // The workers rely on blocking calls bounded by the socket timeouts; a non-blocking
            // socket would report EAGAIN immediately and count as failed.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            connected = fd;
        } else {
            error = failure == ECANCELED ? "connection closed" : ErrorText(failure);
            // Close acts on whatever descriptor client holds, so it must not keep a number that is
            // about to be released.
            client = -1;
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    return connected;
}

void Connection::startReceiving() {
    try {
        receiveThread = std::thread(&Connection::Receive, this);
    } catch (const std::system_error& e) {
        engine::Log::Info(std::string("Failed to start receiver ") + e.what());
        throw;
    }
}

void Connection::startSending() {
    try {
        sendThread = std::thread(&Connection::Send, this);
    } catch (const std::system_error& e) {
        engine::Log::Info(std::string("Failed to start sender ") + e.what());
        throw;
    }
}

void Connection::Receive() {
    engine::Log::Info("receiver started");
    FrameReader reader(static_cast<std::uint32_t>(settings.maxFrameLength));
    std::uint8_t chunk[4096];
    while (running) {
        ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
        // Saved at once, since later calls may change errno.
        int failure = errno;
        // Close wakes a blocked recv by shutting the socket down. Testing running first keeps that
        // from being recorded as a failure of the peer.
        if (!running) {
            break;
        }
        if (got < 0 && failure == EINTR) {
            continue;
        }
        if (got < 0) {
            engine::Log::Info("receiver failed " + ErrorText(failure));
            SetFailed(STATE_IO_FAILED);
            engine::Log::Info("receiver stopped");
            return;
        }
        if (got == 0) {
            // The peer closed: inside a body that is a cut frame, anywhere else a missing header.
            engine::Log::Info(reader.HeaderRead() ? "receiver read body failed 0"
                                                  : "receiver read header failed -1");
            SetFailed(STATE_IO_FAILED);
            return;
        }
        std::span<const std::uint8_t> rest(chunk, static_cast<std::size_t>(got));
        // TCP keeps no frame boundaries: a chunk may hold several frames or a part of one, so
        // feeding goes on until its bytes are used up.
        while (!rest.empty()) {
            std::size_t taken = 0;
            FrameReader::Status status = reader.Feed(rest, taken);
            rest = rest.subspan(taken);
            if (status == FrameReader::Status::BAD_LENGTH) {
                // A set top bit and an oversized frame are both a bad header.
                engine::Log::Info("receiver read header failed -1");
                SetFailed(STATE_IO_FAILED);
                return;
            }
            if (status == FrameReader::Status::FRAME) {
                std::lock_guard lock(msgInLock);
                msgInQueue.emplace_back(reader.TakeFrame());
            }
        }
    }
    engine::Log::Info("receiver stopped");
}

// Puts the length, high byte first, and the payload in one buffer: 300 bytes give the header 00 00
// 01 2C and 304 bytes to send. The loop is needed because send may accept only a part.
bool Connection::WriteFrame(const Message& message, std::string& error) {
    std::span<const std::uint8_t> payload = message.Payload();
    std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> frame = {
        static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
        static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    std::size_t done = 0;
    while (done < frame.size()) {
        // With MSG_NOSIGNAL a closed peer gives an error here instead of a SIGPIPE, which would
        // end the process by default.
        ssize_t sent = ::send(client, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = ErrorText(errno);
            return false;
        }
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

void Connection::Send() {
    engine::Log::Info("sender started");
    auto keepAlive = std::chrono::milliseconds(settings.keepAliveMillis);
    while (running) {
        std::optional<Message> message;
        {
            std::unique_lock lock(msgOutLock);
            while (running && msgOutQueue.empty()) {
                // Both conditions are tested again because a message or Close may arrive just as
                // the wait times out. Any earlier wake with an empty queue starts a full new
                // interval.
                if (msgOutSignal.wait_for(lock, keepAlive) == std::cv_status::timeout && running &&
                    msgOutQueue.empty()) {
                    msgOutQueue.push_back(ping);
                }
            }
            if (running && !msgOutQueue.empty()) {
                // Taken out under the lock but written after it is released, so SendMessage never
                // waits for the network.
                message = std::move(msgOutQueue.front());
                msgOutQueue.pop_front();
            }
        }
        std::string error;
        if (message && !WriteFrame(*message, error)) {
            if (running) {
                engine::Log::Info("sender failed " + error);
                SetFailed(STATE_IO_FAILED);
            }
            break;
        }
    }
    engine::Log::Info("sender stopped");
}

void Connection::SendMessage(Message message) {
    if (GetState() != STATE_CONNECTED) {
        return;
    }
    std::lock_guard lock(msgOutLock);
    msgOutQueue.push_back(std::move(message));
    msgOutSignal.notify_one();
}

std::optional<Message> Connection::GetMessage() {
    std::lock_guard lock(msgInLock);
    if (msgInQueue.empty()) {
        return std::nullopt;
    }
    Message oldest = std::move(msgInQueue.front());
    msgInQueue.pop_front();
    return oldest;
}

void Connection::Close() {
    if (GetState() == STATE_CLOSED) {
        return;
    }
    running = false;
    // Wake a connect attempt that is still waiting out its delay or its connect.
    {
        // running was cleared without this lock. Taking it before notifying means the connect
        // thread either has yet to test running or is already waiting, so the wake cannot be lost.
        std::lock_guard lock(delayLock);
        delaySignal.notify_all();
    }
    std::uint64_t one = 1;
    if (cancelEvent >= 0 && ::write(cancelEvent, &one, sizeof one) < 0) {
        engine::Log::Info(std::string("Failed to stop connector ") + std::strerror(errno));
    }
    if (connectThread.joinable()) {
        // This join comes first because the connect thread assigns client and starts the other two
        // threads; only after it are those members settled.
        connectThread.join();
    }
    int fd = client.load();
    // Shutdown wakes a blocked recv or send while the descriptor stays reserved. Closing it before
    // the joins could let the system reuse the number while a worker still uses it.
    if (fd >= 0 && ::shutdown(fd, SHUT_RDWR) != 0 && errno != ENOTCONN) {
        engine::Log::Info(std::string("Failed to close stream ") + std::strerror(errno));
    }
    {
        std::lock_guard lock(msgOutLock);
        msgOutQueue.clear();
        msgOutSignal.notify_all();
    }
    if (receiveThread.joinable()) {
        receiveThread.join();
    }
    if (sendThread.joinable()) {
        sendThread.join();
    }
    if (fd >= 0) {
        ::close(fd);
    }
    client = -1;
    {
        std::lock_guard lock(msgInLock);
        msgInQueue.clear();
    }
    // Set last, because this state lets Open start new threads and clear the queues without locks.
    SetState(STATE_CLOSED);
    engine::Log::Info("connection closed");
}
