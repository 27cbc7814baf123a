// Fuzzes the highscores.dat reader: any bytes must load cleanly or fail with a reason.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "net/Highscores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Highscores::Score> records;
    std::string error;
    bool loaded = Highscores::ParseFile(std::span(data, size), records, error);
    if (loaded == !error.empty() || records.size() > size) {
        std::abort();
    }
    return 0;
}
