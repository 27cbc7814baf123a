#pragma once
// The modal nickname dialog of the game over: a title, a message, one text field with a placeholder,
// an error line and OK and Cancel. It shows what it is given and reports the player's actions to the
// controller (Game::TextEntered, Confirmed, Cancelled), which checks the nickname. While it is open the
// HUD's own touch handling is paused. Found by the HUD as "Canvas/InputBox".

#include <string>

#include "engine/core/Component.h"

class InputBox : public engine::Component {
public:
    std::string title, message, placeHolderText, error, okButtonText, cancelButtonText;

    /// Hidden until shown.
    void Awake() override;

    /// Opens the dialog with these texts, the field pre-filled with i and no error.
    void Show(const std::string& t, const std::string& m, const std::string& i, const std::string& ph,
              const std::string& ok, const std::string& cancel);
    void Hide();
    bool IsShown() const { return shown; }

    /// The field's end-of-editing event (the keyboard's done key); the controller reads the field.
    void TextEntered(const std::string& text);
    /// The OK button.
    void Confirmed();
    /// The Cancel button.
    void Cancelled();

    /// The field's text as typed (not trimmed).
    const std::string& GetText() const { return text; }
    void SetText(const std::string& t) { text = t; }
    void SetPlaceholderText(const std::string& t) { placeHolderText = t; }
    void SetErrorText(const std::string& t) { error = t; }
    /// User-perceived characters of the field's text (a base letter with its marks counts once).
    int GetNumberOfUnicodeChars() const;

private:
    std::string text;
    bool shown = false;
};
