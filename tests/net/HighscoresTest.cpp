/*
 * Checks a score list made of two parts: a queue of local scores, saved to disk on each add, and a
 * world table filled from a server reply. The tests use real files in a temporary directory and
 * read the log to tell a reported failure from a silent one. Numbers are little-endian in the file
 * but big-endian in messages. The last tests feed both parts to a text box and check the shown
 * text, ending with the results, which empty the queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TestTexts.h"
#include "hud/TextBox.h"
#include "net/Highscores.h"
#include "persistence/SafeFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Scores = std::vector<Highscores::Score>;

class HighscoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-highscores-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer; each test thus gets a directory of its own.
        directory = mkdtemp(pattern.data());
        path = (directory / "highscores.dat").string();
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    Bytes FileBytes() {
        Bytes bytes;
        std::string error;
        SafeFile::Read(path, bytes, error);
        return bytes;
    }
    void WriteFile(const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    /// A SERVER_HIGHSCORES reply after its code, as the server sends it.
    static Message Reply(const Scores& table, int announced = -1) {
        Message message;
        // A negative announced stands for the real number of entries; 3 with two entries makes a
        // reply that ends too early.
        message.WriteShort(static_cast<std::int16_t>(announced < 0 ? table.size() : announced));
        for (const auto& entry : table) {
            message.WriteUTF8(entry.nick);
            message.WriteLong(entry.score);
        }
        // Rebuilding the message from its payload puts the read position at the start and leaves
        // no spare capacity for a short reply to run into.
        return Message(Bytes(message.Payload().begin(), message.Payload().end()));
    }

    LogCapture log;
    std::filesystem::path directory;
    std::string path;
};

// Two entries, AB 1500 and C 20, in the file's little-endian layout.
const Bytes TWO_ENTRIES = {0x02, 0x00, 0x04, 'A', 0, 'B',  0, 0xDC, 0x05, 0, 0, 0, 0,
                           0,    0,    0x02, 'C', 0, 0x14, 0, 0,    0,    0, 0, 0, 0};

}  // namespace

// An equal score goes in front of those already queued: newer 500 lands between best 900 and older
// 500.
TEST_F(HighscoresTest, QueuesNewestFirstAmongEqualScores) {
    Highscores highscores(path);
    highscores.AddLocalScore("older", 500);
    highscores.AddLocalScore("best", 900);
    highscores.AddLocalScore("newer", 500);
    highscores.AddLocalScore("least", 10);
    EXPECT_EQ(highscores.LocalRecords(),
              (Scores{{"best", 900}, {"newer", 500}, {"older", 500}, {"least", 10}}));
}

// After two shorts of 2 comes AB, since 1500 beats 20: a four-byte length, the characters and an
// eight-byte score, where 0x05DC is 1500.
TEST_F(HighscoresTest, SubmitRequestCarriesTheQueueInOrder) {
    Highscores highscores(path);
    highscores.AddLocalScore("C", 20);
    highscores.AddLocalScore("AB", 1500);
    Message request = highscores.GetSubmitScoreMessage();
    const Bytes expected = {0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x41, 0x42, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0xDC, 0x00, 0x00, 0x00, 0x01,
                            0x43, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14};
    EXPECT_EQ(Bytes(request.Payload().begin(), request.Payload().end()), expected);
    EXPECT_EQ(request.Buffer().size(), 2u * 136 + 4);
}

TEST_F(HighscoresTest, FileRoundTripsAndLogsEachEntry) {
    {
        // AddLocalScore writes the file itself, so no save call is needed. AB exists only for the
        // second save, so its line is logged once.
        Highscores highscores(path);
        highscores.AddLocalScore("C", 20);
        highscores.AddLocalScore("AB", 1500);
    }
    EXPECT_EQ(FileBytes(), TWO_ENTRIES);
    EXPECT_EQ(log.Lines().back(), "highscores saved to " + path);
    EXPECT_EQ(log.Count("highscore saved AB 1500"), 1);
    Highscores loaded(path);
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.LocalRecords(), (Scores{{"AB", 1500}, {"C", 20}}));
    EXPECT_EQ(log.Count("highscore loaded AB 1500"), 1);
    EXPECT_EQ(log.Lines().back(), "highscores loaded from " + path);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(HighscoresTest, LoadsEmptyAndMissingFiles) {
    Highscores highscores(path);
    // A missing file fails without a log line, unlike one that is cut off, and a count of 0 is a
    // valid, empty queue.
    EXPECT_FALSE(highscores.Load());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(log.Errors().empty());
    WriteFile({0, 0});
    EXPECT_TRUE(highscores.Load());
    EXPECT_FALSE(highscores.IsScoreToSubmit());
}

// An entry is a length byte counting UTF-16 bytes, the text and an eight-byte score. With the
// two-byte count, AB ends at 2 + 1 + 4 + 8 = 15, so lengths 0 to 14 keep nothing and 15 to 25 keep
// AB.
TEST_F(HighscoresTest, CutOffFileKeepsTheEntriesReadBeforeTheCut) {
    // The first entry ends after byte 15; every shorter cut of the file fails to load.
    for (std::size_t length = 0; length < TWO_ENTRIES.size(); ++length) {
        WriteFile(Bytes(TWO_ENTRIES.begin(), TWO_ENTRIES.begin() + static_cast<long>(length)));
        Highscores highscores(path);
        highscores.AddWorldScore("untouched", 1);
        EXPECT_FALSE(highscores.Load()) << length;
        EXPECT_EQ(highscores.LocalRecords().size(), length >= 15 ? 1u : 0u) << length;
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_EQ(log.Errors().back().rfind("Load highscores exception ", 0), 0u) << log.Errors().back();
    }
}

TEST_F(HighscoresTest, ANegativeCountLoadsAsAnEmptyQueue) {
    // These bytes are -1 as a signed 16-bit count, which means no entries and not a failed load.
    WriteFile({0xFF, 0xFF});
    Highscores negative(path);
    EXPECT_TRUE(negative.Load());
    EXPECT_TRUE(negative.LocalRecords().empty());
}

// The parent directory does not exist, so the save inside AddLocalScore fails. One add gives one
// error line, and the score stays in memory.
TEST_F(HighscoresTest, SaveFailureLogsAndKeepsTheList) {
    Highscores highscores((directory / "missing" / "highscores.dat").string());
    highscores.AddLocalScore("AB", 10);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("Save highscores exception ", 0), 0u);
    EXPECT_EQ(highscores.LocalRecords(), (Scores{{"AB", 10}}));
}

TEST_F(HighscoresTest, ReadsTheWorldTableOrTreatsAShortReplyAsAnError) {
    Highscores highscores(path);
    Message good = Reply({{"X", 300}, {"Y", 200}});
    EXPECT_TRUE(highscores.ReadWorldHighscores(good));
    EXPECT_EQ(highscores.WorldRecords(), (Scores{{"X", 300}, {"Y", 200}}));

    struct Case {
        const char* name;
        Message reply;
    };
    Case cases[] = {
        {"announces three, holds two", Reply({{"X", 300}, {"Y", 200}}, 3)},
        {"no count", Message(Bytes{})},
        {"string longer than the reply", Message(Bytes{0, 1, 0, 0, 0, 9, 'a'})},
        {"score cut off", Message(Bytes{0, 1, 0, 0, 0, 1, 'a', 0, 0, 0})},
    };
    // Each object starts with an old record, to show that a failed read drops the earlier table as
    // well as the entries read before the cut, such as X and Y in the first case.
    for (Case& c : cases) {
        Highscores held(path);
        held.AddWorldScore("old", 1);
        EXPECT_FALSE(held.ReadWorldHighscores(c.reply)) << c.name;
        EXPECT_FALSE(held.HasWorldRecords()) << c.name;
    }
    // A count of 0 succeeds and replaces X and Y with an empty table; only the return value tells
    // this from a failed read.
    Message none = Reply({});
    EXPECT_TRUE(highscores.ReadWorldHighscores(none));
    EXPECT_FALSE(highscores.HasWorldRecords());
}

TEST_F(HighscoresTest, ShowsTheTextsOfTheHighscoreScreen) {
    TestTexts texts;
    TextBox box(&texts.Texts());
    Highscores highscores(path);
    highscores.bigTextBox = &box;

    highscores.ShowHighscoresText();
    EXPECT_EQ(box.GetText(), TextBox::TEXT_NO_RECORDS);
    highscores.ShowFetchingText();
    EXPECT_EQ(box.Text(), "Fetching");

    highscores.AddLocalScore("Ala", 1234567);
    highscores.ShowSubmitScoreText();
    EXPECT_EQ(box.Text(), "Sending 1 234 567 of Ala");
    highscores.AddLocalScore("Bob", 20);
    highscores.ShowSubmitScoreText();
    EXPECT_EQ(box.Text(), "Sending\n\nAla\n1 234 567\n\nBob\n20");

    // The table keeps the order of the reply, so 5000 stays above 1234567. The nickname's opening
    // bracket is shown as U+2039, so it cannot start a colour tag.
    Message table = Reply({{"<color=red>Eve", 5000}, {"Ala", 1234567}});
    ASSERT_TRUE(highscores.ReadWorldHighscores(table));
    highscores.ShowHighscoresText();
    EXPECT_EQ(box.Text(),
              "<color=\"#a6a6ff\">1</color>. \u2039color=red>Eve\n<color=\"yellow\">5 000</color>\n"
              "<color=\"#a6a6ff\">2</color>. Ala\n<color=\"yellow\">1 234 567</color>");
}

// A score's place is the position of the first world entry with the same nickname, case included,
// and the same score: AB 50 at positions 2 and 3 is 2. A single score gets an accepted or rejected
// text and no crowd sound; with two, the happy sound plays if one placed and the disappointed one
// if none did.
TEST_F(HighscoresTest, ResultsShowWhereEachScorePlacedAndEmptyTheQueue) {
    TestTexts texts;
    TextBox box(&texts.Texts());
    int happy = 0, disappointed = 0;
    struct Case {
        const char* name;
        Scores queued;
        Scores world;
        std::uint8_t id;
        std::string text;
        int happy, disappointed;
    };
    const Case cases[] = {
        {"one placed, the higher of two equal entries",
         {{"AB", 50}},
         {{"X", 90}, {"AB", 50}, {"AB", 50}},
         TextBox::TEXT_CONGRATULATIONS_SCORE_ACCEPTED,
         "AB 50 is 2",
         0,
         0},
        {"one not placed (nickname differs in case)",
         {{"ab", 50}},
         {{"AB", 50}},
         TextBox::TEXT_REGRETS_SCORE_REJECTED,
         "ab 50 out",
         0,
         0},
        {"one with an empty table",
         {{"AB", 1500}},
         {},
         TextBox::TEXT_REGRETS_SCORE_REJECTED,
         "AB 1 500 out",
         0,
         0},
        {"two, one placed",
         {{"A", 1500}, {"B", 20}},
         {{"A", 1500}},
         TextBox::TEXT_MULTI_RESULT,
         "A 1500 is 1\n\nB 20 out",
         1,
         0},
        {"two, none placed",
         {{"A", 1500}, {"B", 20}},
         {{"Z", 9999}},
         TextBox::TEXT_MULTI_RESULT,
         "A 1500 out\n\nB 20 out",
         0,
         1},
    };
    for (const Case& c : cases) {
        happy = disappointed = 0;
        Highscores highscores(path);
        highscores.bigTextBox = &box;
        highscores.playCrowdHappy = [&] { ++happy; };
        highscores.playCrowdDisappointed = [&] { ++disappointed; };
        for (const auto& entry : c.queued) {
            highscores.AddLocalScore(entry.nick, entry.score);
        }
        for (const auto& entry : c.world) {
            highscores.AddWorldScore(entry.nick, entry.score);
        }
        highscores.ShowResults();
        EXPECT_EQ(box.GetText(), c.id) << c.name;
        EXPECT_EQ(box.Text(), c.text) << c.name;
        EXPECT_EQ(happy, c.happy) << c.name;
        EXPECT_EQ(disappointed, c.disappointed) << c.name;
        EXPECT_FALSE(highscores.IsScoreToSubmit()) << c.name;
        // A saved count of 0 shows that the queue was emptied on disk too, so a later Load does
        // not bring the scores back.
        EXPECT_EQ(FileBytes(), (Bytes{0, 0})) << c.name;
    }
}
