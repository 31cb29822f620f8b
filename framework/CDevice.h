#pragma once
// The process-wide device description behind IDevice, created on first use; a second instance is a
// programming error. Without a screen that reports its physical size the density stays at 96 dots per inch.

#include <mutex>

#include "framework/IDevice.h"

namespace libzarn {

class CDevice : public IDevice {
public:
    // The density assumed when the screen does not report its physical size.
    static constexpr int DEFAULT_SCREEN_DPI = 96;

    // The instance, created on first use; null when it cannot be allocated.
    static CDevice* GetInstance();

    CDevice();
    ~CDevice() override;

    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    unsigned int GetMainScreenDPI() override;

private:
    static CDevice* m_spDeviceSingleton;
    static std::mutex ms_mutexSingleton;

    int m_nMainScreenDPI = DEFAULT_SCREEN_DPI;
};

} // namespace libzarn
