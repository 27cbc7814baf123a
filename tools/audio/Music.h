// The five music loops, arranged for the sequencer: menu (calm), game (driving), garage (idling
// engine while the ball waits), extra mode (intense) and bonus (the end-of-ball tally).
#pragma once

#include "Signal.h"

namespace audio::music {

Stereo Menu();
Stereo Game();
Stereo Garage();
Stereo ExtraMode();
Stereo BonusTally();

}  // namespace audio::music
