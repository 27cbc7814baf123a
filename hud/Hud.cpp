/*
 * Binds the scene's widgets to fields once, at Start, and from then on works through those
 * pointers. GetInput is a small state machine around selectedHudComponent and fingerId: with no
 * widget held it looks for a focus-loss press, the back key, a menu key and then a new touch, in
 * that order; with one held it follows only the finger that pressed it. The visibleComponents list
 * is the other shared state: the Hide functions take widgets off it and send them out, and
 * ShownWidgets reads it for its report.
 */
#include "hud/Hud.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/MeshFilter.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/BallIcon.h"
#include "hud/Display.h"
#include "hud/InputBox.h"
#include "hud/MenuButton.h"
#include "hud/MenuFocus.h"
#include "hud/MenuLogo.h"
#include "hud/MenuTitle.h"
#include "hud/RoundButton.h"
#include "hud/TextBox.h"
#include "text/LocalizedText.h"

Hud* Hud::instance = nullptr;

namespace {
constexpr float LAYOUT_MARGIN = 0.015f;  // of the longer screen side

// Half-size of the mesh of a widget's object, in its own frame.
engine::Vector3 MeshExtents(const engine::Component& widget) {
    return widget.GetObject().RequireComponent<engine::MeshFilter>().Mesh()->ComputeBounds().extents;
}

}  // namespace

Hud::Hud() : menuFocus(std::make_unique<MenuFocus>()) {
    instance = this;
}

Hud::~Hud() {
    // A HUD created later has already taken over the pointer, and destroying the older one must
    // not clear it.
    if (instance == this) {
        instance = nullptr;
    }
}

void Hud::Start() {
    // The widgets must be found first, because the layout dereferences the camera, the anchors and
    // two of the widgets. Game::instance must be set by now too, as the layout reads the screen
    // size from it.
    FindWidgets();
    visibleComponents.clear();
    DoLayout();
}

