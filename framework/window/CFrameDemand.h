#pragma once
// Whether a window's next frame has to be drawn: marked from any thread when something that draws may have changed,
// taken by the render thread as a frame begins; it also keeps the texture contents the last drawn frame saw.

#include <atomic>
#include <cstdint>

namespace libzarn {

class CFrameDemand {
public:
    // Any thread: the next frame draws.
    void Mark();
    // Render thread: whether a frame was asked for since the last take (and nothing is asked for any more).
    bool Take();
    // Render thread: whether some texture changed since the last drawn frame began, other than by its own drawing.
    bool TexturesChanged() const;
    // Render thread, around the drawing of a frame.
    void BeginDrawing();
    void EndDrawing();

private:
    // Starts marked: a new window draws its first frame.
    std::atomic<bool> m_bNeeded{true};
    uint64_t m_uTexturesSeen = 0;
    uint64_t m_uTexturesAtBegin = 0;
};

} // namespace libzarn
