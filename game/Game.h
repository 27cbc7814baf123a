#pragma once
// The one controller of the table. The engine calls it once per rendered frame (Update) and once per
// fixed physics step (FixedUpdate); it runs the game's state machine and then drives every table
// element, camera and HUD hook in a fixed order. Elements and widgets reach it through Game::instance.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/scene/MeshData.h"
#include "game/CountDownTimer.h"
#include "game/Pausable.h"
#include "game/RuleCounters.h"
#include "net/Protocol.h"
#include "persistence/Settings.h"

class Ball;
class Hand;
class Pusher;
class Bumper;
class Mushroom;
class OneWayGate;
class TableSwitch;
class TableSwitchGroup;
class TableHitSwitch;
class TableHitSwitchGroup;
class ElectricPlate;
class Tachometer;
class Speedometer;
class Gearbox;
class MainCamera;
class ScreenCamera;
class LocalizedText;
class Connection;
class Highscores;
class Display;
class MenuButton;
class BackButton;
class RoundButton;
class InputBox;
class SaveArchive;
namespace engine {
class Object;
class AudioSource;
class Light;
}  // namespace engine

class Game : public engine::Component, public Settings {
public:
    // States of the controller. There is no state 1.
    static constexpr std::uint8_t STATE_MAIN_MENU = 0;
    static constexpr std::uint8_t STATE_PLAY = 2;
    static constexpr std::uint8_t STATE_PAUSED = 3;
    static constexpr std::uint8_t STATE_COUNTDOWN = 4;
    static constexpr std::uint8_t STATE_SHOW_RPM = 5;
    static constexpr std::uint8_t STATE_SHOW_SPEED = 6;
    static constexpr std::uint8_t STATE_SHOW_NEXT_GEAR = 7;
    static constexpr std::uint8_t STATE_SHOW_GEARBOX = 8;
    static constexpr std::uint8_t STATE_SHOW_DRIFT = 9;
    static constexpr std::uint8_t STATE_SHOW_START_DRIFT = 10;
    static constexpr std::uint8_t STATE_SHOW_NITROS = 11;
    static constexpr std::uint8_t STATE_SHOW_KORVANE = 12;
    static constexpr std::uint8_t STATE_SHOW_EXTRA_BALL_0 = 13;
    static constexpr std::uint8_t STATE_SHOW_EXTRA_BALL_1 = 14;
    static constexpr std::uint8_t STATE_SHOW_EXTRA_BALL = 15;
    static constexpr std::uint8_t STATE_SHOW_NEXT_SCORE_MULTIPLIER = 16;
    static constexpr std::uint8_t STATE_SHOW_SCORE_MULTIPLIER = 17;
    static constexpr std::uint8_t STATE_BALL_LOST = 18;
    static constexpr std::uint8_t STATE_BALL_SAVED = 19;
    static constexpr std::uint8_t STATE_CUTSCENE_END = 20;
    static constexpr std::uint8_t STATE_GAME_OVER = 21;
    static constexpr std::uint8_t STATE_START_TUTORIAL = 22;
    static constexpr std::uint8_t STATE_TUTORIAL = 23;
    static constexpr std::uint8_t STATE_RESUME_GAME = 24;
    static constexpr std::uint8_t STATE_HIGHSCORES = 25;
    static constexpr std::uint8_t STATE_SUBMIT_SCORE = 26;
    static constexpr std::uint8_t STATE_SUBMIT_SCORE_RESPONSE = 27;
    static constexpr std::uint8_t STATE_FETCH_HIGHSCORES = 28;
    static constexpr std::uint8_t STATE_FETCH_HIGHSCORES_RESPONSE = 29;
    static constexpr std::uint8_t STATE_GET_NICK = 30;
    static constexpr std::uint8_t STATE_WARM_UP = 31;
    static constexpr std::uint8_t STATE_INSERT_COIN = 32;

    /// The name of a state constant ("STATE_PLAY"); "" for a value that is no state.
    static const char* StateName(std::uint8_t state);

    // Text languages.
    static constexpr std::uint8_t EN = 0, PL = 1;
    /// The text language; read by the text tables when they load.
    static inline std::uint8_t LANG = 0;

    /// Service id of the highscore server connection.
    static constexpr std::int32_t SERVICE_ID = Protocol::SERVICE_ID;

