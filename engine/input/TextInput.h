#pragma once
// Typed text for an editing field: while a field has asked for it (Start), the platform's text
// events (UTF-8, so letters of any keyboard layout arrive as typed), the editing keys (Backspace,
// Enter, Escape) and pastes from the clipboard are queued; the field takes them once per frame.
// Start also brings up the on-screen keyboard where the platform has one. Main thread only.

#include <string>
#include <vector>

namespace engine {

class TextInput {
public:
    enum class Kind { Text, Backspace, Enter, Escape };
    struct Event {
        Kind kind = Kind::Text;
        std::string text;  ///< UTF-8, for Text (typed or pasted)
    };

    /// A field wants typing: text events start (and the on-screen keyboard shows).
    static void Start();
    /// The field is done: text events stop, the queue is dropped.
    static void Stop();
    static bool IsActive();
    /// The events since the last call, oldest first.
    static std::vector<Event> Take();

    // Feeding (the platform's event translation and tests); ignored while not active.
    static void Typed(const std::string& utf8);
    static void Key(Kind kind);
    /// Pastes the clipboard's text (the platform reads it).
    static void Paste();
};

}  // namespace engine
