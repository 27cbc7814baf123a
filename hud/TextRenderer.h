#pragma once
// The one way text reaches the screen: widgets queue paints of their own textures and the renderer
// paints at most one per frame, driven by the controller's frame step.

#include "engine/core/Component.h"

class TextRenderer : public engine::Component {
public:
    /// The single renderer of the table scene.
    static TextRenderer* instance;

    /// Frames with waiting paints that still paint nothing.
    int pauseFrames = 0;

    TextRenderer();
    ~TextRenderer() override;

    void PauseFrames(int count) { pauseFrames = count; }
    /// One frame of painting.
    void ManagedUpdate();
};
