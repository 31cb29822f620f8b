// The off-screen web view's pixels: paints copied on the main thread, uploaded and drawn on the render thread,
// which never waits for the paint lock.

#include <cstring>

#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/ColorFormat.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/render/SBlendFunc.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"

namespace ktvpokerlib {

namespace {

// Four bytes per pixel, matching the B8G8R8A8 textures. Both sides are widened before multiplying
// so that a large image does not overflow int: 1920 x 1080 gives 8,294,400 bytes. Callers must
// rule out negative sizes first, as these would turn into huge values.
size_t ImageBytes(int nWidth, int nHeight)
{
    return static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
}

// The texture, updated in place when its size as created is the image's, else replaced (the old one released
// once the GPU is done with it).
void UploadInto(libzarn::IVideoDriver& driver, std::shared_ptr<libzarn::ITexture>& spTexture,
                const std::vector<uint8_t>& vecPixels, int nWidth, int nHeight)
{
    if (spTexture) {
        const libzarn::TSize<int>& size = spTexture->GetOriginalSize();
        // A non-zero result means the update in place failed; the texture is then replaced just as
        // if the size had changed.
        if (size.width == nWidth && size.height == nHeight && spTexture->UpdateTextureContext(vecPixels.data()) == 0)
            return;
        driver.GarbageTexture(std::move(spTexture));
        // The move may or may not have emptied the pointer, depending on how the callee takes it;
        // the reset makes it null either way.
        spTexture.reset();
    }
    spTexture = driver.AddTexture(vecPixels.data(), static_cast<unsigned int>(nWidth),
                                  static_cast<unsigned int>(nHeight), libzarn::ECF_B8G8R8A8, false, false, false,
                                  false);
}

} // namespace

// Keeps a full copy of the image, since the render thread uploads it at some later frame. The copy
// also outlives the texture, which lets AdoptDriver have it uploaded again for a new driver.
void CPokerWebView::OnBrowserClientPaint(const void* pBuffer, int nWidth, int nHeight)
{
    if (!pBuffer || nWidth <= 0 || nHeight <= 0)
        return;
    {
        std::lock_guard lock(m_mtxPaint);
        const size_t nBytes = ImageBytes(nWidth, nHeight);
        if (m_vecPagePixels.size() != nBytes)
            m_vecPagePixels.resize(nBytes);
        std::memcpy(m_vecPagePixels.data(), pBuffer, nBytes);
        m_nPaintWidth = nWidth;
        m_nPaintHeight = nHeight;
    }
    // Set after the pixels are in place. Should the render thread upload them just before this
    // store, the cost is one repeated upload, not a lost image.
    m_abPagePixelsDirty.store(true);
}

// A null buffer or an empty size hides the popup; its last pixels and rectangle stay stored.
void CPokerWebView::OnBrowserClientPaintPopup(const void* pBuffer, int nX, int nY, int nWidth, int nHeight)
{
    const bool bTaken = pBuffer && nWidth > 0 && nHeight > 0;
    if (bTaken) {
        {
            std::lock_guard lock(m_mtxPaint);
            const size_t nBytes = ImageBytes(nWidth, nHeight);
            if (m_vecPopupPixels.size() != nBytes)
                m_vecPopupPixels.resize(nBytes);
            std::memcpy(m_vecPopupPixels.data(), pBuffer, nBytes);
            // Stored as edges, not as a size: x 10, y 20 with 100 x 50 pixels becomes left 10, top
            // 20, right 110, bottom 70. The change flag spares DrawPopup from rebuilding the quad
            // when only the content was repainted.
            const libzarn::TRect<int> rc{nX, nY, nX + nWidth, nY + nHeight};
            if (rc.left != m_rcPopup.left || rc.top != m_rcPopup.top || rc.right != m_rcPopup.right ||
                rc.bottom != m_rcPopup.bottom) {
                m_rcPopup = rc;
                m_bPopupRectChanged = true;
            }
        }
        m_abPopupPixelsDirty.store(true);
    }
    // Comes last, so a render that sees a newly shown popup also finds its pixels marked for
    // upload.
    m_abPopupVisible.store(bTaken);
}

void CPokerWebView::UploadPage(libzarn::IVideoDriver* pDriver)
{
    if (!pDriver || !m_abPagePixelsDirty.load())
        return;
    // If the main thread is copying a paint just now, the upload is skipped with the dirty flag
    // still set. This frame shows the previous texture and the next one tries again.
    std::unique_lock lock(m_mtxPaint, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    if (m_nPaintWidth > 0 && m_nPaintHeight > 0)
        UploadInto(*pDriver, m_spPageTexture, m_vecPagePixels, m_nPaintWidth, m_nPaintHeight);
    // Must be cleared while the lock is held. A paint waiting for the lock sets the flag after its
    // copy; clearing it after the unlock could erase that mark, and the new image would not be
    // uploaded.
    m_abPagePixelsDirty.store(false);
}

void CPokerWebView::UploadPopup(libzarn::IVideoDriver* pDriver)
{
    if (!pDriver || !m_abPopupVisible.load() || !m_abPopupPixelsDirty.load())
        return;
    std::unique_lock lock(m_mtxPaint, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    const int nWidth = m_rcPopup.right - m_rcPopup.left;
    const int nHeight = m_rcPopup.bottom - m_rcPopup.top;
    // The size check keeps the upload from reading past the pixel buffer should the rectangle and
    // the pixels not match.
    if (nWidth > 0 && nHeight > 0 && m_vecPopupPixels.size() == ImageBytes(nWidth, nHeight))
        UploadInto(*pDriver, m_spPopupTexture, m_vecPopupPixels, nWidth, nHeight);
    m_abPopupPixelsDirty.store(false);
}

void CPokerWebView::AdoptDriver(libzarn::IVideoDriver* pDriver)
{
    // A handle whose driver is gone no longer equals pDriver, so the view moves on to the new one.
    if (!pDriver || (m_spVideoDriver && m_spVideoDriver->Get() == pDriver))
        return;
    // Textures of another driver (one gone with an earlier window) are let go through its handle, and the kept
    // pixels are uploaded again into this one.
    if (m_spPageTexture || m_spPopupTexture) {
        if (m_spVideoDriver) {
            m_spVideoDriver->GarbageTexture(std::move(m_spPageTexture));
            m_spVideoDriver->GarbageTexture(std::move(m_spPopupTexture));
        }
        m_spPageTexture.reset();
        m_spPopupTexture.reset();
        // No new paint may come for a page that stands still, so the kept pixels are marked dirty
        // by hand. For a hidden popup the mark waits until it is shown, as UploadPopup returns
        // before clearing it.
        m_abPagePixelsDirty.store(true);
        m_abPopupPixelsDirty.store(true);
    }
    m_spVideoDriver = libzarn::CVideoDriverHandle::Of(pDriver);
}

void CPokerWebView::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!support)
        return;
    if (!m_bRenderedOnce) {
        m_bRenderedOnce = true;
        SetupDefaultTextureCoordinates(nullptr);
    }
    libzarn::IVideoDriver* pDriver = support->GetVideoDriver();
    // Has to precede the uploads: they would otherwise update textures that belong to the former
    // driver.
    AdoptDriver(pDriver);
    UploadPage(pDriver);
    UploadPopup(pDriver);
    // Before the first successful upload there is no texture and the page is not drawn. The popup
    // is added after the page so that it lies on top.
    if (m_spPageTexture)
        support->AddQuadBatch(this, parentAlpha, m_spPageTexture);
    if (m_abPopupVisible.load() && m_spPopupTexture)
        DrawPopup(support);
}

void CPokerWebView::DrawPopup(libzarn::CRenderSupport* support)
{
    {
        // When the lock is busy the quad keeps its former corners and the change flag stays set
        // for the next frame.
        std::unique_lock lock(m_mtxPaint, std::try_to_lock);
        if (lock.owns_lock() && m_bPopupRectChanged) {
            // Corners run bottom left, bottom right, top left, top right. The rectangle 10, 20,
            // 110, 70 gives (10, 70), (110, 70), (10, 20), (110, 20).
            m_vdPopupQuad.SetPosition(0, m_rcPopup.left, m_rcPopup.bottom);
            m_vdPopupQuad.SetPosition(1, m_rcPopup.right, m_rcPopup.bottom);
            m_vdPopupQuad.SetPosition(2, m_rcPopup.left, m_rcPopup.top);
            m_vdPopupQuad.SetPosition(3, m_rcPopup.right, m_rcPopup.top);
            // Opaque white leaves the texture's own colours unchanged.
            m_vdPopupQuad.SetUniformColor(libzarn::SColor(0xFFFFFFFF));
            SetupDefaultTextureCoordinates(&m_vdPopupQuad);
            m_bPopupRectChanged = false;
        }
    }
    // The quad is kept in the view's pixels and transformed each frame, so it follows the view when it moves.
    libzarn::CVertexData2D quad(4, true);
    m_vdPopupQuad.CopyTransformedTo(quad, 0, &support->GetModelViewMatrix(), 0, 4, false,
                                    &support->GetProjectionMatrix());
    support->AddQuadBatch(quad, GetGPUPorgram().c_str(), m_spPopupTexture, libzarn::SBlendFunc::ALPHA_NON_PREMULTIPLIED,
                          libzarn::COLOR_WRITE_MASK_ALL, false);
}

} // namespace ktvpokerlib
