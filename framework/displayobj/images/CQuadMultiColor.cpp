/*
 * Keeps a list of coloured four-vertex parts and draws them untextured. A part enters through
 * AddColoredPart, called directly or for an entry of a definition's list, which splits a percent
 * rectangle into a solid core and fading strips. Edges are stored as fractions; pixel positions
 * are derived from them when a part is added and again when the size changes. Render transforms a
 * scratch copy of the vertices and scales its alpha, leaving the stored parts untouched.
 */
#include "framework/displayobj/images/CQuadMultiColor.h"

#include <algorithm>
#include <new>

#include "framework/base/FloatToInt.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// The integer kinds (byte to unsigned 64-bit).
bool IsIntegerValue(const CKtvVariant& value)
{
    return value.GetType() >= VariantType::BYTE && value.GetType() <= VariantType::UINT64;
}

// Holds the stage lock while the quad is on a stage.
class CStageLockIfAny {
public:
    // Keeps its own copy of the pointer, so the unlock goes to the stage that was locked even if
    // the quad's m_pStage changes in between. A null stage locks nothing.
    explicit CStageLockIfAny(IStage* stage) : m_pStage(stage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CStageLockIfAny()
    {
        if (m_pStage)
            m_pStage->Unlock();
    }
    CStageLockIfAny(const CStageLockIfAny&) = delete;
    CStageLockIfAny& operator=(const CStageLockIfAny&) = delete;

private:
    IStage* m_pStage;
};

// Four integers (of any integer kind) into a rectangle.
bool ReadIntRect(const CKtvVariant* value, TRect<int>& out)
{
    if (!value || value->GetType() != VariantType::VECTOR || value->GetSize() != 4)
        return false;
    int v[4];
    for (size_t i = 0; i < 4; ++i) {
        const CKtvVariant* item = value->AsVector()[i].get();
        if (!item || !IsIntegerValue(*item))
            return false;
        // Bounded to a million either way, so sums such as l + wl in AddColoredPart cannot
        // overflow an int for values read here.
        v[i] = static_cast<int>(std::clamp<long long>(item->AsInt64(), -1000000, 1000000));
    }
    out = TRect<int>(v[0], v[1], v[2], v[3]);
    return true;
}

int Percent(int value)
{
    return std::clamp(value, 0, 100);
}

} // namespace

std::shared_ptr<CQuadMultiColor> CQuadMultiColor::Create()
{
    CQuadMultiColor* quad = new (std::nothrow) CQuadMultiColor();
    if (!quad)
        return {};
    return std::shared_ptr<CQuadMultiColor>(quad);
}

std::shared_ptr<IDisplayObject> CQuadMultiColor::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CQuadMultiColor> quad = Create();
    if (quad && definition.GetType() == VariantType::MAP)
        quad->SetPropertiesAsVariant(definition);
    return quad;
}

// With rect 10, 10, 90, 90 and a left width of 20, the solid part runs from 30 to 90 and the fade
// from 10 to 30. With -5 the solid part keeps 10 to 90 and the fade lies from 5 to 10.
void CQuadMultiColor::AddColoredPart(const TRect<int>& rect, const TRect<int>& softWidths, const SColor& color)
{
    CStageLockIfAny lock(m_pStage);
    // Every edge inside the quad; a rectangle left with no area adds nothing (an inverted one is not drawn
    // flipped).
    const int l = Percent(rect.left);
    const int t = Percent(rect.top);
    const int r = Percent(rect.right);
    const int b = Percent(rect.bottom);
    if (l < r && t < b) {
        const int wl = softWidths.left;
        const int wt = softWidths.top;
        const int wr = softWidths.right;
        const int wb = softWidths.bottom;
        // The solid part shrinks by positive widths as long as it keeps an area.
        const int sl = wl > 0 && l + wl < r ? l + wl : l;
        const int st = wt > 0 && t + wt < b ? t + wt : t;
        // Tested against sl, not l, so the two widths together cannot use up the solid part; the
        // left one goes first. For 0 to 100 with widths 60 and 50, sl is 60, 100 - 50 is not above
        // it, and sr stays 100.
        const int sr = wr > 0 && r - wr > sl ? r - wr : r;
        const int sb = wb > 0 && b - wb > st ? b - wb : b;
        AppendPart(sl / 100.0f, sr / 100.0f, st / 100.0f, sb / 100.0f, color, -1, -1);
        // Outer edges of the soft parts, kept inside the quad; a fade left with no extent is not added.
        if (wl != 0) {
            const int outer = Percent(wl > 0 ? sl - wl : l + wl);
            if (outer < sl)
                AppendPart(outer / 100.0f, sl / 100.0f, st / 100.0f, sb / 100.0f, color, 0, 2);
        }
        if (wr != 0) {
            const int outer = Percent(wr > 0 ? sr + wr : r - wr);
            if (outer > sr)
                AppendPart(sr / 100.0f, outer / 100.0f, st / 100.0f, sb / 100.0f, color, 1, 3);
        }
        // The top and bottom strips span only sl to sr, so the corner between two soft edges is
        // covered by no strip.
        if (wt != 0) {
            const int outer = Percent(wt > 0 ? st - wt : t + wt);
            if (outer < st)
                AppendPart(sl / 100.0f, sr / 100.0f, outer / 100.0f, st / 100.0f, color, 2, 3);
        }
        if (wb != 0) {
            const int outer = Percent(wb > 0 ? sb + wb : b - wb);
            if (outer > sb)
                AppendPart(sl / 100.0f, sr / 100.0f, sb / 100.0f, outer / 100.0f, color, 0, 1);
        }
    }
    Invalidate(true);
}

