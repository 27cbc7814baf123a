// Every object the controller, the HUD and the text renderer look up in the table scene exists with
// its component kind, and the element counts match the table's design.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TableScene.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Bumper.h"
#include "table/Hand.h"
#include "table/Mushroom.h"
#include "table/Pusher.h"
#include "table/TableHitSwitch.h"
#include "table/TableSensor.h"

namespace {

// One expectation about the scene. A path that must carry several components appears once for each
// of them.
struct Lookup {
    std::string path;  // from the scene root
    std::string kind;  // class of a component on it; empty for a plain object
};

// kind is the class name; engine classes live in namespace engine.
bool HasKind(const engine::Object& object, const std::string& kind) {
    // The dereference makes typeid name the component's most derived class, so a component of a
    // subclass does not count as its base kind. Both spellings are compared because the lookup
    // lists give bare names: "Camera" has to match "engine::Camera" while "Ball" matches as it
    // stands.
    for (const auto& component : object.Components()) {
        const std::string name = engine::ReadableTypeName(typeid(*component));
        if (name == kind || name == "engine::" + kind) {
            return true;
        }
    }
    return false;
}

// Single objects are written out in full; the loops then append the numbered ones and those that
// share a path prefix. "/table" is listed twice because it must carry both Game and LocalizedText.
std::vector<Lookup> ControllerLookups() {
    std::vector<Lookup> list = {
        {"/table", "Game"},
        {"/table", "LocalizedText"},
        {"/table/ball", "Ball"},
        {"/table/Main Camera", "MainCamera"},
        {"/Screen Camera", "ScreenCamera"},
        {"/Directional Light", "Light"},
        {"/table/tachometer", "Tachometer"},
        {"/table/speedometer", "Speedometer"},
        {"/table/rpmSwitchGroup", "TableSwitchGroup"},
        {"/table/driftSwitchGroup", "TableSwitchGroup"},
        {"/table/drift", "TableSwitch"},
        {"/table/chickExtraball0", "TableSwitch"},
        {"/table/chickExtraball1", "TableSwitch"},
        {"/table/extraBall", "TableSwitch"},
        {"/table/scoreMultiplier", "TableSwitch"},
        {"/table/scoreMultiplierSwitchGroup", "TableSwitchGroup"},
        {"/table/gearSwitchGroup", "TableSwitchGroup"},
        {"/table/gearbox", "Gearbox"},
        {"/table/switchExtraBall0", "TableHitSwitch"},
        {"/table/nitrosSwitchGroup", "TableSwitchGroup"},
        {"/table/nitrosHitSwitchGroup", "TableHitSwitchGroup"},
        {"/table/hand1Axis/hand1", "Hand"},
        {"/table/hand2Axis/hand2", "Hand"},
        {"/table/hand3Axis/hand3", "Hand"},
        {"/table/hand4Axis/hand4", "Hand"},
        {"/table/hand5Axis/hand5", "Hand"},
        {"/table/pusherAxis/pusher", "Pusher"},
        {"/table/leftBumperAxis/leftBumper", "Bumper"},
        {"/table/rightBumperAxis/rightBumper", "Bumper"},
    };
    // Plates and wheels count from one: i = 1 gives "/table/electricPlate1" and "/table/wheel1".
    // The wheels have an empty kind, so just their presence is checked.
    for (int i = 1; i <= 4; ++i) {
        list.push_back({"/table/electricPlate" + std::to_string(i), "ElectricPlate"});
        list.push_back({"/table/wheel" + std::to_string(i), ""});
    }
    // Mushrooms count from zero, unlike the plates, so the last path is "/table/mushroom12".
    for (int i = 0; i < 13; ++i) {
        list.push_back({"/table/mushroom" + std::to_string(i), "Mushroom"});
    }
    for (const char* anchor : {"pusherCamera",
                               "parkingCamera",
                               "ballLostCamera",
                               "deadEndCamera",
                               "driftLightsCamera",
                               "driftUTurnCamera",
                               "extraBall0Camera0",
                               "extraBall0Camera1",
                               "extraBall1Camera",
                               "extraBallCamera",
                               "gear1Camera",
                               "gear2Camera",
                               "gear3Camera",
                               "gear4Camera",
                               "gear5Camera",
                               "gearboxCamera",
                               "hand1Camera",
                               "hand2Camera",
                               "hand4Camera",
                               "hand5Camera",
                               "nitrosCamera",
                               "rpmLightsCamera",
                               "scoreMultiplierCamera",
                               "scoreMultiplierLeftCamera",
                               "scoreMultiplierRightCamera",
                               "speedometerCamera",
                               "tachometerCamera",
                               "uTurnCamera",
                               "wrongWayCamera"}) {
        // Camera anchors are plain objects: the empty kind makes Check skip the component test,
        // and a missing or renamed anchor still fails.
        list.push_back({std::string("/table/") + anchor, ""});
    }
    for (const char* sound :
         {"gameMusicSpeaker", "garageMusicSpeaker", "extraModeMusicSpeaker", "bonusMusicSpeaker",
          "bonusBumpsSpeaker", "bonusDistanceSpeaker", "bonusRampsSpeaker", "bonusSpeaker",
          "countdownOneSpeaker", "countdownThreeSpeaker", "countdownTwoSpeaker", "crashSpeaker",
          "getReadySpeaker", "goSpeaker", "ignitionSpeaker", "noBonusSpeaker", "phewSpeaker", "skidSpeaker",
          "gameOverSpeaker"}) {
        list.push_back({std::string("/table/sounds2D/") + sound, "AudioSource"});
    }
    for (const char* sound : {"burnoutSpeaker", "engineSpeaker", "ohYeahSpeaker", "slideSpeaker"}) {
        // These hang below the ball itself, not below sounds2D, so their paths must change along
        // with the ball's place in the scene.
        list.push_back({std::string("/table/ball/") + sound, "AudioSource"});
    }
    list.push_back({"/table/ball/Light", "Light"});
    return list;
}

// Covers four scene roots: the HUD, the display, the text renderer and the screen quad under the
// screen camera. Like the controller's list, it starts with single objects and goes on with groups
// that share a prefix.
std::vector<Lookup> HudLookups() {
    std::vector<Lookup> list = {
        {"/HUD", "Hud"},
        {"/HUD", "LocalizedText"},
        {"/HUD/menuTitle", "MenuTitle"},
        {"/HUD/korvaneLogoAnchor", "MenuLogo"},
        {"/HUD/pinballLogoAnchor", "MenuLogo"},
        {"/HUD/companyLogoAnchor/companyLogo", "MenuLogo"},
        {"/HUD/backButtonAnchor", ""},
        {"/HUD/companyLogoAnchor", ""},
        {"/HUD/ballIconsAnchor", ""},
        {"/HUD/bigTextBox", "TextBox"},
        {"/HUD/smallTextBox", "TextBox"},
        {"/HUD/Canvas/InputBox", "InputBox"},
        {"/HUD/hudCamera", "Camera"},
        {"/display", "Display"},
        {"/display/scoreCounter", "ScoreCounter"},
        {"/display/displayText", "DisplayText"},
        {"/display/displayCamera", "Camera"},
        {"/TextRenderer", "TextRenderer"},
        {"/TextRenderer/camera", "Camera"},
        {"/Screen Camera/screen", "MeshRenderer"},
    };
    for (const char* button : {"menuButtonPlay",
                               "menuButtonSettings",
                               "menuButtonResume",
                               "menuButtonTutorial",
                               "menuButtonHighscores",
                               "menuButtonHighscoresRetry",
                               "menuButtonHighscoresRefresh",
                               "menuButtonHighscoresOk",
                               "menuButtonPrivacyPolicyAgree",
                               "menuButtonPrivacyPolicyDisagree",
                               "menuButtonAbout",
                               "menuButtonQuitAppYes",
                               "menuButtonQuitAppNo",
                               "menuButtonDeleteSavedGameYes",
                               "menuButtonDeleteSavedGameNo",
                               "menuButtonContinueGame",
                               "menuButtonExitGame",
                               "menuButtonLanguage",
                               "menuButtonGraphics",
                               "menuButtonSound",
                               "menuButtonPrivacyPolicy",
                               "menuButtonPrivacyPolicyYes",
                               "menuButtonPrivacyPolicyNo",
                               "menuButtonLangEN",
                               "menuButtonLangPL",
                               "menuLabelMusicVolume",
                               "menuLabelSFXVolume",
                               "menuButtonMusicVolume",
                               "menuButtonSFXVolume",
                               "menuLabelGraphicsQuality",
                               "menuButtonGraphicsQuality",
                               "menuLabelGraphicsResolution",
                               "menuButtonGraphicsResolution",
                               "menuLabelGraphicsFPS",
                               "menuLabelGraphicsFrameRate",
                               "menuButtonGraphicsFrameRate"}) {
        // Each name yields two entries, so an object with a MenuButton but no LocalizedText fails
        // on the second. The menuLabel names are held to the same pair as the buttons.
        list.push_back({std::string("/HUD/") + button, "MenuButton"});
        list.push_back({std::string("/HUD/") + button, "LocalizedText"});
    }
    for (const char* button : {"menuButtonMusicVolume", "menuButtonSFXVolume", "menuButtonGraphicsQuality",
                               "menuButtonGraphicsResolution", "menuButtonGraphicsFrameRate"}) {
        // Just the settings with a value to step up and down have these children. For the music
        // volume the path becomes "/HUD/menuButtonMusicVolume/buttonPlusAnchor/buttonPlus".
        list.push_back({std::string("/HUD/") + button + "/buttonPlusAnchor/buttonPlus", "RoundButton"});
        list.push_back({std::string("/HUD/") + button + "/buttonMinusAnchor/buttonMinus", "RoundButton"});
    }
    for (const char* button :
         {"backButtonQuitApp", "backButtonCloseAbout", "backButtonCloseTutorial", "backButtonCloseSettings",
          "backButtonCloseLangSettings", "backButtonCloseSoundSettings", "backButtonCloseGraphicsSettings",
          "backButtonClosePrivacyPolicy", "backButtonCloseHighscores", "backButtonPauseGame"}) {
        // All back buttons share one anchor, and unlike the menu buttons they are not required to
        // carry LocalizedText.
        list.push_back({std::string("/HUD/backButtonAnchor/") + button, "BackButton"});
    }
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        // The number occurs twice in the path, in the anchor and in the icon: i = 2 gives
        // "/HUD/ballIconsAnchor/ballIcon2Anchor/ballIcon2".
        list.push_back({"/HUD/ballIconsAnchor/ballIcon" + n + "Anchor/ballIcon" + n, "BallIcon"});
    }
    for (const char* sound :
         {"engineSpeaker", "buttonPressedSpeaker", "menuMusicSpeaker", "buttonBackSpeaker",
          "crowdDisappointedSpeaker", "crowdHappySpeaker", "soundVolumeSpeaker"}) {
        list.push_back({std::string("/HUD/") + sound, "AudioSource"});
    }
    for (const char* child : {"text", "textOutlineTL", "textOutlineTM", "textOutlineTR", "textOutlineCL",
                              "textOutlineCR", "textOutlineBL", "textOutlineBM", "textOutlineBR"}) {
        // The main text and its eight outline copies, one for each neighbour in a three by three
        // grid. No kind is given, so a copy that lost its component would not be noticed here.
        list.push_back({std::string("/TextRenderer/") + child, ""});
    }
    return list;
}

