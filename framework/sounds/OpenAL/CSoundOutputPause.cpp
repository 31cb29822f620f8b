/*
 * Counts the living OpenAL sources and pauses the attached device while that count is zero. One
 * process-wide record, guarded by its own mutex, holds the device, the two extension functions,
 * the paused flag and the count. Attach fills the record and Detach empties it, apart from the
 * count, which only SourceMade and SourceDeleted change. Where pausing is not possible the
 * function pointers stay null and only the counting goes on.
 */
#include "framework/sounds/OpenAL/CSoundOutputPause.h"

#include <cstring>
#include <mutex>

namespace libzarn {

namespace {

using PauseFunction = void (*)(ALCdevice*);

constexpr const char* kFileWriterName = "Wave File Writer";

struct SOutput {
    std::mutex mutex;
    ALCdevice* pDevice = nullptr;
    PauseFunction pfnPause = nullptr;
    PauseFunction pfnResume = nullptr;
    bool bPaused = false;
    size_t nSources = 0;
};

// Built on first use, so a call from another file's static initialiser still finds a constructed
// mutex.
SOutput& Output()
{
    static SOutput output;
    return output;
}

bool IsFileWriter(ALCdevice* pDevice)
{
    const ALCchar* pszName = alcGetString(pDevice, ALC_ALL_DEVICES_SPECIFIER);
    return pszName && std::strcmp(pszName, kFileWriterName) == 0;
}

} // namespace

void CSoundOutputPause::Attach(ALCdevice* pDevice)
{
    SOutput& out = Output();
    std::lock_guard<std::mutex> lock(out.mutex);
    out.pDevice = pDevice;
    out.pfnPause = out.pfnResume = nullptr;
    out.bPaused = false;
    if (!pDevice || !alcIsExtensionPresent(pDevice, "ALC_SOFT_pause_device") || IsFileWriter(pDevice))
        return;
    auto pfnPause = reinterpret_cast<PauseFunction>(alcGetProcAddress(pDevice, "alcDevicePauseSOFT"));
    auto pfnResume = reinterpret_cast<PauseFunction>(alcGetProcAddress(pDevice, "alcDeviceResumeSOFT"));
    // Both functions or neither: a device paused without a way to resume would stay silent.
    // SourceMade relies on this when it calls pfnResume without a check, since bPaused can be true
    // only when both are set.
    if (pfnPause && pfnResume) {
        out.pfnPause = pfnPause;
        out.pfnResume = pfnResume;
    }
}

void CSoundOutputPause::Detach(ALCdevice* pDevice)
{
    SOutput& out = Output();
    std::lock_guard<std::mutex> lock(out.mutex);
    // A detach for a device that is no longer the attached one must not clear the record of its
    // successor.
    if (out.pDevice != pDevice)
        return;
    out.pDevice = nullptr;
    out.pfnPause = out.pfnResume = nullptr;
    out.bPaused = false;
}

void CSoundOutputPause::SourceMade()
{
    SOutput& out = Output();
    std::lock_guard<std::mutex> lock(out.mutex);
    ++out.nSources;
    if (out.bPaused) {
        out.pfnResume(out.pDevice);
        out.bPaused = false;
    }
}

void CSoundOutputPause::SourceDeleted()
{
    SOutput& out = Output();
    std::lock_guard<std::mutex> lock(out.mutex);
    // The count is unsigned: going below zero would wrap to a huge number, and PauseWhenSilent
    // would never pause again.
    if (out.nSources > 0)
        --out.nSources;
}

void CSoundOutputPause::PauseWhenSilent()
{
    SOutput& out = Output();
    std::lock_guard<std::mutex> lock(out.mutex);
    if (out.bPaused || out.nSources > 0 || !out.pfnPause)
        return;
    out.pfnPause(out.pDevice);
    out.bPaused = true;
}

bool CSoundOutputPause::IsPaused()
{
    SOutput& out = Output();
    std::lock_guard<std::mutex> lock(out.mutex);
    return out.bPaused;
}

size_t CSoundOutputPause::SourceCount()
{
    SOutput& out = Output();
    std::lock_guard<std::mutex> lock(out.mutex);
    return out.nSources;
}

} // namespace libzarn
