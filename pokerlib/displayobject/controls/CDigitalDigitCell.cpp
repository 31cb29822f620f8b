/*
 * Draws one character of a digital display from a fixed set of stick images that share a texture.
 * SetDigit turns the character into a bit mask and gives each stick its on or off alpha and
 * colour; the setters for those looks store the new value and run SetDigit again with force.
 * OnMeasure derives the stick size from the cell width and the texture's proportions, and OnLayout
 * places the sticks from that size, so measuring has to come first. SetDigit, SetStickTexture and
 * OnLayout change the sticks under the stage's lock when the cell has a stage. Render, SetPosZ and
 * SetDepthTestEnabled pass their work on to each stick.
 */
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"

#include <new>

#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/ITexture.h"
#include "framework/stage/IStage.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;

// Sticks 0 to 2 lie flat and those from this index on stand upright. The mask bits and the
// positions in OnLayout depend on the same order.
constexpr int kFirstVerticalStick = 3;

bool IsNumber(const CKtvVariant& value)
{
    return value.GetType() >= VariantType::BYTE && value.GetType() <= VariantType::DOUBLE;
}

} // namespace

// Bit i of a mask lights stick i. Characters missing here are refused by SetDigit, so a new one
// needs only an entry in this table.
const std::map<char, unsigned char> CDigitalDigitCell::ms_mapDigitSticksRepresentation = {
    {0, 0x00},   {'0', 0x7D}, {'1', 0x50}, {'2', 0x37}, {'3', 0x57}, {'4', 0x5A}, {'5', 0x4F},
    {'6', 0x6F}, {'7', 0x51}, {'8', 0x7F}, {'9', 0x5F}, {'-', 0x02}, {'_', 0x04}};

std::shared_ptr<CDigitalDigitCell> CDigitalDigitCell::Create()
{
    CDigitalDigitCell* cell = new (std::nothrow) CDigitalDigitCell();
    if (!cell)
        return {};
    return std::shared_ptr<CDigitalDigitCell>(cell);
}

std::shared_ptr<libzarn::IDisplayObject> CDigitalDigitCell::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CDigitalDigitCell> cell = Create();
    if (cell && definition.GetType() == VariantType::MAP)
        cell->SetPropertiesAsVariant(definition);
    return cell;
}

CDigitalDigitCell::CDigitalDigitCell()
{
    for (std::shared_ptr<libzarn::CImage>& stick : m_arrSticks) {
        stick = libzarn::CImage::Create();
        stick->SetAdjustViewBounds(true);
    }
    // Forced, so that the anchors and rotations are applied whatever the flag's initial value is.
    SetStickTextureVerticalOrientation(true, true);
}

CDigitalDigitCell::~CDigitalDigitCell() = default;

// Runs body with the stage locked, or without a lock when the cell is on no stage. The stage
// pointer is copied first, so the stage that was locked is also the one unlocked.
template <typename F>
void CDigitalDigitCell::UnderStageLock(F&& body)
{
    libzarn::IStage* stage = m_pStage;
    if (stage)
        stage->Lock();
    body();
    if (stage)
        stage->Unlock();
}

// An index outside the range gives null. The cell keeps ownership of the returned image.
libzarn::CImage* CDigitalDigitCell::GetStick(int index) const
{
    return index >= 0 && index < STICKS_COUNT ? m_arrSticks[static_cast<size_t>(index)].get() : nullptr;
}

char CDigitalDigitCell::GetDigit() const
{
    return m_cDigit;
}

