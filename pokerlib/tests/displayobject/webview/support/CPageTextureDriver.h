#pragma once
// The in-memory test driver for web view pages: textures of any size whose pixels are replaced in place (counted),
// created only in the page's blue-green-red-alpha format, and deferred releases counted; it announces its end as
// a real driver does. Shared by the web view's tests and its paint benchmark.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/events/CEvent.h"
#include "framework/render/ColorFormat.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

namespace ktvpokertest {

class CUpdatableTexture : public libzarn::test::CTestTexture {
public:
    CUpdatableTexture(int nWidth, int nHeight, const uint8_t* pPixels)
        : CTestTexture(libzarn::TSize<int>(nWidth, nHeight), {{pPixels, pPixels + Bytes(nWidth, nHeight)}}, false,
                       false, false),
          vecPixels(pPixels, pPixels + Bytes(nWidth, nHeight))
    {
    }
    int UpdateTextureContext(const void* pPixels) override
    {
        std::memcpy(vecPixels.data(), pPixels, vecPixels.size());
        ++nUpdates;
        return 0;
    }
    using CTestTexture::UpdateTextureContext;
    static size_t Bytes(int nWidth, int nHeight) { return size_t(nWidth) * size_t(nHeight) * 4; }

    std::vector<uint8_t> vecPixels;
    int nUpdates = 0;
};

class CPageTextureDriver : public libzarn::test::CTestVideoDriver {
public:
    CPageTextureDriver() = default;
    CPageTextureDriver(const CPageTextureDriver&) = delete;
    CPageTextureDriver& operator=(const CPageTextureDriver&) = delete;
    ~CPageTextureDriver() override { DispatchEventWith(libzarn::CEvent::EVENT_DESTROY, false, nullptr); }

    using CTestVideoDriver::AddTexture;
    std::shared_ptr<libzarn::ITexture> AddTexture(const void* pPixels, unsigned int width, unsigned int height,
                                                  libzarn::ECOLOR_FORMAT format, bool, bool, bool, bool) override
    {
        if (format != libzarn::ECF_B8G8R8A8 || !pPixels)
            return {};
        ++nCreated;
        return std::make_shared<CUpdatableTexture>(int(width), int(height), static_cast<const uint8_t*>(pPixels));
    }
    void GarbageTexture(std::shared_ptr<libzarn::ITexture>&& spTexture) override
    {
        ++nReleased;
        CTestVideoDriver::GarbageTexture(std::move(spTexture));
    }
    void GarbageTexture(const std::shared_ptr<libzarn::ITexture>& spTexture) override
    {
        ++nReleased;
        CTestVideoDriver::GarbageTexture(spTexture);
    }
    int nCreated = 0;
    int nReleased = 0;
};

} // namespace ktvpokertest
