/*
 * Creates the device under a lock on the first GetInstance call, its constructor filling the
 * static pointer, and reports the stored density.
 */
#include "framework/CDevice.h"

#include <cassert>
#include <new>

namespace libzarn {

CDevice* CDevice::m_spDeviceSingleton = nullptr;
std::mutex CDevice::ms_mutexSingleton;

CDevice* CDevice::GetInstance()
{
    std::lock_guard<std::mutex> lock(ms_mutexSingleton);
    if (!m_spDeviceSingleton)
        new (std::nothrow) CDevice(); // registers itself
    return m_spDeviceSingleton;
}

CDevice::CDevice()
{
    assert(!m_spDeviceSingleton);
    m_spDeviceSingleton = this;
}

CDevice::~CDevice()
{
    assert(this == m_spDeviceSingleton);
    // Cleared so that a later GetInstance creates a new device instead of returning this one.
    m_spDeviceSingleton = nullptr;
}

unsigned int CDevice::GetMainScreenDPI()
{
    return static_cast<unsigned int>(m_nMainScreenDPI);
}

} // namespace libzarn
