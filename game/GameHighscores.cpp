// The world highscore flow: the nickname dialog after a game, submitting the queued scores and
// fetching the world table. Each frame of a highscore state polls the connection and takes at most one
// received message; every visit to the server is one connection, closed at its end.

#include <string>

#include "camera/MainCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "hud/MenuButton.h"
#include "hud/MenuLogo.h"
#include "hud/MenuTitle.h"
#include "hud/TextBox.h"
#include "net/Connection.h"
#include "net/Highscores.h"
#include "net/NicknameRules.h"
#include "text/LocalizedText.h"

namespace {
constexpr int CONNECT_DELAY = 1000;  // ms before each connect attempt
// Compared after trimming, so blanks around it do not get it through.
constexpr const char* RESERVED_NICK = "_NICK_";

// Strips blanks at both ends and keeps inner ones: "  Al " has its first letter at 2 and its last
// at 3, giving a length of 2 and "Al".
std::string Trimmed(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(space);
    // Text that is empty or all blanks has no first letter, and substr would throw on npos.
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}
}  // namespace

// Picks where the flow starts: scores waiting to be sent go first, then a table already fetched,
// and only then a fetch. It opens no connection itself; the frame methods do that from the state
// set here.
void Game::ShowHighscore() {
    highscores->bigTextBox =
        Hud::instance->bigTextBox;  // the HUD finds its widgets after this controller starts
    if (highscores->IsScoreToSubmit()) {
        highscores->ShowSubmitScoreText();
        state = STATE_SUBMIT_SCORE;
    } else if (highscores->HasWorldRecords()) {
        highscores->ShowHighscoresText();
        Hud::instance->highscoresButtonRefresh->GoIn();
        state = STATE_HIGHSCORES;
    } else {
        highscores->ShowFetchingText();
        state = STATE_FETCH_HIGHSCORES;
    }
}

// Makes the choice afresh, so a failed submission is tried again as long as its scores are still
// queued.
void Game::RetryHighscore() {
    ShowHighscore();
}

void Game::RefreshHighscore() {
    // Without a stored table ShowHighscore falls through to fetching, unless scores are waiting to
    // be sent.
    highscores->ClearWorldHighscores();
    ShowHighscore();
}

// A refused nickname empties the box, shows the reason and leaves the state alone, so the player
// can type again. An accepted one ends in ShowHighscore, which moves to another state, so a second
// call for the same game does nothing.
void Game::TextEntered(InputBox& input) {
    if (state != STATE_GET_NICK) {
        return;
    }
    LocalizedText& texts = *Hud::instance->localizedText;
    const std::string nick = Trimmed(input.GetText());
    if (nick == RESERVED_NICK) {
        input.SetText("");
        input.SetErrorText(texts.Get("INVALID_TEXT"));
        return;
    }
    if (input.GetNumberOfUnicodeChars() > NicknameRules::MAX_CHARACTERS) {
        input.SetText("");
        input.SetErrorText(texts.Get("TEXT_TOO_LONG"));
        return;
    }
    // The server refuses a request that carries a nickname its rules reject, and with it every
    // score queued behind it: such a nickname is refused here instead.
    const std::string refused = NicknameRules::Check(nick);
    // Characters and bytes are limited separately: a nickname of few enough characters can still
    // exceed MAX_BYTES when its characters take several bytes each.
    if (!refused.empty()) {
        input.SetText("");
        input.SetErrorText(
            texts.Get(nick.size() > NicknameRules::MAX_BYTES ? "TEXT_TOO_LONG" : "INVALID_TEXT"));
        return;
    }
    // Must come before LeaveGameOver, which resets the table, and before ShowHighscore, which
    // looks for scores to send.
    highscores->AddLocalScore(nick, score);
    // The config is written only when the nickname has changed.
    if (nick != userNick) {
        userNick = nick;
        SaveConfig();
    }
    LeaveGameOver();
    Hud* hud = Hud::instance;
    hud->korvaneLogo->GoIn();
    hud->pinballLogo->GoIn();
    hud->companyLogo->GoIn();
    hud->title->GoIn(MenuTitle::WORLD_HIGHSCORES);
    hud->bigTextBox->GoIn(TextBox::TEXT_EMPTY);
    hud->backButtonCloseHighscores->GoIn();
    hud->engineSpeaker->Play();
    hud->menuMusicSpeaker->Play();
    ShowHighscore();
}