    /// The single controller, set at start-up.
    static Game* instance;
    /// On/off pattern stepped every 1/30 s by the timed lamp animations.
    static const std::array<bool, 60> blinkSequance;
    /// Material colour properties of the base colour and the glow ("_Color", "_EmissionColor"), set at
    /// start-up; the engine names material properties by these strings.
    static inline std::string _ColorID;
    static inline std::string _EmissionColorID;
    /// Seed of the game's one random generator, applied at start-up (the app's --seed).
    static inline std::uint32_t randomSeed = 1;

    // Rule constants: award factors, points, windows and mode lengths (s).
    static constexpr float NITROS_MULTIPLIER = 2.5f;
    static constexpr float DRIFT_MULTIPLIER = 5.0f;
    static constexpr float KORVANE_MULTIPLIER = 10.0f;
    static constexpr int SCORE_MUSHROOM = 100;
    static constexpr int SCORE_MUSHROOM_XMODE = 10000;
    static constexpr int SCORE_BUMPER = 100;
    static constexpr int SCORE_BUMPER_XMODE = 10000;
    static constexpr int SCORE_RPM_LETTER = 100;
    static constexpr int SCORE_RPM_LETTER_XMODE = 10000;
    static constexpr int SCORE_DRIFT_LETTER = 500;
    static constexpr int SCORE_DRIFT_LETTER_XMODE = 50000;
    static constexpr int SCORE_NITROS_LETTER = 250;
    static constexpr int SCORE_NITROS_LETTER_XMODE = 25000;
    static constexpr int SCORE_NITROS = 250000;
    static constexpr int SCORE_KORVANE = 1000000;
    /// Declared beside the other mode awards; starting drift pays nothing.
    static constexpr int SCORE_DRIFT = 500000;
    static constexpr int SCORE_REPEAT_RAMP = 100000;
    static constexpr int SCORE_EXTRA_BALL_SPOT = 100000;
    static constexpr int BONUS_BUMP = 100;
    static constexpr int BONUS_RAMP = 1000;
    static constexpr float MUSHROOM_MULTIPLIER_TIME = 5.0f;
    static constexpr float BUMPER_MULTIPLIER_TIME = 5.0f;
    static constexpr float REPEAT_RAMP_TIME = 8.0f;
    static constexpr float NITROS_TIME = 45.0f;
    static constexpr float DRIFT_TIME = 45.0f;
    static constexpr float KORVANE_TIME = 60.0f;
    static constexpr float TRY_AGAIN_TIME = 25.0f;
    /// One tick of a cut-scene animation, s.
    static constexpr float CUT_SCENE_TICK = 0.033333335f;

    Game();
    ~Game() override;

    // Engine calls.
    /// Runs before every other game component, so the elements find the controller ready.
    int ExecutionOrder() const override { return -100; }
    /// Wires the controller to its scene and enters the warm-up; once, when the scene starts.
    void Start() override;
    /// The frame step: once per rendered frame.
    void Update();
    /// The physics step: once per fixed physics step.
    void FixedUpdate();
    /// The app gained (true) or lost (false) the focus.
    void OnApplicationFocus(bool hasFocus);
    /// The controller's scene object is being destroyed: closes the server connection.
    void OnDestroy() override;

    // Pausable registry.
    void AddPausable(Pausable* p);
    void PauseAllPausables();
    void ResumeAllPausables();

    // Game flow.
    void StartNewGame();
    void PauseGame();
    void ContinueGame();
    void ResumeGame();
    void ExitGame();
    void StartTutorial();
    void StopTutorial();
    void NextCutScene();

    // Music and sounds.
    void PlayMusic();
    void PauseMusic();
    void StopMusic();
    void StopAllSounds();

    // Configuration (config.dat).
    bool LoadConfig();
    void SaveConfig();
    /// The start-up step: LoadConfig(), or else the first-run defaults written to a fresh file.
    void LoadOrCreateConfig();
    void SetMusicVolume(int v);
    void SetSFXVolume(int v);
    void SetQualityLevel(int l);
    void SetResolution(int res);
    void SetFrameRate(int v);
    void ChangeMusicVolume(int v);
    void ChangeSFXVolume(int v);
    void ChangeQualityLevel(int v);
    void ChangeResolution(int v);
    void ChangeFrameRate(int v);

    // Table events reported by the elements.
    void SensorEntered(std::int32_t id);
    void SensorExited(std::int32_t id);
    void CollisionWithHitSwitch(std::int32_t id);
    void CollisionWithMushroom();
    void CollisionWithBumper();
    void CollisionWithHand();
    void CollisionWithPusher();