// Each test gets a freshly loaded scene. The fixture does not call Awake, so the lookup and count
// tests see the objects just as the loader built them.
class TableSceneLookupTest : public ::testing::Test {
protected:
    TableScene table;

    // A kind the generator left out (no module registered it when the scene was written) is not in the
    // scene file yet; its object must still be there.
    void Check(const std::vector<Lookup>& lookups) {
        // Read once for the whole list, since each call opens and parses the scene file again. The
        // set also holds "Type.field" entries; these do not equal a bare kind, so a component with
        // just one field left out is still required.
        const std::set<std::string> leftOut = TableScene::LeftOut();
        for (const Lookup& lookup : lookups) {
            // The optional lookup lets a missing object be reported with its path. A missing
            // object ends Check at once, as there is nothing left to inspect, while a missing
            // component is recorded and the list goes on.
            engine::Object* object = table.Scene().FindOptional(lookup.path);
            ASSERT_NE(object, nullptr) << lookup.path;
            if (!lookup.kind.empty() && leftOut.count(lookup.kind) == 0) {
                EXPECT_TRUE(HasKind(*object, lookup.kind)) << lookup.path << " has no " << lookup.kind;
            }
        }
    }
};

TEST_F(TableSceneLookupTest, EveryElementAnchorAndSoundOfTheControllerIsThere) {
    Check(ControllerLookups());
}