void Hud::FindWidgets() {
    const engine::Object& self = GetObject();
    title = &self.RequireComponentAt<MenuTitle>("menuTitle");
    korvaneLogo = &self.RequireComponentAt<MenuLogo>("korvaneLogoAnchor");
    pinballLogo = &self.RequireComponentAt<MenuLogo>("pinballLogoAnchor");
    companyLogo = &self.RequireComponentAt<MenuLogo>("companyLogoAnchor/companyLogo");

    // Each row holds a reference to one of the pointer fields, so the loop below fills the fields
    // themselves by writing through the row. A new button needs its field and a row here.
    struct Button {
        MenuButton*& field;
        const char* path;
    };
    const Button buttons[] = {
        {playButton, "menuButtonPlay"},
        {settingsButton, "menuButtonSettings"},
        {resumeButton, "menuButtonResume"},
        {tutorialButton, "menuButtonTutorial"},
        {highscoresButton, "menuButtonHighscores"},
        {highscoresButtonRetry, "menuButtonHighscoresRetry"},
        {highscoresButtonRefresh, "menuButtonHighscoresRefresh"},
        {highscoresButtonOk, "menuButtonHighscoresOk"},
        {privacyPolicyAgreeButton, "menuButtonPrivacyPolicyAgree"},
        {privacyPolicyDisagreeButton, "menuButtonPrivacyPolicyDisagree"},
        {aboutButton, "menuButtonAbout"},
        {quitAppYesButton, "menuButtonQuitAppYes"},
        {quitAppNoButton, "menuButtonQuitAppNo"},
        {deleteSavedGameYesButton, "menuButtonDeleteSavedGameYes"},
        {deleteSavedGameNoButton, "menuButtonDeleteSavedGameNo"},
        {continueGameButton, "menuButtonContinueGame"},
        {exitGameButton, "menuButtonExitGame"},
        {languageButton, "menuButtonLanguage"},
        {graphicsButton, "menuButtonGraphics"},
        {soundButton, "menuButtonSound"},
        {privacyPolicyButton, "menuButtonPrivacyPolicy"},
        {privacyPolicyYesButton, "menuButtonPrivacyPolicyYes"},
        {privacyPolicyNoButton, "menuButtonPrivacyPolicyNo"},
        {langEnButton, "menuButtonLangEN"},
        {langPlButton, "menuButtonLangPL"},
        {musicVolumeLabel, "menuLabelMusicVolume"},
        {sfxVolumeLabel, "menuLabelSFXVolume"},
        {musicVolumeButton, "menuButtonMusicVolume"},
        {sfxVolumeButton, "menuButtonSFXVolume"},
        {graphicsQualityLabel, "menuLabelGraphicsQuality"},
        {graphicsQualityButton, "menuButtonGraphicsQuality"},
        {graphicsResolutionLabel, "menuLabelGraphicsResolution"},
        {graphicsResolutionButton, "menuButtonGraphicsResolution"},
        {graphicsFPSLabel, "menuLabelGraphicsFPS"},
        {graphicsFrameRateLabel, "menuLabelGraphicsFrameRate"},
        {graphicsFrameRateButton, "menuButtonGraphicsFrameRate"},
    };
    for (const Button& button : buttons) {
        button.field = &self.RequireComponentAt<MenuButton>(button.path);
    }

    struct Back {
        BackButton*& field;
        const char* name;
    };
    const Back backButtons[] = {
        {backButtonQuitApp, "backButtonQuitApp"},
        {backButtonCloseAbout, "backButtonCloseAbout"},
        {backButtonCloseTutorial, "backButtonCloseTutorial"},
        {backButtonCloseSettings, "backButtonCloseSettings"},
        {backButtonCloseLangSettings, "backButtonCloseLangSettings"},
        {backButtonCloseSoundSettings, "backButtonCloseSoundSettings"},
        {backButtonCloseGraphicsSettings, "backButtonCloseGraphicsSettings"},
        {backButtonClosePrivacyPolicy, "backButtonClosePrivacyPolicy"},
        {backButtonCloseHighscores, "backButtonCloseHighscores"},
        {backButtonPauseGame, "backButtonPauseGame"},
    };
    for (const Back& back : backButtons) {
        // All back buttons sit under one anchor, so placing that anchor in DoLayout moves them
        // together.
        back.field = &self.RequireComponentAt<BackButton>(std::string("backButtonAnchor/") + back.name);
    }
    escapeKeyListener = nullptr;
    backButtonAnchor = &self.FindRequired("backButtonAnchor");
    companyLogoAnchor = &self.FindRequired("companyLogoAnchor");
    // The display sits at the scene root, where its own parts are found ("/display/scoreCounter").
    display = &self.RequireComponentAt<Display>("/display");
    bigTextBox = &self.RequireComponentAt<TextBox>("bigTextBox");
    smallTextBox = &self.RequireComponentAt<TextBox>("smallTextBox");
    inputBox = &self.RequireComponentAt<InputBox>("Canvas/InputBox");
    for (std::size_t i = 0; i < ballIcons.size(); ++i) {
        const std::string index = std::to_string(i);
        // For i = 2 the path is "ballIconsAnchor/ballIcon2Anchor/ballIcon2".
        ballIcons[i] = &self.RequireComponentAt<BallIcon>("ballIconsAnchor/ballIcon" + index +
                                                          "Anchor/ballIcon" + index);
    }
    ballIconsAnchor = &self.FindRequired("ballIconsAnchor");

    struct Speaker {
        engine::AudioSource*& field;
        const char* name;
    };
    const Speaker speakers[] = {
        {engineSpeaker, "engineSpeaker"},
        {buttonPressedSpeaker, "buttonPressedSpeaker"},
        {menuMusicSpeaker, "menuMusicSpeaker"},
        {buttonBackSpeaker, "buttonBackSpeaker"},
        {crowdDisappointedSpeaker, "crowdDisappointedSpeaker"},
        {crowdHappySpeaker, "crowdHappySpeaker"},
        {soundVolumeSpeaker, "soundVolumeSpeaker"},
    };
    for (const Speaker& speaker : speakers) {
        speaker.field = &self.RequireComponentAt<engine::AudioSource>(speaker.name);
    }
    hudCamera = &self.RequireComponentAt<engine::Camera>("hudCamera");
    localizedText = &self.RequireComponent<LocalizedText>();
}