    // Scoring: every award goes through AddScore (info empty: the number alone; sound may be none).
    void AddScore(int s, const std::string& info = std::string(), engine::AudioSource* sound = nullptr,
                  int repeat = 0);
    void AddExtraBallPoint();
    void AddScoreMultiplierPoint();
    void AddRampHit();
    /// A car mode runs (nitros, drift or Korvane).
    bool ModeRuns() const { return nitros || korvane || drift; }

    // The car's letters and targets.
    void RpmSensorEntered(int id);
    void RpmSensorExited(int id);
    void DriftSensorEntered(int id);
    void DriftSensorExited(int id);
    void NitrosSwitchHit(int id);
    void CheckRpm();
    void CheckDrift();
    void CheckNitros();
    /// Ends the car modes and drops pending cut scenes left over from an earlier game.
    void ClearModesAndCutScenes();

    // Operations the frame step relies on.
    bool ShowCutScene();
    void Demo();
    void ResetTable();
    void GetInput();
    void FlipLaneIndicators();
    void ShowBallIcons();
    void HideBallIcons();
    void SaveGame();
    bool LoadGame();
    void DeleteSave();
    void StopNitros();
    void StopKorvane();
    void StopDrift();
    void ResetBall();
    void ResetGlowXMode();
    void RestoreGlowStates();
    void ResetHands();
    void ResetBumpers();
    void ResetPusher();
    bool IsSave() const;

    // Menus: the widgets' press reports and the way into a new game.
    void ButtonPressed(MenuButton& button);
    void ButtonOut(MenuButton& button);
    void ButtonPressed(BackButton& button);
    void ButtonReleased(BackButton& button);
    void ButtonOut(BackButton& button);
    void ButtonPressed(RoundButton& button);
    void BeginNewGame();
    /// The player tapped the score display.
    void DisplayPressed(Display& display);

    // World highscores.
    void ShowHighscore();
    void RetryHighscore();
    void RefreshHighscore();
    void TextEntered(InputBox& input);
    void Confirmed(InputBox& input);
    void Cancelled(InputBox& input);

    // State.
    std::uint8_t state = STATE_MAIN_MENU;
    std::uint8_t stateBeforePause = STATE_MAIN_MENU;
    std::int16_t countdown = 0;     ///< step of the countdown, 0-4, then 5
    std::int16_t animFrame = 0;     ///< step of the current timed sequence
    CountDownTimer animationTimer;  ///< time to the next step of the sequence, s
    bool cutScene = false;          ///< a cut-scene flag may be pending
    std::uint8_t balls = 0;         ///< balls left including the one in play
    std::int64_t score = 0;         ///< the current game's score
    float playTime = 0.0f;          ///< time played on this ball with live flippers, s
    float distanceTraveled = 0.0f;  ///< sum of frame time (s) x speed (km/h)
    int speed = 0;                  ///< the car's speed, km/h
    int gear = 0;                   ///< the car's gear, 0-5
    int rpm = 0;                    ///< the car's RPM step, 0-7
    bool canMoveHands = false;      ///< the flippers are live
    bool ignition = false;          ///< the next garage music starts with the ignition sound
    bool nitros = false, korvane = false, drift = false;
    CountDownTimer nitrosTimer, korvaneTimer, driftTimer;
    std::uint8_t mushroomMultiplier = 1, bumperMultiplier = 1, rampMultiplier = 1;
    CountDownTimer mushroomMultiplierTimer, bumperMultiplierTimer, rampTimer;
    int mushroomHits = 0, bumperHits = 0, rampHits = 0;
    std::uint8_t scoreMultiplier = 1, scoreMultiplierPoints = 0;
    std::uint8_t extraBallPoints = 0;   ///< points towards lighting the extra-ball lamps
    int ramp = -1;                      ///< ramp whose entry the ball passed last (1-5), or -1
    bool rpmSensorCollision = false;    ///< the ball is inside an RPM lane sensor
    bool driftSensorCollision = false;  ///< the ball is inside a DRIFT lane sensor
    // Cut-scene flags: a feature is waiting for its shot (see ShowCutScene).
    bool rpmCutScene = false, speedCutScene = false, nextGearCutScene = false, gearBoxCutScene = false,
         driftEnabledCutScene = false, driftStartCutScene = false, scoreMultiplierEnabledCutScene = false,
         scoreMultiplierCutScene = false, chickExtraBall0CutScene = false, chickExtraBall1CutScene = false,
         extraBallCutScene = false, ballSavedCutScene = false, nitrosCutScene = false,
         korvaneCutScene = false, ballLostCutScene = false;
    // The attract animation's car and lamp blink.
    float demoBlinkTimer = 0.0f;        ///< s since the last attract step
    int demoGear = 0;                   ///< 0-5
    int demoRpm = 0;                    ///< 0-7
    int demoSpeed = 0;                  ///< km/h
    RuleCounters ruleCounters;          ///< what the rules did over the run (the report)
    float blinkTimer = 0.0f;            ///< phase of the half-second lamp blink, s
    float colorWave = 0.0f;             ///< phase of the ambient colour wave, radians
    engine::Color ambient{};            ///< the scene's current ambient light
    engine::Color normalModeAmbient{};  ///< ambient light of normal play (alpha 1)
    engine::Color sunColor{};           ///< the directional light's current colour
    std::vector<Pausable*> pausables;
    bool paused = false;
    int fps = 0;
    int fpsLastStamp = 0;  ///< engine frame count at the last FPS reading
    float fpsTime = 0.0f;  ///< time since the last FPS reading, s
    int shakes = 0;        ///< nudges in the current run
    CountDownTimer shakeTimer;
    bool touchLeft = false, touchRight = false, indicatorsFlipped = false;
    std::array<std::array<int, 8>, 6> speedMap{};  ///< km/h by gear (0-5) then rpm (0-7)
    std::mt19937 random;                           ///< the game's one random generator

