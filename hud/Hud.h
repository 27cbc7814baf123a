#pragma once
// The one controller of the HUD layer: it finds every widget by name when the scene starts, offers
// them to the rest of the game as fields, keeps the list of widgets shown, routes input to widgets
// (pointer taps by ray cast, menu keys through its MenuFocus) and lays the corner anchors out. The game
// controller drives it (GetInput, ManagedUpdate, DoLayout).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

class HudComponent;
class MenuTitle;
class MenuLogo;
class MenuButton;
class BackButton;
class BallIcon;
class Display;
class TextBox;
class InputBox;
class LocalizedText;
class MenuFocus;
namespace engine {
class Object;
class AudioSource;
class Camera;
}  // namespace engine

class Hud : public engine::Component {
public:
    /// The single HUD, set when the component is created.
    static Hud* instance;

    MenuTitle* title = nullptr;
    MenuLogo *korvaneLogo = nullptr, *pinballLogo = nullptr, *companyLogo = nullptr;
    MenuButton *playButton = nullptr, *settingsButton = nullptr, *resumeButton = nullptr,
               *tutorialButton = nullptr, *highscoresButton = nullptr, *highscoresButtonRetry = nullptr,
               *highscoresButtonRefresh = nullptr, *highscoresButtonOk = nullptr,
               *privacyPolicyAgreeButton = nullptr, *privacyPolicyDisagreeButton = nullptr,
               *aboutButton = nullptr, *quitAppYesButton = nullptr, *quitAppNoButton = nullptr,
               *deleteSavedGameYesButton = nullptr, *deleteSavedGameNoButton = nullptr,
               *continueGameButton = nullptr, *exitGameButton = nullptr, *languageButton = nullptr,
               *graphicsButton = nullptr, *soundButton = nullptr, *privacyPolicyButton = nullptr,
               *privacyPolicyYesButton = nullptr, *privacyPolicyNoButton = nullptr, *langEnButton = nullptr,
               *langPlButton = nullptr;
    MenuButton *musicVolumeLabel = nullptr, *sfxVolumeLabel = nullptr, *musicVolumeButton = nullptr,
               *sfxVolumeButton = nullptr, *graphicsQualityLabel = nullptr, *graphicsQualityButton = nullptr,
               *graphicsResolutionLabel = nullptr, *graphicsResolutionButton = nullptr,
               *graphicsFPSLabel = nullptr, *graphicsFrameRateLabel = nullptr,
               *graphicsFrameRateButton = nullptr;
    BackButton *backButtonQuitApp = nullptr, *backButtonCloseAbout = nullptr,
               *backButtonCloseTutorial = nullptr, *backButtonCloseSettings = nullptr,
               *backButtonCloseLangSettings = nullptr, *backButtonCloseSoundSettings = nullptr,
               *backButtonCloseGraphicsSettings = nullptr, *backButtonClosePrivacyPolicy = nullptr,
               *backButtonCloseHighscores = nullptr, *backButtonPauseGame = nullptr;
    BackButton* escapeKeyListener = nullptr;  ///< the button the back key presses; none at start
    engine::Object* backButtonAnchor = nullptr;
    engine::Object* companyLogoAnchor = nullptr;
    Display* display = nullptr;
    TextBox *bigTextBox = nullptr, *smallTextBox = nullptr;
    InputBox* inputBox = nullptr;  ///< "Canvas/InputBox": the nickname dialog
    std::array<BallIcon*, 4> ballIcons{};
    engine::Object* ballIconsAnchor = nullptr;
    bool inputPaused = false;  ///< touches and keys are ignored and reported as taken
    bool pressPause = false;   ///< the app lost focus; consumed by the next input pass
    HudComponent* selectedHudComponent = nullptr;
    int fingerId = -1;
    engine::AudioSource *engineSpeaker = nullptr, *buttonPressedSpeaker = nullptr,
                        *menuMusicSpeaker = nullptr, *buttonBackSpeaker = nullptr,
                        *crowdDisappointedSpeaker = nullptr, *crowdHappySpeaker = nullptr,
                        *soundVolumeSpeaker = nullptr;
    engine::Camera* hudCamera = nullptr;  ///< "hudCamera": films the HUD layer
    /// The layer "hud" that widgets stand on, and its ray-cast mask.
    static constexpr int HUD_LAYER = 5;
    std::uint32_t hudLayerMask = 1u << HUD_LAYER;
    /// Longest ray of a touch, scene units.
    static constexpr float RAY_LENGTH = 10.0f;
    /// Half the widget plane the HUD camera always sees at the HUD's depth (scene-set), scene units:
    /// DoLayout widens the camera's field of view on narrow screens so nothing is cut off.
    float viewHalfWidth = 1.3f, viewHalfHeight = 1.9f;
    LocalizedText* localizedText = nullptr;
    bool drawFPS = false;
    std::vector<HudComponent*> visibleComponents;  ///< widgets shown, in the order they went in
    std::unique_ptr<MenuFocus> menuFocus;          ///< the keyboard and gamepad focus of the menus

    Hud();
    ~Hud() override;

    void Start() override;

    /// One frame of the widgets' own work.
    void ManagedUpdate();
    /// Routes this frame's input to the widgets; true when the HUD took it.
    bool GetInput();
    /// Lets the widget go as a lifted finger does (hit: where); true when it acted, with its click.
    bool ReleaseWidget(HudComponent& widget, const engine::RaycastHit& hit);
    /// Places the corner anchors for the screen's size: the back buttons top right, the maker's logo
    /// bottom left, the ball icons top left, each a margin of 1.5 % of the longer side from the corners.
    void DoLayout();

    void AddVisibleComponent(HudComponent* c);
    void RemoveVisibleComponent(HudComponent* c);
    void HideAllVisibleComponents();
    void HideVisibleButtons();
    void HideVisibleLogos();
    void HideVisibleTextboxes();
    void HideVisibleTitle();
    void PauseInput(bool pause) { inputPaused = pause; }
    void SetEscapeKeyListener(BackButton* button) { escapeKeyListener = button; }

    /// A widget shown in the last frame and what it shows (markup removed).
    struct ShownWidget {
        std::string object;  ///< scene path
        std::string text;
    };
    /// The widgets drawn now, from the top of the screen down (left to right on a level).
    std::vector<ShownWidget> ShownWidgets() const;

    /// The ray of a screen point (pixels) through the HUD camera against the HUD layer: what it hits
    /// first within RAY_LENGTH, or a hit of no object.
    engine::RaycastHit CastRay(float x, float y);

private:
    void FitCamera();
    void FindWidgets();
    void PlaceAnchor(engine::Object& anchor, float x, float y, float dx, float dy, bool takeDepth);
    void HideVisible(bool (*chosen)(HudComponent*));
};
