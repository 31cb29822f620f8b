#pragma once
// The common base of textures: the smoothing and repeat flags with their changed flags (atomic, set by the framework
// thread, read by the render thread) and the weak self reference. Device work is left to the derived classes.

#include <atomic>
#include <memory>

#include "framework/render/ITexture.h"

namespace libzarn {

class CTexture : public ITexture, public std::enable_shared_from_this<CTexture> {
public:
    CTexture() = default;
    // Starts with these sampling flags; the changed flags stay clear.
    CTexture(bool bSmoothing, bool bRepeat) : m_bSmoothing(bSmoothing), m_bRepeat(bRepeat) {}
    ~CTexture() override = default;

    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // A sub-texture of the parent (see CSubTexture). Empty when the region does not lie within the parent or the
    // parent has no area; without a parent, a sub-texture with the defaults.
    static std::shared_ptr<ITexture> CreateFromTexture(const std::shared_ptr<ITexture>& spParent,
                                                       const TRect<int>& region, const TRect<int>& frame,
                                                       bool bRotated);

    void* GetSharedHandle() const override;
    bool GetSmoothing() const override;
    // A changed value is stored and marks the changed flag, which only these setters ever set.
    void SetSmoothing(bool bSmoothing) override;
    bool HasSmoothingChanged() const override;
    bool GetRepeat() const override;
    void SetRepeat(bool bRepeat) override;
    bool HasRepeatChanged() const override;
    int UpdateTextureContext(const std::shared_ptr<IBitmap>& spBitmap) override;
    int UpdateTextureContext(const void* pPixels) override;
    bool UpdateTextureContext(const std::shared_ptr<ITexture>& spTexture) override;
    bool BindTexture(int unit) override;
    bool UnbindTexture(int unit) override;
    std::shared_ptr<ITexture> GetSelfDisplayObjectPtr() override;

private:
    std::atomic<bool> m_bSmoothing{false};
    std::atomic<bool> m_bSmoothingChanged{false};
    std::atomic<bool> m_bRepeat{false};
    std::atomic<bool> m_bRepeatChanged{false};
};

} // namespace libzarn
