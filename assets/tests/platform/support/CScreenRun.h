#pragma once
// One screen of the bundle drawn the way the client draws it, in a process of its own: the application object on
// the headless backend, the bundle's folder as "app:", the definition's textures and fonts loaded by the shared
// assets manager, the English labels, the layouts built by the boss's creator on the root window's stage, then
// the first settled frame read back as RGBA rows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shared/variant/CKtvVariant.h"

namespace libzarn {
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
        // A pointer position (top-down content pixels) to hover over, or -1.
        int nHoverX = -1;
        int nHoverY = -1;
    };

    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    // Runs the screen; false with the reason in strError when it could not be drawn.
    static bool Run(const SScreen& screen, SRgbaFrame& frame, std::string& strError);

    CScreenRun() = delete;
};

} // namespace ktvbundletest
