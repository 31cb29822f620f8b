// The clock text: the local time formatted on each tick of the container's timer, the colon phase toggled when
// animated. The stage lock is always taken before the clock's own lock.

#include "pokerlib/ui/status/CKtvClockTextControl.h"

#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

// The result is a borrowed pointer into the object, so it is valid only while a shared pointer
// keeps that object alive. A null object, as an expired weak pointer yields, gives null.
libzarn::ITextField* TextFieldOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// The tag's flag under the key, or the fallback when it is not a bool.
bool TagFlag(const CKtvVariant& tag, const char* pszKey, bool bFallback)
{
    // The map test comes first, so a tag of another type ends in the fallback just like a missing
    // key or a value that is not a bool.
    const CKtvVariant* pValue = tag.GetType() == CKtvVariant::Type::MAP ? tag.GetFromMap(pszKey) : nullptr;
    return pValue && pValue->GetType() == CKtvVariant::Type::BOOL ? pValue->AsBool() : bFallback;
}

} // namespace

CKtvClockTextControl::~CKtvClockTextControl()
{
    // Without the clock's own lock: the timer takes the stage lock, which is never taken after the clock's. Nobody
    // else calls a clock that is being destroyed (the window holds its callbacks weakly and locks them per call).
    if (const auto spContainer = m_wpContainer.lock())
        spContainer->SetTimer(0, false);
}

bool CKtvClockTextControl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    // The checks run before the first member is written, so a refused container leaves the clock
    // as it was.
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_strContainerId = pszId;
    m_pStage = pStage;
    m_wpContainer = container;
    m_bVisible = container->GetVisible();
    AssignObjects();
    // The time is put in before the timer starts, since the first tick comes a whole period later
    // and a plain clock would show the layout's text for 3000 ms.
    if (m_bVisible) {
        ShowTime();
        StartLocked();
    }
    return true;
}

bool CKtvClockTextControl::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

bool CKtvClockTextControl::IsAnimated() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bAnimated;
}

bool CKtvClockTextControl::ShowsTimezone() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bShowTimezone;
}

void CKtvClockTextControl::AssignObjects()
{
    // The current member values serve as fallbacks: a tag on the next stage that lacks a key keeps
    // the setting read from the earlier one.
    const auto spContainer = m_wpContainer.lock();
    if (!spContainer)
        return;
    const CKtvVariant& tag = spContainer->GetTag();
    m_bAnimated = TagFlag(tag, "animated", m_bAnimated);
    m_bShowTimezone = TagFlag(tag, "showTimezone", m_bShowTimezone);
}

void CKtvClockTextControl::Start()
{
    // The stage pointer is atomic because it has to be read before the clock's own mutex is taken;
    // the stage lock comes first.
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    StartLocked();
}

// Callers already hold the stage lock and the clock's mutex.
void CKtvClockTextControl::StartLocked()
{
    if (const auto spContainer = m_wpContainer.lock())
        spContainer->SetTimer(m_bAnimated ? ANIMATED_PERIOD_MS : PLAIN_PERIOD_MS, true);
}

void CKtvClockTextControl::Stop()
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const auto spContainer = m_wpContainer.lock())
        spContainer->SetTimer(0, false);
}

void CKtvClockTextControl::ShowTime()
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!pStage)
        return;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    libzarn::ITextField* pField = TextFieldOf(m_wpContainer.lock());
    if (!pField)
        return;
    pField->SetText(CDateTimeUtil::GetLocalTimeString(m_bColonPhase ? FORMAT_WITH_COLON : FORMAT_WITHOUT_COLON,
                                                      m_bShowTimezone));
    // The phase flips after the text is set and starts as true, so an animated clock at five past
    // nine shows "09:05", then "09 05" 500 ms later, and one full blink takes a second.
    if (m_bAnimated)
        m_bColonPhase = !m_bColonPhase;
}

int CKtvClockTextControl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (nId == ZRM_STAGE_TIMER) {
        // An expired container gives a null pointer that would equal a null target, hence the
        // separate test of pTarget. Timers of other objects are passed on to their own handlers.
        const auto spContainer = m_wpContainer.lock();
        if (!pTarget || spContainer.get() != pTarget)
            return MESSAGE_PASSED_ON;
        ShowTime();
        return MESSAGE_CONSUMED;
    }
    if (nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED && data.KeyExists("timeZone"))
        ShowTime();
    return MESSAGE_PASSED_ON;
}

// The result tells whether the container exists, not whether anything changed. ShowTime takes the
// mutex again while it is held here, which is why the mutex is recursive.
bool CKtvClockTextControl::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto spContainer = m_wpContainer.lock();
    if (!spContainer)
        return false;
    if (bShow != m_bVisible && pStage) {
        if (bShow) {
            ShowTime();
            StartLocked();
        } else {
            spContainer->SetTimer(0, false);
        }
        spContainer->SetVisible(bShow);
        m_bVisible = bShow;
    }
    return true;
}

void CKtvClockTextControl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible stays untouched, and OnOrientationChanged relies on it to decide whether the
    // timer starts again.
    Stop();
}

void CKtvClockTextControl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pStage = pStage;
    const auto spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    if (!spContainer)
        return;
    m_wpContainer = spContainer;
    AssignObjects();
    if (m_bVisible) {
        ShowTime();
        StartLocked();
    }
    // The new stage's object comes with its own visibility, so the clock's state is imposed on it
    // even when the clock is hidden.
    spContainer->SetVisible(m_bVisible);
}

} // namespace ktvpokerlib
