// The text field's drawing: rendering into the pending bitmap, measuring, layout, the texture made at render
// time, the re-rasterised on-screen size of magic render mode and the debug border.
#include "framework/displayobj/text/CTextField.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "framework/assets/IBitmap.h"
#include "framework/filters/IFragmentFilter.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/IStage.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "shared/text/KtvStringUtils.h"

namespace libzarn {

namespace {

// The largest area handed to the font; a larger one comes only from a broken layout.
constexpr int MAX_AREA = 16384;

// Negative sizes become 0 and oversized ones are cut, so -5 gives 0 and 20000 gives 16384.
int ClampArea(int size)
{
    return std::clamp(size, 0, MAX_AREA);
}

} // namespace

// A pixel size of 0 still counts as drawable when a positive size fraction is set, because the
// real size is then worked out by GetActiveFontSize at drawing time.
bool CTextField::CanDraw() const
{
    return !m_strText.empty() && m_spFont && (m_nFontSize != 0 || m_fFontSizeFraction > 0.0f);
}

// Alignment, autosize and the two mode bits share one word, so their values must not overlap.
// OnMeasure later ORs further autosize bits into the same word for a single pass.
int CTextField::FlagsWord() const
{
    return m_nAlign | m_nAutosize | (m_bAutoscale ? ITTFont::FLAG_AUTOSCALE : 0) |
           (m_bWordwrap ? ITTFont::FLAG_WORDWRAP : 0);
}

// With allActive the extra character space and the line spacing go through their GetActive
// methods; without it the stored pixel value and -1 are passed. OnMeasure uses the first form,
// RenderTextToBitmap and RenderMagic the second, and RenderMagic then replaces both values with
// its own.
ITTFont::STTFontRenderParameters CTextField::MakeRenderParameters(bool allActive)
{
    ITTFont::STTFontRenderParameters render;
    render.m_nFontSize = GetActiveFontSize();
    render.m_nFontSizeMin = GetActiveFontSizeMin();
    render.m_nExtraCharSpace = allActive ? GetActiveExtraCharSpacing() : m_nExtraCharSpace;
    render.m_nLineSpacing = allActive ? GetActiveLineSpacing() : -1;
    render.m_nFlags = FlagsWord();
    render.m_bAntialiasing = 1;
    render.m_bBold = m_bBold;
    render.m_bItalic = m_bItalic;
    render.m_bExactBounds = m_bExactBounds;
    render.m_bShowTextNotFitIndicator = m_bShowNotFitIndicator;
    // The pointer borrows the member's buffer, so the parameters are good only while
    // m_strCustomNotFitIndicator stays unchanged. Null means that no custom indicator is set.
    render.m_lpwszCustomIndicatorTextNotFit =
        m_strCustomNotFitIndicator.empty() ? nullptr : m_strCustomNotFitIndicator.c_str();
    return render;
}

// Callers hold m_mtxDraw, since the request points straight at the field's colour parts and
// character rectangles. It also points at render, which therefore has to live as long as the
// request is used. The caller copies the text bounds and line figures out of the request; a null
// result is handled there too.
std::shared_ptr<IBitmap> CTextField::Draw(ITTFont::STTFontRenderParameters& render, const TRect<int>& area,
                                          ITTFont::STTFontCalculateDrawParams& request)
{
    // Only the right and bottom of the area count; the drawing area starts at 0,0.
    request.m_rcArea = TRect<int>(0, 0, ClampArea(area.right), ClampArea(area.bottom));
    request.m_pRenderParams = &render;
    request.m_eTextureType = EffectiveTextureType();
    request.m_pTextColors = &m_mapColorParts;
    request.m_pCharRects = &m_vecCharsBounds;
    // Remembered so that Render can tell, once a driver is known, whether the bitmap was drawn as
    // another type than the one now in effect.
    m_eDrawnTextureType = request.m_eTextureType;
    return m_spFont->DrawToBitmap(m_strDrawnText, &request);
}

void CTextField::RenderTextToBitmap(bool skipLayoutRequest)
{
    // While properties are being applied the mark stays set, so the drawing is postponed rather
    // than lost.
    if (!m_bReRenderPending || m_bApplyingProperties)
        return;
    if (CanDraw()) {
        const int width = m_size.width;
        const int height = m_size.height;
        // Under layout a field of 0 by 0 has not been given its size yet, so nothing is drawn. The
        // content mark stays set in that case, and the layout request below leads to measuring,
        // which draws the text itself.
        if (!(IsUnderLayout() && width == 0 && height == 0)) {
            ITTFont::STTFontRenderParameters render = MakeRenderParameters(false);
            ITTFont::STTFontCalculateDrawParams request;
            std::shared_ptr<IBitmap> bitmap;
            {
                std::lock_guard<std::recursive_mutex> lock(m_mtxDraw);
                bitmap = Draw(render, TRect<int>(0, 0, width, height), request);
                // A null bitmap is stored as well: the rebuild requested below then drops the old
                // texture instead of leaving outdated text on screen.
                m_spPendingBitmap = bitmap;
                m_rcTextBounds = request.m_rcTextBounds;
                m_nLineHeight = request.m_nLineHeight;
                m_nLinesCount = request.m_nLinesCount;
            }
            if (bitmap) {
                if (IsUnderLayout() || m_nAutosize == 0) {
                    UpdateVerticesWithSize();
                } else {
                    // Only the axes with an autosize flag follow the text. A field of 200 by 50
                    // with AUTOSIZE_HORZ alone and text bounds of 120 by 30 becomes 120 by 50.
                    const int w = (m_nAutosize & AUTOSIZE_HORZ) ? m_rcTextBounds.GetWidth() : m_size.width;
                    const int h = (m_nAutosize & AUTOSIZE_VERT) ? m_rcTextBounds.GetHeight() : m_size.height;
                    // OnSizeChanged marks a re-render and calls this method again. If SetSize gets
                    // there, this flag makes the nested call return at its first check, so the
                    // text is not drawn a second time or without end.
                    m_bApplyingProperties = true;
                    SetSize(w, h);
                    m_bApplyingProperties = false;
                    UpdateVerticesWithSize();
                }
            }
            if (m_spFilter)
                m_spFilter->CreateCache();
            m_bTextureRebuildPending = true;
            // The change is drawn: the same text set again has nothing new to show.
            m_bContentChanged = false;
        }
    } else if (m_bContentChanged) {
        {
            // The text can no longer be drawn, for example because it was emptied. With no pending
            // bitmap, the rebuild removes the old texture and clears the text bounds.
            std::lock_guard<std::recursive_mutex> lock(m_mtxDraw);
            m_spPendingBitmap.reset();
        }
        if (m_spFilter)
            m_spFilter->CreateCache();
        m_bTextureRebuildPending = true;
        m_bContentChanged = false;
    }
    // Cleared only after the resize above, which may have set the mark again through
    // OnSizeChanged.
    m_bReRenderPending = false;
    // Hidden, the field asks for no layout pass, but keeps its own mark so that it is measured again when shown.
    if (!skipLayoutRequest && m_bVisible)
        RequestLayout();
    else if (!skipLayoutRequest)
        ForceLayout();
    Invalidate(true);
}

// Measures another text with this field's font settings, leaving the pending bitmap and the
// texture alone. The caller must supply m_pRenderParams, whose size, spacing, flags and style are
// overwritten, while its antialiasing, fit and indicator settings are kept. True means that the
// font was asked, not that the text fits.
bool CTextField::CalculateFreeTextParams(const TKtvString<char>& text, ITTFont::STTFontCalculateDrawParams& params)
{
    if (text.empty() || !m_spFont || (m_nFontSize == 0 && !(m_fFontSizeFraction > 0.0f)))
        return false;
    if (!params.m_pRenderParams)
        return false;
    ITTFont::STTFontRenderParameters& render = *params.m_pRenderParams;
    render.m_nFontSize = GetActiveFontSize();
    render.m_nFontSizeMin = GetActiveFontSizeMin();
    render.m_nExtraCharSpace = m_nExtraCharSpace;
    render.m_nLineSpacing = -1;
    render.m_nFlags = FlagsWord();
    render.m_bBold = m_bBold;
    render.m_bItalic = m_bItalic;
    render.m_bExactBounds = m_bExactBounds;
    params.m_pTextColors = &m_mapColorParts;
    // Without a vector from the caller, the rectangles are directed to the field's own one, which
    // GetCharsBounds returns.
    if (!params.m_pCharRects)
        params.m_pCharRects = &m_vecCharsBounds;
    params.m_eTextureType = EffectiveTextureType();
    params.m_bCalculateOnly = 1;
    // Unlike Draw, this keeps the caller's left and top and limits only the right and bottom.
    params.m_rcArea = TRect<int>(params.m_rcArea.left, params.m_rcArea.top, ClampArea(params.m_rcArea.right),
                                 ClampArea(params.m_rcArea.bottom));
    std::lock_guard<std::recursive_mutex> lock(m_mtxDraw);
    m_spFont->DrawToBitmap(TKtvString<wchar_t>(KtvString2WideString(std::string(text.c_str()))), &params);
    return true;
}

// Makes the bitmap of a measuring pass the one to be shown, so that the layout that follows need
// not draw the same text again. The bitmap must not be null, and its own dimensions become the
// measured size.
void CTextField::AcceptMeasuredBitmap(std::shared_ptr<IBitmap> bitmap,
                                      const ITTFont::STTFontCalculateDrawParams& request)
{
    // Read before the move below, after which the parameter is null.
    const TSize<int> dimension = bitmap->GetDimension();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxDraw);
        m_spPendingBitmap = std::move(bitmap);
        m_rcTextBounds = request.m_rcTextBounds;
        m_nLineHeight = request.m_nLineHeight;
        m_nLinesCount = request.m_nLinesCount;
    }
    SetMeasuredDimension(dimension.width, dimension.height);
    // Tells Layout and OnSizeChanged that the pending bitmap already suits the measured size;
    // Layout clears it when it takes the image.
    m_bMeasuredImageFresh = true;
    m_bContentChanged = false;
    m_bTextureRebuildPending = true;
}

