/*
 * Reads a window's frames back as RGBA pixels, waits until two in a row agree, and compares the
 * result with a reference picture until one matches or a minute is over. Check and CheckRegion go
 * through Matched and CheckScreen through Screen; both routes hand MatchedShot a function that
 * takes a new shot for each try. Masking is done while the pixels are copied, before any
 * comparison, so a masked clock neither keeps a window from settling nor spoils the match. An
 * empty string means success, anything else says what went wrong.
 */
#include "client/tests/support/platform/CSandboxScreenShot.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/IStage.h"
#include "pokerlib/tests/support/CReferenceFrame.h"

using namespace std::chrono_literals;

namespace ktvclienttest {

namespace {

namespace fs = std::filesystem;
using ClientRun = CSandboxClientViewsRun;

bool UpdateAsked()
{
    const char* pszUpdate = std::getenv("KTV_UPDATE_REFERENCE_FRAMES");
    return pszUpdate && std::string(pszUpdate) == "1";
}

// Right and bottom are outside: a rectangle from 10 to 20 covers 10 to 19, and one with equal
// edges covers nothing.
bool Inside(const libzarn::TRect<int>& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace

libzarn::ZarneloWindow* CSandboxScreenShot::WindowOf(libzarn::IStage* pStage)
{
    // A window device of another class casts to null and counts as no window.
    auto* pWindow = pStage ? dynamic_cast<libzarn::CWindow*>(pStage->GetWindowDevice()) : nullptr;
    return pWindow ? pWindow->GetNativeWindow().get() : nullptr;
}

CSandboxScreenShot::Region CSandboxScreenShot::BoundsOf(libzarn::IStage* pStage, const std::string& strId)
{
    return ClientRun::BoundsOf(pStage, ClientRun::ById(strId));
}

std::optional<CSandboxScreenShot::SShot> CSandboxScreenShot::Fresh(libzarn::ZarneloWindow* pNative,
                                                                   const std::vector<Region>& vecMasked)
{
    const auto frame = ClientRun::FreshFrame(pNative);
    if (!frame)
        return std::nullopt;
    SShot shot{frame->width, frame->height, {}};
    shot.vecRgba.reserve(static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height) * 4);
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            const bool bMasked =
                std::any_of(vecMasked.begin(), vecMasked.end(), [&](const Region& r) { return Inside(r, x, y); });
            const auto bgra = frame->Pixel(x, y);
            // Masked pixels become opaque black. The others swap blue and red, so a frame pixel of
            // 10, 20, 30 is stored as 30, 20, 10, and alpha is fixed at 255 so that it cannot
            // cause a difference.
            if (bMasked)
                shot.vecRgba.insert(shot.vecRgba.end(), {0, 0, 0, 255});
            else
                shot.vecRgba.insert(shot.vecRgba.end(), {bgra[2], bgra[1], bgra[0], 255});
        }
    }
    return shot;
}

// Compares each frame with the one just before it, at most 50 times. A window that never rests
// still yields the last frame read, and the reference check decides about it; the result is empty
// only when a frame could not be read.
std::optional<CSandboxScreenShot::SShot> CSandboxScreenShot::Settled(libzarn::ZarneloWindow* pNative,
                                                                     const std::vector<Region>& vecMasked)
{
    std::optional<SShot> previous = Fresh(pNative, vecMasked);
    for (int i = 0; previous && i < 50; ++i) {
        std::optional<SShot> next = Fresh(pNative, vecMasked);
        // The sizes are compared as well, since a 2 by 3 frame and a 3 by 2 frame have buffers of
        // the same length.
        if (!next || (next->nWidth == previous->nWidth && next->nHeight == previous->nHeight &&
                      next->vecRgba == previous->vecRgba))
            return next;
        previous = std::move(next);
    }
    return previous;
}

CSandboxScreenShot::SShot CSandboxScreenShot::Cropped(const SShot& shot, const Region& region)
{
    // Clips the region to the shot, so that no row is read past its end: left -5 and right 30 on a
    // shot 20 wide give columns 0 to 19.
    const Region r{std::max(region.left, 0), std::max(region.top, 0), std::min(region.right, shot.nWidth),
                   std::min(region.bottom, shot.nHeight)};
    SShot out{std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0), {}};
    for (int y = r.top; y < r.bottom; ++y) {
        const auto itRow = shot.vecRgba.begin() + (static_cast<ptrdiff_t>(y) * shot.nWidth + r.left) * 4;
        out.vecRgba.insert(out.vecRgba.end(), itRow, itRow + static_cast<ptrdiff_t>(out.nWidth) * 4);
    }
    return out;
}

std::string CSandboxScreenShot::Check(libzarn::IStage* pStage, const std::string& strName,
                                      const std::vector<Region>& vecMasked)
{
    return Matched(pStage, strName, vecMasked, std::nullopt);
}

std::string CSandboxScreenShot::CheckRegion(libzarn::IStage* pStage, const std::string& strName, const Region& region)
{
    // An object that is not on the stage has empty bounds; answering here saves waiting out the
    // full minute for it.
    if (ClientRun::IsEmpty(region))
        return "empty region";
    return Matched(pStage, strName, {}, region);
}