void Hud::ManagedUpdate() {
    if (inputBox->IsShown()) {
        inputBox->ManagedUpdate();
    }
    if (display->GetObject().ActiveInHierarchy()) {
        display->ManagedUpdate();
    }
    for (TextBox* box : {bigTextBox, smallTextBox}) {
        if (box->enabled && box->GetObject().ActiveInHierarchy()) {
            box->ManagedUpdate();
        }
    }
    // Repainted only in frames in which the controller took a new frame-rate sample.
    if (drawFPS && Game::instance != nullptr &&
        Game::instance->fpsLastStamp == static_cast<int>(engine::Time::FrameCount())) {
        graphicsFPSLabel->SetFreeText("FPS: " + std::to_string(Game::instance->fps), true);
    }
}

engine::RaycastHit Hud::CastRay(float x, float y) {
    engine::Vector3 origin, direction;
    hudCamera->ScreenPointToRay(engine::Vector2(x, y), origin, direction);
    engine::RaycastHit hit;
    if (!engine::PhysicsWorld::Of(GetScene()).RayCast(origin, direction, RAY_LENGTH, hudLayerMask, hit)) {
        // Callers tell a miss by a null object, so whatever the failed cast may have left in the
        // hit is replaced by an empty one.
        hit = engine::RaycastHit{};
    }
    return hit;
}

bool Hud::GetInput() {
    // While input is paused the result is always true, so the caller sees the input as taken. The
    // steps below are skipped, and a pending pressPause stays set until input resumes.
    if (inputPaused) {
        // A press plays out, or the nickname dialog is open: only the dialog's buttons take keys.
        menuFocus->Update(*this, inputBox->IsShown());
        return true;
    }
    const std::vector<engine::Touch>& touches = engine::Input::Touches();
    if (selectedHudComponent == nullptr) {
        if (pressPause) {
            // The request is used up even if no listener wants it, so it cannot fire later at a
            // button that becomes the listener afterwards. If a finger holds a widget when focus
            // is lost, the request waits until that widget is let go.
            pressPause = false;
            if (escapeKeyListener != nullptr && escapeKeyListener->pressOnFocusLost) {
                escapeKeyListener->EscapeKeyDown();
                return true;
            }
        }
        // The back key is tested before the menu focus and the touches, and a press ends the pass,
        // so one frame never does both.
        if (escapeKeyListener != nullptr && engine::Input::BackKeyDown()) {
            escapeKeyListener->EscapeKeyDown();
            return true;
        }
        if (menuFocus->Update(*this, true)) {
            return true;
        }
        for (const engine::Touch& touch : touches) {
            if (touch.phase != engine::TouchPhase::Began || touch.fromKey) {
                continue;  // keys press no widget where their touch lands
            }
            const engine::RaycastHit hit = CastRay(touch.x, touch.y);
            // A hit on an object that has no HudComponent selects nothing, just like a miss.
            if (hit.object != nullptr) {
                if (HudComponent* widget = hit.object->GetComponentOptional<HudComponent>()) {
                    selectedHudComponent = widget;
                    widget->PointerPressed(hit);
                    // Remembers which finger pressed the widget; other fingers are ignored until
                    // this one is lifted.
                    fingerId = touch.fingerId;
                }
            }
            break;  // only the first finger down of a frame is tested
        }
    } else if (touches.empty()) {
        selectedHudComponent = nullptr;
        fingerId = -1;
    } else {
        menuFocus->Update(*this, false);  // a finger holds a widget: keys wait
        for (const engine::Touch& touch : touches) {
            if (touch.fingerId != fingerId) {
                continue;
            }
            if (touch.phase == engine::TouchPhase::Moved) {
                selectedHudComponent->PointerDragged(CastRay(touch.x, touch.y));
            } else if (touch.phase == engine::TouchPhase::Ended ||
                       touch.phase == engine::TouchPhase::Canceled) {
                // A canceled touch is released in the same way as a lifted one, and the widget
                // decides from the hit whether to act. The cast is made anew at the finger's last
                // position, so the hit may be a miss or another object.
                ReleaseWidget(*selectedHudComponent, CastRay(touch.x, touch.y));
                selectedHudComponent = nullptr;
                fingerId = -1;
            }
            // The holding finger has been found, so the other touches need no look.
            break;
        }
    }
    return selectedHudComponent != nullptr;
}

