/*
 * Turns the argument list into a checked Options value or a one-line error. Parse walks the
 * arguments once, giving each flag either a fixed effect or the argument after it, which small
 * helpers convert under strict rules. Checks on combinations wait until the loop is done, so the
 * order of the flags does not matter to them. A failure returns nullopt, so a half-filled Options
 * never reaches the caller.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace {
// Accepts the text only if from_chars consumes it to the last character: "12" passes, while "12x",
// " 12" and "+12" fail, as does a number too large for 64 bits. With "12x" out already holds 12,
// so callers must test the return value first.
bool ParseInt(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool ParsePositiveSeconds(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        // stod stops at the first character it cannot use, so used exposes a tail: "1.5s" gives 3
        // against a size of 4. It also reads "inf" and "nan", which isfinite turns away, and
        // throws when there is no number or it is out of range.
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out > 0.0;
    } catch (const std::exception&) {
        return false;
    }
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    std::int64_t w = 0, h = 0;
    // For "720x1280" x is 3, giving "720" and "1280". With nothing after the x, substr still
    // yields an empty string, which ParseInt refuses; a second x fails there too.
    if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) {
        return false;
    }
    // Checked in 64 bits, so the casts below cannot lose digits.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
// A flag added here also needs a branch in Parse, or its value would be consumed and dropped
// without an error.
bool IsValueFlag(const std::string& flag) {
    for (const char* known :
         {"--data-dir", "--frames", "--sim-seconds", "--fixed-dt", "--seed", "--window", "--screenshot",
          "--report", "--server-host", "--record", "--replay", "--nick"}) {
        if (flag == known) {
            return true;
        }
    }
    return false;
}
}  // namespace

std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        std::string text;
        auto value = [&] {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read as the next flag. "--nick
            // --play" therefore sets the nickname to "--play".
            text = args[++i];
            return true;
        };
        if (flag == "--headless" || flag == "--play" || flag == "--autoplay") {
            (flag == "--headless" ? options.headless
             : flag == "--play"   ? options.play
                                  : options.autoplay) = true;
            continue;
        }
        if (flag == "--boot") {
            options.startUpScenes = true;
            continue;
        }
        if (!IsValueFlag(flag)) {
            error = "unknown flag '" + flag + "'";
            return std::nullopt;
        }
        if (!value()) {
            return std::nullopt;
        }
        if (flag == "--data-dir" || flag == "--screenshot" || flag == "--report" || flag == "--record" ||
            flag == "--replay") {
            if (text.empty()) {
                error = flag + " needs a path";
                return std::nullopt;
            }
            (flag == "--data-dir"     ? options.dataDirectory
             : flag == "--screenshot" ? options.screenshotPath
             : flag == "--report"     ? options.reportPath
             : flag == "--record"     ? options.recordPath
                                      : options.replayPath) = text;
        } else if (flag == "--server-host") {
            if (text.empty()) {
                error = "--server-host needs a host name";
                return std::nullopt;
            }
            options.serverHost = text;
        } else if (flag == "--nick") {
            if (text.empty()) {
                error = "--nick needs a nickname";
                return std::nullopt;
            }
            options.nick = text;
        } else if (flag == "--frames") {
            std::int64_t n = 0;
            if (!ParseInt(text, n) || n < 1) {
                error = "--frames needs a whole number of at least 1, got '" + text + "'";
                return std::nullopt;
            }
            options.frames = n;
        } else if (flag == "--sim-seconds" || flag == "--fixed-dt") {
            double seconds = 0.0;
            if (!ParsePositiveSeconds(text, seconds)) {
                error = flag + " needs a positive number of seconds, got '" + text + "'";
                return std::nullopt;
            }
            (flag == "--sim-seconds" ? options.simSeconds : options.fixedDeltaTime) = seconds;
        } else if (flag == "--seed") {
            std::int64_t n = 0;
            // Testing the 64-bit n keeps 4294967296 from wrapping to 0 in the cast.
            if (!ParseInt(text, n) || n < 0 || n > 0xFFFFFFFFLL) {
                error = "--seed needs a whole number from 0 to 4294967295, got '" + text + "'";
                return std::nullopt;
            }
            options.seed = static_cast<std::uint32_t>(n);
        } else if (flag == "--window") {
            if (!ParseSize(text, options.windowWidth, options.windowHeight)) {
                error = "--window needs WIDTHxHEIGHT in pixels, got '" + text + "'";
                return std::nullopt;
            }
        }
    }
    // Both are optionals, so this asks whether each flag was given, not what its value is.
    if (options.frames && options.simSeconds) {
        error = "--frames and --sim-seconds cannot be used together";
        return std::nullopt;
    }
    if (!options.replayPath.empty() && (options.autoplay || options.fixedDeltaTime)) {
        error =
            "--replay takes its frame times and its bot from the recording; drop --autoplay and --fixed-dt";
        return std::nullopt;
    }
    if (options.startUpScenes && (options.play || options.autoplay || !options.recordPath.empty() ||
                                  !options.replayPath.empty() || !options.reportPath.empty())) {
        error =
            "--boot shows the start-up scenes to a player; drop --play, --autoplay, --record, --replay and "
            "--report";
        return std::nullopt;
    }
    if (options.headless && !options.screenshotPath.empty()) {
        error = "--screenshot needs a window; drop --headless";
        return std::nullopt;
    }
    return options;
}
