/*
 * Carries scores from entry to result: they wait in localRecords, a request copies a batch of them
 * to inFlight, and the server's answer moves that batch out of the queue and into answered.
 * ShowResults then looks each answered score up in worldRecords, so the world table has to be read
 * before it for the places to be right. Adding a score and having a batch answered both rewrite
 * the file at once, which keeps unsent scores across a restart.
 */
#include "net/Highscores.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "hud/ScoreCounter.h"
#include "hud/TextBox.h"
#include "net/NicknameRules.h"
#include "net/WorldTableReply.h"
#include "persistence/SafeFile.h"
#include "persistence/ValueReader.h"
#include "persistence/ValueWriter.h"

namespace {

// Nicknames come from other players through the server and are shown in rich text: a "<" in one
// must not open a markup tag, so it is shown as a look-alike that the layout does not parse.
std::string PlainNick(const std::string& nick) {
    std::string out;
    out.reserve(nick.size());
    // Working byte by byte is fine for UTF-8, because no byte of a multi-byte character equals
    // "<". The look-alike is longer than the character it replaces, so the result may outgrow the
    // reserve.
    for (char c : nick) {
        if (c == '<') {
            out += "\u2039";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

Highscores::Highscores(std::string pathIn) : path(std::move(pathIn)) {}

// The order of calls is the ranking: places are later worked out from the index in worldRecords.
void Highscores::AddWorldScore(const std::string& nick, std::int64_t score) {
    worldRecords.push_back({nick, score});
}

void Highscores::AddLocalScore(const std::string& nick, std::int64_t score) {
    // Keeps the queue in descending order. With 90, 50, 10 queued, a new 50 goes in at index 1,
    // ahead of the older 50; equal entries are kept, not merged.
    auto before = std::find_if(localRecords.begin(), localRecords.end(),
                               [score](const Score& queued) { return queued.score <= score; });
    localRecords.insert(before, Score{nick, score, nextAge++});
    Save();
}

// The batch is copied and stays queued until SubmissionAnswered, so a request that gets no answer
// loses nothing. Calling this again replaces the batch in flight.
Message Highscores::GetSubmitScoreMessage() {
    // A request over the server's limit would be refused whole, and its 16-bit count would wrap.
    // The oldest MAX_SUBMIT_PAIRS go first, in queue order.
    inFlight = localRecords;
    if (inFlight.size() > MAX_SUBMIT_PAIRS) {
        std::vector<std::uint64_t> ages;
        for (const Score& entry : localRecords) {
            ages.push_back(entry.age);
        }
        // Finds the age of the last entry that still fits. With a limit of 3 and ages 7, 2, 9, 4
        // the third smallest is 7, so only the entry aged 9 is left out. Ages come from one
        // counter and are unique, so exactly MAX_SUBMIT_PAIRS entries remain.
        std::nth_element(ages.begin(), ages.begin() + MAX_SUBMIT_PAIRS - 1, ages.end());
        const std::uint64_t newest = ages[MAX_SUBMIT_PAIRS - 1];
        std::erase_if(inFlight, [newest](const Score& entry) { return entry.age > newest; });
    }
    int count = static_cast<int>(inFlight.size());
    // Only a starting size: the 4 covers the two shorts, and a pair takes 12 bytes plus its
    // nickname. Longer nicknames make the message grow.
    Message message(count * 136 + 4);
    message.WriteShort(CLIENT_PUT_SCORE);
    message.WriteShort(static_cast<std::int16_t>(count));
    for (const Score& entry : inFlight) {
        message.WriteUTF8(entry.nick);
        message.WriteLong(entry.score);
    }
    return message;
}

void Highscores::SubmissionAnswered() {
    for (const Score& sent : inFlight) {
        // Matched by age because two queued scores may have the same nickname and score, which
        // operator== cannot tell apart.
        auto queued = std::find_if(localRecords.begin(), localRecords.end(),
                                   [&sent](const Score& entry) { return entry.age == sent.age; });
        if (queued != localRecords.end()) {
            localRecords.erase(queued);
        }
        answered.push_back(sent);
    }
    inFlight.clear();
    // Without this the answered scores would still be in the file and would be queued again by the
    // next Load.
    Save();
}

bool Highscores::ReadWorldHighscores(Message& reply, bool logEntries) {
    ClearWorldHighscores();
    std::vector<WorldTableEntry> table;
    // Entries reach worldRecords only after the whole reply has parsed, so a broken reply cannot
    // leave half a table.
    if (!ReadWorldTable(reply, table)) {
        return false;
    }
    for (const WorldTableEntry& entry : table) {
        if (logEntries) {
            engine::Log::Info(NicknameRules::Escape(entry.nick) + " " + std::to_string(entry.score));
        }
        AddWorldScore(entry.nick, entry.score);
    }
    return true;
}

// Gives the 1-based place of the first row with this nickname and score, or 0 when there is none.
// Identical pairs therefore share one place.
int Highscores::GetWorldPosition(const std::string& n, std::int64_t s) const {
    for (std::size_t i = 0; i < worldRecords.size(); ++i) {
        if (worldRecords[i].nick == n && worldRecords[i].score == s) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

void Highscores::SetBigText(std::uint8_t id, const std::vector<std::string>& data) {
    // Before the HUD is wired there is no box, and the text is dropped, not kept for later.
    if (bigTextBox != nullptr) {
        bigTextBox->SetText(id, data);
    }
}

void Highscores::ShowSubmitScoreText() {
    if (localRecords.size() == 1) {
        SetBigText(TextBox::TEXT_SUBMITTING_SINGLE_SCORE,
                   {PlainNick(localRecords[0].nick), ScoreCounter::NumberWithSpaces(localRecords[0].score)});
        return;
    }
    // A flat list with two strings per score. An empty queue also ends up here and passes an empty
    // list.
    std::vector<std::string> data;
    for (const Score& entry : localRecords) {
        data.push_back(PlainNick(entry.nick));
        data.push_back(ScoreCounter::NumberWithSpaces(entry.score));
    }
    SetBigText(TextBox::TEXT_SUBMITTING_MULTI_SCORE, data);
}

void Highscores::ShowFetchingText() {
    SetBigText(TextBox::TEXT_FETCHING_HIGHSCORES, {});
}

void Highscores::ShowHighscoresText() {
    if (worldRecords.empty()) {
        SetBigText(TextBox::TEXT_NO_RECORDS, {});
        return;
    }
    // Three strings per row: place, nickname, score. The colour tags are real markup, which is why
    // the nickname between them has to go through PlainNick.
    std::vector<std::string> data;
    for (std::size_t i = 0; i < worldRecords.size(); ++i) {
        data.push_back("<color=\"#a6a6ff\">" + std::to_string(i + 1) + "</color>");
        data.push_back(PlainNick(worldRecords[i].nick));
        data.push_back("<color=\"yellow\">" + ScoreCounter::NumberWithSpaces(worldRecords[i].score) +
                       "</color>");
    }
    SetBigText(TextBox::TEXT_HIGHSCORES, data);
}

void Highscores::ShowResults() {
    if (answered.empty()) {
        // Answered without SubmissionAnswered: the request sent (or else the whole queue) was taken.
        if (inFlight.empty()) {
            inFlight = localRecords;
        }
        SubmissionAnswered();
    }
    const std::vector<Score> results = std::move(answered);
    // Leaves answered empty for the next visit; old entries there would be shown again and would
    // skip the fallback above.
    answered.clear();
    if (results.size() == 1) {
        const Score& entry = results[0];
        int position = GetWorldPosition(entry.nick, entry.score);
        if (position > 0) {
            SetBigText(TextBox::TEXT_CONGRATULATIONS_SCORE_ACCEPTED,
                       {PlainNick(entry.nick), ScoreCounter::NumberWithSpaces(entry.score),
                        std::to_string(position)});
        } else {
            SetBigText(TextBox::TEXT_REGRETS_SCORE_REJECTED,
                       {PlainNick(entry.nick), ScoreCounter::NumberWithSpaces(entry.score)});
        }
    } else if (results.size() > 1) {
        std::vector<std::string> data;
        bool anyPlaced = false;
        for (const Score& entry : results) {
            int position = GetWorldPosition(entry.nick, entry.score);
            // A single placed score is enough for the happy crowd.
            anyPlaced = anyPlaced || position > 0;
            data.push_back(PlainNick(entry.nick));
            data.push_back(std::to_string(entry.score));
            // Three strings per score, where place 0 stands for a score that is not in the world
            // table.
            data.push_back(std::to_string(position));
        }
        SetBigText(TextBox::TEXT_MULTI_RESULT, data);
        const std::function<void()>& sound = anyPlaced ? playCrowdHappy : playCrowdDisappointed;
        // The callbacks may be unset, and calling an empty std::function throws.
        if (sound) {
            sound();
        }
    }
    Save();
}

void Highscores::Save() {
    ValueWriter writer;
    // The file's 16-bit count holds at most MAX_FILE_ENTRIES; a longer queue keeps its highest scores.
    std::size_t count = std::min(localRecords.size(), MAX_FILE_ENTRIES);
    // Count, then nickname and score for each entry: ParseFile reads the same order, so the two
    // must change together. The age is not written.
    writer.WriteInt16(static_cast<std::int16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        writer.WriteString(localRecords[i].nick);
        writer.WriteInt64(localRecords[i].score);
        engine::Log::Info("highscore saved " + NicknameRules::Escape(localRecords[i].nick) + " " +
                          std::to_string(localRecords[i].score));
    }
    std::string error;
    // A failed write is only logged. The queue stays in memory, and the next Save tries again with
    // all of it.
    if (!SafeFile::Write(path, writer.Bytes(), error)) {
        engine::Log::Error("Save highscores exception " + error);
        return;
    }
    engine::Log::Info("highscores saved to " + path);
}

bool Highscores::ParseFile(std::span<const std::uint8_t> bytes, std::vector<Score>& records,
                           std::string& error) {
    ValueReader reader(bytes);
    std::int16_t count = 0;
    if (!reader.ReadInt16(count)) {
        error = reader.Error();
        return false;
    }
    // A negative count holds no entries: the queue is empty, not broken.
    for (int i = 0; i < count; ++i) {
        Score entry;
        if (!reader.ReadString(entry.nick) || !reader.ReadInt64(entry.score)) {
            error = reader.Error();
            return false;
        }
        // Appended as soon as it is complete: a file that announces 3 entries but ends inside the
        // third yields 2 records and false.
        records.push_back(std::move(entry));
    }
    return true;
}

bool Highscores::Load() {
    // Cleared before the file is looked for, so a missing file leaves an empty queue.
    localRecords.clear();
    if (!SafeFile::Exists(path)) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::vector<Score> read;
    bool loaded = SafeFile::Read(path, bytes, error) && ParseFile(bytes, read, error);
    // Runs even when loading failed, so the entries read before the damage are still queued
    // although the result is false.
    for (Score& entry : read) {
        const std::string printable = NicknameRules::Escape(entry.nick);
        std::string refused = NicknameRules::Check(entry.nick);
        if (refused.empty() && entry.score < 0) {
            refused = "negative score";
        }
        if (!refused.empty()) {
            engine::Log::Error("Load highscores dropped " + printable + " " + std::to_string(entry.score) +
                               ": " + refused);
            continue;
        }
        engine::Log::Info("highscore loaded " + printable + " " + std::to_string(entry.score));
        // Ages follow file order, and refused entries use none up.
        entry.age = nextAge++;
        localRecords.push_back(std::move(entry));
    }
    if (!loaded) {
        engine::Log::Error("Load highscores exception " + error);
        return false;
    }
    engine::Log::Info("highscores loaded from " + path);
    return true;
}
