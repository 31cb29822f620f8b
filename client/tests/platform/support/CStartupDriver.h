#pragma once
// A user at the headless client, for tests that run the real program: commands appended to a file are carried
// out on the main thread between passes (clicks on the message box's buttons, closing, resizing, pausing the
// application, broadcasts), and each answer is appended to another file, one line per command.
//
// Linked into a test copy of the client program; it does nothing unless KTV_DRIVER_DIR names a folder, which
// holds "commands" (written by the test) and "answers" (written here). Commands, one a line:
//   click N          press and release the N-th button (0 the first) of the shown message box, once the stage
//                    has laid it out
//   box              "shown <0|1> buttons <visible buttons> text <the box text, line breaks as \n>"
//   close            the user closes the root window
//   resize W H       the user drags the root window to this content size
//   stage            "stage W H window W H" of the root window's primary stage and the window
//   text ID          the text of the text field with this id on the primary stage
//   pause / resume   the application goes to the background / comes back
//   broadcast ID N   a framework broadcast without sender, payload the integer N
//   urls             the links opened so far, separated by spaces
// An answer begins with the command's line number (from 1), then "ok" or "error".

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace libzarn {
class CEventListener;
class CWindow;
} // namespace libzarn

class CStartupDriver {
public:
    // Called on the main thread after every pass of the main loop.
    void OnPass();

private:
    // Answers the command, or an empty text when it cannot be carried out yet (tried again next pass).
    std::string Execute(const std::string& strCommand);
    std::string m_strFolder;
    std::size_t m_uReadOffset = 0;
    int m_nLine = 0;
    std::string m_strPending;
    std::chrono::steady_clock::time_point m_pendingSince;
    // The render frames the window has finished, counted from the first call for it.
    std::uint64_t FinishedFrames(libzarn::CWindow& window);

    // A button is pressed once the stage has no layout pending and the button's bounds, the stage's size and its
    // viewport held through a whole render frame begun after they were read (its update and layout step ran).
    int m_anLastPlace[10] = {};
    std::uint64_t m_uPlaceSeenAtFrame = 0;
    libzarn::CWindow* m_pCountedWindow = nullptr;
    std::shared_ptr<std::atomic<std::uint64_t>> m_spFinishedFrames;
    std::shared_ptr<libzarn::CEventListener> m_spFrameListener;
};
