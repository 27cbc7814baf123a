// The tutorial script: what the tutorial timeline's marked frames show in the small text box and do
// to the table, all without sound. Unlisted frames do nothing; the timeline loops, and frame 1 resets
// the table for the next lap.

#include "camera/MainCamera.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/TextBox.h"
#include "table/ElectricPlate.h"
#include "table/Gearbox.h"
#include "table/Speedometer.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "table/Tachometer.h"

namespace {

// If the HUD or its small box does not exist yet, the text is dropped rather than queued. Callers
// need no check of their own, and the table actions that follow the call still run.
void ShowText(std::uint8_t id) {
    // The texts appear once the scene has its small text box.
    if (Hud::instance != nullptr && Hud::instance->smallTextBox != nullptr) {
        Hud::instance->smallTextBox->SetText(id);
    }
}

// Takes an offset from TUTORIAL_0, so it relies on the tutorial texts having consecutive ids that
// fit in eight bits.
std::uint8_t TutorialText(int k) {
    return static_cast<std::uint8_t>(TextBox::TUTORIAL_0 + k);
}

// The k of a frame on a 30-frame grid from first to last, or -1.
int Step(int frame, int first, int last) {
    // With first 90 and last 360, frame 120 gives 1 and frame 100 gives -1. The upper bound
    // matters as much as the grid: without it frame 390 would give 10, and the sweep would swallow
    // the case of that number in Tutorial.
    if (frame < first || frame > last || (frame - first) % 30 != 0) {
        return -1;
    }
    return (frame - first) / 30;
}

}  // namespace

// Acts only on exact frame numbers and catches nothing up, so a frame the caller skips loses its
// texts and switches. The evenly spaced sweeps are tried first and return on a match; a case label
// placed on a sweep's grid would therefore never be reached. No progress is stored here: each step
// builds on what earlier frames left on the table.
void MainCamera::Tutorial(int frame) {
    Game& game = *Game::instance;
    // Ten steps: frame 90 shows text 1 at speed 20, and frame 360 (k = 9) shows text 10 at speed
    // 200.
    if (const int k = Step(frame, 90, 360); k >= 0) {
        ShowText(TutorialText(k + 1));
        game.speedometer->SetSpeed(20 * (k + 1), true, false);
        return;
    }
    // Seven steps: frame 660 shows text 12 at RPM 1, and frame 840 (k = 6) shows text 18 at RPM 7.
    if (const int k = Step(frame, 660, 840); k >= 0) {
        ShowText(TutorialText(k + 12));
        game.tachometer->SetRPM(k + 1, true, false);
        return;
    }
    // Gears 1 to 5 at frames 930 to 1050. The text is left alone, so the one set at frame 900
    // stays up for the whole sweep.
    if (const int k = Step(frame, 930, 1050); k >= 0) {
        game.gearbox->SetGear(k + 1, false);
        return;
    }
    // Frame 1500 has already switched the plate on, which is why the even steps switch it off,
    // starting with k = 0. It ends off at frame 1650, while the drift lights go through indices 0
    // to 4.
    if (const int k = Step(frame, 1530, 1650); k >= 0) {
        if (k % 2 == 1) {  // off, on, off, on, off
            game.electricPlate3->SwitchOn(false);
        } else {
            game.electricPlate3->SwitchOff();
        }
        game.driftLights->SwitchOn(k, false);
        return;
    }
    // Both groups get the same index on the same frame, 0 to 5, so switches and lights advance
    // together. Frame 2040 switches both groups off.
    if (const int k = Step(frame, 1860, 2010); k >= 0) {
        game.nitrosSwitches->SwitchOn(k, false);
        game.nitrosLights->SwitchOn(k, false);
        return;
    }
    switch (frame) {
        case 1:
            ShowText(TextBox::TUTORIAL_0);
            game.ResetTable();
            break;
        // One grid step after the speed sweep's last frame: the speed goes from 200 back to 0.
        case 390:
            ShowText(TextBox::TUTORIAL_37);
            game.speedometer->SetSpeed(0, true, false);
            break;
        case 480:
            ShowText(TutorialText(11));
            game.rpmLights->SwitchOn(0, false);
            break;
        case 510:
            game.rpmLights->SwitchOn(1, false);
            break;
        case 540:
            game.rpmLights->SwitchOn(2, false);
            break;
        case 570:
            game.rpmLights->SwitchOff();
            break;
        case 870:
            ShowText(TextBox::TEXT_EMPTY);
            game.tachometer->SetRPM(0, true, false);
            break;
        case 900:
            ShowText(TutorialText(19));
            break;
        case 1140:
            ShowText(TutorialText(20));
            game.gears->SwitchOn(0, false);
            break;
        case 1200:
            ShowText(TutorialText(21));
            game.gears->SwitchOn(1, false);
            break;
        // Indices 2 and 4 are switched on in the same frame; index 3 follows at frame 1380.
        case 1290:
            ShowText(TutorialText(22));
            game.gears->SwitchOn(2, false);
            game.gears->SwitchOn(4, false);
            break;
        case 1380:
            ShowText(TutorialText(23));
            game.gears->SwitchOn(3, false);
            break;
        case 1440:
            ShowText(TextBox::TEXT_EMPTY);
            game.gears->SwitchOff();
            game.gearbox->SetGear(0, false);
            break;
        case 1500:
            ShowText(TutorialText(24));
            game.electricPlate3->SwitchOn(false);
            break;
        case 1680:
            game.driftSwitch->SwitchOn(false);
            break;
        case 1740:
            ShowText(TextBox::TEXT_EMPTY);
            game.driftSwitch->SwitchOff();
            game.driftLights->SwitchOff();
            break;
        case 1830:
            ShowText(TutorialText(31));
            break;
        case 2040:
            ShowText(TextBox::TEXT_EMPTY);
            game.nitrosSwitches->SwitchOff();
            game.nitrosLights->SwitchOff();
            break;
        case 2100:
            ShowText(TutorialText(32));
            break;
        case 2280:
            game.electricPlate1->SwitchOn(false);
            break;
        case 2370:
            game.electricPlate1->SwitchOff();
            break;
        // The cases match exact numbers, so they are not tied to the sweeps' 30-frame grid.
        case 2385:
            ShowText(TextBox::TEXT_EMPTY);
            break;
        case 2460:
            ShowText(TutorialText(33));
            break;
        case 2640:
            game.electricPlate2->SwitchOn(false);
            break;
        case 2730:
            game.electricPlate2->SwitchOff();
            break;
        case 2760:
            ShowText(TutorialText(34));
            break;
        case 2910:
            ShowText(TextBox::TEXT_EMPTY);
            break;
        case 3000:
            ShowText(TutorialText(35));
            break;
        // The last text of the lap. Nothing later in the script clears it, so it stays until frame
        // 1 comes round again.
        case 3090:
            ShowText(TutorialText(36));
            break;
        default:
            break;
    }
}
