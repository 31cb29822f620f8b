#pragma once
// A device texture kept in memory: its size, its pixels (level 0 and any further levels), whether it is a render
// target, and how often it was destroyed. It is what the in-memory test driver creates.

#include <vector>

#include "framework/render/CTexture.h"

namespace libzarn::test {

class CTestTexture : public CTexture {
public:
    CTestTexture(TSize<int> size, std::vector<std::vector<unsigned char>> levels, bool bSmoothing, bool bRepeat,
                 bool bRenderTarget)
        : CTexture(bSmoothing, bRepeat), m_size(size), m_vecLevels(std::move(levels)), m_bRenderTarget(bRenderTarget)
    {
    }

    void Destroy() override
    {
        ++m_nDestroyCalls;
        m_vecLevels.clear();
    }
    bool IsValid() const override { return !m_vecLevels.empty(); }
    void* GetDeviceTextureID() const override { return const_cast<CTestTexture*>(this); }
    const TSize<int>& GetSize() const override { return m_size; }
    const TSize<int>& GetOriginalSize() const override { return m_size; }
    bool HasMipMaps() const override { return m_vecLevels.size() > 1; }
    bool IsRenderTarget() const override { return m_bRenderTarget; }
    ITexture* GetRootTexture() override { return this; }
    bool GetTextureRegion(TRect<int>& region) const override
    {
        region = TRect<int>(0, 0, m_size.width, m_size.height);
        return true;
    }
    bool GetTextureFrame(TRect<int>&) const override { return false; }
    void AdjustVertexData(CVertexData2D&, int, int, int) override {}
    void AdjustTexCoords(float*, int, int) override {}

    int GetDestroyCalls() const { return m_nDestroyCalls; }
    const std::vector<std::vector<unsigned char>>& GetLevels() const { return m_vecLevels; }

private:
    TSize<int> m_size;
    std::vector<std::vector<unsigned char>> m_vecLevels;
    bool m_bRenderTarget;
    int m_nDestroyCalls = 0;
};

} // namespace libzarn::test
