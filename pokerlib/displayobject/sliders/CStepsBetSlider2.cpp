// The stepped bet slider: values and limits, the definition with its parts and step objects, the step geometry
// (positions from values and values from positions), thumb, fill and step colours, measure, layout and drawing.
#include "pokerlib/displayobject/sliders/CStepsBetSlider2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/IStage.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/controls/OwnedParts.h"
#include "pokerlib/displayobject/sliders/SliderMath.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;
using libzarn::CStageLockScope;
using libzarn::IDisplayObject;
using slidermath::Int128;
using slidermath::TruncToInt;

// Index of the maximum step. Step 0 is the minimum, and the inner steps are 1 to kLast - 1.
constexpr int kLast = CStepsBetSlider2::STEP_COUNT - 1;

// The output is untouched when the key is missing or no string, so the caller's earlier value
// stays.
bool ReadString(const CKtvVariant& map, const char* key, TKtvString<char>& out)
{
    const CKtvVariant* value = dbread::Find(map, key);
    if (!value || value->GetType() != VariantType::STRING)
        return false;
    out = value->AsString();
    return true;
}

// The change event's type, made once: a drag dispatches it on every move.
const TKtvString<char>& ChangedEvent()
{
    static const TKtvString<char> type(CStepsBetSlider2::EVENT_SLIDER_CHANGED);
    return type;
}

bool IsFilledMap(const CKtvVariant* value)
{
    return dbread::IsMap(value) && !value->AsMap().empty();
}

} // namespace

CStepsBetSlider2::CStepsBetSlider2()
{
    SetTouchable(true);
}

// The texts and colour targets are plain pointers into the step objects, so they are dropped
// before the objects that own them.
CStepsBetSlider2::~CStepsBetSlider2()
{
    m_vecStepTexts.clear();
    m_vecStepColorTargets.clear();
    m_vecStepObjects.clear();
}

std::shared_ptr<CStepsBetSlider2> CStepsBetSlider2::Create()
{
    CStepsBetSlider2* slider = new (std::nothrow) CStepsBetSlider2();
    if (!slider)
        return {};
    return std::shared_ptr<CStepsBetSlider2>(slider);
}

std::shared_ptr<IDisplayObject> CStepsBetSlider2::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CStepsBetSlider2> slider = Create();
    if (slider && definition.GetType() == VariantType::MAP)
        slider->SetPropertiesAsVariant(definition);
    return slider;
}

// Announces the committed value. SetValueInternal sends the same event type with the pending
// value, so a listener should read the amount through the pointer it is given.
void CStepsBetSlider2::AnnounceCommitted()
{
    DispatchEventWith(ChangedEvent(), false, &m_llValue);
}

// Commits a value: it is clamped to the limits, not to the step grid, and compared with the
// committed value, not the pending one. The clamp needs min <= max, which SetLimits keeps.
bool CStepsBetSlider2::SetValue(int64_t value)
{
    const int64_t clamped = std::clamp(value, m_llMin, m_llMax);
    if (clamped == m_llValue)
        return false;
    m_llValue = clamped;
    // The pending value follows each commit, so the next drag compares with the right amount.
    m_llPendingValue = clamped;
    // A layout already asked for will place the thumb later, so none is made here.
    if (!IsLayoutRequested())
        OnLayout(true, 0, 0, GetWidth(), GetHeight());
    AnnounceCommitted();
    Invalidate(true);
    return true;
}

// Changes the pending value alone: the committed one stays and the thumb is not moved here. A
// repeated amount sends no event, so moves that give the same value stay quiet.
void CStepsBetSlider2::SetValueInternal(int64_t value)
{
    const int64_t clamped = std::clamp(value, m_llMin, m_llMax);
    if (clamped == m_llPendingValue)
        return;
    m_llPendingValue = clamped;
    DispatchEventWith(ChangedEvent(), false, &m_llPendingValue);
    Invalidate(true);
}

