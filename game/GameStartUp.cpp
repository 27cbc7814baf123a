// Start-up: the controller wires itself to the table scene by fixed names, builds its texts and
// timers, applies the configuration and enters the warm-up.

#include <string>
#include <string_view>

#include "camera/MainCamera.h"
#include "camera/ScreenCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectNotFoundError.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/MeshFilter.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/TextRenderer.h"
#include "net/Connection.h"
#include "net/Highscores.h"
#include "table/Ball.h"
#include "table/Bumper.h"
#include "table/ElectricPlate.h"
#include "table/Gearbox.h"
#include "table/Hand.h"
#include "table/Mushroom.h"
#include "table/OneWayGate.h"
#include "table/Pusher.h"
#include "table/Speedometer.h"
#include "table/TableHitSwitch.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "table/Tachometer.h"
#include "text/LocalizedText.h"

namespace {
// Resolves the scene objects the controller works with into plain pointers, once, and leaves the
// game in STATE_WARM_UP with its first timer running. Start calls the parts in order of need:
// instance checks, element lookups, configuration, texts, highscores, and the table reset last. A
// required object that is missing ends the start-up with an exception, so the frame code follows
// these pointers without null checks. BuildTexts runs again on a language change, through a
// listener that OnDestroy removes.
constexpr float WARM_UP_FIRST_STEP = 0.5f;  // s from start-up to the menu music

// The HUD and the text renderer are reached through their single instances; a scene without one is
// as broken as one that lacks a looked-up object.
void RequireInstance(const void* instance, const char* kind) {
    // Only the presence of the instance matters, so it arrives as const void* and one function
    // serves unrelated classes.
    if (instance == nullptr) {
        throw engine::ObjectNotFoundError(kind, std::string("the scene has no ") + kind);
    }
}

// Quoted('R') gives three characters, the letter between double quotes. The braces pick the
// constructor that takes a list of characters.
std::string Quoted(char letter) {
    return std::string{'"', letter, '"'};
}
}  // namespace

// Must have finished before the first Update, FixedUpdate or LoadGame, which all follow pointers
// set here.
void Game::Start() {
    instance = this;

    const std::string& dataDirectory = engine::DataDirectory::Get();
    // SaveGame, LoadGame and DeleteSave all work on this one path.
    saveGamePath = dataDirectory + "/save.dat";
    saveConfigPath = dataDirectory + "/config.dat";
    saveHighscoresPath = dataDirectory + "/highscores.dat";

    _ColorID = "_Color";
    _EmissionColorID = "_EmissionColor";

    pausables.clear();
    paused = true;

    // Recording the size now lets CheckScreenSize return early in the first frame unless the
    // window has changed since.
    nativeScreenWidth = static_cast<float>(engine::Screen::Width());
    nativeScreenHeight = static_cast<float>(engine::Screen::Height());
    playScreenWidth = nativeScreenWidth;
    playScreenHeight = nativeScreenHeight;

    engine::Platform::KeepScreenAwake(true);

    // Checked before anything is wired, because the highscore set-up below and every Update
    // dereference Hud::instance directly.
    RequireInstance(Hud::instance, "Hud");
    RequireInstance(TextRenderer::instance, "TextRenderer");
    // The controller sits on the table object itself. GetInput later uses this object's transform
    // to flatten a shake into the table's plane.
    table = &GetObject();
    tableBounds = table->RequireComponent<engine::MeshFilter>().Mesh()->ComputeBounds();

    FindElements();

    // While this is false, GetInput holds all five flippers' touch flags down, sends a touch on
    // the right half to the plunger and ignores shakes.
    canMoveHands = false;
    touchLeft = touchRight = false;
    FindHandsAndKickers();
    FindSounds();

    mushroomMultiplierTimer = CountDownTimer();
    bumperMultiplierTimer = CountDownTimer();
    rampTimer = CountDownTimer();
    nitrosTimer = CountDownTimer();
    korvaneTimer = CountDownTimer();
    driftTimer = CountDownTimer();
    animationTimer = CountDownTimer();

    sensorCameraLerpSpeedMultiplier = 1.0f;
    // Null stands for no sensor camera; SaveRecords writes it as an empty name and turns an empty
    // name back into null.
    sensorCamera = nullptr;

    LoadOrCreateConfig();
    // The texts are fetched only now that the configuration has set the language: fetched earlier,
    // the first table parsed (and cached for every component sharing the asset) would be English.
    BuildTexts();
    // The listener captures this, so it must not outlive the controller; OnDestroy clears it.
    // BuildTexts also needs localizedText, which FindElements has set by now.
    LocalizedText::SetLanguageListener([this] { BuildTexts(); });

    connection = std::make_unique<Connection>(SERVICE_ID);
    // Cleared after the configuration has been applied, so nothing set while loading it counts as
    // a change.
    configChanged = false;
    highscores = std::make_unique<Highscores>(saveHighscoresPath);
    highscores->bigTextBox = Hud::instance->bigTextBox;
    // The two callbacks look up Hud::instance each time they are called, whereas bigTextBox above
    // is read once, here. All three are in place before Load runs.
    highscores->playCrowdHappy = [] { Hud::instance->crowdHappySpeaker->Play(); };
    highscores->playCrowdDisappointed = [] { Hud::instance->crowdDisappointedSpeaker->Play(); };
    highscores->Load();

    // The first fps reading counts from this frame, leaving out frames that passed before the
    // table started.
    fpsLastStamp = static_cast<int>(engine::Time::FrameCount());
    shakes = 0;
    shakeTimer = CountDownTimer();
    // Equal seeds give equal random sequences, so a run can be repeated by keeping randomSeed.
    random.seed(randomSeed);

    animationTimer.SetTime(WARM_UP_FIRST_STEP);
    animFrame = 0;
    // The reset has to follow the lookups, as it works on the wired table. state is written after
    // it, so the first Update goes to WarmUpFrame whatever the reset did.
    ResetTable();
    state = STATE_WARM_UP;
}