    // Settings: the kept ones (musicVolume, sfxVolume, graphics..., deviceUID, userNick) come from Settings.
    std::string graphicsQualityLevelName;
    bool configChanged = false;
    float nativeScreenWidth = 0.0f, nativeScreenHeight = 0.0f;  ///< pixels
    float playScreenWidth = 0.0f, playScreenHeight = 0.0f;      ///< off-screen image, pixels
    std::string saveGamePath, saveConfigPath, saveHighscoresPath;

    // Scene wiring.
    engine::Object* table = nullptr;
    engine::Bounds tableBounds;  ///< the table mesh's bounds in its own frame, scene units
    Ball* ball = nullptr;
    MainCamera* mainCamera = nullptr;
    ScreenCamera* screenCamera = nullptr;
    engine::Light* sun = nullptr;
    ElectricPlate *electricPlate1 = nullptr, *electricPlate2 = nullptr, *electricPlate3 = nullptr,
                  *electricPlate4 = nullptr;
    engine::Object *wheel1 = nullptr, *wheel2 = nullptr, *wheel3 = nullptr, *wheel4 = nullptr;
    Tachometer* tachometer = nullptr;
    Speedometer* speedometer = nullptr;
    TableSwitchGroup* rpmLights = nullptr;
    TableSwitchGroup* driftLights = nullptr;
    TableSwitch* driftSwitch = nullptr;
    TableSwitch* chickExtraBall0Switch = nullptr;
    TableSwitch* chickExtraBall1Switch = nullptr;
    TableSwitch* extraBallSwitch = nullptr;
    TableSwitch* scoreMultiplierSwitch = nullptr;
    TableSwitchGroup* scoreMultiplierSwitches = nullptr;
    TableSwitchGroup* gears = nullptr;
    Gearbox* gearbox = nullptr;
    TableHitSwitch* extraBallHitSwitch = nullptr;
    TableSwitchGroup* nitrosLights = nullptr;
    TableHitSwitchGroup* nitrosSwitches = nullptr;
    std::array<Mushroom*, 13> mushrooms{};
    OneWayGate* oneWayGate = nullptr;
    LocalizedText* localizedText = nullptr;
    Hand *leftHand = nullptr, *rightHand = nullptr, *rpmHand = nullptr, *upperLeftHand = nullptr,
         *upperRightHand = nullptr;
    Pusher* pusher = nullptr;
    Bumper *leftBumper = nullptr, *rightBumper = nullptr;