// Measuring draws the text for real, since its size is known only from the resulting bitmap. The
// first attempt serves a width that is not exact; the second serves an exact width, or a first
// attempt that gave no bitmap. When both sizes are exact, nothing is drawn here and the text waits
// for Layout.
void CTextField::OnMeasure(int widthSpec, int heightSpec)
{
    if (m_strText.empty()) {
        GetActiveFontSize();
        SetMeasuredDimension(0, 0);
        return;
    }
    const int wMode = CMeasureConstraint::GetMode(widthSpec);
    const int hMode = CMeasureConstraint::GetMode(heightSpec);
    const int wSize = CMeasureConstraint::GetSize(widthSpec);
    const int hSize = CMeasureConstraint::GetSize(heightSpec);
    // The minimum is applied last and so wins over the maximum: an offered 500 with a maximum of
    // 300 and a minimum of 400 gives 400.
    const int W = std::max(std::min(wSize, m_sizeMaximum.width), m_sizeMinimum.width);
    const int H = std::max(std::min(hSize, m_sizeMaximum.height), m_sizeMinimum.height);
    const bool drawable = CanDraw();

    if (wMode != CMeasureConstraint::EXACTLY && drawable) {
        ITTFont::STTFontRenderParameters render = MakeRenderParameters(true);
        TRect<int> area(0, 0, 0, 0);
        if (wMode == CMeasureConstraint::AT_MOST) {
            // The offered width is an upper limit: the text is laid out within W, and the font is
            // asked to narrow the result to the text.
            area.right = W;
            render.m_bFitWidthToText = 1;
        } else {
            // No limit applies here, so the area stays 0 wide and the autosize flag leaves the
            // width to the font.
            render.m_nFlags |= AUTOSIZE_HORZ;
        }
        if (hMode == CMeasureConstraint::EXACTLY || hMode == CMeasureConstraint::AT_MOST) {
            area.bottom = H;
            render.m_bFitHeightToText = hMode == CMeasureConstraint::AT_MOST;
        } else {
            render.m_nFlags |= AUTOSIZE_VERT;
        }
        ITTFont::STTFontCalculateDrawParams request;
        std::shared_ptr<IBitmap> bitmap;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxDraw);
            bitmap = Draw(render, area, request);
        }
        if (bitmap) {
            AcceptMeasuredBitmap(std::move(bitmap), request);
            return;
        }
    }
    // A width that is not exact gets here only when the text is not drawable or the first attempt
    // returned nothing, so it falls back to 0.
    const int width = wMode == CMeasureConstraint::EXACTLY ? W : 0;
    if (hMode == CMeasureConstraint::EXACTLY) {
        SetMeasuredDimension(width, H);
        return;
    }
    if (!m_spFont || !drawable) {
        SetMeasuredDimension(width, 0);
        return;
    }
    ITTFont::STTFontRenderParameters render = MakeRenderParameters(true);
    TRect<int> area(0, 0, 0, 0);
    // An exact width bounds the area, so wrapped text can be measured for its height. A width
    // without a mode is bounded too when the field's own maximum is below the offered size.
    if (m_sizeMaximum.width < wSize || wMode == CMeasureConstraint::EXACTLY || wMode == CMeasureConstraint::AT_MOST)
        area.right = W;
    else
        render.m_nFlags |= AUTOSIZE_HORZ;
    render.m_bFitWidthToText = wMode == CMeasureConstraint::AT_MOST;
    // The height is left to the font only when neither the constraint nor the field's maximum
    // limits it. With an offered 500, a maximum of 300 and no minimum, the area is 300 high.
    if (hMode != CMeasureConstraint::AT_MOST && m_sizeMaximum.height >= hSize) {
        render.m_nFlags |= AUTOSIZE_VERT;
    } else {
        area.bottom = H;
        render.m_bFitHeightToText = hMode == CMeasureConstraint::AT_MOST;
    }
    ITTFont::STTFontCalculateDrawParams request;
    std::shared_ptr<IBitmap> bitmap;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxDraw);
        bitmap = Draw(render, area, request);
    }
    if (bitmap)
        AcceptMeasuredBitmap(std::move(bitmap), request);
    else
        SetMeasuredDimension(width, 0);
}

