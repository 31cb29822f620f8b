#pragma once
// A window's whole frame read back once drawing has settled (two fresh frames alike) and checked against a reviewed
// reference image, within a small tolerance per channel; regions that show the time of day are painted over first.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/TPoint.h"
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
    // A window drawn on a screen: its stage, where its frame's top left lies and what of it is painted over.
    struct SPlaced {
        libzarn::IStage* pStage = nullptr;
        libzarn::TPoint<int> at;
        std::vector<Region> vecMasked;
    };
    // The settled frames of the windows, each drawn at its place on one picture that starts at the top left of
    // their places (black where none lies), checked as Check checks one window.
    static std::string CheckScreen(const std::vector<SPlaced>& vecWindows, const std::string& strName);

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
    static std::optional<SShot> Screen(const std::vector<SPlaced>& vecWindows);
    // Shots taken until one matches strName or the time is up, as Check describes.
    static std::string MatchedShot(const std::string& strName, const std::function<std::optional<SShot>()>& fnShot);
};

} // namespace ktvclienttest
