/*
 * Scans the text once, unit by unit, and cuts it into raw fields at commas and LFs outside quotes.
 * Parse gets the column from SelectColumn, then passes just the key field and that column's field
 * through CleanField and adds a pair at the end of a record. Quotes matter twice: Parse uses them
 * to find where a field ends, and CleanField takes them out of the text. Surrogates match none of
 * the units tested for, so pairs pass through whole.
 */
#include "text/CsvTextParser.h"

#include "engine/core/Utf16.h"

namespace {

constexpr char16_t LF = 10;
constexpr char16_t CR = 13;
constexpr char16_t TAB = 9;
constexpr char16_t COMMA = 44;
constexpr char16_t QUOTE = 34;

std::u16string_view Trim(std::u16string_view value) {
    while (!value.empty() && CsvTextParser::IsWhiteSpace(value.front())) {
        value.remove_prefix(1);
    }
    while (!value.empty() && CsvTextParser::IsWhiteSpace(value.back())) {
        value.remove_suffix(1);
    }
    return value;
}

}  // namespace

bool CsvTextParser::IsWhiteSpace(char16_t unit) {
    // The Unicode White_Space characters; all of them lie in the basic multilingual plane.
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x85 || unit == 0xA0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F ||
           unit == 0x205F || unit == 0x3000;
}

int CsvTextParser::SelectColumn(std::u16string_view header, std::uint8_t language) {
    std::u16string_view wanted;
    if (language == 0) {
        wanted = u"EN";
    } else if (language == 1) {
        wanted = u"PL";
    } else {
        return -1;
    }
    int column = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = header.find(COMMA, start);
        std::u16string_view name =
            header.substr(start, comma == std::u16string_view::npos ? header.npos : comma - start);
        // A CR before the header's LF is trimmed off, so PL also matches in a file with CRLF line
        // ends.
        if (column > 0 && Trim(name) == wanted) {
            return column;
        }
        if (comma == std::u16string_view::npos) {
            return -1;
        }
        start = comma + 1;
        ++column;
    }
}

std::string CsvTextParser::CleanField(std::u16string_view raw) {
    // Trimming comes before the quotes are dropped, so spaces inside quotes stay. Example: "say
    // ""hi""" loses its outer quotes, then each doubled quote becomes one, which gives say "hi".
    std::u16string_view value = Trim(raw);
    if (!value.empty() && value.front() == QUOTE) {
        value.remove_prefix(1);
    }
    if (!value.empty() && value.back() == QUOTE) {
        value.remove_suffix(1);
    }
    std::u16string cleaned;
    cleaned.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        char16_t unit = value[i];
        if (unit == QUOTE && i + 1 < value.size() && value[i + 1] == QUOTE) {
            ++i;  // a doubled quote stands for one
        } else if (unit == CR || unit == TAB) {
            continue;
        }
        cleaned.push_back(unit);
    }
    return engine::Utf16::ToUtf8(cleaned);
}

CsvTextParser::Result CsvTextParser::Parse(std::u16string_view text, std::uint8_t language, TextTable& table,
                                           std::string& duplicateKey) {
    std::size_t headerEnd = text.find(LF);
    if (headerEnd == std::u16string_view::npos || headerEnd == 0) {
        return Result::NO_HEADER;
    }
    int column = SelectColumn(text.substr(0, headerEnd), language);
    if (column < 0) {
        return Result::NO_COLUMN;
    }
    bool quoted = false;
    int field = 0;
    std::size_t fieldStart = headerEnd;  // the first field's raw text begins with the header's LF
    std::string key;
    std::string value;  // kept across records: a short record reuses the text of the one before
    for (std::size_t i = headerEnd + 1; i < text.size(); ++i) {
        char16_t unit = text[i];
        bool fieldEnds = false;
        bool recordEnds = false;
        if (unit == QUOTE) {
            // A doubled quote inside a quoted field closes and reopens it, so the state is right
            // again after the second one. A closing quote as the text's last unit ends the record
            // without an LF.
            if (!quoted) {
                quoted = true;
            } else if (i + 1 == text.size()) {
                fieldEnds = recordEnds = true;
            } else {
                quoted = false;
            }
        } else if (unit == COMMA && !quoted) {
            fieldEnds = true;
        } else if (unit == LF && !quoted) {
            fieldEnds = recordEnds = true;
        }
        if (!fieldEnds) {
            continue;
        }
        // For PL in PLAY,Play,Graj field 0 gives the key, field 1 is passed over and field 2 gives
        // Graj.
        if (field == 0 || field == column) {
            std::string cleaned = CleanField(text.substr(fieldStart, i - fieldStart));
            (field == 0 ? key : value) = std::move(cleaned);
        }
        fieldStart = i + 1;
        quoted = false;
        if (!recordEnds) {
            ++field;
            continue;
        }
        // emplace leaves an existing entry as it is, so the first text of a key wins. An empty
        // line is a record with an empty key, so a second empty line ends the parse here.
        if (!table.emplace(key, value).second) {
            duplicateKey = key;
            return Result::DUPLICATE_KEY;
        }
        field = 0;
    }
    return Result::OK;
}
