/*
 * Composes the string for a text id, hands it to the Scroll on the same object and shows or hides
 * the panel. Compose depends only on its arguments, the localized texts and the build's version
 * string; SetText keeps its result and restarts the automatic scroll timer. While the panel is
 * enabled, ManagedUpdate moves the view unless a drag is going on. Touches and the automatic
 * scroll both act through Scroll, which keeps the view within its bounds.
 */
#include "hud/TextBox.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/RichText.h"
#include "hud/Hud.h"
#include "hud/Scroll.h"
#include "text/LocalizedText.h"

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "0"
#endif

namespace {

constexpr float PIXELS_PER_UNIT = 220.0f;  // texels of the panel's texture per scene unit

using Replacements = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Replaces every placeholder of the template in one pass, so a nickname that happens to contain
// a placeholder ("_SCORE_") is shown as typed instead of being replaced in turn.
std::string Fill(const std::string& text, Replacements replacements) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        bool replaced = false;
        for (const auto& [placeholder, value] : replacements) {
            // Placeholders are tried in list order at each position and the first match wins. The
            // inserted value goes straight to the output and at moves past the placeholder, so the
            // value is never scanned.
            if (std::string_view(text).substr(at).starts_with(placeholder)) {
                out += value;
                at += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text[at++];
        }
    }
    return out;
}

const std::string& Item(const std::vector<std::string>& data, std::size_t index) {
    // The function returns a reference, so the fallback for a missing entry has to outlive the
    // call.
    static const std::string missing;
    return index < data.size() ? data[index] : missing;
}

std::string Accepted(LocalizedText& texts, const std::string& nick, const std::string& score,
                     const std::string& position) {
    return Fill(texts.Get("CONGRATULATIONS_SCORE_ACCEPTED"),
                {{"_NICK_", nick}, {"_SCORE_", score}, {"_POSITION_", position}});
}

std::string Rejected(LocalizedText& texts, const std::string& nick, const std::string& score) {
    return Fill(texts.Get("REGRETS_SCORE_REJECTED"), {{"_NICK_", nick}, {"_SCORE_", score}});
}

}  // namespace

void TextBox::Awake() {
    // A service passed to the constructor is kept; the lookup only fills a gap.
    if (localizedText == nullptr) {
        localizedText = GetObject().GetComponentOptional<LocalizedText>();
    }
    scroll = GetObject().GetComponentOptional<Scroll>();
    renderTexture = TextTexture(PIXELS_PER_UNIT);
    ShowPanel(false);
    enabled = false;
}

void TextBox::SetText(std::uint8_t id, const std::vector<std::string>& data) {
    autoScrollTimer = 0;
    textID = id;
    text = localizedText != nullptr ? Compose(id, data, *localizedText) : std::string();
    // The scroll's camera is null until Scroll::Start has run; before that only the composed
    // string is kept and nothing is laid out.
    if (scroll != nullptr && scroll->eye != nullptr) {
        scroll->SetText(renderTexture, text, characterSize);
    }
}

void TextBox::GoIn() {
    if (Hud::instance != nullptr) {
        Hud::instance->AddVisibleComponent(this);
    }
    ShowPanel(true);
    enabled = true;
}

void TextBox::GoOut() {
    ShowPanel(false);
    enabled = false;
    // Hiding the panel in the middle of a drag may mean no release arrives, and a flag left set
    // would hold up the automatic scroll the next time it is shown.
    dragging = false;
}

// The panel's own mesh and collider; its text mesh stays drawn for the private camera.
void TextBox::ShowPanel(bool shown) {
    if (auto* renderer = GetObject().GetComponentOptional<engine::MeshRenderer>()) {
        renderer->enabled = shown;
    }
    if (auto* collider = GetObject().GetComponentOptional<engine::Collider>()) {
        collider->SetEnabled(shown);
    }
}

bool TextBox::PointerPressed(const engine::RaycastHit& hit) {
    // The press point becomes the current point, so the first drag step is measured from it and
    // not from the end of an earlier drag.
    currHitPoint = GetTransform().InverseTransformPoint(hit.point);
    dragging = true;
    return true;
}

bool TextBox::PointerDragged(const engine::RaycastHit& hit) {
    // Off the panel the stored points stay as they are, so a finger that comes back scrolls by the
    // whole distance from its last point on the panel.
    if (hit.object == &GetObject()) {
        prevHitPoint = currHitPoint;
        currHitPoint = GetTransform().InverseTransformPoint(hit.point);
        if (scroll != nullptr) {
            // The difference is previous minus current, so the text follows the finger: 0.1
            // upwards at sensitivity 10 moves the view by -1, towards later lines.
            scroll->ScrollY(sensitivity * (prevHitPoint.y - currHitPoint.y));
        }
    }
    return true;
}

bool TextBox::PointerReleased(const engine::RaycastHit& hit) {
    (void)hit;
    dragging = false;
    autoScrollTimer = 0;
    return true;
}

