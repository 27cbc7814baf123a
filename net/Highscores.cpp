#include "net/Highscores.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "hud/ScoreCounter.h"
#include "hud/TextBox.h"
#include "persistence/SafeFile.h"
#include "persistence/ValueReader.h"
#include "persistence/ValueWriter.h"

namespace {

// Nicknames come from other players through the server and are shown in rich text: a "<" in one
// must not open a markup tag, so it is shown as a look-alike that the layout does not parse.
std::string PlainNick(const std::string& nick) {
    std::string out;
    out.reserve(nick.size());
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

void Highscores::AddWorldScore(const std::string& nick, std::int64_t score) {
    worldRecords.push_back({nick, score});
}

void Highscores::AddLocalScore(const std::string& nick, std::int64_t score) {
    auto before = std::find_if(localRecords.begin(), localRecords.end(),
                               [score](const Score& queued) { return queued.score <= score; });
    localRecords.insert(before, Score{nick, score});
    Save();
}

Message Highscores::GetSubmitScoreMessage() const {
    int count = static_cast<int>(localRecords.size());
    Message message(count * 136 + 4);
    message.WriteShort(CLIENT_PUT_SCORE);
    message.WriteShort(static_cast<std::int16_t>(count));
    for (const Score& entry : localRecords) {
        message.WriteUTF8(entry.nick);
        message.WriteLong(entry.score);
    }
    return message;
}

bool Highscores::ParseWorldTable(Message& reply, std::vector<Score>& table) {
    table.clear();
    std::int16_t count = 0;
    if (!reply.ReadShort(count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        Score entry;
        if (!reply.ReadUTF8(entry.nick) || !reply.ReadLong(entry.score)) {
            table.clear();
            return false;
        }
        table.push_back(std::move(entry));
    }
    return true;
}

bool Highscores::ReadWorldHighscores(Message& reply, bool logEntries) {
    ClearWorldHighscores();
    std::vector<Score> table;
    if (!ParseWorldTable(reply, table)) {
        return false;
    }
    for (const Score& entry : table) {
        if (logEntries) {
            engine::Log::Info(entry.nick + " " + std::to_string(entry.score));
        }
        AddWorldScore(entry.nick, entry.score);
    }
    return true;
}

int Highscores::GetWorldPosition(const std::string& n, std::int64_t s) const {
    for (std::size_t i = 0; i < worldRecords.size(); ++i) {
        if (worldRecords[i].nick == n && worldRecords[i].score == s) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

void Highscores::SetBigText(std::uint8_t id, const std::vector<std::string>& data) {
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
    if (localRecords.size() == 1) {
        const Score& entry = localRecords[0];
        int position = GetWorldPosition(entry.nick, entry.score);
        if (position > 0) {
            SetBigText(TextBox::TEXT_CONGRATULATIONS_SCORE_ACCEPTED,
                       {PlainNick(entry.nick), ScoreCounter::NumberWithSpaces(entry.score),
                        std::to_string(position)});
        } else {
            SetBigText(TextBox::TEXT_REGRETS_SCORE_REJECTED,
                       {PlainNick(entry.nick), ScoreCounter::NumberWithSpaces(entry.score)});
        }
    } else if (localRecords.size() > 1) {
        std::vector<std::string> data;
        bool anyPlaced = false;
        for (const Score& entry : localRecords) {
            int position = GetWorldPosition(entry.nick, entry.score);
            anyPlaced = anyPlaced || position > 0;
            data.push_back(PlainNick(entry.nick));
            data.push_back(std::to_string(entry.score));
            data.push_back(std::to_string(position));
        }
        SetBigText(TextBox::TEXT_MULTI_RESULT, data);
        const std::function<void()>& sound = anyPlaced ? playCrowdHappy : playCrowdDisappointed;
        if (sound) {
            sound();
        }
    }
    localRecords.clear();
    Save();
}

void Highscores::Save() {
    ValueWriter writer;
    std::size_t count = std::min(localRecords.size(), MAX_FILE_ENTRIES);
    writer.WriteInt16(static_cast<std::int16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        writer.WriteString(localRecords[i].nick);
        writer.WriteInt64(localRecords[i].score);
        engine::Log::Info("highscore saved " + localRecords[i].nick + " " +
                          std::to_string(localRecords[i].score));
    }
    std::string error;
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
        records.push_back(std::move(entry));
    }
    return true;
}

bool Highscores::Load() {
    localRecords.clear();
    if (!SafeFile::Exists(path)) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool loaded = SafeFile::Read(path, bytes, error) && ParseFile(bytes, localRecords, error);
    for (const Score& entry : localRecords) {
        engine::Log::Info("highscore loaded " + entry.nick + " " + std::to_string(entry.score));
    }
    if (!loaded) {
        engine::Log::Error("Load highscores exception " + error);
        return false;
    }
    engine::Log::Info("highscores loaded from " + path);
    return true;
}