void Game::Confirmed(InputBox& input) {
    TextEntered(input);
}

// Leaves without recording the score. The state check keeps a late call from resetting the table
// again.
void Game::Cancelled(InputBox& input) {
    (void)input;
    if (state != STATE_GET_NICK) {
        return;
    }
    LeaveGameOver();
    ShowMainMenuScreen(true);
    Hud::instance->engineSpeaker->Play();
    Hud::instance->menuMusicSpeaker->Play();
    state = STATE_MAIN_MENU;
}

// The dialog closes and the table goes back under the menus.
void Game::LeaveGameOver() {
    Hud::instance->inputBox->Hide();
    mainCamera->ReturnToAnimation();
    // Both callers start the menu sounds after this method returns, so the stop has to happen here
    // first.
    StopAllSounds();
    StopMusic();
    ResetTable();
}

// Handles one state per frame; a state set by a handler gets its own work on the next frame.
void Game::HighscoresFrame() {
    switch (state) {
        case STATE_SUBMIT_SCORE:
            SubmitScoreFrame();
            break;
        case STATE_SUBMIT_SCORE_RESPONSE:
            SubmitScoreResponseFrame();
            break;
        case STATE_FETCH_HIGHSCORES:
            FetchHighscoresFrame();
            break;
        case STATE_FETCH_HIGHSCORES_RESPONSE:
            FetchHighscoresResponseFrame();
            break;
        default:  // HIGHSCORES and GET_NICK wait for the player
            break;
    }
}

// Polled every frame until the connection settles: a closed one is opened, an open one carries the
// request, and a failure ends the visit. When a long queue needs another request, the connection
// is still open from the last answer, so the next part goes out on it without a new connect.
void Game::SubmitScoreFrame() {
    switch (connection->GetState()) {
        case Connection::STATE_CLOSED:
            connection->Open(CONNECT_DELAY);
            break;
        case Connection::STATE_CONNECTED:
            connection->SendMessage(highscores->GetSubmitScoreMessage());
            state = STATE_SUBMIT_SCORE_RESPONSE;
            break;
        case Connection::STATE_CONNECT_FAILED:
            HighscoresFailed(TextBox::TEXT_SUBMIT_CONNECT_FAILED);
            break;
        case Connection::STATE_IO_FAILED:
            HighscoresFailed(TextBox::TEXT_SUBMIT_CONNECTION_FAILED_TRY_LATER);
            break;
        default:  // connecting
            break;
    }
}

// Looks at the connection first, so a failure while waiting is reported instead of waiting for an
// answer.
void Game::SubmitScoreResponseFrame() {
    switch (connection->GetState()) {
        case Connection::STATE_IO_FAILED:
            HighscoresFailed(TextBox::TEXT_SUBMIT_CONNECTION_FAILED_TRY_LATER);
            return;
        case Connection::STATE_CONNECT_FAILED:
            HighscoresFailed(TextBox::TEXT_SUBMIT_CONNECT_FAILED);
            return;
        case Connection::STATE_CONNECTED:
            break;
        default:
            return;
    }
    std::optional<Message> message = connection->GetMessage();
    // No answer yet; the next frame asks again.
    if (!message) {
        return;
    }
    std::int16_t code = 0;
    if (!message->ReadShort(code)) {
        return;
    }
    if (code == Highscores::SERVER_PUT_SCORE_ERROR) {
        engine::Log::Info("SERVER_PUT_SCORE_ERROR");
        HighscoresFailed(TextBox::TEXT_SERVER_SUBMIT_ERROR);
        return;
    }
    // A message with another code is dropped and the wait goes on, just as for one too short to
    // hold a code.
    if (code != Highscores::SERVER_HIGHSCORES) {
        return;
    }
    engine::Log::Info("SERVER_HIGHSCORES");
    // A table that cannot be read returns before SubmissionAnswered, so the scores are not marked
    // as answered.
    if (!highscores->ReadWorldHighscores(*message, true)) {
        engine::Log::Info("SERVER_HIGHSCORES malformed");
        HighscoresFailed(TextBox::TEXT_SERVER_SUBMIT_ERROR);
        return;
    }
    highscores->SubmissionAnswered();
    // Checked after SubmissionAnswered, which has to account for the part just sent before the
    // rest is looked at.
    if (highscores->IsScoreToSubmit()) {
        state = STATE_SUBMIT_SCORE;  // the next part of a queue longer than one request takes
        return;
    }
    highscores->ShowResults();
    Hud::instance->highscoresButtonOk->GoIn();
    HighscoresFinished();
}

