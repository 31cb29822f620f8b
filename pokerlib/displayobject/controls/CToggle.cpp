// The toggle: its parts from the definition, the silent state setter, the click animation and the announcement
// when the thumb's tween completes.
#include "pokerlib/displayobject/controls/CToggle.h"

#include <limits>
#include <new>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/displayobject/controls/OwnedParts.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;
using libzarn::CTween;
using libzarn::IDisplayObject;

// Null as soon as one link is missing: no stage, no window device or no juggler. The callers take
// null as "no tween can run".
libzarn::IJuggler* JugglerOf(libzarn::IStage* stage)
{
    libzarn::IWindow* window = stage ? stage->GetWindowDevice() : nullptr;
    return window ? window->GetJuggler() : nullptr;
}

} // namespace

// Touchable from the start, because OnLClick ignores clicks on an untouchable toggle.
CToggle::CToggle()
{
    SetTouchable(true);
}

CToggle::~CToggle() = default;

std::shared_ptr<CToggle> CToggle::Create()
{
    // The constructor is protected, which rules out std::make_shared; the nothrow new turns a
    // failed allocation into an empty pointer instead of an exception.
    CToggle* toggle = new (std::nothrow) CToggle();
    if (!toggle)
        return {};
    return std::shared_ptr<CToggle>(toggle);
}

std::shared_ptr<IDisplayObject> CToggle::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CToggle> toggle = Create();
    if (toggle && definition.GetType() == VariantType::MAP)
        toggle->SetPropertiesAsVariant(definition);
    return toggle;
}

// Builds the picture under the key, or returns empty when the key is absent, is no map or holds an
// empty map, or when there is no creator. SetPropertiesAsVariant replaces a part only on a
// non-empty result, so a definition that leaves a key out keeps the part it had.
std::shared_ptr<IDisplayObject> CToggle::MakePart(const CKtvVariant& definition, const char* key)
{
    const CKtvVariant* sub = dbread::Find(definition, key);
    libzarn::CDisplayObjectsCreator* creator = ownedparts::Creator();
    if (!dbread::IsMap(sub) || sub->AsMap().empty() || !creator)
        return {};
    std::shared_ptr<IDisplayObject> part = creator->CreateDisplayObjectFromDefWithChildren(*sub);
    // Parts are not children of the layout, so parent and stage are handed over by hand. Without a
    // stage yet, SetStage does it later.
    if (CDisplayObject* object = AsDisplayObject(part.get()); object && m_pStage) {
        object->SetParent(this);
        object->SetStage(m_pStage);
    }
    return part;
}

std::shared_ptr<CTween> CToggle::MakeTween(const std::shared_ptr<IDisplayObject>& part, long long timeMs,
                                           const TKtvString<char>& transition)
{
    // An empty tween is a normal result: StartClickAnimation and IsThumbTweenRunning test each
    // tween before using it.
    if (!m_bAnimate || !part)
        return {};
    return std::make_shared<CTween>(part, timeMs, transition);
}

void CToggle::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CLayoutBase::SetPropertiesAsVariant(definition);
    long long tweenTime = DEFAULT_TWEEN_TIME_MS;
    // The tween itself runs at least 1 ms, so a time of 0 or below completes at the first frame.
    if (const CKtvVariant* v = dbread::Find(definition, "tweentime"); dbread::IsNumber(v))
        tweenTime = std::clamp<long long>(dbread::Int64(v), 1, std::numeric_limits<int>::max());
    // Must be read before the parts below, since MakeTween looks at m_bAnimate.
    if (const CKtvVariant* v = dbread::Find(definition, "animate"); dbread::IsScalar(v))
        m_bAnimate = dbread::Bool(v);
    if (std::shared_ptr<IDisplayObject> part = MakePart(definition, "toggle_off")) {
        m_spOff = part;
        m_spOffTween = MakeTween(part, tweenTime, libzarn::CTweenTransitions::LINEAR);
    }
    if (std::shared_ptr<IDisplayObject> part = MakePart(definition, "toggle_on")) {
        m_spOn = part;
        m_spOnTween = MakeTween(part, tweenTime, libzarn::CTweenTransitions::LINEAR);
    }
    if (std::shared_ptr<IDisplayObject> part = MakePart(definition, "thumb")) {
        m_spThumb = part;
        m_spThumbTween = MakeTween(part, tweenTime, libzarn::CTweenTransitions::EASE_IN);
        if (m_spThumbTween) {
            // The toggle owns the tween and the tween owns this callback, so a shared pointer here
            // would close a cycle and keep the toggle alive for good. The weak one also makes a
            // completion after the toggle's end do nothing.
            std::weak_ptr<IDisplayObject> weakSelf = GetSelfDisplayObjectPtr();
            m_spThumbTween->RegisterCompleteCallback(
                [weakSelf](const CKtvVariant& argument) {
                    if (std::shared_ptr<IDisplayObject> self = weakSelf.lock())
                        static_cast<CToggle*>(self.get())->OnTweenThumbCompleted(argument);
                },
                CKtvVariant());
        }
    }
    if (std::shared_ptr<IDisplayObject> part = MakePart(definition, "toggle_disabled"))
        m_spDisabled = part;
    // Freshly made parts know nothing of the enabled state, so their visibility is set here again.
    ShowPartsForEnabledState();
    RequestLayout();
}

