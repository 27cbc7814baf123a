/*
 * Binds each component class to a name string, and chosen members of it to further strings, in the
 * registry it is given. Each Register call opens a chain on which Field exposes a data member and
 * Method exposes a member function, so that code holding only a name can reach them. The strings
 * are therefore a contract with the scene and animation data: renaming a C++ member is harmless as
 * long as its string stays, while changing a string breaks whatever refers to it.
 */
#include "game/GameComponents.h"

#include "camera/MainCamera.h"
#include "camera/ScreenCamera.h"
#include "engine/anim/AnimComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/BallIcon.h"
#include "hud/Display.h"
#include "hud/DisplayText.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "hud/MenuButton.h"
#include "hud/MenuLogo.h"
#include "hud/MenuTitle.h"
#include "hud/RoundButton.h"
#include "hud/ScoreCounter.h"
#include "hud/Scroll.h"
#include "hud/TextBox.h"
#include "hud/TextRenderer.h"

// Keeps no state of its own; everything goes into the registry passed in, so separate registries
// can be filled independently. The member pointers need complete types, which is why each
// component's header is included.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // These are the plain setting fields. A value written through the registry does not pass
    // through Game's Set... operations, so it is neither clamped nor applied to the mixer or the
    // renderer at that point.
    registry.Register<Game>("Game")
        .Field("musicVolume", &Game::musicVolume)
        .Field("sfxVolume", &Game::sfxVolume)
        .Field("graphicsQualityLevel", &Game::graphicsQualityLevel)
        .Field("graphicsResolution", &Game::graphicsResolution)
        .Field("graphicsFrameRate", &Game::graphicsFrameRate);
    registry.Register<MainCamera>("MainCamera")
        .Field("tutorialTimeline", &MainCamera::tutorialTimeline)
        .Field("insertCoinTimeline", &MainCamera::insertCoinTimeline)
        .Field("followFieldOfView", &MainCamera::followFieldOfView)
        .Method("CoinInserted", &MainCamera::CoinInserted)
        .Method("Tutorial", &MainCamera::Tutorial);
    // Registered by name alone, with no field or method open to the data.
    registry.Register<ScreenCamera>("ScreenCamera");
    registry.Register<Hud>("Hud")
        .Field("viewHalfWidth", &Hud::viewHalfWidth)
        .Field("viewHalfHeight", &Hud::viewHalfHeight);
    registry.Register<TextRenderer>("TextRenderer");
    registry.Register<Display>("Display")
        .Field("dotColumns", &Display::dotColumns)
        .Field("dotRows", &Display::dotRows);
    registry.Register<DisplayText>("DisplayText")
        .Method("AnimationStarted", &DisplayText::AnimationStarted)
        .Method("PlaySound", &DisplayText::PlaySound)
        .Method("AnimationEnded", &DisplayText::AnimationEnded);
    registry.Register<TextBox>("TextBox")
        .Field("sensitivity", &TextBox::sensitivity)
        .Field("characterSize", &TextBox::characterSize);
    registry.Register<Scroll>("Scroll")
        .Field("font", &Scroll::font)
        .Field("maxWidth", &Scroll::maxWidth)
        .Field("padding", &Scroll::padding)
        .Field("characterSize", &Scroll::characterSize);
    registry.Register<ScoreCounter>("ScoreCounter");
    // The menu widgets' animator clips (assets/anim/hud) call these by name.
    registry.Register<MenuTitle>("MenuTitle")
        .Field("title", &MenuTitle::title)
        .Method("ShowMeshes", &HudComponent::ShowMeshes);
    registry.Register<MenuLogo>("MenuLogo").Method("ShowMeshes", &HudComponent::ShowMeshes);
    // The exposed name "buttonType" differs from the member, which is called type; data must use
    // the exposed one.
    registry.Register<MenuButton>("MenuButton")
        .Field("id", &MenuButton::id)
        .Field("buttonType", &MenuButton::type)
        .Field("text", &MenuButton::text)
        .Method("ShowMeshes", &HudComponent::ShowMeshes)
        .Method("FirePressedEvents", &MenuButton::FirePressedEvents)
        .Method("FireOutEvents", &MenuButton::FireOutEvents);
    registry.Register<RoundButton>("RoundButton")
        .Field("id", &RoundButton::id)
        .Method("ShowMeshes", &HudComponent::ShowMeshes)
        .Method("FirePressedEvents", &RoundButton::FirePressedEvents);
    // ShowMeshes is bound from HudComponent, as for the other menu widgets, while the remaining
    // methods are BackButton's own.
    registry.Register<BackButton>("BackButton")
        .Field("id", &BackButton::id)
        .Field("pressOnFocusLost", &BackButton::pressOnFocusLost)
        .Method("ShowMeshes", &HudComponent::ShowMeshes)
        .Method("SetEscapeKeyListener", &BackButton::SetEscapeKeyListener)
        .Method("CancelEscapeKeyListener", &BackButton::CancelEscapeKeyListener)
        .Method("ReleasedEvents", &BackButton::ReleasedEvents)
        .Method("FirePressedEvents", &BackButton::FirePressedEvents)
        .Method("FireOutEvents", &BackButton::FireOutEvents);
    registry.Register<InputBox>("InputBox");
    registry.Register<BallIcon>("BallIcon").Method("ShowMeshes", &HudComponent::ShowMeshes);
}