// Three cases: a new frame is stored and the text updated; the same frame after a new measurement
// only updates the text; the same frame without one just clears the request flag. The arguments
// are edges, so left 10 and right 110 make a width of 100.
void CTextField::Layout(int left, int top, int right, int bottom)
{
    const bool unchanged = m_ptPos.x == left && m_ptPos.y == top && m_ptPos.x + m_size.width == right &&
                           m_ptPos.y + m_size.height == bottom;
    // Puts the bitmap from OnMeasure to use without drawing again. The fresh mark goes last, so
    // that a later size change draws anew.
    auto takeMeasuredImage = [this]() {
        m_bTextureRebuildPending = true;
        if (m_spFilter)
            m_spFilter->CreateCache();
        UpdateVerticesWithSize();
        m_bMeasuredImageFresh = false;
    };
    if (!unchanged) {
        SetPos(TPoint<int>(left, top));
        SetSize(right - left, bottom - top);
        m_uLayoutFlags &= ~LAYOUT_FLAG_MEASURED_SINCE_LAYOUT;
        // Checked after SetSize on purpose: OnSizeChanged keeps the measured bitmap only while the
        // mark is set, so clearing it earlier would have the text drawn twice.
        if (m_bMeasuredImageFresh)
            takeMeasuredImage();
        OnLayout(true, left, top, right, bottom);
    } else if (m_uLayoutFlags & LAYOUT_FLAG_MEASURED_SINCE_LAYOUT) {
        m_uLayoutFlags &= ~LAYOUT_FLAG_MEASURED_SINCE_LAYOUT;
        // With an unchanged size nothing else would trigger a drawing, so when the measurement
        // left no image, as with two exact sizes, OnSizeChanged is called directly with equal
        // sizes.
        if (m_bMeasuredImageFresh)
            takeMeasuredImage();
        else
            OnSizeChanged(m_size.width, m_size.height, m_size.width, m_size.height);
        OnLayout(false, left, top, right, bottom);
    }
    m_uLayoutFlags &= ~(LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT);
}

