#include "engine/render/FrameFence.h"

#include <algorithm>
#include <deque>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
constexpr GLuint64 WAIT_NANOSECONDS = 0;  // WebGL only polls a fence; the browser paces the frames
#else
constexpr GLuint64 WAIT_NANOSECONDS = 5'000'000'000ULL;  // a frame never takes this long: give up then
#endif

struct Pending {
    GLsync sync;
    int generation;
};

std::deque<Pending>& Queue() {
    static std::deque<Pending> queue;
    return queue;
}

void WaitOldest() {
    Pending oldest = Queue().front();
    Queue().pop_front();
    if (Window::ContextAlive(oldest.generation)) {
        glClientWaitSync(oldest.sync, GL_SYNC_FLUSH_COMMANDS_BIT, WAIT_NANOSECONDS);
        glDeleteSync(oldest.sync);
    }
}

}  // namespace

void FrameFence::EndFrame(int framesInFlight) {
    if (!Window::Current()) {
        Queue().clear();
        return;
    }
    Queue().push_back({glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), Window::ContextGeneration()});
    glFlush();  // start rendering the frame now rather than when the next one is flushed
    const std::size_t keep = static_cast<std::size_t>(std::max(framesInFlight - 1, 0));
    while (Queue().size() > keep) {
        WaitOldest();
    }
}

int FrameFence::Pending() {
    return static_cast<int>(Queue().size());
}

void FrameFence::WaitAll() {
    while (!Queue().empty()) {
        WaitOldest();
    }
}

}  // namespace engine