// False means that nothing differs, and the value is announced even so. Refused limits return true
// like accepted ones, so the result does not tell whether they were taken.
bool CStepsBetSlider2::SetLimits(int64_t min, int64_t max, int64_t step)
{
    if (min == m_llMin && max == m_llMax && step == m_llStep) {
        AnnounceCommitted();
        return false;
    }
    if (max < min || step < 1)
        return true;
    m_llMin = min;
    m_llMax = max;
    m_llStep = step;
    // The first and last step mirror the limits, because the step geometry reads its ends from
    // this list. Inner amounts are kept; those no longer between the limits are hidden at the next
    // layout.
    m_vecStepValues.front() = min;
    m_vecStepValues.back() = max;
    // When the value itself did not change, SetValue made no layout, but the steps and the thumb
    // may still have new places.
    if (!SetValue(m_llValue) && !IsLayoutRequested()) {
        OnLayout(true, 0, 0, GetWidth(), GetHeight());
        Invalidate(true);
    }
    return true;
}

// Counts from the committed value and is not clamped to the limits. With minimum 0, step 5, value
// 7 and grid index 2 the result is 5 * 2 - 7 = 3.
int64_t CStepsBetSlider2::GetStepDelta(int n) const
{
    if (n == 0 || m_llStep <= 0)
        return 0;
    const Int128 index = slidermath::GridIndexAfterMove(m_llValue, m_llMin, m_llMax, m_llStep, n);
    return slidermath::Saturate(static_cast<Int128>(m_llStep) * index - (static_cast<Int128>(m_llValue) - m_llMin));
}

// The index counts inner steps from 0, hence the + 1. With 6 step objects, 0 to 3 set steps 1 to
// 4, 4 returns true but sets nothing, and 5 returns false. Before the step objects are read the
// result is false. The new amount gets its place at the next layout.
bool CStepsBetSlider2::SetStepValue(unsigned int index, int64_t value, const TKtvString<char>& text)
{
    const size_t count = m_vecStepObjects.size();
    const size_t step = static_cast<size_t>(index) + 1;
    if (step + 1 < count) {
        m_vecStepValues[step] = value;
        libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
        libzarn::CLangLocalizer* localizer = boss ? boss->GetLangLocalizer(nullptr) : nullptr;
        const TKtvString<char> prefixed = m_strStepTextLangIdPrefix + text;
        // The text is tried as a label id as it stands, then with the prefix in front; if neither
        // exists it is shown literally.
        if (localizer && localizer->IsLabelExists(text))
            SetStepText(static_cast<int>(step), text, true);
        else if (localizer && localizer->IsLabelExists(prefixed))
            SetStepText(static_cast<int>(step), prefixed, true);
        else
            SetStepText(static_cast<int>(step), text, false);
    }
    return step < count;
}

void CStepsBetSlider2::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CLayoutBase::SetPropertiesAsVariant(definition);
    // Just this one word switches the axis; any other orientation leaves the current one.
    if (TKtvString<char> orientation; ReadString(definition, "orientation", orientation) && orientation == "horizontal")
        m_bVertical = false;
    // The casts keep the low 32 bits, so a colour stored as a negative number keeps its bit
    // pattern: -1 becomes 0xFFFFFFFF.
    if (const CKtvVariant* v = dbread::Find(definition, "normal_text_color"); dbread::IsNumber(v))
        m_uNormalTextColor = static_cast<uint32_t>(static_cast<uint64_t>(dbread::Int64(v)));
    if (const CKtvVariant* v = dbread::Find(definition, "selected_text_color"); dbread::IsNumber(v))
        m_uSelectedTextColor = static_cast<uint32_t>(static_cast<uint64_t>(dbread::Int64(v)));
    ReadString(definition, "normal_text_font", m_strNormalFont);
    ReadString(definition, "selected_text_font", m_strSelectedFont);
    if (const CKtvVariant* v = dbread::Find(definition, "button_inflate_ratio"); dbread::IsNumber(v)) {
        const double ratio = dbread::Double(v);
        if (std::isfinite(ratio))
            m_fButtonInflateRatio = static_cast<float>(std::clamp(ratio, -1.0e6, 1.0e6));
    }
    ownedparts::ReadInt(definition, "button_repeat_start_delay", 0, std::numeric_limits<int>::max(),
                        m_nRepeatStartDelay);
    ownedparts::ReadInt(definition, "button_repeat_time", MIN_REPEAT_INTERVAL_MS, std::numeric_limits<int>::max(),
                        m_nRepeatInterval);
    ReadString(definition, "stepTextLangIdPrefix", m_strStepTextLangIdPrefix);
    ReadString(definition, "minStepTextLangId", m_strMinStepTextLangId);
    ReadString(definition, "maxStepTextLangId", m_strMaxStepTextLangId);
    // Colours or fonts may have changed, so the remembered selection is dropped and the next
    // UpdateStepColours goes through the steps again. No selection mask equals -1.
    m_nStyledSelection = -1;
    // Without a creator or a filled "back" entry neither parts nor steps are built. ReadParts
    // relies on this check and uses both without testing them.
    if (ownedparts::Creator() && IsFilledMap(dbread::Find(definition, "back"))) {
        ReadParts(definition);
        ReadSteps(definition);
    }
}