// Without layout parameters, or with both of their sizes 0, the text is drawn at once and a layout
// requested. Otherwise a fresh measured bitmap is kept, or the text is drawn without a request, so
// that a size set by a layout pass does not ask for another one.
void CTextField::OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight)
{
    CQuad::OnSizeChanged(newWidth, newHeight, oldWidth, oldHeight);
    CLayoutParams* params = GetLayoutParams();
    if (!params || (params->m_nWidth == 0 && params->m_nHeight == 0)) {
        // RenderTextToBitmap does nothing unless this mark is set.
        m_bReRenderPending = true;
        RenderTextToBitmap(false);
        return;
    }
    if (params->m_nWidth != 0) {
        if (m_bMeasuredImageFresh)
            return;
        m_bReRenderPending = true;
        RenderTextToBitmap(true);
        return;
    }
    if (m_bMeasuredImageFresh)
        return;
    m_bReRenderPending = true;
    RenderTextToBitmap(true);
}

// Turns the pending bitmap into the texture. Each bitmap is consumed once, and having none means
// that the field shows no text from now on.
void CTextField::RebuildTexture(CRenderSupport* support)
{
    // The old texture is handed to the driver that drew the field last; the reset below covers the
    // case where no driver handle is held.
    if (m_spTexture && m_spVideoDriver)
        m_spVideoDriver->GarbageTexture(std::move(m_spTexture));
    m_spTexture.reset();
    std::shared_ptr<IBitmap> bitmap;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxDraw);
        // Taken out under the lock, so that the texture can be made without holding up other
        // threads that draw or measure.
        bitmap = std::move(m_spPendingBitmap);
        m_spPendingBitmap.reset();
    }
    if (bitmap && support->GetVideoDriver()) {
        m_spTexture = support->GetVideoDriver()->AddTexture(bitmap, m_bSmoothing, false, m_bMipmaps, false);
        SetupDefaultTextureCoordinates(nullptr);
        // In magic mode the bitmap has its on-screen size and DrawMagicQuad builds its own quad,
        // so the field's vertices are left alone.
        if (!m_bScaledTextureActive)
            UpdateVerticesWithSize();
        if (m_bAnchorPointInUse)
            MarkTransformationDirty();
        // The coordinates were just set to their defaults and are fitted to the texture when the
        // vertices are next asked for.
        m_bTexCoordAdjustPending = true;
    } else if (!bitmap) {
        m_rcTextBounds = TRect<int>();
    }
    m_bTextureRebuildPending = false;
}

