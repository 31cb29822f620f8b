/*
 * Draws a rectangle without a texture, coloured by its four vertices. Definitions are parsed into
 * single vertex writes that go through the checked setters, and these store into m_vertexData and
 * invalidate the object. The same vertex data supplies the size for GetBounds. Render settles the
 * shader name on first use and then hands the quad to the batch.
 */
#include "framework/displayobj/images/CQuad.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "framework/base/FloatToInt.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/IVideoDriver.h"
#include "framework/displayobj/CMeasureConstraint.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// The integer kinds (byte to unsigned 64-bit).
bool IsIntegerValue(const CKtvVariant& value)
{
    // Depends on the order of the type enumeration, as does IsNumber below, which extends the
    // range to DOUBLE.
    return value.GetType() >= VariantType::BYTE && value.GetType() <= VariantType::UINT64;
}

bool IsNumber(const CKtvVariant& value)
{
    return value.GetType() >= VariantType::BYTE && value.GetType() <= VariantType::DOUBLE;
}

bool InQuad(int index)
{
    return index >= 0 && index < 4;
}

// The vertex index of a pair's first element read as an integer whatever its kind; -1 for what is no number.
int IndexOfAnyKind(const CKtvVariant& value)
{
    if (IsIntegerValue(value)) {
        const long long index = value.AsInt64();
        // The range is checked on the 64-bit value, before narrowing: 4294967297 would otherwise
        // turn into vertex 1.
        return index >= 0 && index < 4 ? static_cast<int>(index) : -1;
    }
    if (value.GetType() == VariantType::FLOAT || value.GetType() == VariantType::DOUBLE) {
        const double index = value.AsDouble();
        // A fraction is cut off, so 2.9 names vertex 2. A NaN fails both comparisons and gives -1.
        return index >= 0.0 && index < 4.0 ? static_cast<int>(index) : -1;
    }
    return -1;
}

} // namespace

CQuad::CQuad()
{
    // Chosen at the first render unless a definition names one.
    m_strGPUProgram.clear();
}

std::shared_ptr<CQuad> CQuad::Create()
{
    CQuad* quad = new (std::nothrow) CQuad();
    if (!quad)
        return {};
    return std::shared_ptr<CQuad>(quad);
}

std::shared_ptr<IDisplayObject> CQuad::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CQuad> quad = Create();
    if (quad && definition.GetType() == VariantType::MAP)
        quad->SetPropertiesAsVariant(definition);
    return quad;
}

SColor CQuad::ColorFromDefinitionNumber(const CKtvVariant& value)
{
    // Float kinds saturate; integer kinds keep their low 32 bits.
    const auto argb = static_cast<uint32_t>(static_cast<unsigned long long>(value.AsInt64()));
    // A number below 0x1000000 has no alpha bits and is taken as opaque: 0xFF8000 becomes
    // 0xFFFF8000, while 0x80FF0000 stays as it is. A fully transparent colour can therefore not be
    // written this way.
    return SColor(argb < 0x1000000u ? (argb | 0xFF000000u) : argb);
}

// Zero stands for a bad index or a failed read as well as for a stored zero, so it cannot serve as
// an error sign.
int CQuad::GetVertexColor(int index) const
{
    int argb = 0;
    return InQuad(index) && m_vertexData.GetVertexColor(index, argb) ? argb : 0;
}

float CQuad::GetVertexAlpha(int index) const
{
    float alpha = 0.0f;
    return InQuad(index) && m_vertexData.GetVertexAlpha(index, alpha) ? alpha : 0.0f;
}

void CQuad::SetVertexColor(int index, int argb)
{
    // A bad index is ignored without a redraw; the other setters keep the same rule.
    if (!InQuad(index))
        return;
    m_vertexData.SetVertexColor(index, argb);
    Invalidate(true);
}

void CQuad::SetVertexColor(int index, const SColor& color)
{
    if (!InQuad(index))
        return;
    m_vertexData.SetVertexColor(index, color);
    Invalidate(true);
}

void CQuad::SetVertexAlpha(int index, float alpha)
{
    if (!InQuad(index))
        return;
    m_vertexData.SetVertexAlpha(index, alpha);
    Invalidate(true);
}

