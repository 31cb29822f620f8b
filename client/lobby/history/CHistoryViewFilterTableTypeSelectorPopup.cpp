/*
 * Presents a caller's list of table types as buttons and keeps the chosen type number. The list
 * and the selection come in through SetShowParams or the setters, which only store them; Show
 * collects the stage's buttons and UpdateButtons draws labels and colours from the stored items. A
 * press runs through OnMessage, which turns the button position back into the item's type, posts
 * it and closes the popup. The list must be filled before Show, and button position equals list
 * position throughout.
 */
#include "client/lobby/history/CHistoryViewFilterTableTypeSelectorPopup.h"

#include "client/lobby/history/HistoryMessageIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Popup = CHistoryViewFilterTableTypeSelectorPopup;

Popup::CHistoryViewFilterTableTypeSelectorPopup()
{
    // Without an application instance the localizer stays null, and UpdateButtons then shows
    // language ids as they are.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLangLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

Popup::~CHistoryViewFilterTableTypeSelectorPopup() = default;

bool Popup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* /*pDefinitions*/)
{
    if (!spContainer || !spContainer->GetStage())
        return false;
    // A container without an id is accepted and stored as an empty string.
    m_strContainerId = spContainer->GetID() ? spContainer->GetID() : "";
    m_pStage = spContainer->GetStage();
    m_bVisible = false;
    return true;
}

void Popup::SetShowParams(const CKtvVariant& params)
{
    // Each key is optional: one that is absent or of another kind leaves the earlier list or
    // selection in place. Nothing is redrawn here.
    if (const CKtvVariant* pTypes = dbread::Find(params, "tableTypes"); dbread::IsVector(pTypes))
        SetTableTypesList(pTypes->AsVector());
    // The number is compared with the items' "tableType". For items of types 5 and 7, a value of 7
    // colours the second button, while 1 colours neither.
    if (const CKtvVariant* pPreselected = dbread::Find(params, "preselectedIndex"); dbread::IsNumber(pPreselected))
        SetSelectedTableType(dbread::Int(pPreselected, -1));
}

bool Popup::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible || m_vecTableTypes.empty())
        return false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        if (bShow) {
            AssignObjects(m_pStage);
            UpdateButtons();
        }
        if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRoot)
            m_pDisplayObjectsSet->m_pRoot->SetVisible(bShow);
        m_bVisible = bShow;
    }
    m_pStage->PostFrameworkMessage(bShow ? talveklobby::GM_KTVPOKER_HISTORY_VIEW_FILTER_TABLE_TYPE_SELECTOR_POPUP_SHOWN
                                         : talveklobby::GM_KTVPOKER_HISTORY_VIEW_FILTER_TABLE_TYPE_SELECTOR_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

void Popup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_mapDisplayObjectsSets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    // The root doubles as the mark that this stage's buttons are already collected; without it the
    // search is repeated on the next call.
    if (set.m_pRoot)
        return;
    set = __SDisplayObjectsSet__();
    set.m_pRoot = pStage->GetDisplayObjectPtr(m_strContainerId, m_pParentView);
    if (!set.m_pRoot)
        return;
    const CKtvVariant& tag = set.m_pRoot->GetTag();
    const TKtvString<char> strBackPattern = dbread::String(dbread::Find(tag, "buttonBackChildPattern"));
    const TKtvString<char> strTextPattern = dbread::String(dbread::Find(tag, "buttonTextChildPattern"));
    m_clrNormalButton = dbread::UInt(dbread::Find(tag, "normalButtonColor"), m_clrNormalButton.m_uARGB);
    m_clrSelectedButton = dbread::UInt(dbread::Find(tag, "selectedButtonColor"), m_clrSelectedButton.m_uARGB);
    for (int n = 0;; ++n) {
        // The search stops at the first missing number, so buttons have to be numbered 0, 1, 2
        // without a gap to be found.
        std::shared_ptr<libzarn::IDisplayObject> spButton = pStage->GetDisplayObjectPtr(
            KtvFormatString("%sButtonTableType%d", m_strContainerId.c_str(), n), set.m_pRoot.get());
        if (!spButton)
            return;
        // Backs and texts get a null entry when nothing is found, so index i means the same button
        // in all three vectors. The button itself is moved in last because both lookups still need
        // it.
        set.m_vecButtonBacks.push_back(
            strBackPattern.empty() ? nullptr
                                   : libzarn::CDisplayObject::GetChildByIndexPattern(spButton.get(), strBackPattern));
        set.m_vecButtonTexts.push_back(
            strTextPattern.empty() ? nullptr
                                   : std::dynamic_pointer_cast<libzarn::CTextField>(
                                         libzarn::CDisplayObject::GetChildByIndexPattern(spButton.get(), strTextPattern)));
        set.m_vecButtons.push_back(std::move(spButton));
    }
}