// The order matters. The driver comes first because it decides the effective texture type,
// RenderMagic may then leave a new bitmap, and the rebuild turns that into the texture drawn in
// the same frame. The border is resized before the base class renders, as it is a child of the
// field.
void CTextField::Render(CRenderSupport* support, float parentAlpha)
{
    if (!support)
        return;
    if (!VideoDriver() && support->GetVideoDriver()) {
        m_spVideoDriver = CVideoDriverHandle::Of(support->GetVideoDriver());
        // The program for one-channel text may turn out to exist (or not) only now.
        if (m_eTextureType == ITTFont::TEXTURE_TYPE_1CHANNEL && EffectiveTextureType() != m_eDrawnTextureType) {
            ApplyProgramForTextureType();
            // Redrawn in the type now in effect. Passing true keeps this from requesting a layout
            // in the middle of rendering.
            m_bReRenderPending = true;
            RenderTextToBitmap(true);
        }
    }
    RenderMagic(support);
    if (m_bTextureRebuildPending)
        RebuildTexture(support);
    if (m_spTexture && m_spTexture->IsValid()) {
        // DrawMagicQuad uses m_pStage unchecked, so a field off the stage takes the ordinary path.
        if (m_bScaledTextureActive && m_pStage)
            DrawMagicQuad(support, parentAlpha);
        else
            support->AddQuadBatch(this, parentAlpha, m_spTexture);
    }
    UpdateBorders();
    CDisplayObject::Render(support, parentAlpha);
}