TEST_F(TableSceneLookupTest, HudDisplayAndTextRendererObjectsExist) {
    Check(HudLookups());
}

// The counts guard against copies as well as losses: the path lookups would still pass if a second
// ball or an extra flipper were added under another name.
TEST_F(TableSceneLookupTest, ElementCountsAndIdentifiers) {
    const engine::Object& root = table.Find("/table");
    EXPECT_EQ(root.GetComponentsInChildren<Hand>().size(), 5u);
    EXPECT_EQ(root.GetComponentsInChildren<Mushroom>().size(), 13u);
    EXPECT_EQ(root.GetComponentsInChildren<Bumper>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Pusher>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Ball>().size(), 1u);

    // A multiset keeps duplicates. In a plain set two sensors with the same identifier would merge
    // into one, and the count below could not tell them from a single sensor.
    std::multiset<int> sensors;
    for (const TableSensor* sensor : root.GetComponentsInChildren<TableSensor>()) {
        sensors.insert(sensor->id);
    }
    std::multiset<int> targets;
    for (const TableHitSwitch* target : root.GetComponentsInChildren<TableHitSwitch>()) {
        targets.insert(target->id);
    }
    // Every identifier is used exactly once.
    for (int id = 0; id < TableSensor::ID_COUNT; ++id) {
        // A count of 0 means no sensor has this identifier, and 2 or more means that several share
        // it.
        EXPECT_EQ(sensors.count(id), 1u) << "sensor id " << id;
    }
    // With each identifier in range found once, an equal total leaves no room for a sensor whose
    // id lies outside 0 to ID_COUNT - 1.
    EXPECT_EQ(sensors.size(), static_cast<std::size_t>(TableSensor::ID_COUNT));
    // Both ends are included, because this range is given by its first and last names and not by a
    // count past the end.
    for (int id = TableHitSwitch::NITROS_N; id <= TableHitSwitch::EXTRA_BALL; ++id) {
        EXPECT_EQ(targets.count(id), 1u) << "target id " << id;
    }
    // The total plays the same part as for the sensors: it fails when a target has an identifier
    // outside the range just checked.
    EXPECT_EQ(targets.size(), 7u);

    int left = 0;
    for (const Hand* hand : root.GetComponentsInChildren<Hand>()) {
        // The comparison adds 1 for a left flipper and 0 otherwise; with five flippers in total,
        // the expected 2 leaves three that are not LEFT.
        left += hand->side == Hand::LEFT;
        EXPECT_GT(hand->force, 0.0f);
    }
    EXPECT_EQ(left, 2) << "the left and upper left flippers";
}

