#pragma once
// Turns one language column of a CSV text asset into a TextTable. The text is scanned as UTF-16
// code units: the header line picks the column ("EN" or "PL", trimmed, exact), quotes may hold
// commas, doubled quotes and line breaks, CR and TAB are dropped from texts, and a record counts
// only once its end is seen. LocalizedText drives it and writes the log lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "text/TextTable.h"

class CsvTextParser {
public:
    enum class Result { OK, NO_HEADER, NO_COLUMN, DUPLICATE_KEY };

    /// Adds the pairs of language (0 = EN, 1 = PL) to table. On DUPLICATE_KEY the pairs before the
    /// repeated key stay and duplicateKey names it.
    static Result Parse(std::u16string_view text, std::uint8_t language, TextTable& table,
                        std::string& duplicateKey);

    /// The column whose trimmed header equals the language's code, or -1; column 0 is never one.
    static int SelectColumn(std::u16string_view header, std::uint8_t language);
    /// A raw field made into its text: trimmed, outer quotes dropped, "" made ", CR and TAB removed.
    static std::string CleanField(std::u16string_view raw);
    static bool IsWhiteSpace(char16_t unit);
};