// connection is still null if Start threw before creating it, hence the check.
void Game::OnDestroy() {
    LocalizedText::SetLanguageListener(nullptr);
    if (connection) {
        connection->Close();
    }
}

// The pointers filled here do not own their objects; the scene does. The first lookup that fails
// throws, which leaves the later members unset.
void Game::FindElements() {
    const engine::Object& self = GetObject();
    ball = &self.RequireComponentAt<Ball>("ball");
    mainCamera = &self.RequireComponentAt<MainCamera>("Main Camera");
    screenCamera = &self.RequireComponentAt<ScreenCamera>("/Screen Camera");
    sun = &self.RequireComponentAt<engine::Light>("/Directional Light");
    sunColor = sun->color;
    const engine::Color ambientLight = engine::RenderSettings::AmbientLight();
    ambient = ambientLight;
    // ambient keeps the scene's own alpha, while this copy has alpha 1. ModeEnded assigns this
    // copy to ambient when a timed mode is over.
    normalModeAmbient = engine::Color(ambientLight.r, ambientLight.g, ambientLight.b, 1.0f);

    electricPlate1 = &self.RequireComponentAt<ElectricPlate>("electricPlate1");
    electricPlate2 = &self.RequireComponentAt<ElectricPlate>("electricPlate2");
    electricPlate3 = &self.RequireComponentAt<ElectricPlate>("electricPlate3");
    electricPlate4 = &self.RequireComponentAt<ElectricPlate>("electricPlate4");
    wheel1 = &self.FindRequired("wheel1");
    wheel2 = &self.FindRequired("wheel2");
    wheel3 = &self.FindRequired("wheel3");
    wheel4 = &self.FindRequired("wheel4");
    tachometer = &self.RequireComponentAt<Tachometer>("tachometer");
    speedometer = &self.RequireComponentAt<Speedometer>("speedometer");
    rpmLights = &self.RequireComponentAt<TableSwitchGroup>("rpmSwitchGroup");
    driftLights = &self.RequireComponentAt<TableSwitchGroup>("driftSwitchGroup");
    driftSwitch = &self.RequireComponentAt<TableSwitch>("drift");
    chickExtraBall0Switch = &self.RequireComponentAt<TableSwitch>("chickExtraball0");
    chickExtraBall1Switch = &self.RequireComponentAt<TableSwitch>("chickExtraball1");
    extraBallSwitch = &self.RequireComponentAt<TableSwitch>("extraBall");
    scoreMultiplierSwitch = &self.RequireComponentAt<TableSwitch>("scoreMultiplier");
    scoreMultiplierSwitches = &self.RequireComponentAt<TableSwitchGroup>("scoreMultiplierSwitchGroup");
    gears = &self.RequireComponentAt<TableSwitchGroup>("gearSwitchGroup");
    gearbox = &self.RequireComponentAt<Gearbox>("gearbox");
    extraBallHitSwitch = &self.RequireComponentAt<TableHitSwitch>("switchExtraBall0");
    nitrosLights = &self.RequireComponentAt<TableSwitchGroup>("nitrosSwitchGroup");
    nitrosSwitches = &self.RequireComponentAt<TableHitSwitchGroup>("nitrosHitSwitchGroup");
    // The size of mushrooms decides how many objects the scene must have, named from mushroom0
    // upward without a gap.
    for (std::size_t i = 0; i < mushrooms.size(); ++i) {
        mushrooms[i] = &self.RequireComponentAt<Mushroom>("mushroom" + std::to_string(i));
    }
    oneWayGate = &self.RequireComponentAt<OneWayGate>("oneWayGate");
    localizedText = &self.RequireComponent<LocalizedText>();

    BuildSpeedMap();
    FindCameraAnchors();
}

