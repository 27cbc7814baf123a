#include "camera/ScreenCamera.h"

void ScreenCamera::DoLayout() {}
