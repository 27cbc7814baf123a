#include "hud/ScoreCounter.h"

#include <cstdint>

void ScoreCounter::SetScore(std::int64_t score) {
    (void)score;
}

std::string ScoreCounter::NumberWithSpaces(std::int64_t n) {
    if (n >= -999 && n <= 999) {
        return std::to_string(n);
    }
    // Work on the magnitude as unsigned so the most negative number has one too.
    std::uint64_t value = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    char buffer[26];
    int position = 26;
    int digits = 0;
    while (true) {
        if (digits > 0 && digits % 3 == 0) {
            buffer[--position] = ' ';
        }
        buffer[--position] = static_cast<char>('0' + value % 10);
        ++digits;
        value /= 10;
        if (value == 0) {
            break;
        }
    }
    if (n < 0) {
        buffer[--position] = '-';
    }
    return std::string(buffer + position, buffer + 26);
}