void CStepsBetSlider2::ReadParts(const CKtvVariant& definition)
{
    libzarn::CDisplayObjectsCreator* creator = ownedparts::Creator();
    const CKtvVariant* back = dbread::Find(definition, "back");
    m_spBack = creator->CreateDisplayObjectFromDefWithChildren(*back);
    // Kept as read: no behaviour depends on them.
    ownedparts::ReadInt(*back, "topActiveOffset", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                        m_rcBackActiveOffsets.top);
    ownedparts::ReadInt(*back, "bottomActiveOffset", std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max(), m_rcBackActiveOffsets.bottom);
    ownedparts::ReadInt(*back, "leftActiveOffset", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                        m_rcBackActiveOffsets.left);
    ownedparts::ReadInt(*back, "rightActiveOffset", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                        m_rcBackActiveOffsets.right);
    // A missing or empty entry keeps the former part; a filled one replaces it with a new object.
    auto make = [&](const char* key, std::shared_ptr<IDisplayObject>& part) {
        if (const CKtvVariant* sub = dbread::Find(definition, key); IsFilledMap(sub))
            part = creator->CreateDisplayObjectFromDefWithChildren(*sub);
    };
    make("thumb", m_spThumb);
    make("fill", m_spFill);
    make("button_increase", m_spIncrease);
    make("button_decrease", m_spDecrease);
}

void CStepsBetSlider2::ReadSteps(const CKtvVariant& definition)
{
    const CKtvVariant* step = dbread::Find(definition, "text_step");
    if (!IsFilledMap(step))
        return;
    // The lists share one index per step, so they are sized together. Clearing m_vecStyled makes
    // the fresh objects take their colour even if it equals the one applied before.
    m_vecStepObjects.assign(STEP_COUNT, nullptr);
    m_vecStepTexts.assign(STEP_COUNT, nullptr);
    m_vecStepColorTargets.assign(STEP_COUNT, {});
    m_vecStyled.assign(STEP_COUNT, false);
    m_nStyledSelection = -1;
    const CKtvVariant* endStep = dbread::Find(definition, "text_step_button");
    const bool ownEnds = IsFilledMap(endStep);
    // The two end steps use their own definition when there is one, else the common one.
    for (int i = 0; i < STEP_COUNT; ++i)
        CreateStepTextObject(i, (ownEnds && (i == 0 || i == kLast)) ? *endStep : *step);
    // Comes after the objects are made, since SetStepText passes over a step that has no text
    // field.
    SetStepText(0, m_strMinStepTextLangId, true);
    SetStepText(kLast, m_strMaxStepTextLangId, true);
}

