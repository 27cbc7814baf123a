#pragma once
// The player's highscore lists: the queue of scores entered on this device and not yet taken by
// the server (kept in highscores.dat so it survives a closed app or an unreachable server), and
// the last world table received. Builds the submit request, reads the world-table reply and puts
// the highscore screen's texts on the HUD's big text box. Owned by Game; main thread only.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "net/Message.h"
#include "net/Protocol.h"

class TextBox;

class Highscores {
public:
    // Message codes of the highscore protocol (int16 at the start of every payload).
    static constexpr std::int16_t CLIENT_GET_HIGHSCORES = Protocol::CLIENT_GET_HIGHSCORES;
    static constexpr std::int16_t CLIENT_PUT_SCORE = Protocol::CLIENT_PUT_SCORE;
    static constexpr std::int16_t SERVER_PING = Protocol::SERVER_PING;
    static constexpr std::int16_t SERVER_WELCOME = Protocol::SERVER_WELCOME;
    static constexpr std::int16_t SERVER_HIGHSCORES = Protocol::SERVER_HIGHSCORES;
    static constexpr std::int16_t SERVER_HIGHSCORES_ERROR = Protocol::SERVER_HIGHSCORES_ERROR;
    static constexpr std::int16_t SERVER_PUT_SCORE_ERROR = Protocol::SERVER_PUT_SCORE_ERROR;

    /// The file's 16-bit count bounds how many queued scores one file holds.
    static constexpr std::size_t MAX_FILE_ENTRIES = 32767;
    /// Most (nickname, score) pairs the server takes in one CLIENT_PUT_SCORE (its default limit).
    static constexpr std::size_t MAX_SUBMIT_PAIRS = Protocol::DEFAULT_MAX_PAIRS;

    struct Score {
        std::string nick;
        std::int64_t score = 0;
        /// When it was queued, for sending the oldest first (not in the file: loaded entries count
        /// as older than any added since, in file order).
        std::uint64_t age = 0;
        bool operator==(const Score& other) const { return nick == other.nick && score == other.score; }
    };

    /// path: the highscores.dat file (Game's saveHighscoresPath).
    explicit Highscores(std::string path);

    bool IsScoreToSubmit() const { return !localRecords.empty(); }
    bool HasWorldRecords() const { return !worldRecords.empty(); }
    void ClearWorldHighscores() { worldRecords.clear(); }
    void AddWorldScore(const std::string& nick, std::int64_t score);
    /// Queues the score before the first one less than or equal to it, then saves the file.
    void AddLocalScore(const std::string& nick, std::int64_t score);

    /// The CLIENT_PUT_SCORE request for the oldest queued scores, at most MAX_SUBMIT_PAIRS of them,
    /// oldest first; they are the scores in flight until SubmissionAnswered.
    Message GetSubmitScoreMessage();
    /// The server took the scores in flight: they leave the queue (and its file) and count among
    /// the results ShowResults shows.
    void SubmissionAnswered();
    /// Scores in flight (sent and not yet answered).
    const std::vector<Score>& InFlight() const { return inFlight; }
    /// Reads a SERVER_HIGHSCORES body (after its code) into the world table. A reply whose count is
    /// negative, that ends before the entries its count announces or that holds bytes after its last
    /// entry leaves the table empty and returns false: treat it like a server error. logEntries logs
    /// every entry as nickname + " " + score.
    bool ReadWorldHighscores(Message& reply, bool logEntries = false);

    void ShowSubmitScoreText();
    void ShowFetchingText();
    void ShowHighscoresText();
    /// After the server answered the submissions of a visit: shows where each answered score placed,
    /// plays the crowd sound for several, and saves the queue. Scores still queued that were never
    /// sent count as answered now (the way a single request of the whole queue behaves).
    void ShowResults();

    /// Reads highscores.dat into the queue; false when missing or unreadable. Entries the nickname
    /// rules refuse (or with a negative score) are dropped with an error line: the server would
    /// refuse every request that carried them.
    bool Load();
    void Save();
    /// The file's layout read from bytes: entries read before a failure stay in records.
    static bool ParseFile(std::span<const std::uint8_t> bytes, std::vector<Score>& records,
                          std::string& error);

    const std::vector<Score>& LocalRecords() const { return localRecords; }
    const std::vector<Score>& WorldRecords() const { return worldRecords; }
    const std::string& Path() const { return path; }

    /// Where the texts go: the HUD's big text box (set when the controller wires the HUD).
    TextBox* bigTextBox = nullptr;
    /// The HUD's crowd sounds, played by ShowResults for several queued scores.
    std::function<void()> playCrowdHappy;
    std::function<void()> playCrowdDisappointed;

private:
    int GetWorldPosition(const std::string& n, std::int64_t s) const;
    void SetBigText(std::uint8_t id, const std::vector<std::string>& data);

    std::string path;
    std::vector<Score> localRecords;
    std::vector<Score> worldRecords;
    std::vector<Score> inFlight;  ///< sent, not yet answered
    std::vector<Score> answered;  ///< taken by the server in this visit, for ShowResults
    std::uint64_t nextAge = 0;
};
