#pragma once
// The backbox score display, a dot-matrix panel: the score counter and ten reusable message slots
// sit on a private layer that the display's own camera films, while the panel is in, into a small
// texture of one texel per dot; the panel shows that texture through a material that draws each
// texel as a round glowing dot. The controller queues messages (AddText), sets the score, brings the
// panel in and out and decides when a tap on it counts (SetPickable, Game::DisplayPressed). The
// panel's own animator (assets/anim/hud/display.json, int parameter "state": 1 in, 2 out) shows and
// hides it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hud/DisplayText.h"
#include "hud/HudComponent.h"

class ScoreCounter;
namespace engine {
class Animator;
class AudioSource;
class Camera;
class Collider;
class RenderTexture;
}  // namespace engine

class Display : public HudComponent {
public:
    static int PARAM_STATE;  ///< hash of "state"

    /// Dots across and down the panel.
    int dotColumns = 144, dotRows = 36;

    engine::Collider* meshCollider = nullptr;  ///< enabled: the panel can be tapped
    ScoreCounter* scoreCounter = nullptr;      ///< "/display/scoreCounter"
    std::vector<DisplayText*> texts;           ///< ten slots; 0 the template "/display/displayText"
    int textIndex = 0;                         ///< slot of the next message
    engine::Camera* displayCamera = nullptr;   ///< "/display/displayCamera"; on while the panel is in
    DisplayText* lastText = nullptr;           ///< slot of the latest message
    bool pickable = false;                     ///< the collider is on: a tap reaches the controller
    engine::Animator* animator = nullptr;      ///< the panel's own

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void GoIn() override;
    void GoOut() override;
    void SetScore(std::int64_t score);
    void AddText(const std::string& text, std::uint8_t type);
    /// Shows text in the next slot, taken in turn; audio (may be none) plays repeatSound times.
    void AddText(const std::string& text, std::uint8_t type, engine::AudioSource* audio, int repeatSound);
    void HideAllTexts();
    /// True when no slot is playing.
    bool TextAnimationEnded() const;
    void SetPickable(bool pick);
    /// A tap released on the panel reaches the controller; the touch counts as taken either way.
    bool PointerReleased(const engine::RaycastHit& hit) override;
    void ManagedUpdate();
    /// The score digits, then the newest message while it plays.
    std::string ShownText() const override;

private:
    std::shared_ptr<engine::RenderTexture> dots;
    bool in = false;
};