int Popup::GetItemTableType(size_t nItem) const
{
    // The index is not checked here, so callers compare it with the list size first. A null item
    // or one without "tableType" yields -1.
    return m_vecTableTypes[nItem] ? dbread::Int(dbread::Find(*m_vecTableTypes[nItem], "tableType"), -1) : -1;
}

void Popup::UpdateButtons()
{
    if (!m_pDisplayObjectsSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    for (size_t i = 0; i < set.m_vecButtons.size(); ++i) {
        // Buttons beyond the list are hidden, which leaves the visible ones as one run from the
        // front. GetShownButtonsCount depends on that.
        if (i >= m_vecTableTypes.size()) {
            set.m_vecButtons[i]->SetVisible(false);
            continue;
        }
        // A null list entry is read as an empty variant, so the lookups below need no null check
        // of their own.
        const CKtvVariant& item = m_vecTableTypes[i] ? *m_vecTableTypes[i] : CKtvVariant::ms_varEmpty;
        TKtvString<char> strLabel;
        // A scalar "langId" takes precedence, and "text" is read only when there is none.
        if (const CKtvVariant* pLangId = dbread::Find(item, "langId"); dbread::IsScalar(pLangId)) {
            const TKtvString<char> strId = dbread::String(pLangId);
            strLabel = m_pLangLocalizer ? m_pLangLocalizer->GetText(strId, false) : strId;
        } else {
            strLabel = dbread::String(dbread::Find(item, "text"));
        }
        if (set.m_vecButtonTexts[i])
            set.m_vecButtonTexts[i]->SetText(strLabel);
        // The colour goes on the back child if one was found, otherwise on the whole button.
        libzarn::IDisplayObject* pColoured =
            set.m_vecButtonBacks[i] ? set.m_vecButtonBacks[i].get() : set.m_vecButtons[i].get();
        pColoured->SetColor(GetItemTableType(i) == m_iSelectedTableType ? m_clrSelectedButton : m_clrNormalButton);
        set.m_vecButtons[i]->SetVisible(true);
    }
}

size_t Popup::GetShownButtonsCount() const
{
    if (!m_pDisplayObjectsSet)
        return 0;
    const auto& vecButtons = m_pDisplayObjectsSet->m_vecButtons;
    size_t n = 0;
    while (n < vecButtons.size() && vecButtons[n]->GetVisible())
        ++n;
    return n;
}

int Popup::OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& /*payload*/)
{
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return -1;
    // Labels are looked up at drawing time, so a language change while the popup is open needs a
    // redraw. A closed popup gets the new texts from its next Show.
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED && !pTarget) {
        UpdateButtons();
        return -1;
    }
    if (nMessageId != libzarn::ZRM_LCLICK_END || !pTarget)
        return -1;
    const size_t nShown = GetShownButtonsCount();
    for (size_t i = 0; i < nShown; ++i) {
        if (m_pDisplayObjectsSet->m_vecButtons[i].get() != pTarget)
            continue;
        // SetTableTypesList does not redraw, so the list can be shorter than the buttons still on
        // screen. This check keeps GetItemTableType within the list.
        if (i >= m_vecTableTypes.size())
            return -1;
        {
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            // Stored before posting, so GetSelectedTableType already agrees with the message when
            // it is handled.
            m_iSelectedTableType = GetItemTableType(i);
            m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_HISTORY_TABLE_TYPE_SELECTED,
                                           CKtvVariant(m_iSelectedTableType));
        }
        Show(false);
        return 0;
    }
    return -1;
}

bool Popup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    if (!m_pDisplayObjectsSet || !pPressed)
        return false;
    if (pPressed == m_pDisplayObjectsSet->m_pRoot.get())
        return true;
    const size_t nShown = GetShownButtonsCount();
    for (size_t i = 0; i < nShown; ++i)
        if (m_pDisplayObjectsSet->m_vecButtons[i].get() == pPressed)
            return true;
    return false;
}

void Popup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/)
{
    // m_bVisible is not changed, which is how OnOrientationChanged can tell an open popup from a
    // closed one.
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRoot)
        m_pDisplayObjectsSet->m_pRoot->SetVisible(false);
}

void Popup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    // Selects the set belonging to the given stage before drawing, since UpdateButtons and the
    // root shown below both work on the current set.
    AssignObjects(pStage);
    UpdateButtons();
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRoot)
        m_pDisplayObjectsSet->m_pRoot->SetVisible(true);
}
