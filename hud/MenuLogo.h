#pragma once
// An animated logo of the menus (the game's title logo, the pinball logo, the maker's logo): it only
// goes in and out.

#include "hud/AnimatedWidget.h"

class MenuLogo : public AnimatedWidget {};