// Rows are gears and columns are RPM steps. Gear 2 at step 2 gives 40 * 1 + 5 * 3 = 55. Step 7,
// the TOP_RPM of the mode code, gives 40 in gear 1, and step 0 of gear 2 gives 45, so the gears
// continue each other in steps of 5. SaveRecords takes its limits for gear and rpm from the size
// of this table.
void Game::BuildSpeedMap() {
    for (std::size_t g = 0; g < speedMap.size(); ++g) {
        for (std::size_t r = 0; r < speedMap[g].size(); ++r) {
            // Gear 0 is neutral and stands still at every step. It is tested first because g is
            // unsigned, and g - 1 would wrap round to a huge value. CheckDrift relies on this zero
            // to refuse drift to a car that is not moving.
            speedMap[g][r] = g == 0 ? 0 : static_cast<int>(40 * (g - 1) + 5 * (r + 1));
        }
    }
}

// Each member shares its name with its scene object. A new anchor needs the member, a row in this
// table and the object in the scene, or start-up throws.
void Game::FindCameraAnchors() {
    const engine::Object& self = GetObject();
    struct Anchor {
        // A reference to the member pointer, so the assignment in the loop fills the member itself
        // and not a copy in the table.
        engine::Object*& field;
        const char* path;
    };
    const Anchor anchors[] = {
        {pusherCamera, "pusherCamera"},
        {parkingCamera, "parkingCamera"},
        {ballLostCamera, "ballLostCamera"},
        {deadEndCamera, "deadEndCamera"},
        {driftLightsCamera, "driftLightsCamera"},
        {driftUTurnCamera, "driftUTurnCamera"},
        {extraBall0Camera0, "extraBall0Camera0"},
        {extraBall0Camera1, "extraBall0Camera1"},
        {extraBall1Camera, "extraBall1Camera"},
        {extraBallCamera, "extraBallCamera"},
        {gear1Camera, "gear1Camera"},
        {gear2Camera, "gear2Camera"},
        {gear3Camera, "gear3Camera"},
        {gear4Camera, "gear4Camera"},
        {gear5Camera, "gear5Camera"},
        {gearboxCamera, "gearboxCamera"},
        {hand1Camera, "hand1Camera"},
        {hand2Camera, "hand2Camera"},
        {hand4Camera, "hand4Camera"},
        {hand5Camera, "hand5Camera"},
        {nitrosCamera, "nitrosCamera"},
        {rpmLightsCamera, "rpmLightsCamera"},
        {scoreMultiplierCamera, "scoreMultiplierCamera"},
        {scoreMultiplierLeftCamera, "scoreMultiplierLeftCamera"},
        {scoreMultiplierRightCamera, "scoreMultiplierRightCamera"},
        {speedometerCamera, "speedometerCamera"},
        {tachometerCamera, "tachometerCamera"},
        {uTurnCamera, "uTurnCamera"},
        {wrongWayCamera, "wrongWayCamera"},
    };
    for (const Anchor& anchor : anchors) {
        anchor.field = &self.FindRequired(anchor.path);
    }
}

