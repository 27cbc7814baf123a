#include "table/Tachometer.h"

#include <algorithm>

void Tachometer::SetRPM(int v, bool updateEqual, bool playSound) {
    const int n = std::clamp(v, 0, 7);
    if (n == rpm && !updateEqual) {
        return;
    }
    rpm = n;
    (void)playSound;
}
