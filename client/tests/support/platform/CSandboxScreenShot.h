#pragma once
// A window's whole frame read back once drawing has settled (two fresh frames alike) and checked against a reviewed
// reference image, within a small tolerance per channel; regions that show the time of day are painted over first.

#include <optional>
#include <string>
#include <vector>

#include "framework/base/TRect.h"

namespace libzarn {
class IStage;
class ZarneloWindow;
} // namespace libzarn

namespace ktvclienttest {

class CSandboxScreenShot {
public:
    using Region = libzarn::TRect<int>;

    static constexpr int TOLERANCE = 2;

    // The window a stage draws into, or null before it has one.
    static libzarn::ZarneloWindow* WindowOf(libzarn::IStage* pStage);
    // The stage object's bounds in its window's pixels (empty while it is not there).
    static Region BoundsOf(libzarn::IStage* pStage, const std::string& strId);
    // Settled frames of the stage's window until one matches strName.png of the references or the time is up: empty
    // when it matched, else what differed in the last and in the first (written as strName-first.png below the
    // build folder). The frame is written below the build folder for review;
    // KTV_UPDATE_REFERENCE_FRAMES=1 writes it over the reference instead.
    static std::string Check(libzarn::IStage* pStage, const std::string& strName,
                             const std::vector<Region>& vecMasked = {});
    // The same with the part of the frame inside the region alone.
    static std::string CheckRegion(libzarn::IStage* pStage, const std::string& strName, const Region& region);

    CSandboxScreenShot() = delete;

private:
    struct SShot {
        int nWidth = 0;
        int nHeight = 0;
        std::vector<uint8_t> vecRgba;
    };
    static std::optional<SShot> Fresh(libzarn::ZarneloWindow* pNative, const std::vector<Region>& vecMasked);
    static std::optional<SShot> Settled(libzarn::ZarneloWindow* pNative, const std::vector<Region>& vecMasked);
    static SShot Cropped(const SShot& shot, const Region& region);
    static std::string Matched(libzarn::IStage* pStage, const std::string& strName, const std::vector<Region>& vecMasked,
                               const std::optional<Region>& crop);
};

} // namespace ktvclienttest
