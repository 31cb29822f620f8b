/*
 * Turns a map of game names to filter values into a column of stage buttons and reports the one
 * pressed. Create and Show both go through AssignObjects, which collects the buttons of the
 * current stage; UpdateButtons then lays the map over them, and a press goes from OnMessage
 * through Choose to Show(false). Button positions and map order must stay in step, because Choose
 * finds the game by counting map entries. The visible flag outlives an orientation change, so the
 * popup can reappear on the stage it is given.
 */
#include "client/lobby/history/CHistoryViewFilterGamesPopup.h"

#include <iterator>

#include "client/lobby/history/HistoryMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvVariant.h"

namespace dbread = ktvpokerlib::dbread;
using Popup = CHistoryViewFilterGamesPopup;

Popup::CHistoryViewFilterGamesPopup() = default;
Popup::~CHistoryViewFilterGamesPopup() = default;

bool Popup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* /*pDefinitions*/)
{
    if (!spContainer || !spContainer->GetStage() || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    m_strContainerId = spContainer->GetID();
    m_pStage = spContainer->GetStage();
    m_bVisible = false;
    spContainer->SetVisible(false);
    AssignObjects(m_pStage);
    return true;
}

void Popup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_mapDisplayObjectsSets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    // A found root marks the set as collected, so later calls for the same stage only switch
    // m_pDisplayObjectsSet. While the root is missing, each call searches again.
    if (set.m_pRoot)
        return;
    set = __SDisplayObjectsSet__();
    set.m_pRoot = pStage->GetDisplayObjectPtr(m_strContainerId, m_pParentView);
    if (!set.m_pRoot)
        return;
    const CKtvVariant& tag = set.m_pRoot->GetTag();
    const TKtvString<char> strTextPattern = dbread::String(dbread::Find(tag, "buttonTextChildPattern"));
    // The present colour is the fallback, so a tag without the key keeps what an earlier tag
    // supplied.
    m_clrNormalButton = dbread::UInt(dbread::Find(tag, "normalButtonColor"), m_clrNormalButton.m_uARGB);
    m_clrSelectedButton = dbread::UInt(dbread::Find(tag, "selectedButtonColor"), m_clrSelectedButton.m_uARGB);
    for (int n = 0;; ++n) {
        // Names are numbered from 0 without gaps: a container "games" is searched for
        // gamesButtonGame0, gamesButtonGame1 and so on, and the first missing number ends the
        // collection.
        std::shared_ptr<libzarn::IDisplayObject> spButton = pStage->GetDisplayObjectPtr(
            KtvFormatString("%sButtonGame%d", m_strContainerId.c_str(), n), set.m_pRoot.get());
        if (!spButton)
            return;
        // A null is stored when there is no pattern or no text field, which keeps both vectors the
        // same length and lets one index serve both. This must come before the move below empties
        // spButton.
        set.m_vecButtonTexts.push_back(
            strTextPattern.empty() ? nullptr
                                   : std::dynamic_pointer_cast<libzarn::CTextField>(
                                         libzarn::CDisplayObject::GetChildByIndexPattern(spButton.get(), strTextPattern)));
        set.m_vecButtons.push_back(std::move(spButton));
    }
}

void Popup::UpdatedGamesList(const std::map<TKtvString<char>, int32_t>& mapGames)
{
    if (!m_pDisplayObjectsSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_mapGames = mapGames;
    // A hidden popup needs no drawing here, since Show lays out the stored map when it opens. The
    // selection is left as it was, even if its game is not in the new map.
    if (m_bVisible)
        UpdateButtons();
}

void Popup::ResetFilter()
{
    m_iSelectedFilterValue = 0;
    m_strSelectedFilterText = TKtvString<char>();
}

bool Popup::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    {
        // The inner scope ends this lock before the shown or hidden message is posted.
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        if (bShow) {
            AssignObjects(m_pStage);
            UpdateButtons();
        }
        if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRoot)
            m_pDisplayObjectsSet->m_pRoot->SetVisible(bShow);
        m_bVisible = bShow;
    }
    m_pStage->PostFrameworkMessage(bShow ? talveklobby::GM_KTVPOKER_HISTORY_VIEW_FILTER_GAMES_POPUP_SHOWN
                                         : talveklobby::GM_KTVPOKER_HISTORY_VIEW_FILTER_GAMES_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

void Popup::UpdateButtons()
{
    if (!m_pDisplayObjectsSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    if (set.m_vecButtons.empty())
        return;
    // Button 0 stands for filter value 0 and takes no text from the map.
    set.m_vecButtons[0]->SetColor(m_iSelectedFilterValue == 0 ? m_clrSelectedButton : m_clrNormalButton);
    set.m_vecButtons[0]->SetVisible(true);
    size_t n = 1;
    // Game buttons start at 1 and the loop stops at the shorter of map and buttons. With 3 games
    // and 6 buttons, buttons 1 to 3 are filled and 4 and 5 are hidden below.
    for (auto it = m_mapGames.begin(); it != m_mapGames.end() && n < set.m_vecButtons.size(); ++it, ++n) {
        if (set.m_vecButtonTexts[n])
            set.m_vecButtonTexts[n]->SetText(it->first);
        set.m_vecButtons[n]->SetColor(it->second == m_iSelectedFilterValue ? m_clrSelectedButton : m_clrNormalButton);
        set.m_vecButtons[n]->SetVisible(true);
    }
    for (; n < set.m_vecButtons.size(); ++n)
        set.m_vecButtons[n]->SetVisible(false);
}

size_t Popup::GetShownButtonsCount() const
{
    // Counts the unbroken run of visible buttons from the front, relying on UpdateButtons to hide
    // only a tail. In the case of 3 games and 6 buttons the result is 4.
    if (!m_pDisplayObjectsSet)
        return 0;
    const auto& vecButtons = m_pDisplayObjectsSet->m_vecButtons;
    size_t n = 0;
    while (n < vecButtons.size() && vecButtons[n]->GetVisible())
        ++n;
    return n;
}

void Popup::Choose(size_t nButton)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (nButton == 0 || nButton > m_mapGames.size()) {
        ResetFilter();
    } else {
        // Undoes the shift made by button 0: button 3 is map entry 2, the third name. Value and
        // text are both stored before the message is posted, so a receiver can read either getter.
        const auto it = std::next(m_mapGames.begin(), static_cast<std::ptrdiff_t>(nButton - 1));
        m_iSelectedFilterValue = it->second;
        m_strSelectedFilterText = it->first;
    }
    m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_HISTORY_GAME_FILTER_SELECTED,
                                   CKtvVariant(static_cast<int>(m_iSelectedFilterValue)));
}

int Popup::OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& /*payload*/)
{
    if (!m_bVisible || !m_pDisplayObjectsSet || nMessageId != libzarn::ZRM_LCLICK_END || !pTarget)
        return -1;
    const size_t nShown = GetShownButtonsCount();
    for (size_t i = 0; i < nShown; ++i) {
        if (m_pDisplayObjectsSet->m_vecButtons[i].get() != pTarget)
            continue;
        // The choice is posted first and the hidden message follows from Show.
        Choose(i);
        Show(false);
        return -1;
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
    // Only the root is hidden; m_bVisible stays true so that OnOrientationChanged knows to bring
    // the popup back.
    if (m_bVisible && m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRoot)
        m_pDisplayObjectsSet->m_pRoot->SetVisible(false);
}

void Popup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    // A closed popup only remembers the stage; its buttons are collected by the next Show.
    if (!m_bVisible)
        return;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    UpdateButtons();
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRoot)
        m_pDisplayObjectsSet->m_pRoot->SetVisible(true);
}
