#pragma once
// The SDL window with its OpenGL ES 3.0 context (resizable, high-DPI aware). The frame runner opens
// one unless it runs headless; with SDL_VIDEODRIVER=offscreen it renders without a display.

#include <string>

struct SDL_Window;

namespace engine {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and its GL context; false (with one log line) when that fails.
    bool Open(const std::string& title, int width, int height, bool vsync);
    /// Closes the context and the window.
    void Close();
    /// Whether a window with a current GL context is open.
    bool IsOpen() const { return window != nullptr; }
    /// Drawable size in pixels (differs from the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    /// Shows the frame drawn into the default framebuffer.
    void Present();
    /// The open window, or none.
    static Window* Current();
    /// Counts GL contexts made so far: GPU objects of an older context are stale and get remade.
    static int ContextGeneration();
    /// True while the context of that generation is still open (its GL objects may be deleted).
    static bool ContextAlive(int generation);

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
};

}  // namespace engine