// Builds one step and notes two kinds of plain pointers into it: the text field that shows its
// label and the objects that take its colour. The step object has to stay in m_vecStepObjects for
// as long as they are used.
void CStepsBetSlider2::CreateStepTextObject(int index, const CKtvVariant& definition)
{
    libzarn::CDisplayObjectsCreator* creator = ownedparts::Creator();
    if (index < 0 || index >= STEP_COUNT || !creator || static_cast<size_t>(index) >= m_vecStepObjects.size())
        return;
    TKtvString<char> textPattern;
    TKtvString<char> colorPatterns;
    ReadString(definition, "patternTextObj", textPattern);
    ReadString(definition, "patternObjColor", colorPatterns);
    std::shared_ptr<IDisplayObject> object = creator->CreateDisplayObjectFromDefWithChildren(definition);
    m_vecStepObjects[index] = object;
    if (!object)
        return;
    if (CDisplayObject* d = AsDisplayObject(object.get()); d && m_pStage) {
        d->SetParent(this);
        d->SetStage(m_pStage);
    }
    // Without a pattern, or when it finds nothing, the step object itself is taken as the text. If
    // that is no text field the entry stays null and the label is skipped later.
    std::shared_ptr<IDisplayObject> text = textPattern.empty() ? nullptr : GetChildByIndexPattern(object.get(), textPattern);
    IDisplayObject* textObject = text ? text.get() : object.get();
    m_vecStepTexts[index] =
        static_cast<libzarn::ITextField*>(textObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    std::vector<IDisplayObject*>& targets = m_vecStepColorTargets[index];
    targets.clear();
    // With no colour pattern the step object as a whole takes the colour.
    if (colorPatterns.empty()) {
        targets.push_back(object.get());
        return;
    }
    // The targets are the step object's own descendants, which live as long as it does.
    const std::string patterns(colorPatterns.c_str());
    size_t start = 0;
    // Splits at semicolons. For "a;b" the pieces start at 0 and 2, then start becomes 4, past the
    // size 3, and the loop ends. Empty pieces and patterns without a match add no target.
    while (start <= patterns.size()) {
        const size_t stop = std::min(patterns.find(';', start), patterns.size());
        const std::string piece = patterns.substr(start, stop - start);
        if (std::shared_ptr<IDisplayObject> found =
                piece.empty() ? nullptr : GetChildByIndexPattern(object.get(), TKtvString<char>(piece.c_str())))
            targets.push_back(found.get());
        start = stop + 1;
    }
}

void CStepsBetSlider2::SetStepText(int index, const TKtvString<char>& text, bool isLangId)
{
    if (index >= 0 && static_cast<size_t>(index) < m_vecStepTexts.size() && m_vecStepTexts[index]) {
        if (isLangId) {
            m_vecStepTexts[index]->SetTextLangId(text);
        } else {
            // The language id goes first, so that the field is not left with an id beside a
            // literal text.
            m_vecStepTexts[index]->SetTextLangId(TKtvString<char>());
            m_vecStepTexts[index]->SetText(text);
        }
    }
    Invalidate(true);
}

// Applies a style once: the last colour and font are remembered per step, and a repeated call
// returns without touching the objects or asking for a redraw. An empty font leaves the field's
// font alone.
void CStepsBetSlider2::SetStepTextColor(int index, uint32_t color, const TKtvString<char>& font)
{
    if (index < 0 || static_cast<size_t>(index) >= m_vecStepColorTargets.size())
        return;
    const size_t i = static_cast<size_t>(index);
    if (m_vecStyled[i] && m_vecAppliedColor[i] == color && m_vecAppliedFont[i] == font)
        return;
    // A step styled from elsewhere no longer fits the remembered selection, so that is dropped.
    m_nStyledSelection = -1;
    m_vecStyled[i] = true;
    m_vecAppliedColor[i] = color;
    m_vecAppliedFont[i] = font;
    if (!font.empty() && m_vecStepTexts[i])
        m_vecStepTexts[i]->SetFont(font);
    for (IDisplayObject* target : m_vecStepColorTargets[i])
        if (target)
            target->SetColor(libzarn::SColor(color));
    Invalidate(true);
}

// The centre along the slider's axis, rounded down: position 10 and height 25 give 22. A missing
// object gives 0.
int CStepsBetSlider2::Centre(const IDisplayObject* object) const
{
    if (!object)
        return 0;
    return m_bVertical ? object->GetPosY() + (object->GetHeight() >> 1) : object->GetPosX() + (object->GetWidth() >> 1);
}

// The distance between the button centres. As y grows downwards, a vertical slider with decrease
// at 380 and increase at 20 has the length 360. With a button missing it is 0, and the thumb is
// then not placed.
int CStepsBetSlider2::CalculateScaleLen() const
{
    if (!m_spDecrease || !m_spIncrease)
        return 0;
    return m_bVertical ? Centre(m_spDecrease.get()) - Centre(m_spIncrease.get())
                       : Centre(m_spIncrease.get()) - Centre(m_spDecrease.get());
}

// Picks inner steps so that the shown amounts strictly rise between the limits. With limits 20 and
// 1000 and inner steps 100, 50 and 200, the 100 is dropped because the later 50 also exceeds 20;
// then 50 and 200 are shown. Of two equal neighbours the later one is shown.
void CStepsBetSlider2::ComputeShownSteps()
{
    m_vecStepShown.assign(STEP_COUNT, false);
    const int64_t min = m_vecStepValues.front();
    const int64_t max = m_vecStepValues.back();
    int64_t last = min;
    for (int k = 1; k < kLast; ++k) {
        const int64_t v = m_vecStepValues[k];
        // The next candidate: the first later inner step above the last shown amount, else the maximum.
        int64_t next = max;
        for (int j = k + 1; j < kLast; ++j) {
            if (m_vecStepValues[j] > last) {
                next = m_vecStepValues[j];
                break;
            }
        }
        if (v > last && v < max && v < next) {
            m_vecStepShown[k] = true;
            last = v;
        }
    }
    int shown = 0;
    for (int k = 1; k < kLast; ++k)
        shown += m_vecStepShown[k] ? 1 : 0;
    // Without a scale, or with segments under a pixel, the inner steps take no place.
    if (shown > 0 && m_nScaleLen / (shown + 1) < 1)
        std::fill(m_vecStepShown.begin() + 1, m_vecStepShown.begin() + kLast, false);
    // The ends count as shown whatever their amounts, so Knots has both ends to work with.
    m_vecStepShown.front() = true;
    m_vecStepShown.back() = true;
}

bool CStepsBetSlider2::IsStepShown(int index) const
{
    return index >= 0 && index < STEP_COUNT && m_vecStepShown[index];
}

int CStepsBetSlider2::GetStepCentre(int index) const
{
    return (index >= 0 && index < STEP_COUNT) ? m_vecStepCentres[index] : 0;
}

// Pairs each shown step's amount with its centre, in rising step order. PositionOfValue and
// SetValueFromAxis both read these pairs, which keeps them the reverse of each other. The centres
// date from the last LayoutStepTextsWithThumb.
CStepsBetSlider2::SKnots CStepsBetSlider2::Knots() const
{
    SKnots knots;
    for (int k = 0; k < STEP_COUNT; ++k)
        if (m_vecStepShown[k])
            knots.at[knots.count++] = {m_vecStepValues[k], m_vecStepCentres[k]};
    return knots;
}

// Runs straight between neighbouring steps, so equal distances can stand for unequal amounts. With
// 20 at y 380 and 50 at y 260, the value 35 is halfway: 380 - 60 = 320.
int CStepsBetSlider2::PositionOfValue(int64_t value) const
{
    const SKnots knots = Knots();
    // Equal limits put the thumb at the increase end.
    if (m_llMax == m_llMin || value >= knots.back().value)
        return knots.back().pos;
    if (value <= knots.front().value)
        return knots.front().pos;
    for (size_t i = 1; i < knots.count; ++i) {
        const SKnot& a = knots.at[i - 1];
        const SKnot& b = knots.at[i];
        if (value > b.value)
            continue;
        const double span = static_cast<double>(static_cast<Int128>(b.value) - a.value);
        const double r = span > 0.0 ? static_cast<double>(static_cast<Int128>(value) - a.value) / span : 0.0;
        return a.pos + TruncToInt(r * (b.pos - a.pos));
    }
    return knots.back().pos;
}

// The order matters: the shown steps decide the segment length, that gives the centres, and
// PositionOfValue needs the centres to place the thumb. Without a thumb or step objects nothing is
// laid out here.
void CStepsBetSlider2::LayoutStepTextsWithThumb(int64_t value, bool moveThumb)
{
    if (!m_spThumb || m_vecStepObjects.empty())
        return;
    ComputeShownSteps();
    const int th = m_spThumb->GetMeasuredHeight();
    const int c = Centre(m_spIncrease.get());
    const int dc = Centre(m_spDecrease.get());
    // Uses the specs stored by OnMeasure, since this also runs outside a measure pass, for
    // instance after SetValue.
    for (const std::shared_ptr<IDisplayObject>& step : m_vecStepObjects)
        if (step)
            MeasureChild(step.get(), ownedparts::PartSpec(step.get(), m_nLastWidthSpec, true),
                         ownedparts::PartSpec(step.get(), m_nLastHeightSpec, false));
    int shown = 0;
    for (int k = 1; k < kLast; ++k)
        shown += m_vecStepShown[k] ? 1 : 0;
    // The shown steps cut the scale into equal segments whatever their amounts: length 360 with
    // two inner steps gives 120, so with the increase centre at 20 they sit at 140 and 260 and the
    // decrease end at 380.
    const int seg = m_nScaleLen > 0 ? m_nScaleLen / (shown + 1) : 0;
    m_vecStepCentres.front() = dc;
    m_vecStepCentres.back() = c;
    // Counts from the increase end, and j grows just for shown steps. What the integer division
    // leaves over falls into the segment next to the decrease end.
    for (int k = kLast - 1, j = 1; k >= 1; --k)
        if (m_vecStepShown[k])
            m_vecStepCentres[k] = m_bVertical ? c + j++ * seg : c - j++ * seg;
    for (int k = 0; k < STEP_COUNT; ++k) {
        IDisplayObject* step = m_vecStepObjects[k].get();
        if (!step)
            continue;
        const bool end = k == 0 || k == kLast;
        // An end step is visible when its button exists, an inner one when it was picked above.
        const bool present = end ? (k == 0 ? m_spDecrease != nullptr : m_spIncrease != nullptr) : m_vecStepShown[k];
        step->SetVisible(present);
        if (!present)
            continue;
        const int centre = m_vecStepCentres[k];
        if (m_bVertical) {
            // On a vertical slider each step gets a box as high as the thumb, centred on its mark,
            // so the label lines up with the thumb when it stops there.
            const int h = th;
            LayoutChildWithGravity(step, 0, centre - h / 2, GetWidth(), centre - h / 2 + h, false);
        } else {
            const int w = step->GetMeasuredWidth();
            LayoutChildWithGravity(step, centre - w / 2, 0, centre - w / 2 + w, GetHeight(), false);
        }
    }
    if (!moveThumb || m_nScaleLen <= 0)
        return;
    // This is where the thumb's centre belongs, so half its size is taken off: centre 320 and
    // height 40 put the top at 300.
    const int a = PositionOfValue(value);
    if (m_bVertical)
        UpdateThumbAndFillByY(a - th / 2);
    else
        UpdateThumbAndFillByX(a - m_spThumb->GetMeasuredWidth() / 2);
}

// The axis follows m_bVertical and not the method's name; this and the Y variant do the same.
void CStepsBetSlider2::UpdateThumbAndFillByX(int x)
{
    UpdateThumbAndFill(x);
}

void CStepsBetSlider2::UpdateThumbAndFillByY(int y)
{
    UpdateThumbAndFill(y);
}

// Needs both thumb and fill, else nothing moves. The thumb is placed first because the fill is
// worked out from its position.
void CStepsBetSlider2::UpdateThumbAndFill(int pos)
{
    if (!m_spThumb || !m_spFill)
        return;
    CStageLockScope lock(m_pStage);
    if (m_bVertical)
        LayoutChildWithGravity(m_spThumb.get(), 0, pos, GetWidth(), GetHeight(), false);
    else
        LayoutChildWithGravity(m_spThumb.get(), pos, 0, GetWidth(), GetHeight(), false);
    m_spThumb->GetTransformationMatrix();
    UpdateFill();
    UpdateStepColours();
}

// The caller has checked that thumb and fill exist. The length is taken from the measured size, as
// the current one was already shortened by the previous call.
void CStepsBetSlider2::UpdateFill()
{
    const int decW = m_spDecrease ? m_spDecrease->GetWidth() : 0;
    const int decH = m_spDecrease ? m_spDecrease->GetHeight() : 0;
    const int incW = m_spIncrease ? m_spIncrease->GetWidth() : 0;
    const int incH = m_spIncrease ? m_spIncrease->GetHeight() : 0;
    // A span of 0 or less (buttons filling the slider) gives an empty fill; the ratio stays within [0, 1].
    if (!m_bVertical) {
        const int span = GetWidth() - decW / 2 - incW / 2;
        const double ratio = span > 0 ? std::clamp(static_cast<double>(m_spThumb->GetPosX()) / span, 0.0, 1.0) : 0.0;
        // With width 400 and two buttons of 40 the span is 360. A thumb at 180 gives 0.5, so a
        // fill measured at 320 becomes 160 wide, starting right after the decrease button at 40.
        m_spFill->SetWidth(TruncToInt(m_spFill->GetMeasuredWidth() * ratio));
        m_spFill->SetPosX(decW);
    } else {
        const int span = GetHeight() - incH / 2 - decH / 2;
        const double ratio = span > 0 ? std::clamp(static_cast<double>(m_spThumb->GetPosY()) / span, 0.0, 1.0) : 0.0;
        // The fill grows from the bottom, so the ratio is turned round. With height 400, buttons
        // of 40, a measured fill of 320 and the thumb at 90, it is 0.75 * 320 = 240 high with its
        // top at 120; its lower edge stays at 360.
        const int h = TruncToInt((1.0 - ratio) * m_spFill->GetMeasuredHeight());
        m_spFill->SetHeight(h);
        m_spFill->SetPosY(GetHeight() - (decH + h));
    }
    m_spFill->GetTransformationMatrix();
}

// Collects the steps whose amount equals the value into a bit mask, so the steps are restyled just
// when that set changes. With one bit per step, STEP_COUNT has to stay below 31.
void CStepsBetSlider2::UpdateStepColours()
{
    const int64_t v = GetValue();
    const int count = static_cast<int>(m_vecStepColorTargets.size());
    int selection = 0;
    for (int i = 0; i < count; ++i)
        if (v == m_vecStepValues[i] && (i == kLast || m_llMin != m_llMax))
            selection |= 1 << i;
    if (selection != 0)
        for (int end : {0, kLast})
            if (m_vecStepObjects[end] && !m_vecStepObjects[end]->GetVisible())
                m_vecStepObjects[end]->SetVisible(true);
    if (selection == m_nStyledSelection)
        return;
    for (int i = 0; i < count; ++i) {
        if ((selection >> i) & 1)
            SetStepTextColor(i, m_uSelectedTextColor, m_strSelectedFont);
        else
            SetStepTextColor(i, m_uNormalTextColor, m_strNormalFont);
    }
    // Stored after the loop, because SetStepTextColor resets it to -1 whenever it applies a style.
    m_nStyledSelection = selection;
}

// The reverse of PositionOfValue, for a point on the slider's axis. The result goes to the pending
// value; nothing is committed here.
void CStepsBetSlider2::SetValueFromAxis(int pos)
{
    const SKnots knots = Knots();
    if (knots.count < 2)
        return;
    // Values climb from the decrease end: along x to the right, along y upwards.
    const auto before = [this](int a, int b) { return m_bVertical ? a > b : a < b; };
    // At or past the increase end the maximum step counts, and likewise the minimum at the other
    // end, so the limits are reached exactly and not by rounding.
    if (!before(pos, knots.back().pos)) {
        SetValueInternal(knots.back().value);
        return;
    }
    if (!before(knots.front().pos, pos)) {
        SetValueInternal(knots.front().value);
        return;
    }
    // Between the two ends with no inner step shown, the pending value stays.
    if (knots.count == 2)
        return;
    for (size_t i = 1; i < knots.count; ++i) {
        const SKnot& a = knots.at[i - 1];
        const SKnot& b = knots.at[i];
        if (before(b.pos, pos))
            continue;
        const int length = std::abs(b.pos - a.pos);
        const double r = length > 0 ? static_cast<double>(std::abs(pos - a.pos)) / length : 0.0;
        const double delta = static_cast<double>(static_cast<Int128>(b.value) - a.value);
        // With 20 at y 380 and 50 at y 260, position 320 gives 60 / 120 = 0.5 of 30, so 20 + 15 =
        // 35. The amount is cut to a whole number but not snapped to the step.
        SetValueInternal(slidermath::Clamp(a.value + static_cast<Int128>(std::trunc(r * delta)), m_llMin, m_llMax));
        return;
    }
}

void CStepsBetSlider2::SetValueInternalByXPos(int x)
{
    SetValueFromAxis(x);
}

void CStepsBetSlider2::SetValueInternalByYPos(int y)
{
    SetValueFromAxis(y);
}

libzarn::TRect<int> CStepsBetSlider2::GetThumbBounds() const
{
    return CSlider::PartBounds(m_spThumb, GetScaleX(), GetScaleY());
}

void CStepsBetSlider2::OnMeasure(int widthSpec, int heightSpec)
{
    // Kept for LayoutStepTextsWithThumb, which measures the step texts later.
    m_nLastWidthSpec = widthSpec;
    m_nLastHeightSpec = heightSpec;
    // Tells whether the part's measured size changed, which decides below about shortening it.
    auto measure = [&](IDisplayObject* part) {
        if (!part)
            return false;
        const int w = part->GetMeasuredWidth();
        const int h = part->GetMeasuredHeight();
        MeasureChild(part, ownedparts::PartSpec(part, widthSpec, true), ownedparts::PartSpec(part, heightSpec, false));
        return w != part->GetMeasuredWidth() || h != part->GetMeasuredHeight();
    };
    const bool backChanged = measure(m_spBack.get());
    const bool fillChanged = measure(m_spFill.get());
    measure(m_spThumb.get());
    measure(m_spIncrease.get());
    measure(m_spDecrease.get());
    long long buttons = 0;
    for (IDisplayObject* b : {m_spIncrease.get(), m_spDecrease.get()})
        if (b)
            buttons += m_bVertical ? b->GetMeasuredHeight() : b->GetMeasuredWidth();
    if (buttons != 0) {
        // Back and fill give up the length of the buttons. An unchanged part still has the cut of
        // the earlier pass, and a second one would shorten it again: 400 less 80 is 320, then 240.
        for (auto [part, changed] : {std::pair{m_spBack.get(), backChanged}, std::pair{m_spFill.get(), fillChanged}}) {
            if (!part || !changed)
                continue;
            const int w = part->GetMeasuredWidth();
            const int h = part->GetMeasuredHeight();
            const int cut = static_cast<int>(std::clamp<long long>(buttons, 0, std::numeric_limits<int>::max()));
            part->SetMeasuredDimension(m_bVertical ? w : std::max(w - cut, 0), m_bVertical ? std::max(h - cut, 0) : h);
        }
    }
    SetMeasuredDimension(libzarn::CMeasureConstraint::GetSize(widthSpec),
                         libzarn::CMeasureConstraint::GetSize(heightSpec));
}

void CStepsBetSlider2::OnLayout(bool, int, int, int, int)
{
    // While m_bMoved is set the layout is left alone; otherwise it would put the thumb back at the
    // committed value.
    if (m_bMoved)
        return;
    CStageLockScope lock(m_pStage);
    if (!m_spBack)
        return;
    const int width = GetWidth();
    const int height = GetHeight();
    int left = 0;
    int top = 0;
    // The buttons come first: the scale length is measured between their centres, and back and
    // fill start behind the button at the left or top end.
    if (m_spDecrease) {
        LayoutChildWithGravity(m_spDecrease.get(), 0, 0, width, height, false);
        m_spDecrease->GetTransformationMatrix();
        if (!m_bVertical)
            left = m_spDecrease->GetWidth();
    }
    if (m_spIncrease) {
        LayoutChildWithGravity(m_spIncrease.get(), 0, 0, width, height, false);
        m_spIncrease->GetTransformationMatrix();
        if (m_bVertical)
            top = m_spIncrease->GetHeight();
    }
    LayoutChildWithGravity(m_spBack.get(), left, top, width, height, false);
    m_spBack->GetTransformationMatrix();
    // Must be set before the steps are laid out, which divide this length into segments.
    m_nScaleLen = CalculateScaleLen();
    if (m_spFill)
        LayoutChildWithGravity(m_spFill.get(), left, top, width, height, false);
    LayoutStepTextsWithThumb(m_llValue, true);
}

// Drawn from back to front: back, fill, step labels, buttons, then the thumb over them.
void CStepsBetSlider2::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!m_bVisible || !support)
        return;
    const float alpha = parentAlpha * m_fAlpha;
    RenderDisplayObject(m_spBack.get(), support, alpha);
    RenderDisplayObject(m_spFill.get(), support, alpha);
    for (const std::shared_ptr<IDisplayObject>& step : m_vecStepObjects)
        RenderDisplayObject(step.get(), support, alpha);
    RenderDisplayObject(m_spDecrease.get(), support, alpha);
    RenderDisplayObject(m_spIncrease.get(), support, alpha);
    RenderDisplayObject(m_spThumb.get(), support, alpha);
}

} // namespace ktvpokerlib