// Returns false for a character without a mask and leaves the display as it was. The digit already
// shown returns true without any work unless force is set, which the alpha and colour setters need
// because the look changes while the digit does not.
bool CDigitalDigitCell::SetDigit(char digit, bool force)
{
    const auto found = ms_mapDigitSticksRepresentation.find(digit);
    if (found == ms_mapDigitSticksRepresentation.end())
        return false;
    if (digit == m_cDigit && !force)
        return true;
    const unsigned char mask = found->second;
    UnderStageLock([&] {
        for (int i = 0; i < STICKS_COUNT; ++i) {
            // For '_' the mask 0x04 has only bit 2 set, so stick 2 gets the on alpha and the
            // highlight colour, and the others get the off alpha and the cell's own colour.
            const bool on = (mask >> i) & 1u;
            libzarn::CImage& stick = *m_arrSticks[static_cast<size_t>(i)];
            stick.SetAlpha(on ? m_fAlphaStickOn : m_fAlphaStickOff);
            stick.SetColor(on ? m_colorStickHighlight : GetColor());
        }
        m_cDigit = digit;
    });
    Invalidate(true);
    return true;
}

void CDigitalDigitCell::SetAlphaStickOff(float alpha)
{
    if (alpha == m_fAlphaStickOff)
        return;
    m_fAlphaStickOff = alpha;
    SetDigit(m_cDigit, true);
}

void CDigitalDigitCell::SetAlphaStickOn(float alpha)
{
    if (alpha == m_fAlphaStickOn)
        return;
    m_fAlphaStickOn = alpha;
    SetDigit(m_cDigit, true);
}

void CDigitalDigitCell::SetColorStickHighlight(const libzarn::SColor& color)
{
    if (color == m_colorStickHighlight)
        return;
    m_colorStickHighlight = color;
    SetDigit(m_cDigit, true);
}

void CDigitalDigitCell::SetStickTextureVerticalOrientation(bool vertical, bool force)
{
    if (!force && vertical == m_bStickTextureVertical)
        return;
    m_bStickTextureVertical = vertical;
    UnderStageLock([&] {
        for (int i = 0; i < STICKS_COUNT; ++i) {
            libzarn::CImage& stick = *m_arrSticks[static_cast<size_t>(i)];
            const bool horizontal = i < kFirstVerticalStick;
            // A flat stick is turned a quarter about the middle of its short top edge, while an
            // upright one keeps its top left corner as anchor. The positions in OnLayout are given
            // for these anchors, so the two must change together.
            stick.SetAnchorPoint(libzarn::TPoint<float>(horizontal ? 0.5f : 0.0f, 0.0f));
            stick.SetRotation(horizontal ? -90.0f : 0.0f);
        }
    });
    Invalidate(true);
}

void CDigitalDigitCell::SetStickTexture(const TKtvString<char>& name)
{
    UnderStageLock([&] {
        for (const std::shared_ptr<libzarn::CImage>& stick : m_arrSticks)
            stick->SetTexture(std::string(name.c_str()));
    });
    Invalidate(true);
}

void CDigitalDigitCell::SetStickTexture(const std::shared_ptr<libzarn::ITexture>& texture)
{
    UnderStageLock([&] {
        for (const std::shared_ptr<libzarn::CImage>& stick : m_arrSticks)
            stick->SetTexture(texture);
    });
    Invalidate(true);
}

void CDigitalDigitCell::SetPosZ(int z)
{
    for (const std::shared_ptr<libzarn::CImage>& stick : m_arrSticks)
        stick->SetPosZ(z);
}

// The base call covers the cell itself; the sticks need the setting separately because Render
// draws them one by one.
void CDigitalDigitCell::SetDepthTestEnabled(bool enabled)
{
    CLayoutBase::SetDepthTestEnabled(enabled);
    for (const std::shared_ptr<libzarn::CImage>& stick : m_arrSticks)
        stick->SetDepthTestEnabled(enabled);
}

