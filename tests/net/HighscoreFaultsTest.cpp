// The world highscore flow of the game on the real table scene against a scripted server that answers
// garbage or drops the connection in the middle of its answer: each ends in its failure text with the
// queued scores kept; messages the flow does not wait for are skipped.

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ScriptedPeer.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/TextBox.h"
#include "net/Highscores.h"
#include "net/ServerAddress.h"
#include "tests/game/TableSceneFixture.h"

namespace {

using Bytes = ScriptedPeer::Bytes;

// A frame: 4-byte big-endian length, then the payload.
Bytes Frame(const Bytes& payload) {
    const auto n = static_cast<std::uint32_t>(payload.size());
    Bytes frame;
    frame.reserve(4 + payload.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame.push_back(static_cast<std::uint8_t>(n >> shift));
    }
    for (std::uint8_t byte : payload) {
        frame.push_back(byte);
    }
    return frame;
}

// SERVER_HIGHSCORES with one entry "A" 5, optionally followed by extra bytes.
Bytes WorldTable(std::int16_t count, const Bytes& extra = {}) {
    Bytes payload = {0, 2, static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
    if (count > 0) {
        const Bytes entry = {0, 0, 0, 1, 'A', 0, 0, 0, 0, 0, 0, 0, 5};
        payload.insert(payload.end(), entry.begin(), entry.end());
    }
    payload.insert(payload.end(), extra.begin(), extra.end());
    return payload;
}

class HighscoreFaults : public TableScene {
protected:
    void TearDown() override {
        if (server.joinable()) {
            server.join();
        }
        ServerAddress::SetHost("");
        TableScene::TearDown();
    }

    // The scripted server takes the service id and one request, then writes answer (and hangs up
    // when hangUp is set; otherwise it keeps the connection open, as the real server does).
    void Serve(Bytes answer, bool hangUp = false) {
        server = std::thread([this, answer, hangUp] {
            const int fd = peer.Accept();
            if (fd < 0) {
                return;
            }
            ScriptedPeer::Read(fd, 6);  // the service id frame
            const Bytes header = ScriptedPeer::Read(fd, 4);
            if (header.size() == 4) {
                ScriptedPeer::Read(fd, static_cast<std::size_t>(header[2] << 8 | header[3]));
            }
            ScriptedPeer::Write(fd, answer);
            if (hangUp) {
                ::shutdown(fd, SHUT_RDWR);  // the peer closes the descriptor itself
            }
        });
    }

    Game& StartedTable() {
        ServerAddress::SetHost("127.0.0.1:" + std::to_string(peer.Port()));
        Game& game = StartTable();
        RunFrames(150);
        return game;
    }

    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    ScriptedPeer peer;
    std::thread server;
};

TEST_F(HighscoreFaults, GarbageOrACutAnswerEndsInItsFailureTextAndKeepsTheQueue) {
    struct Case {
        const char* name;
        Bytes answer;
        std::uint8_t text;
        bool hangUp = false;
    };
    Bytes cut = Frame(WorldTable(1));
    cut.resize(cut.size() - 5);
    const Case cases[] = {
        {"a table with a negative count", Frame(WorldTable(-1)), TextBox::TEXT_SERVER_SUBMIT_ERROR},
        {"bytes after the last entry", Frame(WorldTable(1, {0xDE, 0xAD})), TextBox::TEXT_SERVER_SUBMIT_ERROR},
        {"a table shorter than its count", Frame(WorldTable(3)), TextBox::TEXT_SERVER_SUBMIT_ERROR},
        {"a frame length with the top bit set",
         {0x80, 0, 0, 2, 0, 2},
         TextBox::TEXT_SUBMIT_CONNECTION_FAILED_TRY_LATER},
        {"dropped in the middle of the answer", cut, TextBox::TEXT_SUBMIT_CONNECTION_FAILED_TRY_LATER, true},
        {"the refusal", Frame({0, 5}), TextBox::TEXT_SERVER_SUBMIT_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game& game = StartedTable();
        game.highscores->AddLocalScore("Ala", 500);
        Serve(c.answer, c.hangUp);
        game.ShowHighscore();
        ASSERT_TRUE(FramesUntil([&] { return game.state == Game::STATE_HIGHSCORES; }));
        EXPECT_EQ(Hud::instance->bigTextBox->GetText(), c.text);
        EXPECT_EQ(game.highscores->LocalRecords().size(), 1u);
        Highscores file(game.highscores->Path());
        ASSERT_TRUE(file.Load());
        EXPECT_EQ(file.LocalRecords().size(), 1u);
        server.join();
        loop.reset();
        std::filesystem::remove_all(dataDirectory);
        std::filesystem::create_directories(dataDirectory);
    }
}

TEST_F(HighscoreFaults, AMessageTheFetchDoesNotWaitForIsSkipped) {
    Game& game = StartedTable();
    Bytes answer = Frame({0, 0});  // a ping first
    const Bytes table = Frame(WorldTable(1));
    answer.insert(answer.end(), table.begin(), table.end());
    Serve(answer);
    game.ShowHighscore();
    EXPECT_EQ(game.state, Game::STATE_FETCH_HIGHSCORES);
    ASSERT_TRUE(FramesUntil([&] { return game.state == Game::STATE_HIGHSCORES; }));
    EXPECT_EQ(Hud::instance->bigTextBox->GetText(), TextBox::TEXT_HIGHSCORES);
    ASSERT_EQ(game.highscores->WorldRecords().size(), 1u);
    EXPECT_EQ(game.highscores->WorldRecords()[0].nick, "A");
}

}  // namespace