bool Hud::ReleaseWidget(HudComponent& widget, const engine::RaycastHit& hit) {
    if (!widget.PointerReleased(hit)) {
        return false;
    }
    // The click depends on the widget's class: menu buttons have one sound, back and round buttons
    // share another. A widget of a different class can act and return true without a sound.
    if (dynamic_cast<MenuButton*>(&widget) != nullptr) {
        buttonPressedSpeaker->Play();
    } else if (dynamic_cast<BackButton*>(&widget) != nullptr ||
               dynamic_cast<RoundButton*>(&widget) != nullptr) {
        buttonBackSpeaker->Play();
    }
    return true;
}

// Widens the HUD camera's vertical field of view until the widget plane it sees at the HUD's depth
// is at least viewHalfWidth by viewHalfHeight, whatever the screen's shape.
void Hud::FitCamera() {
    const float width = Game::instance->nativeScreenWidth;
    const float height = Game::instance->nativeScreenHeight;
    // A screen without a size would divide by zero below, so the field of view stays as it was.
    if (width <= 0 || height <= 0) {
        return;
    }
    // Distance along the camera's viewing axis to the back button anchor, which stands for the
    // HUD's plane. The sign is dropped because only the distance counts.
    const float depth = std::abs(
        hudCamera->GetTransform().InverseTransformPoint(backButtonAnchor->GetTransform().Position()).z);
    // The width needs a half-height of viewHalfWidth * height / width to fit. With 1.3 by 1.9, a
    // 1080 x 2400 screen needs about 2.89, so the width decides; a 1920 x 1080 screen needs only
    // about 0.73, so 1.9 stays.
    const float halfHeight = std::max(viewHalfHeight, viewHalfWidth * height / width);
    // Half-height over depth is the tangent of half the angle; doubling gives the full vertical
    // angle, which is then turned from radians into degrees. The floor on the depth keeps the
    // division finite when the anchor lies in the camera's plane.
    hudCamera->fieldOfView = 2.0f * std::atan(halfHeight / std::max(depth, 0.01f)) * 180.0f / 3.14159265f;
}

void Hud::DoLayout() {
    const float width = Game::instance->nativeScreenWidth;
    const float height = Game::instance->nativeScreenHeight;
    // Must come before the anchors are placed: they are found by projecting screen points through
    // this camera, and a later change of its field of view would move them off their corners.
    FitCamera();
    // Cut to whole pixels: 1920 x 1080 gives 28.8, so 28.
    const float margin = std::trunc(std::max(width, height) * LAYOUT_MARGIN);
    const engine::Vector3 back = MeshExtents(*backButtonQuitApp);
    const engine::Vector3 logo = MeshExtents(*companyLogo);
    // Screen y grows upwards, so height - margin is near the top. The shift by half the mesh moves
    // the button inwards, so that its outer edges rather than its centre meet the margin, given a
    // mesh centred on its origin. The size of the quit button serves for all the back buttons
    // under the anchor.
    PlaceAnchor(*backButtonAnchor, width - margin, height - margin, -back.x, -back.y, false);
    PlaceAnchor(*companyLogoAnchor, margin, margin, logo.x, logo.y, false);
    // The icons get no shift, so here the anchor itself lies on the margin point. It also takes
    // the depth of that point, unlike the other two anchors, which keep their own z.
    PlaceAnchor(*ballIconsAnchor, margin, height - margin, 0.0f, 0.0f, true);
}

// Puts anchor on the screen point (x, y), pixels, at the depth of its local z, in the HUD's frame,
// shifted by (dx, dy); it keeps its own z unless takeDepth.
void Hud::PlaceAnchor(engine::Object& anchor, float x, float y, float dx, float dy, bool takeDepth) {
    engine::Transform& transform = anchor.GetTransform();
    const engine::Vector3 local = transform.LocalPosition();
    const engine::Vector3 world = hudCamera->ScreenToWorldPoint(engine::Vector3(x, y, local.z));
    const engine::Vector3 p = GetTransform().InverseTransformPoint(world);
    transform.SetLocalPosition(engine::Vector3(p.x + dx, p.y + dy, takeDepth ? p.z : local.z));
}

