#include "hud/TextRenderer.h"

TextRenderer* TextRenderer::instance = nullptr;

TextRenderer::TextRenderer() {
    instance = this;
}

TextRenderer::~TextRenderer() {
    if (instance == this) {
        instance = nullptr;
    }
}

void TextRenderer::ManagedUpdate() {}
