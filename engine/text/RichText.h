#pragma once
// The colour markup of texts: <color="#rrggbb">…</color>, <color=#rrggbbaa>, <color=yellow> (a
// name), nested; <b>, <i> and <size=…> tags are dropped. Parse turns UTF-8 markup into characters
// with their colour; Strip gives the text as a player reads it. A tag that is not one of these stays
// as typed.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class RichText {
public:
    struct Character {
        char32_t code = 0;
        Color color{1.0f};
    };
    /// The characters of utf8 with their colours (base where no tag says otherwise); with rich off
    /// every character, tags included, has the base colour.
    static std::vector<Character> Parse(std::string_view utf8, const Color& base, bool rich = true);
    /// The text without its markup (UTF-8).
    static std::string Strip(std::string_view utf8);
    /// A colour value of a tag: "#rgb", "#rrggbb", "#rrggbbaa" or a name; false when unknown.
    static bool ParseColor(std::string_view value, Color& color);
};

}  // namespace engine