void CQuadMultiColor::AppendPart(float left, float right, float top, float bottom, const SColor& color, int clear1,
                                 int clear2)
{
    __SColoredPart__ part;
    part.left = left;
    part.right = right;
    part.top = top;
    part.bottom = bottom;
    part.vertices.SetUniformColor(color);
    // Comes after the uniform colour, which would otherwise put the colour's own alpha back into
    // the cleared corners.
    if (clear1 >= 0)
        part.vertices.SetVertexAlpha(clear1, 0.0f);
    if (clear2 >= 0)
        part.vertices.SetVertexAlpha(clear2, 0.0f);
    PlacePart(part);
    m_vecColoredParts.push_back(std::move(part));
}

// Neighbouring parts store the same fraction for a shared edge, so truncation puts both on the
// same pixel. A fraction of 0.25 on a width of 150 gives 37. While the size is 0 x 0 the corners
// collapse to 0 until UpdateVerticesWithSize places them again.
void CQuadMultiColor::PlacePart(__SColoredPart__& part) const
{
    const auto w = static_cast<float>(m_size.width);
    const auto h = static_cast<float>(m_size.height);
    const int left = TruncateFloatToInt(part.left * w);
    const int right = TruncateFloatToInt(part.right * w);
    const int top = TruncateFloatToInt(part.top * h);
    const int bottom = TruncateFloatToInt(part.bottom * h);
    part.vertices.SetPosition(0, left, bottom);
    part.vertices.SetPosition(1, right, bottom);
    part.vertices.SetPosition(2, left, top);
    part.vertices.SetPosition(3, right, top);
}

void CQuadMultiColor::ResetColoredParts()
{
    CStageLockIfAny lock(m_pStage);
    m_vecColoredParts.clear();
    Invalidate(true);
}

// A missing or non-list value leaves the present parts as they are, while an empty list removes
// them.
void CQuadMultiColor::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CQuad::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* parts = definition.GetFromMap("colored_parts"); parts && parts->GetType() == VariantType::VECTOR)
        ApplyColoredParts(*parts);
}

void CQuadMultiColor::ApplyColoredParts(const CKtvVariant& list)
{
    ResetColoredParts();
    for (const auto& item : list.AsVector()) {
        if (!item || item->GetType() != VariantType::VECTOR || item->GetSize() < 2 || item->GetSize() > 3)
            continue;
        const auto& entry = item->AsVector();
        TRect<int> rect;
        if (!ReadIntRect(entry[0].get(), rect))
            continue;
        const CKtvVariant* colour = entry[1].get();
        if (!colour || colour->GetType() < VariantType::BYTE || colour->GetType() > VariantType::DOUBLE)
            continue;
        // Taken as written: no alpha is added.
        const SColor color(static_cast<uint32_t>(static_cast<unsigned long long>(colour->AsInt64())));
        // The length is tested before entry[2] is read. A malformed third item costs the entry its
        // soft edges, not its place in the list.
        TRect<int> soft;
        if (entry.size() < 3 || !ReadIntRect(entry[2].get(), soft))
            soft = TRect<int>();
        AddColoredPart(rect, soft, color);
    }
}

// Works from the stored fractions, not the last pixel positions, so rounding does not build up
// over repeated size changes.
void CQuadMultiColor::UpdateVerticesWithSize()
{
    CQuad::UpdateVerticesWithSize();
    for (__SColoredPart__& part : m_vecColoredParts)
        PlacePart(part);
}

void CQuadMultiColor::Render(CRenderSupport* support, float parentAlpha)
{
    if (support) {
        ChooseGPUProgram(support);
        const glm::mat4 modelView = support->GetModelViewMatrix();
        const glm::mat4 projection = support->GetProjectionMatrix();
        const float alpha = m_fAlpha * parentAlpha;
        CVertexData2D projected(4, true);
        for (const __SColoredPart__& part : m_vecColoredParts) {
            part.vertices.CopyTransformedTo(projected, 0, &modelView, 0, 4, false, &projection);
            if (alpha != 1.0f)
                projected.ScaleAlpha(0, alpha, 4);
            projected.SetTxUnitID(0, 4, -2);
            support->AddQuadBatch(projected, m_strGPUProgram, std::shared_ptr<ITexture>(), m_blendFunc,
                                  COLOR_WRITE_MASK_ALL, m_bDepthTestEnabled);
        }
    }
    // Bypasses CQuad::Render, which would draw the own rectangle. parentAlpha is passed on as
    // received, without this object's alpha, and the call is made even when support is null.
    CDisplayObject::Render(support, parentAlpha);
}

} // namespace libzarn
