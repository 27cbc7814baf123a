#pragma once
// Counts what the server refused or cut off (rate limited, over a connection cap, evicted for a
// new connection) per address and reason, and writes one summary line per address per interval,
// so a flood costs the log a few lines instead of one per refusal. At most MAX_ADDRESSES
// addresses are named per interval; the rest are summed up in one more line.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class RefusalLog {
public:
    static constexpr std::size_t MAX_ADDRESSES = 100;

    /// Counts one refusal of address for why ("rate limited", ...).
    void Count(const std::string& address, const std::string& why);
    /// Writes the summary lines of what was counted since the last flush through write(peer,
    /// text), then starts counting afresh; seconds is the interval's length for the text.
    void Flush(double seconds, const std::function<void(const std::string&, const std::string&)>& write);
    bool Empty() const { return addresses.empty() && othersTotal == 0; }

private:
    static std::string Describe(const std::map<std::string, std::uint64_t>& reasons, std::uint64_t& total);

    std::map<std::string, std::map<std::string, std::uint64_t>> addresses;
    std::map<std::string, std::uint64_t> others;
    std::uint64_t othersTotal = 0;
};
