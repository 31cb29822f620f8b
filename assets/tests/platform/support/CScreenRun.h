#pragma once
// One screen of the bundle drawn the way the client draws it, in a process of its own: the application object on
// the headless backend, the bundle's folder as "app:", the definition's textures and fonts loaded by the shared
// assets manager, the English labels, the layouts built by the boss's creator on the root window's stage, the
// pointer's clicks of the screen's steps handled by the window, then the first settled frame read back as RGBA rows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class IStage;
}

namespace ktvbundletest {

struct SRgbaFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class CScreenRun {
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    struct SScreen {
        std::string strDefinition; // "app:/…rdf.bin"
        std::vector<std::string> vecLayoutKeys;
        // Which asset lists to load: the splash has only the direct textures and no fonts.
        bool bDirectTexturesOnly = false;
        // Texture records loaded beside the definition's own (a card deck, which the client's texture services
        // load for a table); paths as the assets manager takes them ("app:/…").
        CKtvVariant varMoreTextures;
        // Sets the state the screen is shown in, with the stage locked.
        std::function<void(libzarn::IStage&)> fnPrepare;
        // Lets go of what fnPrepare made (views that hold the stage's objects) once the frame is read, with the
        // stage still there and locked.
        std::function<void(libzarn::IStage&)> fnRelease;
        // The window's content size the screen is laid out and drawn at.
        int nWidth = WIDTH;
        int nHeight = HEIGHT;
        // A pointer position (top-down content pixels) to hover over, or -1.
        int nHoverX = -1;
        int nHoverY = -1;

        // What the user does after fnPrepare, one step after another: the left button pressed and released at a
        // point and keys typed, then, once every message the click led to has been handed to fnMessage, fnThen with the stage
        // locked. After the last step the pointer rests at the top-left corner before the frame is read.
        struct SStep {
            // The object of this id is clicked at its centre moved by the offset; when empty, the point below, if
            // there is one.
            std::string strClick;
            int nOffsetX = 0;
            int nX = -1;
            int nY = -1;
            // When not 0, the button is held after the press and the pointer dragged this far to the right (left
            // when negative) before the release.
            int nDragX = 0;
            // Then typed on the keyboard, a key press a character ('\r' the Return key).
            std::u16string strType;
            std::function<void(libzarn::IStage&)> fnThen;
        };
        std::vector<SStep> vecSteps;
        // Gets the root window's framework messages on its message thread, as a game module does, from the build
        // until the frame is read.
        std::function<void(libzarn::IDisplayObject*, int, const CKtvVariant&)> fnMessage;
        // Gets each address the application is asked to open; nothing is opened.
        std::function<void(const std::string&)> fnOpenUrl;
    };

    // Runs the screen; false with the reason in strError when it could not be drawn.
    static bool Run(const SScreen& screen, SRgbaFrame& frame, std::string& strError);

    CScreenRun() = delete;
};

} // namespace ktvbundletest