void Game::FetchHighscoresFrame() {
    switch (connection->GetState()) {
        case Connection::STATE_CLOSED:
            connection->Open(CONNECT_DELAY);
            break;
        case Connection::STATE_CONNECTED: {
            // Two bytes hold the whole request, a single short code.
            Message request(2);
            request.WriteShort(Highscores::CLIENT_GET_HIGHSCORES);
            connection->SendMessage(std::move(request));
            state = STATE_FETCH_HIGHSCORES_RESPONSE;
            break;
        }
        case Connection::STATE_CONNECT_FAILED:
            HighscoresFailed(TextBox::TEXT_CONNECT_FAILED);
            break;
        case Connection::STATE_IO_FAILED:
            HighscoresFailed(TextBox::TEXT_CONNECTION_FAILED_TRY_LATER);
            break;
        default:
            break;
    }
}

// Works like the submission's wait, but one readable table ends the visit, since there is no queue
// to continue.
void Game::FetchHighscoresResponseFrame() {
    switch (connection->GetState()) {
        case Connection::STATE_IO_FAILED:
            HighscoresFailed(TextBox::TEXT_CONNECTION_FAILED_TRY_LATER);
            return;
        case Connection::STATE_CONNECT_FAILED:
            HighscoresFailed(TextBox::TEXT_CONNECT_FAILED);
            return;
        case Connection::STATE_CONNECTED:
            break;
        default:
            return;
    }
    std::optional<Message> message = connection->GetMessage();
    if (!message) {
        return;
    }
    std::int16_t code = 0;
    if (!message->ReadShort(code)) {
        return;
    }
    if (code == Highscores::SERVER_HIGHSCORES_ERROR) {
        engine::Log::Info("SERVER_HIGHSCORES_ERROR");
        HighscoresFailed(TextBox::TEXT_SERVER_ERROR_TRY_LATER);
        return;
    }
    if (code != Highscores::SERVER_HIGHSCORES) {
        return;
    }
    engine::Log::Info("SERVER_HIGHSCORES");
    if (!highscores->ReadWorldHighscores(*message)) {
        engine::Log::Info("SERVER_HIGHSCORES malformed");
        HighscoresFailed(TextBox::TEXT_SERVER_ERROR_TRY_LATER);
        return;
    }
    highscores->ShowHighscoresText();
    Hud::instance->highscoresButtonRefresh->GoIn();
    HighscoresFinished();
}

// Ends the visit in a state that only waits for the player, so nothing is retried until the button
// is pressed.
void Game::HighscoresFailed(std::uint8_t text) {
    Hud::instance->bigTextBox->SetText(text);
    Hud::instance->highscoresButtonRetry->GoIn();
    HighscoresFinished();
}

void Game::HighscoresFinished() {
    Hud::instance->engineSpeaker->Play();
    // Closing lets the next visit start from a closed connection and open a fresh one, instead of
    // meeting this visit's failure again.
    connection->Close();
    state = STATE_HIGHSCORES;
}