void CTextField::CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                             bool copyUnits)
{
    CopyVertexDataTransformedToWithProjectionMatrix(target, targetIndex, modelView, copyUnits, nullptr);
}

void CTextField::CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                                 const glm::mat4* modelView, bool copyUnits,
                                                                 const glm::mat4* projection)
{
    // The vertices must come from PrepareVertexDataToTransform and not straight from m_vertexData,
    // or a new texture would be drawn with unadjusted coordinates.
    PrepareVertexDataToTransform()->CopyTransformedTo(target, targetIndex, modelView, 0, 4, copyUnits, projection);
}

const CVertexData2D* CTextField::PrepareVertexDataToTransform()
{
    // The mark limits the adjustment to once per rebuilt texture; without a texture it stays set
    // for later.
    if (m_bTexCoordAdjustPending && m_spTexture) {
        m_spTexture->AdjustVertexData(m_vertexData, 0, 4, 0);
        m_bTexCoordAdjustPending = false;
    }
    return &m_vertexData;
}

const glm::mat4& CTextField::GetTransformationMatrix()
{
    CQuad::GetTransformationMatrix();
    // The depth position never moves a text.
    m_matTransformation[3][2] = 0.0f;
    return m_matTransformation;
}

// ---- Magic render mode ----

void CTextField::RenderMagic(CRenderSupport* support)
{
    (void)support;
    // Magic mode draws the text again at the size it takes up in the viewport, so that a shrunken
    // field shows glyphs made for that size instead of a scaled-down texture.
    if (!m_bMagicRenderMode || !m_pStage || !m_pStage->IsDisabledStageLayoutMode() || !CanDraw())
        return;
    const TSize<int> stage = m_pStage->GetSize();
    const TRect<int> viewport = m_pStage->GetViewport();
    // Nothing to scale against on an empty stage, viewport or object.
    if (stage.width <= 0 || stage.height <= 0 || m_size.width <= 0 || m_size.height <= 0 ||
        viewport.GetWidth() <= 0 || viewport.GetHeight() <= 0)
        return;
    const float ratio = static_cast<float>(m_size.width) / static_cast<float>(m_size.height);
    // The stage-to-viewport scale of the width, rounded to the nearest pixel. A field of 200 by 50
    // on a stage 1000 wide with a viewport of 500 gives 100.5, cut to 100; the height follows from
    // the ratio 4 as 25.5, cut to 25.
    const float a = static_cast<float>(viewport.GetWidth()) / static_cast<float>(stage.width) *
                        static_cast<float>(m_size.width) + 0.5f;
    // Clamped while still a float, because converting a value that does not fit an int is
    // undefined.
    int targetWidth = static_cast<int>(std::clamp(a, 0.0f, static_cast<float>(MAX_AREA)));
    int targetHeight =
        static_cast<int>(std::clamp(static_cast<float>(targetWidth) / ratio + 0.5f, 0.0f, static_cast<float>(MAX_AREA)));
    // Stored before the minimum size is applied: DrawMagicQuad needs the difference between the
    // two to align the text.
    m_sizeMagicTarget = TSize<int>(targetWidth, targetHeight);
    targetWidth = std::max(targetWidth, m_sizeMinimum.width);
    targetHeight = std::max(targetHeight, m_sizeMinimum.height);

    // When neither axis shrinks, the ordinary texture does. On leaving the scaled state, a field
    // outside a layout is redrawn at its own size.
    if (targetWidth >= m_size.width && targetHeight >= m_size.height) {
        m_sizeMagicRendered = m_size;
        m_sizeMagicTarget = m_size;
        if (m_bScaledTextureActive) {
            m_bScaledTextureActive = false;
            MarkTransformationDirty();
            if (!IsUnderLayout()) {
                m_bReRenderPending = true;
                RenderTextToBitmap(false);
            }
        }
        return;
    }
    // This runs on every Render, so without the check the text would be rasterised again each
    // frame.
    if (TSize<int>(targetWidth, targetHeight) == m_sizeMagicRendered)
        return;
    const float scale = static_cast<float>(targetWidth) / static_cast<float>(m_size.width);
    ITTFont::STTFontRenderParameters render = MakeRenderParameters(false);
    // With a scale of 0.5 a font size of 13 gives 6.5, cut to 6. The clamp keeps the value within
    // what uint16_t can hold.
    render.m_nFontSize = static_cast<uint16_t>(std::clamp(static_cast<int>(m_nFontSize * scale), 0, MAX_FONT_SIZE));
    render.m_nExtraCharSpace = static_cast<int>(static_cast<float>(m_nExtraCharSpace) * scale);
    render.m_nLineSpacing = m_nLineSpacing;
    ITTFont::STTFontCalculateDrawParams request;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxDraw);
        // Only the bitmap is taken from this pass; the text bounds, line height and line count
        // keep the values of the last ordinary drawing.
        m_spPendingBitmap = Draw(render, TRect<int>(0, 0, targetWidth, targetHeight), request);
    }
    MarkTransformationDirty();
    m_bTextureRebuildPending = true;
    m_bScaledTextureActive = true;
    m_sizeMagicRendered = TSize<int>(targetWidth, targetHeight);
}

