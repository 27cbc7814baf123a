#pragma once
// A scrolling text panel of the HUD (the big one shows the about text, the privacy policy and
// every highscore screen). SetText turns a numeric text id plus string data into the one string the
// panel shows, from the keys of the panel's LocalizedText; Compose is that composition on its own,
// so that what the player reads can be checked without a scene. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "hud/HudComponent.h"

class LocalizedText;
class Scroll;
namespace engine {
class RenderTexture;
}

class TextBox : public HudComponent {
public:
    static constexpr std::uint8_t TEXT_EMPTY = 0;
    static constexpr std::uint8_t TEXT_ABOUT = 1;
    static constexpr std::uint8_t TEXT_GAME_SAVED_WARNING = 2;
    static constexpr std::uint8_t TUTORIAL_0 = 78;
    static constexpr std::uint8_t TUTORIAL_30 = 108;  ///< has no text
    static constexpr std::uint8_t TUTORIAL_37 = 115;
    static constexpr std::uint8_t TEXT_SUBMITTING_SINGLE_SCORE = 116;
    static constexpr std::uint8_t TEXT_SUBMITTING_MULTI_SCORE = 117;
    static constexpr std::uint8_t TEXT_FETCHING_HIGHSCORES = 118;
    static constexpr std::uint8_t TEXT_HIGHSCORES = 119;
    static constexpr std::uint8_t TEXT_NO_RECORDS = 120;
    static constexpr std::uint8_t TEXT_SERVER_ERROR_TRY_LATER = 121;
    static constexpr std::uint8_t TEXT_CONNECT_FAILED = 122;
    static constexpr std::uint8_t TEXT_SUBMIT_CONNECT_FAILED = 123;
    static constexpr std::uint8_t TEXT_CONNECTION_FAILED_TRY_LATER = 124;
    static constexpr std::uint8_t TEXT_SUBMIT_CONNECTION_FAILED_TRY_LATER = 125;
    static constexpr std::uint8_t TEXT_CONGRATULATIONS_SCORE_ACCEPTED = 126;
    static constexpr std::uint8_t TEXT_REGRETS_SCORE_REJECTED = 127;
    static constexpr std::uint8_t TEXT_MULTI_RESULT = 128;
    static constexpr std::uint8_t TEXT_SERVER_SUBMIT_ERROR = 129;
    static constexpr std::uint8_t TEXT_PRIVACY_POLICY = 143;

    /// The panel's text service (the LocalizedText on its own object); may be set later.
    explicit TextBox(LocalizedText* localizedTextIn = nullptr) : localizedText(localizedTextIn) {}

    /// Starts out of view and disabled; finds its scroll, text service and texture.
    void Awake() override;

    /// Composes the text of id with data and keeps both; ids without a text give "".
    void SetText(std::uint8_t id, const std::vector<std::string>& data = {});
    /// SetText(id, data), then brings the panel in.
    void GoIn(std::uint8_t id, const std::vector<std::string>& data = {});
    /// Joins the HUD's visible widgets and comes in.
    void GoIn() override;
    /// The id last set (0 at start).
    std::uint8_t GetText() const { return textID; }
    /// The composed string last set.
    const std::string& Text() const { return text; }

    /// The text of id with data, from the keys of texts. Missing data entries count as "".
    static std::string Compose(std::uint8_t id, const std::vector<std::string>& data, LocalizedText& texts);

    /// Touch routing (Hud::GetInput): a press starts a drag, a drag over the panel scrolls, a release
    /// ends it. All report the touch as used.
    bool PointerPressed(const engine::RaycastHit& hit) override;
    bool PointerDragged(const engine::RaycastHit& hit) override;
    bool PointerReleased(const engine::RaycastHit& hit) override;
    void GoOut() override;
    /// The automatic scroll, each frame while the panel is enabled (shown).
    void ManagedUpdate();
    /// The composed text, markup removed.
    std::string ShownText() const override;

    Scroll* scroll = nullptr;  ///< on the panel's own object
    LocalizedText* localizedText = nullptr;
    engine::Vector3 prevHitPoint{0.0f}, currHitPoint{0.0f};  ///< panel-local touch points
    float sensitivity = 10;                                  ///< scroll per unit of drag (scene-set)
    float characterSize = 1;  ///< character scale handed to the scroll (scene-set)
    bool dragging = false;
    float autoScrollTimer = 0;  ///< s since the text was set or the finger released
    float autoScrollSpeed = 1;  ///< scene units per second
    bool enabled = false;       ///< the panel is in: its automatic scroll runs
    std::shared_ptr<engine::RenderTexture> renderTexture;

    static constexpr float AUTO_SCROLL_PAUSE = 3.0f;   ///< s at the top before scrolling
    static constexpr float AUTO_SCROLL_RESET = 10.0f;  ///< s until the view jumps back to the top

private:
    void ShowPanel(bool shown);

    std::uint8_t textID = 0;
    std::string text;
};
