#include "table/Speedometer.h"

#include <algorithm>

void Speedometer::SetSpeed(int v, bool updateEqual, bool playSound) {
    const int n = v < 0 ? 0 : std::min(v, 200) / 20;
    if (n == speed && !updateEqual) {
        return;
    }
    speed = n;
    (void)playSound;
}
