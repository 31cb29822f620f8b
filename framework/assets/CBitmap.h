#pragma once
// The in-memory bitmap: fixed size and format from construction, pixels owned or borrowed. A size that is negative
// or whose pixel bytes would not fit in 32 bits makes an empty 0 x 0 bitmap instead of a wrong-sized buffer.

#include <cstdint>

#include "framework/assets/IBitmap.h"

namespace libzarn {

class CBitmap : public IBitmap {
public:
    // Zero-filled pixels of the size, owned.
    CBitmap(ECOLOR_FORMAT format, const TSize<int>& size);
    // Without bUseAsIs the pixels (height x pitch bytes) are copied into owned storage, whatever bOwn says; with it
    // the caller's buffer itself is the data, freed as an array by the bitmap only when bOwn is set.
    CBitmap(ECOLOR_FORMAT format, const TSize<int>& size, void* pPixels, bool bUseAsIs, bool bOwn);
    ~CBitmap() override;

    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    void* Lock() override;
    void Unlock() override;
    void Fill(const SColor& color) override;
    const TSize<int>& GetDimension() const override;
    int GetBitsPerPixel() const override;
    int GetBytesPerPixel() const override;
    int GetPitch() const override;
    ECOLOR_FORMAT GetColorFormat() const override;
    uint32_t GetImageDataSizeInBytes() const override;
    void ResizeForTexture(IBitmap* pTarget) override;
    void ResizeForTexture(void* pTarget, unsigned int width, unsigned int height, ECOLOR_FORMAT format,
                          unsigned int pitch) override;
    void SwapRedBlue() override;

    // Recomputes bytes per pixel and pitch and, only when there are no pixels yet, allocates zero-filled ones.
    void InitData();

    // Copies three bytes per pixel and appends 255 (destination: 4 x count bytes); nothing for a count <= 0.
    static void convert_rgb_to_rgba(uint8_t* pDestination, const uint8_t* pSource, int count);

private:
    // The scaling path of ResizeForTexture: nearest source pixel per target pixel, converted row by row.
    void ScaleInto(uint8_t* pTarget, unsigned int width, unsigned int height, ECOLOR_FORMAT format,
                   unsigned int pitch) const;

    // Empties the size when its pixel bytes cannot be represented, so pitch x height always matches the buffer.
    void ValidateSize();

    uint8_t* m_pData = nullptr;
    TSize<int> m_dimension;
    int m_nBytesPerPixel = 0;
    int m_nPitch = 0;
    ECOLOR_FORMAT m_eColorFormat;
    bool m_bOwnsData = false;
};

} // namespace libzarn
