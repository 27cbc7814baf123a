/*
 * Gathers an HTTP upgrade request byte by byte, judges it once the blank line arrives and prepares
 * the reply text. Feed calls Check at the end of the header, and a failure in either goes through
 * Refuse, which leaves both a reply and a reason. Check works on views of the stored text, so that
 * text must not change while it runs. The request is never cleared, so one object serves one
 * handshake.
 */
#include "server/WebSocketHandshake.h"

#include <openssl/evp.h>

#include <algorithm>
#include <vector>

namespace {

// Part of the protocol: AcceptKey hashes it after the client's key and the client compares the
// result with its own, so changing one character makes handshakes fail.
constexpr std::string_view GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr std::string_view METHOD = "GET ";
constexpr std::string_view END_OF_HEADER = "\r\n\r\n";

// ASCII only and independent of the locale; other bytes come back unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

/// True when the comma-separated list holds token (case-insensitive), as Connection and Upgrade do.
bool ListHolds(std::string_view list, std::string_view token) {
    // "keep-alive, Upgrade," gives "keep-alive", then " Upgrade", which matches "upgrade" once
    // trimmed and lowered. Empty items, as between two commas, match neither token that Check
    // looks for.
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        if (SameText(Trim(list.substr(0, comma)), token)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return false;
}

// Space is not in the set, so Check refuses "Host : x" as well as continuation lines that begin
// with a blank.
bool TokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool Base64Character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

// The size test comes first because the iterator range and the substr rely on 24 characters.
bool WebSocketHandshake::ValidKey(std::string_view key) {
    // 16 bytes are 22 characters of 6 bits (the last holding 2 bits) and two padding characters.
    return key.size() == 24 && std::all_of(key.begin(), key.begin() + 22, Base64Character) &&
           key.substr(22) == "==";
}

// The key is hashed as the text the client sent, not as the 16 bytes it encodes. SHA-1 gives 20
// bytes, so the base64 result has 4 * 7 = 28 characters.
std::string WebSocketHandshake::AcceptKey(std::string_view key) {
    std::string text(key);
    text += GUID;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_Digest(text.data(), text.size(), digest, &digestLength, EVP_sha1(), nullptr);
    // Sized for the largest digest, four characters per started group of three bytes; the extra
    // byte takes the NUL that EVP_EncodeBlock writes but does not count.
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    int encodedLength = EVP_EncodeBlock(encoded, digest, static_cast<int>(digestLength));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(encodedLength));
}

// The reason stays in error for the caller; the client gets the same 400 whatever failed.
WebSocketHandshake::Status WebSocketHandshake::Refuse(std::string why) {
    error = std::move(why);
    reply =
        "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\nSec-WebSocket-Version: "
        "13\r\n\r\n";
    return Status::REFUSED;
}

WebSocketHandshake::Status WebSocketHandshake::Feed(std::span<const std::uint8_t> data, std::size_t& taken) {
    taken = 0;
    while (taken < data.size()) {
        request.push_back(static_cast<char>(data[taken++]));
        // Anything but a GET is refused at its first byte, not after a header's worth of waiting.
        const std::size_t size = request.size();
        // For "GEX" the third byte is compared with METHOD[2], 'T', and refused. The comparison is
        // case-sensitive.
        if (size <= METHOD.size() && request.back() != METHOD[size - 1]) {
            return Refuse("not a GET request");
        }
        // Tested on the gathered text, so an end split over two calls is still found. It comes
        // before the size test, so a header ending exactly at byte 8192 still reaches Check.
        if (request.ends_with(END_OF_HEADER)) {
            return Check();
        }
        if (size >= MAX_REQUEST_BYTES) {
            return Refuse("request header over " + std::to_string(MAX_REQUEST_BYTES) + " bytes");
        }
    }
    return Status::NEED_MORE;
}

WebSocketHandshake::Status WebSocketHandshake::Check() {
    // Lines end in CR LF and nothing else; no other control character is taken.
    for (std::size_t i = 0; i < request.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control
        // characters where char is signed.
        const unsigned char c = static_cast<unsigned char>(request[i]);
        const bool lineEnd = (c == '\r' && i + 1 < request.size() && request[i + 1] == '\n') ||
                             (c == '\n' && i > 0 && request[i - 1] == '\r');
        if ((c < 0x20 && c != '\t' && !lineEnd) || c == 0x7F) {
            return Refuse("control character in the request header");
        }
    }
    std::vector<std::string_view> lines;
    // With the closing CR LF CR LF cut off, the last line has no terminator, which ends the loop
    // without adding an empty line. The method test in Feed ensures that four other bytes come
    // first, so the subtraction cannot wrap.
    std::string_view rest(request.data(), request.size() - END_OF_HEADER.size());
    while (true) {
        std::size_t end = rest.find("\r\n");
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 2);
    }
    // The request line: GET, a path, HTTP/1.1.
    std::string_view line = lines.front();
    std::size_t firstSpace = line.find(' ');
    std::size_t lastSpace = line.rfind(' ');
    std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    if (firstSpace == lastSpace || target.empty() || target.front() != '/' ||
        target.find(' ') != std::string_view::npos) {
        return Refuse("malformed request line");
    }
    if (line.substr(lastSpace + 1) != "HTTP/1.1") {
        return Refuse("not HTTP/1.1");
    }
    int hosts = 0;
    int keys = 0;
    int versions = 0;
    std::string upgrade;
    std::string connection;
    std::string_view key;
    std::string_view version;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::size_t colon = lines[i].find(':');
        std::string_view name = lines[i].substr(0, colon);
        if (colon == std::string_view::npos || name.empty() ||
            !std::all_of(name.begin(), name.end(), TokenCharacter)) {
            return Refuse("malformed header line");
        }
        std::string_view value = Trim(lines[i].substr(colon + 1));
        // A field named twice counts as its values joined by commas, as HTTP has it.
        if (SameText(name, "Host")) {
            ++hosts;
        } else if (SameText(name, "Upgrade")) {
            upgrade += std::string(value) + ",";
        } else if (SameText(name, "Connection")) {
            connection += std::string(value) + ",";
        } else if (SameText(name, "Sec-WebSocket-Key")) {
            // Counted rather than joined: a repeated key or version is refused below even when the
            // values agree.
            ++keys;
            key = value;
        } else if (SameText(name, "Sec-WebSocket-Version")) {
            ++versions;
            version = value;
        }
    }
    if (hosts != 1) {
        return Refuse("not one Host header");
    }
    if (!ListHolds(upgrade, "websocket")) {
        return Refuse("no Upgrade: websocket");
    }
    if (!ListHolds(connection, "upgrade")) {
        return Refuse("no Connection: upgrade");
    }
    if (versions != 1 || version != "13") {
        return Refuse("Sec-WebSocket-Version is not 13");
    }
    if (keys != 1 || !ValidKey(key)) {
        return Refuse("Sec-WebSocket-Key is not 16 bytes in base64");
    }
    reply =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
        "Upgrade\r\nSec-WebSocket-Accept: " +
        AcceptKey(key) + "\r\n\r\n";
    return Status::ACCEPTED;
}
