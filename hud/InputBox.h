#pragma once
// The modal nickname dialog of the game over: a title, a message, one text field with a placeholder,
// an error line and OK and Cancel. It shows what it is given and reports the player's actions to the
// controller (Game::TextEntered, Confirmed, Cancelled), which checks the nickname. While it is open the
// HUD's own touch handling is paused and the dialog reads input itself (ManagedUpdate, driven by the
// HUD): typed UTF-8 text, Backspace, Enter (done), Escape (cancel), a paste, and taps on its field
// (which bring up the on-screen keyboard where there is one) and buttons. Its labels are 3D text
// meshes of its children. Found by the HUD as "Canvas/InputBox".

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Object;
class TextMesh;
}  // namespace engine

class InputBox : public engine::Component {
public:
    std::string title, message, placeHolderText, error, okButtonText, cancelButtonText;
    /// Most user-perceived characters the field takes (scene-set); the controller checks the nickname.
    int characterLimit = 64;

    /// Finds its labels and hides itself until shown.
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
    void SetText(const std::string& t);
    void SetPlaceholderText(const std::string& t);
    void SetErrorText(const std::string& t);
    /// User-perceived characters of the field's text (a base letter with its marks counts once).
    int GetNumberOfUnicodeChars() const;

    /// The OK and Cancel buttons' objects (what taps hit and the menu focus moves between).
    engine::Object* OkButton() const { return okButton; }
    engine::Object* CancelButton() const { return cancelButton; }

    /// One frame of the open dialog's input: typing, editing keys, taps.
    void ManagedUpdate();
    /// Appends typed or pasted UTF-8 (controls dropped, up to the character limit).
    void Type(const std::string& utf8);
    /// Removes the last user-perceived character.
    void Backspace();

private:
    void Refresh();
    engine::TextMesh* Label(const char* path) const;

    std::string text;
    bool shown = false;
    float caretTime = 0;
    engine::TextMesh *titleLabel = nullptr, *messageLabel = nullptr, *fieldLabel = nullptr,
                     *placeholderLabel = nullptr, *errorLabel = nullptr, *okLabel = nullptr,
                     *cancelLabel = nullptr;
    engine::Object *field = nullptr, *okButton = nullptr, *cancelButton = nullptr;
};
