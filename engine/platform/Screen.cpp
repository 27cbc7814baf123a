/*
 * Holds the size in two process-wide integers and raises zero or negative sizes to 1, so dividing
 * by them works.
 */
#include "engine/platform/Screen.h"

namespace engine {
namespace {

int width = 1280;
int height = 720;

}  // namespace

int Screen::Width() {
    return width;
}

int Screen::Height() {
    return height;
}

void Screen::SetSize(int newWidth, int newHeight) {
    width = newWidth > 0 ? newWidth : 1;
    height = newHeight > 0 ? newHeight : 1;
}

}  // namespace engine
