#pragma once
// CViewStageFrame: the root window's next frame, at the view stage's size, checked against a reference frame of
// the library's tests (a folder below the references and the build's frames folder); empty when it matches.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

namespace ktvpokertest {

class CViewStageFrame {
public:
    static std::string Check(const std::string& strName, const std::string& strFolder, int nTolerance)
    {
        const std::optional<SPresentedFrame> frame = PresentRootWindow();
        if (!frame)
            return "no frame was presented";
        std::vector<uint8_t> vecRgba;
        vecRgba.reserve(static_cast<size_t>(CViewStage::WIDTH) * CViewStage::HEIGHT * 4);
        for (int y = 0; y < CViewStage::HEIGHT; ++y)
            for (int x = 0; x < CViewStage::WIDTH; ++x) {
                const std::array<uint8_t, 3> rgb = frame->Rgb(x, y);
                vecRgba.insert(vecRgba.end(), {rgb[0], rgb[1], rgb[2], 255});
            }
        const std::string strOut = std::string(KTV_POKERLIB_FRAMES_OUT_DIR "/") + strFolder;
        std::error_code error;
        std::filesystem::create_directories(strOut, error);
        return CReferenceFrame::Check(strName, CViewStage::WIDTH, CViewStage::HEIGHT, vecRgba,
                                      std::string(KTV_POKERLIB_REFERENCE_DIR "/") + strFolder, strOut, nTolerance);
    }

    CViewStageFrame() = delete;
};

} // namespace ktvpokertest