int CToggle::CalculateThumbPosition(bool on) const
{
    // The off picture is the reference for the inset; without it the thumb stays where it is, and
    // without a thumb the answer is 0.
    if (!m_spOff || !m_spThumb)
        return m_spThumb ? m_spThumb->GetPosX() : 0;
    const long long quarter = m_spThumb->GetWidth() / 4;
    const long long inset = static_cast<long long>(m_spOff->GetPosX()) + quarter;
    // With a toggle 100 wide, the off picture at x 0 and a thumb 40 wide, the inset is 0 + 10: off
    // gives 10, on gives 100 - 10 - 40 = 50, which leaves the same 10 free at the right.
    const long long x = on ? static_cast<long long>(GetWidth()) - inset - m_spThumb->GetWidth() : inset;
    return static_cast<int>(std::clamp<long long>(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CToggle::PlaceThumb()
{
    if (m_spOff && m_spThumb)
        m_spThumb->SetPosX(CalculateThumbPosition(m_bSelected));
}

void CToggle::SetSelectedState(bool selected)
{
    // A repeated state returns early, so it neither moves the thumb nor touches the alphas.
    if (selected == m_bSelected)
        return;
    CLayoutBase::SetSelectedState(selected);
    m_bSelected = selected;
    // These are the same end values the click tweens aim at (alpha 0 or 1, thumb at its place), so
    // a flip after a finished animation causes no visible jump.
    if (m_spOff)
        m_spOff->SetAlpha(selected ? 0.0f : 1.0f);
    if (m_spOn)
        m_spOn->SetAlpha(selected ? 1.0f : 0.0f);
    PlaceThumb();
    Invalidate(true);
}

void CToggle::SetEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    // Goes first: ShowPartsForEnabledState reads m_bEnabled afterwards.
    CLayoutBase::SetEnabled(enabled);
    ShowPartsForEnabledState();
}

void CToggle::ShowPartsForEnabledState()
{
    // The disabled picture is drawn last, over the others: it shows only while the toggle is disabled.
    for (IDisplayObject* part : {m_spOn.get(), m_spOff.get(), m_spThumb.get()})
        if (part)
            part->SetVisible(m_bEnabled);
    if (m_spDisabled)
        m_spDisabled->SetVisible(!m_bEnabled);
}

void CToggle::OnMeasure(int widthSpec, int heightSpec)
{
    for (IDisplayObject* part : {m_spOff.get(), m_spOn.get(), m_spThumb.get(), m_spDisabled.get()})
        if (part)
            MeasureChild(part, ownedparts::PartSpec(part, widthSpec, true),
                         ownedparts::PartSpec(part, heightSpec, false));
    // The toggle takes the offered size as it is; the parts' measured sizes have no influence on
    // it.
    SetMeasuredDimension(libzarn::CMeasureConstraint::GetSize(widthSpec),
                         libzarn::CMeasureConstraint::GetSize(heightSpec));
}

void CToggle::OnLayout(bool, int, int, int, int)
{
    for (IDisplayObject* part : {m_spOff.get(), m_spOn.get(), m_spThumb.get(), m_spDisabled.get()})
        if (part)
            LayoutChildWithGravity(part, 0, 0, GetWidth(), GetHeight(), false);
    // Has to follow the loop above: it overrides the x that gravity gave the thumb, and it reads
    // the off picture's x and the thumb's width, which that loop settles.
    PlaceThumb();
    for (IDisplayObject* part : {m_spOff.get(), m_spOn.get(), m_spThumb.get(), m_spDisabled.get()})
        if (part)
            part->GetTransformationMatrix();
    if (!m_bLayoutAnnounced) {
        m_bLayoutAnnounced = true;
        PostFrameworkMessage(ZRM_KTVPOKERLIB_TOGGLE_LAYOUT, CKtvVariant());
    }
}

void CToggle::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!m_bVisible || !support)
        return;
    const float alpha = parentAlpha * m_fAlpha;
    // The order is the stacking order: the later part covers the earlier one. Parts hidden by
    // ShowPartsForEnabledState are skipped.
    for (IDisplayObject* part : {m_spOff.get(), m_spOn.get(), m_spThumb.get(), m_spDisabled.get()})
        if (part && part->GetVisible())
            RenderDisplayObject(part, support, alpha);
}