std::string CSandboxScreenShot::Matched(libzarn::IStage* pStage, const std::string& strName,
                                        const std::vector<Region>& vecMasked, const std::optional<Region>& crop)
{
    libzarn::ZarneloWindow* pNative = WindowOf(pStage);
    if (!pNative)
        return "no window";
    // The function refers to this call's locals, which holds because MatchedShot runs it only
    // before it returns. Cropping comes after settling, so movement outside the region delays its
    // check too.
    return MatchedShot(strName, [&]() -> std::optional<SShot> {
        std::optional<SShot> shot = Settled(pNative, vecMasked);
        if (shot && crop)
            shot = Cropped(*shot, *crop);
        return shot;
    });
}

// Works in two passes: the first settles every window and finds the rectangle around them all, the
// second copies the shots into it. A single window without a frame makes the whole picture empty,
// so that MatchedShot tries again.
std::optional<CSandboxScreenShot::SShot> CSandboxScreenShot::Screen(const std::vector<SPlaced>& vecWindows)
{
    std::vector<SShot> vecShots;
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    for (const SPlaced& placed : vecWindows) {
        libzarn::ZarneloWindow* pNative = WindowOf(placed.pStage);
        std::optional<SShot> shot = pNative ? Settled(pNative, placed.vecMasked) : std::nullopt;
        if (!shot)
            return std::nullopt;
        // The first window sets the edges outright, as starting from zero would stretch the
        // picture to the origin. A 200 by 100 window at (100, 50) and a 100 by 100 one at (250,
        // 80) give the edges 100, 50, 350 and 180: a picture of 250 by 130 with the second window
        // at (150, 30).
        const bool bFirst = vecShots.empty();
        nLeft = bFirst ? placed.at.x : std::min(nLeft, placed.at.x);
        nTop = bFirst ? placed.at.y : std::min(nTop, placed.at.y);
        nRight = bFirst ? placed.at.x + shot->nWidth : std::max(nRight, placed.at.x + shot->nWidth);
        nBottom = bFirst ? placed.at.y + shot->nHeight : std::max(nBottom, placed.at.y + shot->nHeight);
        vecShots.push_back(std::move(*shot));
    }
    if (vecShots.empty())
        return std::nullopt;
    SShot screen{nRight - nLeft, nBottom - nTop, {}};
    screen.vecRgba.assign(static_cast<size_t>(screen.nWidth) * static_cast<size_t>(screen.nHeight) * 4, 0);
    // Raises only the alpha bytes (3, 7, 11 and so on), so uncovered space is the same opaque
    // black as a masked pixel.
    for (size_t i = 3; i < screen.vecRgba.size(); i += 4)
        screen.vecRgba[i] = 255;
    // Shots and windows share their index, because a window without a shot has already ended the
    // call. Where windows overlap, the later one in the list covers the earlier.
    for (size_t n = 0; n < vecShots.size(); ++n) {
        const SShot& shot = vecShots[n];
        const int x0 = vecWindows[n].at.x - nLeft;
        const int y0 = vecWindows[n].at.y - nTop;
        for (int y = 0; y < shot.nHeight; ++y) {
            const auto itRow = shot.vecRgba.begin() + static_cast<ptrdiff_t>(y) * shot.nWidth * 4;
            std::copy(itRow, itRow + static_cast<ptrdiff_t>(shot.nWidth) * 4,
                      screen.vecRgba.begin() + (static_cast<ptrdiff_t>(y0 + y) * screen.nWidth + x0) * 4);
        }
    }
    return screen;
}

std::string CSandboxScreenShot::CheckScreen(const std::vector<SPlaced>& vecWindows, const std::string& strName)
{
    // Without this, Screen would be empty at every try and the wait would run its full time.
    if (vecWindows.empty())
        return "no windows";
    return MatchedShot(strName, [&] { return Screen(vecWindows); });
}

std::string CSandboxScreenShot::MatchedShot(const std::string& strName,
                                            const std::function<std::optional<SShot>()>& fnShot)
{
    const std::string strReferenceDir = KTV_SOURCE_DIR "/assets/tests/reference";
    const std::string strOutDir = KTV_CLIENT_TESTS_FRAMES_OUT_DIR;
    std::error_code error;
    fs::create_directories(strOutDir, error);
    const bool bUpdate = UpdateAsked();
    std::string strDiff = "no frame presented";
    std::string strFirstDiff;
    // Texts and pictures that arrive late are waited for: settled frames are read until one matches (a window
    // that has not presented a frame yet is waited for too; the checked builds on a loaded machine are slow).
    ClientRun::WaitUntil([&] {
        const std::optional<SShot> shot = fnShot();
        if (!shot) {
            // Replaces the text of an earlier try, so the final message tells how the last one
            // ended.
            strDiff = "no frame presented";
            return false;
        }
        strDiff = ktvpokertest::CReferenceFrame::Check(strName, shot->nWidth, shot->nHeight, shot->vecRgba,
                                                        strReferenceDir, strOutDir, TOLERANCE);
        // Runs for the first differing frame alone, as strFirstDiff is filled from then on; later
        // tries change only strDiff.
        if (strFirstDiff.empty() && !strDiff.empty()) {
            strFirstDiff = strDiff;
            ktvpokertest::CReferenceFrame::Write(strOutDir + "/" + strName + "-first.png", shot->nWidth, shot->nHeight,
                                                 shot->vecRgba);
        }
        // An update ends with the first frame read, whatever the comparison says, so late texts
        // are not waited for in that mode.
        return bUpdate || strDiff.empty();
    }, 60s);
    return strDiff.empty() ? "" : strDiff + "; the first frame read: " + strFirstDiff;
}

} // namespace ktvclienttest
