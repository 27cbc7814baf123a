/*
 * Fills a settings struct from the command line. Parse walks the arguments as flag and value
 * pairs, and Number converts and range-checks the numeric ones. A flag that is not given leaves
 * its field at the default, and a flag given twice keeps the last value. The first problem stops
 * the walk, so fields set by earlier flags stay changed when Parse returns false.
 */
#include "server/ServerSettings.h"

#include <charconv>
#include <string_view>

namespace {

// The whole text must be a number: for "80x" the parse ends before the x, so it is refused. The
// result goes to a local first, and value keeps its old content on failure.
template <typename T>
bool Number(std::string_view text, T& value, T low, T high) {
    T parsed{};
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (failure != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

const char* ServerSettings::Usage() {
    return "usage: korvane-server [--bind ADDRESS] [--port N] [--web-port N] [--db PATH|postgresql://URI]\n"
           "                      [--table-size N] [--web-handshake-ms N]\n"
           "                      [--max-pairs N] [--idle-timeout-ms N] [--rate-limit N] [--rate-burst N]\n"
           "                      [--max-connections N] [--max-per-address N] [--first-request-ms N]\n"
           "                      [--max-lifetime-ms N] [--refusal-log-ms N] [--max-queued-bytes N]\n"
           "                      [--refresh-ms N]";
}

bool ServerSettings::Parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // Help also returns false, with the bare usage text as the error, so the caller stops as
        // it does for a bad flag.
        if (flag == "--help" || flag == "-h") {
            error = Usage();
            return false;
        }
        // Checked before the flag's name is known: an unknown flag in last place is reported as
        // missing its value.
        if (i + 1 >= argc) {
            error = std::string("missing value for ") + argv[i] + "\n" + Usage();
            return false;
        }
        // This moves i onto the value, so from here on argv[i - 1] is the flag and argv[i] its
        // value.
        std::string_view value = argv[++i];
        int port32 = 0;
        bool ok = true;
        if (flag == "--bind") {
            bind = value;
        } else if (flag == "--port") {
            // Parsed as an int and narrowed afterwards, so 70000 is refused by the range check and
            // does not wrap to 4464. On failure port32 is still 0 and port becomes 0, but Parse
            // then returns false.
            ok = Number(value, port32, 0, 65535);
            port = static_cast<std::uint16_t>(port32);
        } else if (flag == "--web-port") {
            ok = Number(value, port32, 0, 65535);
            webPort = static_cast<std::uint16_t>(port32);
        } else if (flag == "--web-handshake-ms") {
            ok = Number(value, webHandshakeMillis, 1, 3600000);
        } else if (flag == "--db") {
            db = value;
            ok = !db.empty();
        } else if (flag == "--table-size") {
            // The client accepts replies up to 1 MiB: 3000 entries of the longest nicknames fit.
            ok = Number(value, tableSize, 1, 3000);
        } else if (flag == "--max-pairs") {
            ok = Number(value, maxPairs, 1, Protocol::MAX_PAIRS);
        } else if (flag == "--idle-timeout-ms") {
            ok = Number(value, idleTimeoutMillis, 1, 3600000);
        } else if (flag == "--rate-limit") {
            ok = Number(value, rateLimit, 0.0, 1e9);
        } else if (flag == "--rate-burst") {
            // The burst must be at least 1, while the rate may be 0, which turns the limit off.
            ok = Number(value, rateBurst, 1.0, 1e9);
        } else if (flag == "--max-connections") {
            ok = Number(value, maxConnections, 1, 1000000);
        } else if (flag == "--max-per-address") {
            ok = Number(value, maxPerAddress, 1, 1000000);
        } else if (flag == "--first-request-ms") {
            ok = Number(value, firstRequestMillis, 1, 3600000);
        } else if (flag == "--max-lifetime-ms") {
            ok = Number(value, maxLifetimeMillis, 1, 86400000);
        } else if (flag == "--refusal-log-ms") {
            ok = Number(value, refusalLogMillis, 100, 3600000);
        } else if (flag == "--max-queued-bytes") {
            // The upper bound is 1 GiB, which still fits the int field.
            ok = Number(value, maxQueuedBytes, 1, 1 << 30);
        } else if (flag == "--refresh-ms") {
            ok = Number(value, refreshMillis, 10, 3600000);
        } else {
            error = std::string("unknown flag ") + argv[i - 1] + "\n" + Usage();
            return false;
        }
        if (!ok) {
            error = std::string("bad value for ") + argv[i - 1] + ": " + argv[i];
            return false;
        }
    }
    return true;
}