// Draws the texture pixel for pixel: the quad is built in viewport pixels from the rendered size
// and projected here. Of the model-view matrix only the translation is used, as its scale is
// already in the bitmap.
void CTextField::DrawMagicQuad(CRenderSupport* support, float alpha)
{
    const TSize<int> stage = m_pStage->GetSize();
    const TRect<int> viewport = m_pStage->GetViewport();
    if (stage.width <= 0 || stage.height <= 0 || viewport.GetWidth() <= 0 || viewport.GetHeight() <= 0)
        return;
    const glm::mat4& mv = support->GetModelViewMatrix();
    // Rounded to a whole pixel so that the glyphs are not blurred by sampling between pixels. A
    // position of 101 on a stage of 1000 with a viewport of 500 gives floor(50.5 + 0.5), which is
    // 51.
    int x = static_cast<int>(std::floor(static_cast<float>(viewport.GetWidth()) / stage.width * mv[3][0] + 0.5f));
    int y = static_cast<int>(std::floor(static_cast<float>(viewport.GetHeight()) / stage.height * mv[3][1] + 0.5f));
    const int w = m_sizeMagicRendered.width;
    const int h = m_sizeMagicRendered.height;
    // The width may have been raised to the minimum, making the bitmap wider than the field
    // appears. With 40 rendered for a target of 30, right alignment moves it 10 to the left and
    // centring 5.
    if (w == m_sizeMinimum.width) {
        if (m_nAlign & ALIGN_RIGHT)
            x = x - w + m_sizeMagicTarget.width;
        else if (m_nAlign & ALIGN_HCENTER)
            x = x - ((w - m_sizeMagicTarget.width) >> 1);
    }
    if (h == m_sizeMinimum.height) {
        if (m_nAlign & ALIGN_BOTTOM)
            y = y + h - m_sizeMagicTarget.height;
        else if (m_nAlign & ALIGN_VCENTER)
            y = y + ((h - m_sizeMagicTarget.height) >> 1);
    }
    CVertexData2D quad(4, m_vertexData.IsPremultipliedAlpha());
    quad.SetPosition(0, x, y + h);
    quad.SetPosition(1, x + w, y + h);
    quad.SetPosition(2, x, y);
    quad.SetPosition(3, x + w, y);
    SetupDefaultTextureCoordinates(&quad);
    // Colour parts were already handed to the font, so the quad is white and contributes only its
    // alpha, or it would tint them: 0x80FF0000 becomes 0x80FFFFFF.
    if (m_mapColorParts.empty())
        quad.SetUniformColor(m_color);
    else
        quad.SetUniformColor(SColor((m_color.m_uARGB & 0xFF000000u) | 0x00FFFFFFu));
    quad.ScaleAlpha(0, alpha, 4);
    m_spTexture->AdjustVertexData(quad, 0, 4, 0);
    m_bTexCoordAdjustPending = false;
    glm::mat4 projection(1.0f);
    // Maps viewport pixels to clip space with y pointing down: in a viewport 500 wide, x of 0, 250
    // and 500 become -1, 0 and 1, while y of 0 becomes 1, the top edge.
    projection[0][0] = 2.0f / static_cast<float>(viewport.GetWidth());
    projection[1][1] = -2.0f / static_cast<float>(viewport.GetHeight());
    // Depth ranges differ between drivers: a depth of 0 must land on 0 where the range is zero to
    // one, and on -1 otherwise.
    const bool zeroOne = support->GetVideoDriver() && support->GetVideoDriver()->IsDepthZeroOne();
    projection[2][2] = zeroOne ? -0.0009765625f : -0.001953125f;
    projection[3][0] = -1.0f;
    projection[3][1] = 1.0f;
    projection[3][2] = zeroOne ? 0.0f : -1.0f;
    projection[3][3] = 1.0f;
    const glm::mat4 identity(1.0f);
    CVertexData2D projected(4, m_vertexData.IsPremultipliedAlpha());
    // The positions are already in viewport pixels, so the model-view step is an identity and only
    // the projection acts.
    quad.CopyTransformedTo(projected, 0, &identity, 0, 4, false, &projection);
    support->AddQuadBatch(projected, m_strGPUProgram, m_spTexture, m_blendFunc, COLOR_WRITE_MASK_ALL,
                          m_bDepthTestEnabled);
}

