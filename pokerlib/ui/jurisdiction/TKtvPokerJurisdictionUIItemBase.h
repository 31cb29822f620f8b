#pragma once
// TKtvPokerJurisdictionUIItemBase: the life cycle every jurisdiction item shares over its own record type: one
// record of object pointers per stage, created hidden, shown and hidden under the stage's lock, and moved to the
// new stage on an orientation change. TKtvPokerJurisdictionClockItem adds the login-duration clock.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/jurisdiction/IKtvPokerJurisdictionUIItem.h"
#include "pokerlib/ui/jurisdiction/JurisdictionItemObjects.h"

namespace ktvpokerlib {

// TSet: a plain record of object pointers with Key(), the object whose presence ends the lookups of a stage.
template <typename TSet>
class TKtvPokerJurisdictionUIItemBase : public IKtvPokerJurisdictionUIItem {
public:
    using __SDisplayObjectsSet__ = TSet;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*) override
    {
        libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
        if (!pStage)
            return false;
        SetStage(pStage);
        CKtvStageLock lock(m_pStage);
        AssignDisplayObjects(m_pStage);
        ShowObjects(m_bVisible);
        return true;
    }
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override
    {
        if (!m_pStage || bShow == m_bVisible)
            return false;
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            AssignDisplayObjects(m_pStage);
            OnShowing();
        }
        ShowObjects(bShow);
        m_bVisible = bShow;
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override
    {
        if (!m_bVisible)
            return;
        CKtvStageLock lock(m_pStage);
        ShowObjects(false);
    }
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage) override
    {
        if (m_bVisible && pStage) {
            CKtvStageLock lock(pStage);
            AssignDisplayObjects(pStage);
            ShowObjects(true);
        }
        SetStage(pStage);
    }
    void AssignDisplayObjects(libzarn::IStage* pStage) override
    {
        if (!pStage)
            return;
        std::unique_ptr<TSet>& upSet = m_mapStageObjects[pStage];
        if (!upSet)
            upSet = std::make_unique<TSet>();
        if (!upSet->Key())
            LookUpObjects(*pStage, *upSet);
        m_pObjects = upSet.get();
    }

    // The record of the current stage, null before the first assignment.
    const TSet* GetObjects() const { return m_pObjects; }

protected:
    // Fills the record from the stage; missing objects stay null.
    virtual void LookUpObjects(libzarn::IStage& stage, TSet& set) = 0;
    // Called under the stage's lock when the item is about to show.
    virtual void OnShowing() {}
    // Each class's destructor hides its objects first, while its own ShowObjects is still reachable; a stage that
    // went first took its objects with it, and neither it nor they are touched.
    void HideForDestruction()
    {
        if (m_wpStage.lock())
            Show(false);
    }
    void SetStage(libzarn::IStage* pStage)
    {
        m_pStage = pStage;
        m_wpStage = pStage ? pStage->GetSelfDisplayObjectPtr() : nullptr;
    }

    libzarn::IStage* m_pStage = nullptr;
    std::weak_ptr<libzarn::IDisplayObject> m_wpStage;
    bool m_bVisible = false;
    std::map<libzarn::IStage*, std::unique_ptr<TSet>> m_mapStageObjects;
    TSet* m_pObjects = nullptr;
};

// TSet has pLoginText (a text field) and pLoginTextObject (the object whose timer ticks arrive as 275).
template <typename TSet>
class TKtvPokerJurisdictionClockItem : public TKtvPokerJurisdictionUIItemBase<TSet> {
public:
    // The login-duration clock into the login text, when there is one.
    virtual void UpdateLoginDurationText()
    {
        if (this->m_pObjects && this->m_pObjects->pLoginText)
            this->m_pObjects->pLoginText->SetText(jurisdictionui::LoginDurationText(m_llLoginTime));
    }

    int64_t GetLoginTime() const { return m_llLoginTime; }

protected:
    void OnShowing() override { m_llLoginTime = jurisdictionui::LoggedInTime(); }
    // The login container, and its text only when the container is there.
    static void LookUpLoginClock(libzarn::IStage& stage, TSet& set, const char* pszContainer = "login_duration_container",
                                 const char* pszText = "login_duration_text")
    {
        set.pLoginContainer = jurisdictionui::Find(stage, pszContainer);
        if (!set.pLoginContainer)
            return;
        set.pLoginTextObject = jurisdictionui::Find(stage, pszText);
        set.pLoginText = dynamic_cast<libzarn::CTextField*>(set.pLoginTextObject);
    }
    // The clock text written, shown or hidden, its timer running with the period while shown and stopped after.
    void ShowLoginClock(bool bShow, long long llPeriodMs)
    {
        libzarn::CTextField* pText = this->m_pObjects ? this->m_pObjects->pLoginText : nullptr;
        if (!pText)
            return;
        UpdateLoginDurationText();
        pText->SetVisible(bShow);
        pText->SetTimer(bShow ? llPeriodMs : 0, true);
    }
    // A tick of the login text's timer rewrites the clock and is consumed; anything else is passed on.
    int OnLoginClockTick(libzarn::IDisplayObject* pTarget, int nId)
    {
        if (nId != libzarn::ZRM_STAGE_TIMER || !pTarget || !this->m_pObjects ||
            pTarget != this->m_pObjects->pLoginTextObject)
            return libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON;
        CKtvStageLock lock(this->m_pStage);
        UpdateLoginDurationText();
        return libzarn::IWindowMessageCallback::MESSAGE_CONSUMED;
    }

    int64_t m_llLoginTime = 0;
};

} // namespace ktvpokerlib