// The texts are built as std::string values: assigning short literals trips a false -Wrestrict of GCC 12.
void Game::BuildTexts() {
    // These strings and the letters below are the same in every language; the ones after them come
    // from the language table.
    sRPM = std::string("RPM");
    sKmph = std::string("km/h");
    sSpace = std::string(" ");
    sDrift = std::string("D R I F T");
    sNitros = std::string("N I T R O S");
    sKorvane = std::string("K O R V A N E");
    sKm = std::string("km");
    sX = std::string("X");
    s3 = std::string("3");
    s2 = std::string("2");
    s1 = std::string("1");
    // The sensor and target handlers index these lists by id, so id 0 of the RPM lane scores with
    // the R. The order must follow the ids in the scene.
    sRPMLetters = {Quoted('R'), Quoted('P'), Quoted('M')};
    sDriftLetters = {Quoted('D'), Quoted('R'), Quoted('I'), Quoted('F'), Quoted('T')};
    sNitrosLetters = {Quoted('N'), Quoted('I'), Quoted('T'), Quoted('R'), Quoted('O'), Quoted('S')};

    LocalizedText& text = *localizedText;
    sChangeGear = text.Get("CHANGE_GEAR");
    // Entry 0 is first gear, whereas row 0 of speedMap is neutral, so the two are offset by one.
    sGears = {text.Get("FIRST_GEAR"), text.Get("SECOND_GEAR"), text.Get("THIRD_GEAR"),
              text.Get("FOURTH_GEAR"), text.Get("FIFTH_GEAR")};
    sDriftEnabled = text.Get("DRIFT_ENABLED");
    sExtraBallEnabled = text.Get("EXTRA_BALL_ENABLED");
    sExtraBall = text.Get("EXTRA_BALL");
    sScoreMultiplierEnabled = text.Get("SCORE_MULTIPLIER_ENABLED");
    // Entry 0 is the text for x2, since x1 has none. SaveRecords derives the highest valid
    // multiplier from this list: 6 entries + 1 = 7.
    sScoreMultipliers = {text.Get("SCORE_X2"), text.Get("SCORE_X3"), text.Get("SCORE_X4"),
                         text.Get("SCORE_X5"), text.Get("SCORE_X6"), text.Get("SCORE_X7")};
    sBallSaved = text.Get("BALL_SAVED");
    sExtraBallUsedContinue = text.Get("EXTRA_BALL_USED_CONTINUE");
    sFalseStart = text.Get("FALSE_START");
    sDistanceTraveled = text.Get("DISTANCE_TRAVELED");
    sBonus = text.Get("BONUS");
    sBumps = text.Get("BUMPS");
    sRamps = text.Get("RAMPS");
    sGo = text.Get("GO");
    sCrashed = text.Get("CRASHED");
    sGetReady = text.Get("GET_READY");
    // CheckDrift shows this text when the word is complete but speed is 0; CheckNitros shows the
    // next one when the car is in neutral.
    sAccFirst = text.Get("ACCELERATE_FIRST");
    sPutGear = text.Get("PUT_GEAR");
}

// The numbers in the scene names do not tell the side: hand3 is rpmHand, which GetInput drives
// from the right half together with hand2 and hand5, while hand1 and hand4 follow the left half.
void Game::FindHandsAndKickers() {
    const engine::Object& self = GetObject();
    leftHand = &self.RequireComponentAt<Hand>("hand1Axis/hand1");
    rightHand = &self.RequireComponentAt<Hand>("hand2Axis/hand2");
    rpmHand = &self.RequireComponentAt<Hand>("hand3Axis/hand3");
    upperLeftHand = &self.RequireComponentAt<Hand>("hand4Axis/hand4");
    upperRightHand = &self.RequireComponentAt<Hand>("hand5Axis/hand5");
    pusher = &self.RequireComponentAt<Pusher>("pusherAxis/pusher");
    leftBumper = &self.RequireComponentAt<Bumper>("leftBumperAxis/leftBumper");
    rightBumper = &self.RequireComponentAt<Bumper>("rightBumperAxis/rightBumper");
}

void Game::FindSounds() {
    const engine::Object& self = GetObject();
    struct Sound {
        // Bound to the member pointer, as in FindCameraAnchors, so the loop writes straight into
        // the controller.
        engine::AudioSource*& field;
        const char* name;
    };
    const Sound sounds[] = {
        {gameMusicSpeaker, "gameMusicSpeaker"},
        {garageMusicSpeaker, "garageMusicSpeaker"},
        {extraModeMusicSpeaker, "extraModeMusicSpeaker"},
        {bonusMusicSpeaker, "bonusMusicSpeaker"},
        {bonusBumpsSpeaker, "bonusBumpsSpeaker"},
        {bonusDistanceSpeaker, "bonusDistanceSpeaker"},
        {bonusRampsSpeaker, "bonusRampsSpeaker"},
        {bonusSpeaker, "bonusSpeaker"},
        {countdownOneSpeaker, "countdownOneSpeaker"},
        {countdownThreeSpeaker, "countdownThreeSpeaker"},
        {countdownTwoSpeaker, "countdownTwoSpeaker"},
        {crashSpeaker, "crashSpeaker"},
        {getReadySpeaker, "getReadySpeaker"},
        {goSpeaker, "goSpeaker"},
        {ignitionSpeaker, "ignitionSpeaker"},
        {noBonusSpeaker, "noBonusSpeaker"},
        {phewSpeaker, "phewSpeaker"},
        {skidSpeaker, "skidSpeaker"},
        {gameOverSpeaker, "gameOverSpeaker"},
    };
    for (const Sound& sound : sounds) {
        // The sounds sit under one parent object, so a row names only the child: goSpeaker becomes
        // sounds2D/goSpeaker. The std::string is needed because two character pointers cannot be
        // added.
        sound.field = &self.RequireComponentAt<engine::AudioSource>(std::string("sounds2D/") + sound.name);
    }
}