// ---- Debug border ----

void CTextField::SetBorder(bool border)
{
    // The border is a child object holding four white quads of 1 by 1, stretched along the edges
    // by UpdateBorders at render time. Asking for the state already in force changes no children.
    Lock();
    if (border && !m_spBorder) {
        m_spBorder = CDisplayObject::Create();
        if (m_spBorder) {
            for (int i = 0; i < 4; ++i) {
                std::shared_ptr<CQuad> edge = CQuad::Create();
                if (!edge)
                    continue;
                edge->SetSize(1, 1);
                edge->SetColor(SColor(0xFFFFFFFFu));
                m_spBorder->AddChild(edge, false);
            }
            AddChild(m_spBorder, false);
        }
    } else if (!border && m_spBorder) {
        m_spBorder->RemoveChildren(0, -1, false);
        m_spBorder->RemoveFromParent(false);
        m_spBorder.reset();
    }
    Invalidate(true);
    Unlock();
}

// Relies on the order in which SetBorder added the children: top, right, bottom, left. In a field
// of 100 by 20 the right edge sits at x 99 and the bottom one at y 19. If an edge could not be
// created, the count is not 4 and the rest keep their size.
void CTextField::UpdateBorders()
{
    if (!m_spBorder || m_spBorder->GetChildrenCount() != 4)
        return;
    const int w = m_size.width;
    const int h = m_size.height;
    m_spBorder->GetChildAt(0)->SetSize(w, 1);
    m_spBorder->GetChildAt(1)->SetSize(1, h);
    m_spBorder->GetChildAt(1)->SetPos(w - 1, 0);
    m_spBorder->GetChildAt(2)->SetSize(w, 1);
    m_spBorder->GetChildAt(2)->SetPos(0, h - 1);
    m_spBorder->GetChildAt(3)->SetSize(1, h);
}

// The support must not be null here, unlike in Render. Neither magic mode nor the check of the
// one-channel type is run.
bool CTextField::RebuildPendingTexture(CRenderSupport* support)
{
    if (!VideoDriver() && support->GetVideoDriver())
        m_spVideoDriver = CVideoDriverHandle::Of(support->GetVideoDriver());
    if (!m_bTextureRebuildPending)
        return false;
    RebuildTexture(support);
    return true;
}

} // namespace libzarn
