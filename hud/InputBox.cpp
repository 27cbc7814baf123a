/*
 * Runs a modal text dialog on stored strings: ManagedUpdate takes the frame's key events and taps,
 * edits the text or calls the controller, and Refresh copies the strings into the child labels.
 * Show and Hide are a pair, switching the object, the shown flag, text input and the HUD's input
 * pause together. A controller call may close the dialog in the middle of an update, so shown is
 * tested again before each event and touch. The setters store first and repaint after, so the
 * labels follow the strings.
 */
#include "hud/InputBox.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/text/TextMesh.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "net/NicknameRules.h"

namespace {
constexpr float CARET_PERIOD = 1.0f;  // s of one on-off blink

// The last code point of well-formed UTF-8 removed.
void PopCodePoint(std::string& utf8) {
    while (!utf8.empty()) {
        const auto byte = static_cast<unsigned char>(utf8.back());
        utf8.pop_back();
        // Continuation bytes have the form 10xxxxxx and do not end the loop: for C3 A9, A9 masks
        // to 0x80 and the loop goes on, then C3 masks to 0xC0 and it stops.
        if ((byte & 0xC0) != 0x80) {
            return;  // the lead byte (or an ASCII character) is gone: one code point removed
        }
    }
}
}  // namespace

// Null when the child or its text mesh is absent; Refresh skips null labels, so a scene may leave
// some out.
engine::TextMesh* InputBox::Label(const char* path) const {
    engine::Object* found = GetObject().FindOptional(path);
    return found != nullptr ? found->GetComponentOptional<engine::TextMesh>() : nullptr;
}

void InputBox::Awake() {
    titleLabel = Label("Title");
    messageLabel = Label("Message");
    fieldLabel = Label("InputField/Text");
    placeholderLabel = Label("InputField/Placeholder");
    errorLabel = Label("Error");
    okLabel = Label("OkButton/Text");
    cancelLabel = Label("CancelButton/Text");
    field = GetObject().FindOptional("InputField");
    okButton = GetObject().FindOptional("OkButton");
    cancelButton = GetObject().FindOptional("CancelButton");
    // Hide is not used here because it would also stop text input and lift the HUD's pause, though
    // no dialog has been opened yet.
    GetObject().SetActive(false);
    shown = false;
}

void InputBox::Show(const std::string& t, const std::string& m, const std::string& i, const std::string& ph,
                    const std::string& ok, const std::string& cancel) {
    GetObject().SetActive(true);
    shown = true;
    title = t;
    message = m;
    text = i;
    placeHolderText = ph;
    error.clear();
    okButtonText = ok;
    cancelButtonText = cancel;
    // Time zero lies in the visible half of the blink, so the Refresh below draws the caret at
    // once.
    caretTime = 0;
    Hud::instance->PauseInput(true);
    engine::TextInput::Start();
    Refresh();
}

void InputBox::Hide() {
    GetObject().SetActive(false);
    shown = false;
    engine::TextInput::Stop();
    Hud::instance->PauseInput(false);
}

void InputBox::TextEntered(const std::string&) {
    Game::instance->TextEntered(*this);
}

void InputBox::Confirmed() {
    Game::instance->Confirmed(*this);
}

void InputBox::Cancelled() {
    Game::instance->Cancelled(*this);
}

// The character limit is applied in Type, not here or in Show: a longer text stays as given, and
// typing adds nothing until enough has been deleted.
void InputBox::SetText(const std::string& t) {
    text = t;
    Refresh();
}

void InputBox::SetPlaceholderText(const std::string& t) {
    placeHolderText = t;
    Refresh();
}

void InputBox::SetErrorText(const std::string& t) {
    error = t;
    Refresh();
}

int InputBox::GetNumberOfUnicodeChars() const {
    return NicknameRules::CountCharacters(text);
}

