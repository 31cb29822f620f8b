// Input, hit area, tooltip and timer side of the display object. The frame timer runs from the stage's per-frame
// update; pointer and key handlers accept nothing in the base node until the window routes input to it.
#include "framework/IBitmap.h"
#include "framework/IStage.h"
#include "framework/displayobj/CDisplayObject.h"

namespace libzarn {

namespace {

// A message number posted when a timer fires and nobody listens to "timer".
constexpr int kTimerMessageId = 275;
// The shortest interval; anything from 0 to this stops the timer.
constexpr long long kTimerOffUpTo = 15;

} // namespace

// ---- pointer and keys -----------------------------------------------------------------------------------------

bool CDisplayObject::OnLClick(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnLDblClick(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnLClickEnd(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnMClick(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnMDblClick(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnMClickEnd(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnRClick(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnRDblClick(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnRClickEnd(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnMouseOver(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnMouseMove(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnMouseLeave(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnMouseWheel(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnLClickCancel(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnKeyDown(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnKeyUp(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::OnCharKey(const CKtvVariant&)
{
    return false;
}

bool CDisplayObject::DoesInterceptChildrenTouches() const
{
    return false;
}

bool CDisplayObject::IsSupportNestedScroll() const
{
    return false;
}

bool CDisplayObject::CanScrollHorizontallyOnTouch(int) const
{
    return false;
}

bool CDisplayObject::CanScrollVerticallyOnTouch(int) const
{
    return false;
}

IDisplayObject* CDisplayObject::FindTopTouchableDisplayObject(IDisplayObject*, const TPoint<int>&, IDisplayObject*)
{
    return nullptr;
}

// ---- hit area -------------------------------------------------------------------------------------------------

bool CDisplayObject::IsHotZoneEnabled() const
{
    return m_vecHotZonePoints.size() >= 4 || m_spHotZoneBitmap != nullptr;
}

bool CDisplayObject::IsPointInHotZone(const TPoint<int>&)
{
    // Without a shape test every point of the bounds counts.
    return true;
}

const std::vector<TPoint<int>>& CDisplayObject::GetHotZonePoints() const
{
    return m_vecHotZonePoints;
}

void CDisplayObject::SetHotZonePoints(const std::vector<TPoint<int>>& points)
{
    m_vecHotZonePoints = points;
}

void CDisplayObject::SetHotZoneByBitmap(const std::shared_ptr<IBitmap>& bitmap)
{
    if (!bitmap) {
        m_spHotZoneBitmap.reset();
        return;
    }
    const int format = static_cast<int>(bitmap->GetColorFormat());
    if (format == 0 || format == 4 || format == 5 || format == 6)
        m_spHotZoneBitmap = bitmap;
}

// ---- tooltip --------------------------------------------------------------------------------------------------

const std::string& CDisplayObject::GetTooltip() const
{
    return m_strTooltip;
}

void CDisplayObject::SetTooltip(const std::string& text)
{
    if (text != m_strTooltip)
        m_strTooltip = text;
}

const TKtvString<char>& CDisplayObject::GetTooltipLangId() const
{
    return m_strTooltipLangId;
}

void CDisplayObject::SetTooltipLangId(const TKtvString<char>& id)
{
    // The localised text is looked up by the language layer; until then only the id is kept.
    m_strTooltipLangId = id;
}

void CDisplayObject::HideTooltip()
{
    m_ptHover = TPoint<int>();
    m_bTooltipPending = false;
    if (m_bTooltipShown && !m_strTooltip.empty())
        m_bTooltipShown = false;
}

void CDisplayObject::OnLangLocalizerLanguageLoaded(IEvent*)
{
}

// ---- timer ----------------------------------------------------------------------------------------------------

long long CDisplayObject::GetTimerSetValue() const
{
    return m_llTimerInterval;
}

bool CDisplayObject::SetTimer(long long milliseconds, bool repeat)
{
    if (milliseconds < 0)
        return false;
    // The stage lock while attached (the render thread reads the timer under it), the own lock otherwise.
    IStage* stage = m_pStage;
    if (stage)
        stage->Lock();
    else
        GetDispatchLock().lock();
    if (milliseconds > kTimerOffUpTo) {
        m_llTimerInterval = milliseconds;
        m_bTimerRepeats = repeat;
        m_tpTimerStart = std::chrono::steady_clock::now();
        if (stage)
            stage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
    } else {
        m_llTimerInterval = 0;
    }
    if (stage)
        stage->Unlock();
    else
        GetDispatchLock().unlock();
    return true;
}

void CDisplayObject::UpdateFrame(long long /*elapsedMs*/)
{
    IStage* stage = m_pStage;
    if (stage)
        stage->Lock();
    else
        GetDispatchLock().lock();
    if (m_llTimerInterval != 0) {
        const auto now = std::chrono::steady_clock::now();
        const long long elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_tpTimerStart).count() /
                                  1000000;
        if (elapsed >= m_llTimerInterval) {
            if (m_bTimerRepeats)
                m_tpTimerStart = now;
            else
                m_llTimerInterval = 0;
            if (HasEventListener(CEvent::EVENT_TIMER))
                DispatchEventWith(CEvent::EVENT_TIMER, false, nullptr);
            else
                PostFrameworkMessage(kTimerMessageId, CKtvVariant::ms_varEmpty);
        }
    }
    if (stage)
        stage->Unlock();
    else
        GetDispatchLock().unlock();
}

} // namespace libzarn