bool CToggle::IsThumbTweenRunning() const
{
    libzarn::IJuggler* juggler = JugglerOf(m_pStage);
    // Having a tween is not enough, as it is kept between clicks: it counts as running only while
    // it is incomplete and held by the juggler.
    return m_spThumbTween && juggler && !m_spThumbTween->IsComplete() && juggler->Contains(m_spThumbTween);
}

void CToggle::StartClickAnimation()
{
    // m_bSelected still holds the old state here and stays so until OnTweenThumbCompleted; all
    // targets below therefore belong to the opposite state.
    const bool on = m_bSelected;
    if (m_spOffTween) {
        // The tweens are reused for every click, so the previous click's targets are cleared
        // before the new one is set.
        m_spOffTween->ClearAnimates();
        m_spOffTween->Animate("alpha", CKtvVariant(on ? 1.0 : 0.0));
    }
    if (m_spOnTween) {
        m_spOnTween->ClearAnimates();
        m_spOnTween->Animate("alpha", CKtvVariant(on ? 0.0 : 1.0));
    }
    if (m_spThumbTween) {
        m_spThumbTween->ClearAnimates();
        m_spThumbTween->Animate("x", CKtvVariant(CalculateThumbPosition(!on)));
    }
    libzarn::IJuggler* juggler = JugglerOf(m_pStage);
    if (!juggler)
        return;
    for (const std::shared_ptr<CTween>& tween : {m_spOffTween, m_spOnTween, m_spThumbTween})
        if (tween)
            juggler->Add(tween);
}

bool CToggle::OnLClick(const CKtvVariant& message)
{
    if (m_bTouchable && m_bEnabled) {
        // Without a stage no juggler can drive the tween, so the flip and its announcement happen
        // at once.
        if (!m_pStage)
            OnTweenThumbCompleted(CKtvVariant());
        else if (m_bAnimate && !IsThumbTweenRunning())
            StartClickAnimation();
    }
    // The base class gets the message in every case, also when the toggle is disabled or still
    // animating, and its result is the one returned.
    return CLayoutBase::OnLClick(message);
}

void CToggle::OnTweenThumbCompleted(const CKtvVariant&)
{
    libzarn::CStageLockScope lock(m_pStage);
    SetSelectedState(!m_bSelected);
    // A local copy, because the event passes its address: the pointer is valid only during the
    // dispatch, so a listener has to copy the value to keep it.
    bool state = m_bSelected;
    PostFrameworkMessage(ZRM_KTVPOKERLIB_TOGGLE_CHANGED, CKtvVariant(state));
    DispatchEventWith(EVENT_TOGGLE_CHANGED, false, &state);
}

void CToggle::SetStage(libzarn::IStage* stage)
{
    CLayoutBase::SetStage(stage);
    for (IDisplayObject* part : {m_spOn.get(), m_spOff.get(), m_spDisabled.get(), m_spThumb.get()}) {
        CDisplayObject* object = AsDisplayObject(part);
        if (!object)
            continue;
        // Leaving the stage (null) clears only the parts' stage; their parent stays this toggle.
        if (stage)
            object->SetParent(this);
        object->SetStage(stage);
    }
}

} // namespace ktvpokerlib