void InputBox::Type(const std::string& utf8) {
    // Typed text is made well-formed, and line breaks and other controls a paste may carry are dropped.
    for (char32_t c : engine::Utf16::CodePoints(utf8)) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            continue;
        }
        std::u16string unit;
        // Code points above U+FFFF need a surrogate pair: U+1F600 gives v = 0xF600, so the units
        // are 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            unit = {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
        } else {
            unit = {static_cast<char16_t>(c)};
        }
        // Only a trial append shows whether a code point adds a character, since a combining mark
        // can join the last letter and still fit at the limit. On overflow the old text comes back
        // and the rest of the input is dropped.
        const std::string before = text;
        text += engine::Utf16::ToUtf8(unit);
        if (GetNumberOfUnicodeChars() > characterLimit) {
            text = before;
            break;
        }
    }
    Refresh();
}

void InputBox::Backspace() {
    const int count = GetNumberOfUnicodeChars();
    // Code points go until the count falls: for "e" plus U+0301 the count is 1, removing the mark
    // leaves it at 1, and removing the "e" makes it 0. The empty test ends the loop when the count
    // cannot fall.
    while (!text.empty() && GetNumberOfUnicodeChars() >= count) {
        PopCodePoint(text);
    }
    Refresh();
}

void InputBox::ManagedUpdate() {
    if (!shown) {
        return;
    }
    // Sampled before the clock moves, to be compared with caretIs at the end: a step from 0.48 s
    // to 0.51 s turns the caret off and causes one repaint.
    const bool caretWas = std::fmod(caretTime, CARET_PERIOD) < CARET_PERIOD * 0.5f;
    caretTime += engine::Time::DeltaTime();
    for (const engine::TextInput::Event& event : engine::TextInput::Take()) {
        if (!shown) {
            break;  // the controller closed the dialog on an earlier key
        }
        switch (event.kind) {
            case engine::TextInput::Kind::Text:
                Type(event.text);
                break;
            case engine::TextInput::Kind::Backspace:
                Backspace();
                break;
            case engine::TextInput::Kind::Enter:
                TextEntered(text);
                break;
            case engine::TextInput::Kind::Escape:
                Cancelled();
                break;
        }
    }
    // Taps: the first finger down in this frame, on the field or a button.
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (!shown || touch.phase != engine::TouchPhase::Began || touch.fromKey) {
            continue;  // a key's touch is no tap (Space types, Return is done)
        }
        const engine::RaycastHit hit = Hud::instance->CastRay(touch.x, touch.y);
        // A ray that hits nothing gives a null object and okButton is null if the scene lacks it,
        // so without the null test a miss could count as OK.
        if (hit.object != nullptr && hit.object == okButton) {
            Confirmed();
        } else if (hit.object != nullptr && hit.object == cancelButton) {
            Cancelled();
        } else if (hit.object != nullptr && hit.object == field) {
            engine::TextInput::Start();  // brings the on-screen keyboard back
        }
        // Stops after the first new touch, so two fingers landing together cannot press both
        // buttons.
        break;
    }
    const bool caretIs = std::fmod(caretTime, CARET_PERIOD) < CARET_PERIOD * 0.5f;
    if (shown && caretIs != caretWas) {
        Refresh();
    }
}

void InputBox::Refresh() {
    auto set = [](engine::TextMesh* label, const std::string& value) {
        if (label != nullptr) {
            label->SetText(value);
        }
    };
    set(titleLabel, title);
    set(messageLabel, message);
    // At 1.2 s the remainder 0.2 is below 0.5 and the bar shows; at 1.7 s a space replaces it.
    // ManagedUpdate repaints by the same test, so the two must stay alike.
    const bool caret = std::fmod(caretTime, CARET_PERIOD) < CARET_PERIOD * 0.5f;
    set(fieldLabel, text + (caret ? "|" : " "));
    set(placeholderLabel, text.empty() ? placeHolderText : std::string());
    set(errorLabel, error);
    set(okLabel, okButtonText);
    set(cancelLabel, cancelButtonText);
}