    // Camera anchors (scene objects of the same name).
    engine::Object *pusherCamera = nullptr, *parkingCamera = nullptr, *ballLostCamera = nullptr,
                   *deadEndCamera = nullptr, *driftLightsCamera = nullptr, *driftUTurnCamera = nullptr,
                   *extraBall0Camera0 = nullptr, *extraBall0Camera1 = nullptr, *extraBall1Camera = nullptr,
                   *extraBallCamera = nullptr, *gear1Camera = nullptr, *gear2Camera = nullptr,
                   *gear3Camera = nullptr, *gear4Camera = nullptr, *gear5Camera = nullptr,
                   *gearboxCamera = nullptr, *hand1Camera = nullptr, *hand2Camera = nullptr,
                   *hand4Camera = nullptr, *hand5Camera = nullptr, *nitrosCamera = nullptr,
                   *rpmLightsCamera = nullptr, *scoreMultiplierCamera = nullptr,
                   *scoreMultiplierLeftCamera = nullptr, *scoreMultiplierRightCamera = nullptr,
                   *speedometerCamera = nullptr, *tachometerCamera = nullptr, *uTurnCamera = nullptr,
                   *wrongWayCamera = nullptr;
    engine::Object* sensorCamera = nullptr;
    float sensorCameraLerpSpeedMultiplier = 0.0f;

    // Sound sources under "sounds2D/".
    engine::AudioSource *gameMusicSpeaker = nullptr, *garageMusicSpeaker = nullptr,
                        *extraModeMusicSpeaker = nullptr, *bonusMusicSpeaker = nullptr,
                        *bonusBumpsSpeaker = nullptr, *bonusDistanceSpeaker = nullptr,
                        *bonusRampsSpeaker = nullptr, *bonusSpeaker = nullptr, *countdownOneSpeaker = nullptr,
                        *countdownThreeSpeaker = nullptr, *countdownTwoSpeaker = nullptr,
                        *crashSpeaker = nullptr, *getReadySpeaker = nullptr, *goSpeaker = nullptr,
                        *ignitionSpeaker = nullptr, *noBonusSpeaker = nullptr, *phewSpeaker = nullptr,
                        *skidSpeaker = nullptr, *gameOverSpeaker = nullptr;

    // Announcement strings (UTF-8).
    std::string sRPM, sKmph, sSpace, sDrift, sNitros, sKorvane, sKm, sX, s3, s2, s1;
    std::array<std::string, 3> sRPMLetters;
    std::array<std::string, 5> sDriftLetters;
    std::array<std::string, 6> sNitrosLetters;
    std::string sChangeGear;
    std::array<std::string, 5> sGears;
    std::string sDriftEnabled, sExtraBallEnabled, sExtraBall, sScoreMultiplierEnabled;
    std::array<std::string, 6> sScoreMultipliers;
    std::string sBallSaved, sExtraBallUsedContinue, sFalseStart, sDistanceTraveled, sBonus, sBumps, sRamps,
        sGo, sCrashed, sGetReady, sAccFirst, sPutGear;

    // Online services.
    std::unique_ptr<Connection> connection;
    std::unique_ptr<Highscores> highscores;

private:
    void CheckScreenSize();
    void PlayFrame(float deltaTime);
    void WarmUpFrame();
    void CountdownFrame();
    void CutSceneFrame();
    void CutSceneStart();
    void CutSceneBlink(bool b);
    void CutSceneClose();
    void SpecialModeLighting(float r, float g, float b);
    void StartShot(const engine::Object* anchor, const engine::Vector3& target, std::uint8_t shotState,
                   engine::AudioSource* sound, bool pause);
    void CompleteRamp(int n, bool gearCheck);
    void ModeEnded();
    void CutSceneEndFrame();
    void ResumeGameFrame();
    void BallLostFrame();
    void BallSavedFrame();
    void GameOverFrame();
    void NextBallOrGameOver();
    void HighscoresFrame();
    void ContinueFromPause();
    void ShowMainMenuScreen(bool withLogos);
    void ShowSettingsScreen();
    void ShowGraphicsScreen();
    void ShowSoundScreen();
    void ShowPrivacyPolicyScreen();
    void HighscoresFailed(std::uint8_t text);
    void HighscoresFinished();
    void SubmitScoreFrame();
    void SubmitScoreResponseFrame();
    void FetchHighscoresFrame();
    void FetchHighscoresResponseFrame();
    void LeaveGameOver();
    /// Walks the saved-game fields in file order (write, check or load).
    void SaveRecords(SaveArchive& archive);
    void FindElements();
    void BuildSpeedMap();
    void FindCameraAnchors();
    void BuildTexts();
    void FindHandsAndKickers();
    void FindSounds();

    bool hudConsumedInput = false;  // the HUD took this frame's touches
};