TEST_F(TableSceneLookupTest, ControllerStartUpWiresItselfAndFreezesTheMovingParts) {
    // The controller's start-up happens here and not in Awake, so the other tests of this fixture
    // run without it.
    table.Scene().Start();
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(Game::instance, nullptr);
    Game& game = *Game::instance;
    EXPECT_EQ(&game.GetObject(), &table.Find("/table"));
    EXPECT_EQ(game.state, Game::STATE_WARM_UP);
    // Compares addresses: the controller must hold the very ball component of this scene, not
    // merely some ball.
    EXPECT_EQ(game.ball, &table.Find("/table/ball").RequireComponent<Ball>());

    // The ball, the five flippers, the plunger and both kickers registered, and start frozen.
    const engine::Object& root = table.Find("/table");
    // Collected from the scene and not from the controller's own list, so a part that failed to
    // register is noticed.
    std::vector<engine::Object*> moving = {&table.Find("/table/ball"),
                                           &table.Find("/table/pusherAxis/pusher")};
    for (Hand* hand : root.GetComponentsInChildren<Hand>()) {
        moving.push_back(&hand->GetObject());
    }
    for (Bumper* kicker : root.GetComponentsInChildren<Bumper>()) {
        moving.push_back(&kicker->GetObject());
    }
    // With the counts tested above this is 2 + 5 + 2 = 9. Just the sizes are compared; the loop
    // below then checks that each expected part is frozen.
    EXPECT_EQ(game.pausables.size(), moving.size());
    EXPECT_TRUE(game.paused);
    for (engine::Object* part : moving) {
        // A pause shows as a kinematic body: Bullet does not move such a body by gravity or
        // contacts, so the parts hold still until the game resumes.
        EXPECT_TRUE(part->RequireComponent<engine::RigidBody>().IsKinematic()) << part->Path();
    }
}

}  // namespace