void TextBox::ManagedUpdate() {
    if (dragging || scroll == nullptr) {
        return;
    }
    const float dt = engine::Time::DeltaTime();
    if (scroll->IsMore()) {
        // The timer stops growing once it passes the pause and the view then moves down in each
        // frame. It is not cleared at the end of the text, so after an undisturbed run the last
        // lines rest for about 10 - 3 = 7 seconds before the jump to the top.
        if (autoScrollTimer < AUTO_SCROLL_PAUSE) {
            autoScrollTimer += dt;
        } else {
            scroll->ScrollY(-autoScrollSpeed * dt);
        }
    } else {
        autoScrollTimer += dt;
        // Text that fits the view also comes here, since IsMore is false for it; the reset then
        // just renders the same view again.
        if (autoScrollTimer >= AUTO_SCROLL_RESET) {
            scroll->ResetCamera();
            autoScrollTimer = 0;
        }
    }
}

std::string TextBox::ShownText() const {
    return engine::RichText::Strip(text);
}

void TextBox::GoIn(std::uint8_t id, const std::vector<std::string>& data) {
    // The text is set before the panel is shown, so the panel does not come in with the previous
    // text.
    SetText(id, data);
    GoIn();
}

std::string TextBox::Compose(std::uint8_t id, const std::vector<std::string>& data, LocalizedText& texts) {
    // This paragraph is added where sending a score failed; the same errors without a submission
    // leave it out.
    auto dontWorry = [&texts] { return "\n\n" + texts.Get("DONT_WORRY_ABOUT_SCORE"); };
    // Tutorial ids map to keys by their distance from TUTORIAL_0: id 90 reads "TUTORIAL_12". This
    // range is handled before the switch, which therefore has no tutorial cases.
    if (id >= TUTORIAL_0 && id <= TUTORIAL_37) {
        return id == TUTORIAL_30 ? std::string() : texts.Get("TUTORIAL_" + std::to_string(id - TUTORIAL_0));
    }
    switch (id) {
        case TEXT_ABOUT:
            return Fill(texts.Get("ABOUT_GAME"), {{"__VERSION__", KORVANE_VERSION}});
        case TEXT_GAME_SAVED_WARNING:
            return texts.Get("GAME_SAVED_WARNING");
        case TEXT_SUBMITTING_SINGLE_SCORE:
            return Fill(texts.Get("SUBMITTING_SINGLE_SCORE"),
                        {{"_NICK_", Item(data, 0)}, {"_SCORE_", Item(data, 1)}});
        case TEXT_SUBMITTING_MULTI_SCORE: {
            std::string out = texts.Get("SUBMITTING_MULTI_SCORE");
            // data holds pairs of nickname and score. Testing i + 1 against the size drops an
            // incomplete last pair and also copes with empty data, where size() - 1 would wrap
            // around.
            for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
                out += "\n\n" + data[i] + "\n" + data[i + 1];
            }
            return out;
        }
        case TEXT_FETCHING_HIGHSCORES:
            return texts.Get("FETCHING_HIGHSCORES");
        case TEXT_HIGHSCORES: {
            std::string out;
            // Each record takes three entries: "1", "nick", "5 000" become "1. nick" with "5 000"
            // on the next line. An incomplete last record is left out.
            for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
                out += (i == 0 ? "" : "\n") + data[i] + ". " + data[i + 1] + "\n" + data[i + 2];
            }
            return out;
        }
        case TEXT_NO_RECORDS:
            return texts.Get("NO_RECORDS");
        case TEXT_SERVER_ERROR_TRY_LATER:
            return texts.Get("SERVER_ERROR_TRY_LATER");
        case TEXT_CONNECT_FAILED:
            return texts.Get("CONNECT_FAILED");
        case TEXT_SUBMIT_CONNECT_FAILED:
            return texts.Get("CONNECT_FAILED") + dontWorry();
        case TEXT_CONNECTION_FAILED_TRY_LATER:
            return texts.Get("CONNECTION_FAILED_TRY_LATER");
        case TEXT_SUBMIT_CONNECTION_FAILED_TRY_LATER:
            return texts.Get("CONNECTION_FAILED_TRY_LATER") + dontWorry();
        case TEXT_CONGRATULATIONS_SCORE_ACCEPTED:
            return Accepted(texts, Item(data, 0), Item(data, 1), Item(data, 2));
        case TEXT_REGRETS_SCORE_REJECTED:
            return Rejected(texts, Item(data, 0), Item(data, 1));
        case TEXT_MULTI_RESULT: {
            std::string out;
            for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
                out += i == 0 ? "" : "\n\n";
                // The third entry of each triple is the position, and the exact string "0" there
                // selects the rejection text.
                out += data[i + 2] == "0" ? Rejected(texts, data[i], data[i + 1])
                                          : Accepted(texts, data[i], data[i + 1], data[i + 2]);
            }
            return out;
        }
        case TEXT_SERVER_SUBMIT_ERROR:
            return texts.Get("SERVER_ERROR_TRY_LATER") + dontWorry();
        case TEXT_PRIVACY_POLICY:
            return texts.Get("PRIVACY_POLICY_TEXT");
        default:
            return std::string();
    }
}