void CDigitalDigitCell::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CLayoutBase::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    const CKtvVariant* texture = definition.GetFromMap("stickTexture");
    if (texture && texture->GetType() == VariantType::STRING)
        SetStickTexture(texture->AsString());
    const CKtvVariant* orientation = definition.GetFromMap("stickTextureOrientation");
    const bool horizontal =
        orientation && orientation->GetType() == VariantType::STRING && orientation->AsString() == "horizontal";
    // Applied even when the key is missing: anything but the string "horizontal" counts as
    // vertical.
    SetStickTextureVerticalOrientation(!horizontal, true);
    if (const CKtvVariant* color = definition.GetFromMap("colorStickHighlight"))
        SetColorStickHighlight(ParseDefinitionFileColorValue(*color));
    if (const CKtvVariant* off = definition.GetFromMap("alphaStickOff"); off && IsNumber(*off))
        SetAlphaStickOff(static_cast<float>(off->AsDouble()));
    if (const CKtvVariant* on = definition.GetFromMap("alphaStickOn"); on && IsNumber(*on))
        SetAlphaStickOn(static_cast<float>(on->AsDouble()));
    if (const CKtvVariant* digit = definition.GetFromMap("digit"); digit && IsNumber(*digit)) {
        // Read as a byte: a number outside 0 .. 9 gives a character the table refuses. Numbers beyond any byte's
        // reach (and NaN) are refused before the conversion.
        const double number = digit->AsDouble();
        // NaN fails both comparisons. A fraction is cut off, so 7.9 shows '7'.
        if (number >= -1.0e9 && number <= 1.0e9) {
            const auto byte = static_cast<unsigned char>(static_cast<long long>(number) & 0xFF);
            SetDigit(static_cast<char>('0' + byte), false);
        }
    }
}

// The height spec is ignored: the cell is always twice as high as it is wide. Stick length plus
// thickness makes up the width. For a width of 100 and a 20 by 80 texture, the aspect is 0.25, the
// length 100 / 1.25 = 80 and the thickness 20.
void CDigitalDigitCell::OnMeasure(int widthSpec, int)
{
    const int w = libzarn::CMeasureConstraint::GetSize(widthSpec);
    int thickness = 0;
    int length = 0;
    // Stick 0 stands for all of them, as SetStickTexture gives each the same texture. With no
    // texture, or one with a zero side, the sticks get size 0 and the cell still takes its full
    // size.
    const std::shared_ptr<libzarn::ITexture> texture = m_arrSticks[0]->GetTexture();
    if (texture && texture->GetSize().width > 0 && texture->GetSize().height > 0) {
        const float aspect = static_cast<float>(texture->GetSize().width) / static_cast<float>(texture->GetSize().height);
        length = static_cast<int>(static_cast<float>(w) / (aspect + 1.0f) + 0.5f);
        thickness = static_cast<int>(static_cast<float>(length) * aspect + 0.5f);
    }
    for (const std::shared_ptr<libzarn::CImage>& stick : m_arrSticks) {
        stick->SetMeasuredDimension(thickness, length);
        stick->SetSize(thickness, length);
    }
    SetMeasuredDimension(w, 2 * w);
}

void CDigitalDigitCell::OnLayout(bool, int, int, int, int)
{
    UnderStageLock([&] {
        const int s = m_arrSticks[0]->GetWidth();
        const int t = m_arrSticks[0]->GetHeight();
        const int w = GetMeasuredWidth();
        const int half = s / 2;
        // Flat sticks start half a thickness in, level with the centre lines of the upright ones.
        // With thickness 20, length 80 and width 100, the flat ones sit at (10, 10), (10, 90) and
        // (10, 170), and the upright ones at x 0 or 80 and y 10 or 90.
        const int positions[STICKS_COUNT][2] = {{half, half},     {half, t + half}, {half, 2 * t + half}, {0, half},
                                                {w - s, half},    {0, t + half},    {w - s, t + half}};
        for (int i = 0; i < STICKS_COUNT; ++i)
            m_arrSticks[static_cast<size_t>(i)]->SetPos(positions[i][0], positions[i][1]);
    });
}

void CDigitalDigitCell::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!support || !m_bVisible)
        return;
    const float alpha = parentAlpha * m_fAlpha;
    for (const std::shared_ptr<libzarn::CImage>& stick : m_arrSticks) {
        // Each stick gets its own matrix level; without the pop its move and rotation would carry
        // over to the next stick.
        support->PushMatrix();
        support->TransformMatrix(stick.get());
        stick->Render(support, alpha);
        support->PopMatrix();
    }
}

} // namespace ktvpokerlib