void Hud::AddVisibleComponent(HudComponent* c) {
    // A widget is listed once at most, and adding it again keeps its first place. Otherwise a hide
    // could call GoOut on it twice.
    if (std::find(visibleComponents.begin(), visibleComponents.end(), c) == visibleComponents.end()) {
        visibleComponents.push_back(c);
    }
}

void Hud::RemoveVisibleComponent(HudComponent* c) {
    // Does nothing for a widget that is not listed, so it can be called without a check first.
    visibleComponents.erase(std::remove(visibleComponents.begin(), visibleComponents.end(), c),
                            visibleComponents.end());
}

void Hud::HideAllVisibleComponents() {
    HideVisible([](HudComponent*) { return true; });
}

void Hud::HideVisibleButtons() {
    // The filters capture nothing, which is what lets them convert to the plain function pointer
    // that HideVisible takes.
    HideVisible([](HudComponent* c) {
        return dynamic_cast<MenuButton*>(c) != nullptr || dynamic_cast<BackButton*>(c) != nullptr;
    });
}

void Hud::HideVisibleLogos() {
    HideVisible([](HudComponent* c) { return dynamic_cast<MenuLogo*>(c) != nullptr; });
}

void Hud::HideVisibleTextboxes() {
    HideVisible([](HudComponent* c) { return dynamic_cast<TextBox*>(c) != nullptr; });
}

void Hud::HideVisibleTitle() {
    HideVisible([](HudComponent* c) { return dynamic_cast<MenuTitle*>(c) != nullptr; });
}

// From the last entry to the first: drop each chosen widget from the list, then send it out.
void Hud::HideVisible(bool (*chosen)(HudComponent*)) {
    // Going backwards, erasing entry i moves only entries that have already been visited. The test
    // and decrement in one step also end the loop correctly for an empty list, where an unsigned
    // index must not pass below zero.
    for (std::size_t i = visibleComponents.size(); i-- > 0;) {
        // If five widgets are listed and the GoOut of the last one removes two more, two remain;
        // the indices 3 and 2 are then skipped and the loop goes on at 1.
        if (i >= visibleComponents.size()) {
            continue;  // a widget's GoOut took others off the list
        }
        HudComponent* c = visibleComponents[i];
        if (chosen(c)) {
            // Erased before GoOut, because GoOut may change the list itself and i might then no
            // longer point at this widget.
            visibleComponents.erase(visibleComponents.begin() + static_cast<std::ptrdiff_t>(i));
            c->GoOut();
        }
    }
}

std::vector<Hud::ShownWidget> Hud::ShownWidgets() const {
    struct Placed {
        float x, y;
        ShownWidget widget;
    };
    std::vector<Placed> placed;
    std::vector<const HudComponent*> seen;
    auto add = [&](const HudComponent* c) {
        // The seen list keeps a widget from being reported twice, which matters for the display:
        // it is added separately below and may also be in visibleComponents.
        if (c == nullptr || !c->MeshesShown() || std::find(seen.begin(), seen.end(), c) != seen.end()) {
            return;
        }
        seen.push_back(c);
        // The widget's origin stands for its place on the screen; its size plays no part in the
        // order.
        const engine::Vector3 screen = hudCamera->WorldToScreenPoint(c->GetTransform().Position());
        placed.push_back({screen.x, screen.y, ShownWidget{c->GetObject().Path(), c->ShownText()}});
    };
    for (const HudComponent* c : visibleComponents) {
        add(c);
    }
    add(display);
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (std::abs(a.y - b.y) > 0.5f) {
            return a.y > b.y;
        }
        return a.x < b.x;
    });
    std::vector<ShownWidget> out;
    for (Placed& p : placed) {
        // The screen positions served only the sorting, so just the path and text are moved into
        // the result.
        out.push_back(std::move(p.widget));
    }
    return out;
}