void CQuad::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CDisplayObject::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    // Colours go first, so where both lists name a vertex, its alpha is the last value written.
    if (const CKtvVariant* colors = definition.GetFromMap("vertex_color"))
        ApplyVertexColors(*colors);
    if (const CKtvVariant* alphas = definition.GetFromMap("vertex_alpha"))
        ApplyVertexAlphas(*alphas);
}

// Accepts a number, which colours the vertex at its own position in the list, or a pair of vertex
// index and colour, the colour being a number or three components. The list 0xFF0000, [3, [0, 255,
// 0]] makes vertex 0 red and vertex 3 green. An unusable entry is skipped and the rest still
// apply, without shifting positions.
void CQuad::ApplyVertexColors(const CKtvVariant& list)
{
    if (list.GetType() != VariantType::VECTOR)
        return;
    const auto& items = list.AsVector();
    for (size_t i = 0; i < items.size(); ++i) {
        const CKtvVariant* entry = items[i].get();
        if (!entry)
            continue;
        if (IsNumber(*entry)) {
            if (i < 4)
                SetVertexColor(static_cast<int>(i), ColorFromDefinitionNumber(*entry));
            continue;
        }
        if (entry->GetType() != VariantType::VECTOR || entry->GetSize() != 2)
            continue;
        const CKtvVariant* index = entry->AsVector()[0].get();
        const CKtvVariant* colour = entry->AsVector()[1].get();
        if (!index || !colour || !IsIntegerValue(*index))
            continue;
        const long long vertex = index->AsInt64();
        if (vertex < 0 || vertex >= 4)
            continue;
        if (IsNumber(*colour)) {
            SetVertexColor(static_cast<int>(vertex), ColorFromDefinitionNumber(*colour));
        } else if (colour->GetType() == VariantType::VECTOR && colour->GetSize() == 3) {
            uint32_t argb = 0xFF000000u;
            bool valid = true;
            for (int c = 0; c < 3; ++c) {
                const CKtvVariant* part = colour->AsVector()[static_cast<size_t>(c)].get();
                if (!part || !IsNumber(*part)) {
                    valid = false;
                    break;
                }
                // Shifts of 16, 8 and 0 place red, green and blue under an opaque alpha: 255, 128,
                // 0 gives 0xFFFF8000. Each component keeps its low byte, so 256 counts as 0 and is
                // not saturated.
                argb |= (static_cast<uint32_t>(part->AsInt64()) & 0xFFu) << (16 - 8 * c);
            }
            // One unusable component drops the whole colour; the vertex keeps what it had.
            if (valid)
                SetVertexColor(static_cast<int>(vertex), SColor(argb));
        }
    }
}

// Same two forms as the colours, but the index of a pair may be a float here. Alphas are passed on
// as given, without a clamp to 0..1.
void CQuad::ApplyVertexAlphas(const CKtvVariant& list)
{
    if (list.GetType() != VariantType::VECTOR)
        return;
    const auto& items = list.AsVector();
    for (size_t i = 0; i < items.size(); ++i) {
        const CKtvVariant* entry = items[i].get();
        if (!entry)
            continue;
        if (IsNumber(*entry)) {
            if (i < 4)
                SetVertexAlpha(static_cast<int>(i), entry->AsFloat());
            continue;
        }
        if (entry->GetType() != VariantType::VECTOR || entry->GetSize() != 2)
            continue;
        const CKtvVariant* index = entry->AsVector()[0].get();
        const CKtvVariant* alpha = entry->AsVector()[1].get();
        if (!index || !alpha || !IsNumber(*alpha))
            continue;
        const int vertex = IndexOfAnyKind(*index);
        if (vertex >= 0)
            SetVertexAlpha(vertex, alpha->AsFloat());
    }
}

