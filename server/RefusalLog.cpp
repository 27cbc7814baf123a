/*
 * Tallies refusals in nested maps between flushes and turns them into summary lines. Count fills
 * the maps, Flush formats them through Describe, hands each line to the callback and then empties
 * them for the next interval.
 */
#include "server/RefusalLog.h"

#include <cstdio>

void RefusalLog::Count(const std::string& address, const std::string& why) {
    auto known = addresses.find(address);
    if (known != addresses.end()) {
        ++known->second[why];
    } else if (addresses.size() < MAX_ADDRESSES) {
        // The cap applies only to new addresses: one already listed keeps its own tally even when
        // the map is full.
        ++addresses[address][why];
    } else {
        ++others[why];
        ++othersTotal;
    }
}

// Overwrites total with the sum of the counts. Counts of 3 for "a" and 1 for "b" give "3 a, 1 b"
// and a total of 4.
std::string RefusalLog::Describe(const std::map<std::string, std::uint64_t>& reasons, std::uint64_t& total) {
    std::string text;
    total = 0;
    for (const auto& [why, count] : reasons) {
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + why;
        total += count;
    }
    return text;
}

void RefusalLog::Flush(double seconds,
                       const std::function<void(const std::string&, const std::string&)>& write) {
    char span[32];
    std::snprintf(span, sizeof span, "%.1f s", seconds);
    for (const auto& [address, reasons] : addresses) {
        std::uint64_t total = 0;
        std::string text = Describe(reasons, total);
        write(address, "refused " + std::to_string(total) + " in " + span + ": " + text);
    }
    if (othersTotal > 0) {
        std::uint64_t total = 0;
        std::string text = Describe(others, total);
        write("-", "refused " + std::to_string(total) + " in " + span + " from further addresses: " + text);
    }
    addresses.clear();
    others.clear();
    othersTotal = 0;
}
