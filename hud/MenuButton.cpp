/*
 * Paints a menu button's caption and carries a press to the controller in two steps.
 * PointerReleased starts the press state and sets fireEvents; FirePressedEvents and FireOutEvents
 * report to Game only while that flag is set, so a button that goes out unpressed stays silent.
 * GoIn repaints before it changes the state, which picks up whatever changed while the button was
 * away. Changes made while it is in view appear at the next RenderText.
 */
#include "hud/MenuButton.h"

#include "engine/core/Object.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/RoundButton.h"
#include "hud/TextRenderer.h"
#include "text/LocalizedText.h"

const engine::Color MenuButton::bc{0.0f, 0.0f, 0.0f, 0.498f};
const engine::Color MenuButton::lbc{0.0f, 0.0f, 0.0f, 0.0f};
const engine::Color MenuButton::tcEnabled{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color MenuButton::tcDisabled{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Color MenuButton::oc{0.0f, 0.0f, 0.0f, 1.0f};

namespace {
constexpr int STATE_IN = 1, STATE_PRESSED = 2, STATE_OUT = 3;

// The key each caption shows; FREE_TEXT and the choice captions are built apart.
const char* CaptionKey(MenuButton::TEXT text) {
    using T = MenuButton::TEXT;
    switch (text) {
        case T::PLAY:
            return "PLAY";
        case T::SETTINGS:
            return "SETTINGS";
        case T::RESUME:
            return "RESUME";
        case T::TUTORIAL:
            return "TUTORIAL";
        case T::HIGHSCORES:
            return "HIGHSCORES";
        case T::ABOUT:
            return "ABOUT";
        case T::EXIT:
            return "EXIT";
        case T::YES:
            return "YES";
        case T::NO:
            return "NO";
        case T::LANGUAGE:
            return "LANGUAGE";
        case T::GRAPHICS:
            return "GRAPHICS";
        case T::SOUND:
            return "SOUND";
        case T::LANG_EN:
            return "LANG_EN";
        case T::LANG_PL:
            return "LANG_PL";
        case T::MUSIC:
            return "MUSIC";
        case T::SFX:
            return "SFX";
        case T::QUALITY:
            return "QUALITY";
        case T::RESOLUTION:
            return "RESOLUTION";
        case T::FRAME_RATE:
            return "FRAME_RATE";
        case T::RETRY:
            return "RETRY";
        case T::REFRESH:
            return "REFRESH";
        case T::OK:
            return "OK";
        // This key differs from the enumerator's name, so keys cannot be derived from the names.
        case T::PRIVACY_POLICY:
            return "PRIVACY_POLICY_2";
        default:
            // Caption turns this null into an empty string, so a new TEXT value stays blank until
            // it gets a case here.
            return nullptr;
    }
}

RoundButton* RoundChild(engine::Object& self, const char* path) {
    engine::Object* child = self.FindOptional(path);
    return child != nullptr ? child->GetComponentOptional<RoundButton>() : nullptr;
}
}  // namespace

void MenuButton::Awake() {
    AnimatedWidget::Awake();
    localizedText = GetObject().GetComponentOptional<LocalizedText>();
    plusButton = RoundChild(GetObject(), "buttonPlusAnchor/buttonPlus");
    minusButton = RoundChild(GetObject(), "buttonMinusAnchor/buttonMinus");
}

void MenuButton::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    RenderText();
    SetState(STATE_IN);
    // The two buttons move only as a pair: if either is missing, the other is left alone, here and
    // in GoOut.
    if (plusButton != nullptr && minusButton != nullptr) {
        plusButton->GoIn();
        minusButton->GoIn();
    }
}

void MenuButton::GoOut() {
    // fireEvents is left as it is, so a button pressed earlier still reports once it has gone out.
    SetState(STATE_OUT);
    if (plusButton != nullptr && minusButton != nullptr) {
        plusButton->GoOut();
        minusButton->GoOut();
    }
}

void MenuButton::SetFreeText(const std::string& t, bool render) {
    freeText = t;
    if (render) {
        RenderText();
    }
}

bool MenuButton::PointerReleased(const engine::RaycastHit& hit) {
    // The hit must be on this very object, so a hit on a child such as the plus button is refused,
    // as are disabled buttons, labels and non-clickable buttons.
    if (hit.object != &GetObject() || !isEnabled || type != BUTTON) {
        return false;
    }
    SetState(STATE_PRESSED);
    fireEvents = true;
    // Input stays paused from the press until FireOutEvents lifts it, which keeps a second press
    // from starting meanwhile.
    Hud::instance->inputPaused = true;
    return true;
}

void MenuButton::FirePressedEvents() {
    // The flag is not cleared here, because FireOutEvents still needs it for the second report.
    if (fireEvents) {
        Game::instance->ButtonPressed(*this);
    }
}

void MenuButton::FireOutEvents() {
    if (!fireEvents) {
        return;
    }
    // Lifted before the report, so that a pause the controller sets in ButtonOut, for instance by
    // opening an InputBox, is not undone.
    Hud::instance->PauseInput(false);
    // Cleared before the report: the controller may bring this same button in again.
    fireEvents = false;
    Game::instance->ButtonOut(*this);
}

std::string MenuButton::Caption() {
    // Free text comes first because it needs no LocalizedText; without that component the other
    // captions are empty.
    if (text == TEXT::FREE_TEXT) {
        return freeText;
    }
    if (localizedText == nullptr) {
        return "";
    }
    if (text == TEXT::YES_SELECTED || text == TEXT::NO_SELECTED) {
        std::string caption = localizedText->Get(text == TEXT::YES_SELECTED ? "YES" : "NO");
        // The mark goes on a second line: if the keys give "Yes" and "Selected", the caption is
        // "Yes\n(Selected)", and plain "Yes" when textData is false.
        if (textData) {
            caption += "\n(" + localizedText->Get("SELECTED") + ")";
        }
        return caption;
    }
    const char* key = CaptionKey(text);
    return key != nullptr ? localizedText->Get(key) : "";
}

void MenuButton::RenderText() {
    paintedCaption = Caption();
    if (type == LABEL) {
        paintedBackground = lbc;
        paintedTextColor = tcEnabled;
        paintedOutline = 1.0f;
    } else {
        paintedBackground = bc;
        // Labels ignore isEnabled, while both button types turn grey without it. SetEnabled does
        // not repaint, so the new colour waits for the next call.
        paintedTextColor = isEnabled ? tcEnabled : tcDisabled;
        paintedOutline = 0.0f;
    }
    // The painted values above are stored even when there is no renderer, so the getters still
    // answer.
    if (TextRenderer::instance != nullptr) {
        TextRenderer::instance->RenderText(TextTexture(), paintedCaption, paintedBackground, paintedTextColor,
                                           oc, paintedOutline);
    }
}