void CQuad::GetBounds(IDisplayObject* target, TRect<int>& out)
{
    float x1 = 0.0f;
    float y1 = 0.0f;
    // Vertex 1 is the corner at the right and bottom, so with the quad starting at 0, 0 its
    // position is also the size.
    m_vertexData.GetPosition(1, x1, y1);
    if (target == this) {
        out = TRect<int>(0, 0, TruncateFloatToInt(x1), TruncateFloatToInt(y1));
        return;
    }
    // For the parent and an unrotated quad the box follows from position, pivot and scale without
    // a matrix: position 100, pivot 10, scale 2 and width 50 give 80 to 180. Any other target, a
    // null one included, takes the matrix route below.
    if (target && target == m_pParent && m_fRotationDegrees == 0.0f) {
        // Positions and sizes at the far ends of the int range saturate instead of overflowing.
        const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
        const long long left =
            static_cast<long long>(m_ptPos.x) - TruncateFloatToInt(static_cast<float>(m_ptPivot.x) * m_ptScale.x);
        const long long top =
            static_cast<long long>(m_ptPos.y) - TruncateFloatToInt(static_cast<float>(m_ptPivot.y) * m_ptScale.y);
        out = TRect<int>(clamp(left), clamp(top), clamp(left + TruncateFloatToInt(x1 * m_ptScale.x)),
                         clamp(top + TruncateFloatToInt(y1 * m_ptScale.y)));
        return;
    }
    glm::mat4 matrix;
    CalculateTransformationMatrix(target, matrix);
    m_vertexData.GetBounds(out, &matrix, 0, 4);
}

void* CQuad::QueryInterface(eDisplayObjectInterfaces id)
{
    if (id == DISPLAY_OBJECT_INTERFACE_QUAD)
        return this;
    return CDisplayObject::QueryInterface(id);
}

// Resolves the offered size less the padding against the maximum, then raises it to the minimum,
// so the minimum wins if the two conflict.
void CQuad::OnMeasure(int widthSpec, int heightSpec)
{
    // Paddings come from definitions: the difference is taken wide and kept in the int range.
    auto less = [](int size, int a, int b) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(size) - a - b, -2147483647LL - 1,
                                                      2147483647LL));
    };
    int width = ResolveAdjustedSize(less(CMeasureConstraint::GetSize(widthSpec), m_nPaddingLeft, m_nPaddingRight),
                                    m_sizeMaximum.width, widthSpec);
    int height = ResolveAdjustedSize(less(CMeasureConstraint::GetSize(heightSpec), m_nPaddingTop, m_nPaddingBottom),
                                     m_sizeMaximum.height, heightSpec);
    width = std::max(width, m_sizeMinimum.width);
    height = std::max(height, m_sizeMinimum.height);
    SetMeasuredDimension(width, height);
    // Reads back the size just set, so SetMeasuredDimension has to come first. It is passed on as
    // an upper limit, floored at zero.
    CDisplayObject::OnMeasure(CMeasureConstraint::Make(std::max(GetMeasuredWidth(), 0), CMeasureConstraint::AT_MOST),
                              CMeasureConstraint::Make(std::max(GetMeasuredHeight(), 0), CMeasureConstraint::AT_MOST));
}

// Fills the name once and keeps it; while there is no driver it stays empty and the next render
// tries again. The sprite program is taken if it exists and its sampler count is not 1, the quad
// program otherwise. The support must not be null, which Render checks.
void CQuad::ChooseGPUProgram(CRenderSupport* support)
{
    if (!m_strGPUProgram.empty() || !support->GetVideoDriver())
        return;
    IGPUProgram* sprite = support->GetVideoDriver()->GetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D);
    m_strGPUProgram = sprite && sprite->GetMaxSamplers2DCount() != 1 ? LIBZARNELO_SHADER_NAME_SPRITE2D
                                                                     : LIBZARNELO_SHADER_NAME_QUAD2D;
}

void CQuad::Render(CRenderSupport* support, float parentAlpha)
{
    if (support) {
        ChooseGPUProgram(support);
        // The empty texture pointer marks the batch entry as untextured. The program is chosen
        // before this call so that the name is set by the time the quad is added.
        support->AddQuadBatch(this, parentAlpha, std::shared_ptr<ITexture>());
    }
    CDisplayObject::Render(support, parentAlpha);
}

} // namespace libzarn
