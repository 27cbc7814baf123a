// Fuzzes the CSV text parser with arbitrary UTF-16 text in every language selection.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/CsvTextParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    std::size_t lines = 0;
    for (char16_t unit : text) {
        lines += unit == u'\n';
    }
    for (std::uint8_t language : {0, 1, 2}) {
        TextTable table;
        std::string duplicate;
        CsvTextParser::Result result = CsvTextParser::Parse(text, language, table, duplicate);
        bool hasHeader = !text.empty() && text.find(u'\n') != std::u16string::npos && text[0] != u'\n';
        if ((result == CsvTextParser::Result::NO_HEADER) == hasHeader) {
            std::abort();
        }
        // Every record ends at an LF or at the final quote, so there are never more records than that.
        if (table.size() > lines) {
            std::abort();
        }
        if (result == CsvTextParser::Result::DUPLICATE_KEY && !table.contains(duplicate)) {
            std::abort();
        }
    }
    return 0;
}
