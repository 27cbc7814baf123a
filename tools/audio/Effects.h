// The table's and the menus' sound effects, each rendered from scratch (mono). One-shots start and
// end at silence; the loops (electric plate hum, driving engine) are periodic.
#pragma once

#include "Signal.h"

namespace audio::effects {

Signal FlipperUp();              // solenoid clack of a flipper reaching its stop
Signal FlipperDown();            // softer thud of a flipper falling back
Signal PlungerPush();            // spring release and the plunger hitting its rest
Signal Kicker();                 // slingshot thwack
Signal PopBumper();              // pop-bumper solenoid pop with its ringing cap
Signal LampOn();                 // rollover ding of a lamp switching on
Signal GroupSwitch();            // quick arpeggio of a lamp row
Signal VoltageHum(int variant);  // loop: electric plate buzz with sparks, one variant per plate (0-3)
Signal GearUp();                 // gear-change clunk and the engine pulling again
Signal SpeedGauge();             // speedometer needle sweep
Signal RpmGauge();               // tachometer rev blip
Signal DrivingEngine();          // loop: the ball's engine at driving revs (played at 0.75x-1x pitch)
Signal Burnout();                // wheel spin: engine at the limiter and squealing tyres
Signal Slide();                  // swoosh and tyre chirp as the camera flies to a feature
Signal Skid();                   // long tyre skid
Signal Crash();                  // impact, crumpling metal and glass
Signal Ignition();               // starter motor cranking, the engine catching and settling to idle
Signal MenuRev();                // engine blip of a menu change
Signal BonusDistance();          // a car passing by
Signal BonusBumps();             // two bumper pops with a rising chime
Signal BonusRamps();             // rising sweep up a ramp
Signal Bonus();                  // coin chime: a bonus is awarded
Signal NoBonus();                // falling buzzer: nothing to award
Signal VolumeSample();           // clear two-tone chime, the sample of the effects volume
Signal ButtonPressed();          // bright click of a menu button
Signal ButtonBack();             // lower, falling click of a back button
Signal CrowdHappy();             // cheering crowd with whistles and claps
Signal CrowdDisappointed();      // crowd groaning "aww"

// Arcade stingers laid under the spoken call-outs.
Signal CountdownBeep(double hz);
Signal GoSparkle();  // high tick and shimmer, ducked under the word
Signal GameOverTones();

}  // namespace audio::effects
