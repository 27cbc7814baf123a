#include <gtest/gtest.h>

#include "engine/core/Utf16.h"
#include "text/CsvTextParser.h"

namespace {

struct Parsed {
    CsvTextParser::Result result;
    TextTable table;
    std::string duplicateKey;
};

Parsed Parse(std::string_view csv, std::uint8_t language) {
    Parsed parsed;
    parsed.result =
        CsvTextParser::Parse(engine::Utf16::FromUtf8(csv), language, parsed.table, parsed.duplicateKey);
    return parsed;
}

}  // namespace

TEST(CsvTextParser, SelectsTheLanguageColumnByItsTrimmedExactHeader) {
    struct Case {
        const char* header;
        std::uint8_t language;
        int column;
    };
    const Case cases[] = {
        {"KEY,EN,PL", 0, 1},  {"KEY,EN,PL", 1, 2},    {"KEY,EN, PL ", 1, 2},    {"KEY,EN,\tPL\r", 1, 2},
        {"KEY,en,pl", 0, -1}, {"KEY,en,pl", 1, -1},   {"EN,PL", 0, -1},         {"PL,EN,PL", 1, 2},
        {"KEY,EN,PL", 2, -1}, {"KEY,PL,EN,PL", 1, 1}, {"KEY,\"EN\",PL", 0, -1}, {"KEY", 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvTextParser::SelectColumn(engine::Utf16::FromUtf8(c.header), c.language), c.column)
            << c.header << " language " << int(c.language);
    }
}

TEST(CsvTextParser, ReadsQuotesLineBreaksAndCleansTheTexts) {
    struct Case {
        const char* csv;
        std::uint8_t language;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"KEY,EN,PL\nHELLO,Hello,Cześć\n", 0, "HELLO", "Hello"},
        {"KEY,EN,PL\nHELLO,Hello,Cześć\n", 1, "HELLO", "Cześć"},
        // a doubled quote becomes one, the comma inside quotes stays, the next column is not merged
        {"KEY,EN,PL\nQ,\"Say \"\"hi\"\", friend\",Powiedz\n", 0, "Q", "Say \"hi\", friend"},
        {"KEY,EN,PL\nQ,\"Say \"\"hi\"\", friend\",Powiedz\n", 1, "Q", "Powiedz"},
        // LF inside quotes stays, CR and TAB inside are removed, inner edge spaces stay, outer are trimmed
        {"KEY,EN,PL\nML,  \" two\r\n\tlines \"  ,x\n", 0, "ML", " two\nlines "},
        // CRLF line ends, also after the header's last column
        {"KEY,EN,PL\r\nA,Alpha,Alfa\r\nB,Beta,Beta2\r\n", 1, "B", "Beta2"},
        {"KEY,EN,PL\r\nA,Alpha,Alfa\r\nB,Beta,Beta2\r\n", 1, "A", "Alfa"},
        // white space around keys is trimmed, including other Unicode spaces
        {"KEY,EN,PL\n\xC2\xA0 K \t,v,w\n", 0, "K", "v"},
        // a quoted last field whose closing quote is the text's last character ends the record
        {"KEY,EN,PL\nA,a,b\nLAST,x,\"ostatni\"", 1, "LAST", "ostatni"},
        {"KEY,EN,PL\nA,a,\"b\"", 1, "A", "b"},
        // an empty text is a text
        {"KEY,EN,PL\nEMPTY,,\n", 0, "EMPTY", ""},
        // a record shorter than the selected column keeps the text of the record before it
        {"KEY,EN,PL\nA,a,b\nSHORT\n", 1, "SHORT", "b"},
        {"KEY,EN,PL\nSHORT\n", 1, "SHORT", ""},
    };
    for (const Case& c : cases) {
        Parsed parsed = Parse(c.csv, c.language);
        EXPECT_EQ(parsed.result, CsvTextParser::Result::OK) << c.csv;
        auto found = parsed.table.find(c.key);
        ASSERT_NE(found, parsed.table.end()) << c.csv;
        EXPECT_EQ(found->second, c.text) << c.csv;
    }
}

TEST(CsvTextParser, AddsARecordOnlyWhenItsEndIsSeen) {
    struct Case {
        const char* csv;
        std::size_t size;
    };
    const Case cases[] = {
        {"KEY,EN,PL\nA,a,b\nB,c,d", 1},      // last line without LF is dropped
        {"KEY,EN,PL\nA,a,b\nB,c,\"d\"", 2},  // unless it ends with a closing quote
        {"KEY,EN,PL\nA,a,b\nB,\"c\",d", 1},  // a quoted field that is not last does not help
        {"KEY,EN,PL\nA,a,\"b\nB,c,d\n", 0},  // an open quote swallows the rest
        {"KEY,EN,PL\nA,a,\"b\"\"", 0},       // a closing quote at the end, but the quotes reopened
        {"KEY,EN,PL\n", 0},
        {"KEY,EN,PL\n\n", 1},  // a blank line is a record with the empty key
    };
    for (const Case& c : cases) {
        Parsed parsed = Parse(c.csv, 1);
        EXPECT_EQ(parsed.result, CsvTextParser::Result::OK) << c.csv;
        EXPECT_EQ(parsed.table.size(), c.size) << c.csv;
    }
}

TEST(CsvTextParser, ReportsMissingHeaderColumnAndDuplicateKeys) {
    EXPECT_EQ(Parse("", 0).result, CsvTextParser::Result::NO_HEADER);
    EXPECT_EQ(Parse("KEY,EN,PL", 0).result, CsvTextParser::Result::NO_HEADER);
    EXPECT_EQ(Parse("\nKEY,EN,PL\nA,a,b\n", 0).result, CsvTextParser::Result::NO_HEADER);
    EXPECT_EQ(Parse("KEY,en,pl\nA,a,b\n", 0).result, CsvTextParser::Result::NO_COLUMN);

    Parsed parsed = Parse("KEY,EN,PL\nA,a,b\nB,c,d\nA,e,f\nC,g,h\n", 0);
    EXPECT_EQ(parsed.result, CsvTextParser::Result::DUPLICATE_KEY);
    EXPECT_EQ(parsed.duplicateKey, "A");
    EXPECT_EQ(parsed.table, (TextTable{{"A", "a"}, {"B", "c"}}));  // the first A stays, C is never read
}
