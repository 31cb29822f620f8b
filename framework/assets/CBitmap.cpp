#include "framework/assets/CBitmap.h"

#include <cstring>
#include <limits>

namespace libzarn {

CBitmap::CBitmap(ECOLOR_FORMAT format, const TSize<int>& size) : m_dimension(size), m_eColorFormat(format)
{
    ValidateSize();
    InitData();
}

CBitmap::CBitmap(ECOLOR_FORMAT format, const TSize<int>& size, void* pPixels, bool bUseAsIs, bool bOwn)
    : m_dimension(size), m_eColorFormat(format)
{
    ValidateSize();
    if (bUseAsIs) {
        m_pData = static_cast<uint8_t*>(pPixels);
        m_bOwnsData = bOwn;
        m_nBytesPerPixel = GetColorFormatBytesPerPixel(m_eColorFormat);
        m_nPitch = m_dimension.width * m_nBytesPerPixel;
        return;
    }
    InitData();
    if (pPixels && m_pData)
        std::memcpy(m_pData, pPixels, GetImageDataSizeInBytes());
}

CBitmap::~CBitmap()
{
    if (m_bOwnsData)
        delete[] m_pData;
}

void CBitmap::ValidateSize()
{
    const int64_t bytesPerPixel = GetColorFormatBytesPerPixel(m_eColorFormat);
    const int64_t width = m_dimension.width;
    const int64_t height = m_dimension.height;
    const bool bNegative = width < 0 || height < 0;
    const bool bTooLarge = width * bytesPerPixel > std::numeric_limits<int>::max() ||
                           width * bytesPerPixel * height > std::numeric_limits<uint32_t>::max();
    if (bNegative || bTooLarge)
        m_dimension = TSize<int>();
}

void CBitmap::InitData()
{
    m_nBytesPerPixel = GetColorFormatBytesPerPixel(m_eColorFormat);
    m_nPitch = m_dimension.width * m_nBytesPerPixel;
    if (m_pData)
        return;
    const uint32_t size = GetImageDataSizeInBytes();
    if (size == 0)
        return;
    m_pData = new uint8_t[size]();
    m_bOwnsData = true;
}

void* CBitmap::Lock()
{
    return m_pData;
}

void CBitmap::Unlock()
{
}

const TSize<int>& CBitmap::GetDimension() const
{
    return m_dimension;
}

int CBitmap::GetBitsPerPixel() const
{
    return GetColorFormatBitsPerPixel(m_eColorFormat);
}

int CBitmap::GetBytesPerPixel() const
{
    return m_nBytesPerPixel;
}

int CBitmap::GetPitch() const
{
    return m_nPitch;
}

ECOLOR_FORMAT CBitmap::GetColorFormat() const
{
    return m_eColorFormat;
}

uint32_t CBitmap::GetImageDataSizeInBytes() const
{
    return uint32_t(m_dimension.height) * uint32_t(m_nPitch);
}

void CBitmap::convert_rgb_to_rgba(uint8_t* pDestination, const uint8_t* pSource, int count)
{
    for (int i = 0; i < count; ++i) {
        pDestination[0] = pSource[0];
        pDestination[1] = pSource[1];
        pDestination[2] = pSource[2];
        pDestination[3] = 255;
        pDestination += 4;
        pSource += 3;
    }
}

} // namespace libzarn
