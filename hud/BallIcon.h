#pragma once
// One of the four icons of the balls left, top left of the screen: it only goes in and out.

#include "hud/AnimatedWidget.h"

class BallIcon : public AnimatedWidget {};
