// The generic play sub-page's messages, play and its enablement, double clicks on one clock, and the memory of
// the selected game in the user settings and from one-shot show parameters.

#include <cstdint>

#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/stage/IStage.h"
#include "framework/tools/IMonotonicClock.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;

namespace {

// Milliseconds as microseconds, saturated so that no timestamp overflows.
int64_t MillisecondsToMicroseconds(int64_t llMs)
{
    // The largest magnitude that survives the multiplication: 9223372036854775 ms gives
    // 9223372036854775000 us, while one more would pass INT64_MAX, 9223372036854775807.
    constexpr int64_t LIMIT = INT64_MAX / 1000;
    if (llMs > LIMIT)
        return INT64_MAX;
    if (llMs < -LIMIT)
        return -INT64_MAX;
    return llMs * 1000;
}

} // namespace

// Replaces the stored data as a whole, so a call without a game id also drops the id of an earlier
// call. A hidden page only stores the data.
void CLobbyGameSelectorGenericPlaySubPage::SetShowParams(const CKtvVariant& params)
{
    m_varShowData = CKtvVariant().CopyFrom(params);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    // Shown already: a one-shot game to select takes effect now.
    const int nPosition = GetSelectedGameIndexFromShowParams();
    if (nPosition >= 0) {
        CKtvStageLock lock(m_pStage);
        // A restore still pending would let the next refresh put the game from the settings over
        // this one.
        m_bRestorePending = false;
        SelectOnList(nPosition);
    }
}

// Offers a message to the info bubble, then to the page's own handling, then to the banners
// carousel; the first that consumes it ends the chain. A message without a sender is a broadcast:
// the page acts on it without consuming it, so it still reaches the carousel.
int CLobbyGameSelectorGenericPlaySubPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                    const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pStage || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    if (m_pInfoBubble && m_pInfoBubble->OnMessage(pSender, nMessageId, payload) >= 0)
        return MESSAGE_CONSUMED;
    if (!pSender) {
        HandleBroadcast(nMessageId);
    } else if (HandleFromSender(pSender, nMessageId, payload)) {
        return MESSAGE_CONSUMED;
    }
    if (m_pCarousel && m_pCarousel->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    return MESSAGE_PASSED_ON;
}

// The two steps are independent: an id that is both a table event and a listened id first updates
// the button and then refreshes the page, once even if listed twice.
bool CLobbyGameSelectorGenericPlaySubPage::HandleBroadcast(int nMessageId)
{
    if (nMessageId == ZRM_KTVPOKERLIB_TABLE_MODULE_READY || nMessageId == ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED) {
        UpdatePlayButtonEnablityBehavior();
    } else if (nMessageId == ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_PENDING) {
        CKtvStageLock lock(m_pStage);
        UpdatePlayButtonEnablityBehavior();
    }
    for (int nId : m_vecListenIds) {
        if (nId == nMessageId) {
            RefreshOnNotification();
            break;
        }
    }
    return false;
}

// The order matters: the provider announces its change and the visible data is updated first, and
// only then is the stored game looked up, so that its position fits the refreshed list.
void CLobbyGameSelectorGenericPlaySubPage::RefreshOnNotification()
{
    CKtvStageLock lock(m_pStage);
    if (m_spProvider)
        m_spProvider->NotifyObserversOnChanged();
    UpdatePageVisibleData();
    if (!m_bRestorePending)
        return;
    const int nPosition = GetLastSelectedGameIndexFromSettings();
    if (nPosition >= 0)
        SelectOnList(nPosition);
    // Cleared even when the stored game was not found: the restore is tried at one refresh, and
    // later ones leave the selection alone.
    m_bRestorePending = false;
}

// Matches id and sender together; anything else gives false and goes on to the carousel. Clicks
// count from the list alone, selection changes from the list or the wheel.
bool CLobbyGameSelectorGenericPlaySubPage::HandleFromSender(libzarn::IDisplayObject* pSender, int nMessageId,
                                                            const CKtvVariant& payload)
{
    libzarn::IDisplayObject* pList = m_pCurrentSet->spListView.get();
    libzarn::IDisplayObject* pWheel = m_pCurrentSet->spWheelView.get();
    if (nMessageId == ZRM_ITEM_SELECTED_CLICKED && pList && pSender == pList) {
        HandleClick(payload);
        return true;
    }
    if (nMessageId == ZRM_ITEM_SELECTED && ((pList && pSender == pList) || (pWheel && pSender == pWheel))) {
        CKtvStageLock lock(m_pStage);
        UpdatePageVisibleData();
        return true;
    }
    if (nMessageId == ZRM_LCLICK_END && m_pCurrentSet->spButtonPlay && pSender == m_pCurrentSet->spButtonPlay.get() &&
        m_nPlayMessageId > 0) {
        HandlePlayButtonPress();
        return true;
    }
    return false;
}

// Remembers the clicked game and plays the list's selection on a second click at the same position
// within the interval. Clicks at 3, 5, 5 can play at the third only, which is compared with the
// second.
void CLobbyGameSelectorGenericPlaySubPage::HandleClick(const CKtvVariant& payload)
{
    // The user's own choice wins over a restore that still waits for a refresh.
    m_bRestorePending = false;
    const int nPosition = dbread::Int(dbread::Find(payload, "selection"), -1);
    StoreLastSelectedGameIndexInSettings(nPosition);
    // Both times are recorded for every click, since it is not known yet which clock the next
    // click can share. They end up in one unit: 12 ms becomes 12000 us, and 2500000 ns becomes
    // 2500 us.
    SClick click;
    const CKtvVariant* pTimestamp = dbread::Find(payload, "timestamp");
    click.bHasTimestamp = dbread::IsNumber(pTimestamp);
    click.llTimestampUs = click.bHasTimestamp ? MillisecondsToMicroseconds(dbread::Int64(pTimestamp)) : 0;
    click.llMonotonicUs = m_spClickClock->GetNowNanoseconds() / 1000;
    if (nPosition != m_nLastClickedPosition) {
        m_nLastClickedPosition = nPosition;
    } else {
        // One clock for both clicks: the payloads' when both carry one, else the monotonic one.
        const bool bTimestamps = click.bHasTimestamp && m_lastClick.bHasTimestamp;
        const int64_t llNow = bTimestamps ? click.llTimestampUs : click.llMonotonicUs;
        const int64_t llLast = bTimestamps ? m_lastClick.llTimestampUs : m_lastClick.llMonotonicUs;
        // A clock that went back makes no double click; an interval of exactly the maximum still
        // does.
        const bool bInRange = llLast <= llNow && llNow - llLast <= DOUBLE_CLICK_MAX_INTERVAL_US;
        if (bInRange && m_nPlayMessageId > 0)
            HandlePlayButtonPress();
    }
    m_lastClick = click;
}

void CLobbyGameSelectorGenericPlaySubPage::SelectOnList(int nPosition)
{
    if (libzarn::CListView* pList = GamesList())
        pList->SetSelectedItem(nPosition);
}

// A missing tables manager or jurisdiction service blocks nothing; its check is skipped. With a
// limit of 4, three open tables pass the first test and four refuse. Of the jurisdiction's answers
// only the not-ready one refuses here.
bool CLobbyGameSelectorGenericPlaySubPage::IsPlayAllowed()
{
    if (m_pTablesManager && (m_pTablesManager->GetOpenedTablesCount(false, false) >=
                                 m_pTablesManager->GetMaxAllowedOpenedTablesLimit() ||
                             !m_pTablesManager->IsAllowedToOpenNewTablesBySpecificTablesLimit(1)))
        return false;
    if (m_pJurisdiction &&
        m_pJurisdiction->IsBuyInAllowed(0) == ktvpokerlib::IKtvPokerJurisdictionService::BUYIN_SERVICE_NOT_READY)
        return false;
    return GetPlayButtonEnableStatusByAdditionalConditions();
}

void CLobbyGameSelectorGenericPlaySubPage::UpdatePlayButtonEnablityBehavior()
{
    if (m_pCurrentSet && m_pCurrentSet->spButtonPlay)
        m_pCurrentSet->spButtonPlay->SetEnabled(IsPlayAllowed());
}

void CLobbyGameSelectorGenericPlaySubPage::HandlePlayButtonPress()
{
    if (m_nPlayMessageId <= 0 || !m_spProvider || !m_pCurrentSet || !m_pStage)
        return;
    libzarn::CListView* pList = GamesList();
    if (!pList)
        return;
    const int nPosition = pList->GetSelectedItemPosition();
    if (nPosition < 0)
        return;
    // The same condition as the button's: a double click cannot play what the button refuses.
    if (!IsPlayAllowed())
        return;
    const CKtvVariant item = m_spProvider->GetItem(nPosition);
    const CKtvVariant* pId = dbread::Find(item, "id");
    if (!pId)
        return;
    CKtvVariant payload;
    // The payload has two forms. For id 17, a play parameter {mode: 2} gives {mode: 2, id: 17}, a
    // parameter that is no map gives {id: 17}, and without a parameter the bare 17 is sent.
    if (m_varPlayParam.GetType() != CKtvVariant::Type::NONE) {
        payload = CKtvVariant().CopyFrom(m_varPlayParam);
        if (payload.GetType() != CKtvVariant::Type::MAP)
            payload = CKtvVariant();
        payload.AddToMap("id", *pId);
    } else {
        payload = CKtvVariant().CopyFrom(*pId);
    }
    m_pStage->PostFrameworkMessage(m_nPlayMessageId, payload);
}

// Stores the item's id, not its position, as the order may differ next time: position 4 with id 31
// stores 31, and if that game later stands at 2, the lookup gives 2. An id of 0 or less leaves the
// earlier value.
void CLobbyGameSelectorGenericPlaySubPage::StoreLastSelectedGameIndexInSettings(int nPosition)
{
    if (!m_pUserSettings || m_strSettingsKey.empty() || !m_spProvider)
        return;
    const int nId = m_spProvider->GetItemId(nPosition);
    if (nId > 0)
        m_pUserSettings->SetValue(m_strSettingsKey, CKtvVariant(nId));
}

int CLobbyGameSelectorGenericPlaySubPage::GetLastSelectedGameIndexFromSettings()
{
    if (!m_pUserSettings || m_strSettingsKey.empty() || !m_spProvider)
        return -1;
    CKtvVariant stored;
    if (!m_pUserSettings->GetValue(m_strSettingsKey, stored) || !dbread::IsNumber(&stored))
        return -1;
    // Only ids above 0 are ever stored; anything else names no game.
    const int nId = dbread::Int(&stored, -1);
    return nId > 0 ? m_spProvider->GetPositionByItemId(nId) : -1;
}

// Reads the path under which the page frame hands over external parameters: {externalParams:
// {gameId: 31}} gives the position of item 31. A missing level, a value that is no number or a
// missing provider gives -1.
int CLobbyGameSelectorGenericPlaySubPage::PositionOfGameId(const CKtvVariant& params)
{
    const CKtvVariant* pExternal = dbread::Find(params, "externalParams");
    const CKtvVariant* pGameId = dbread::IsMap(pExternal) ? dbread::Find(*pExternal, "gameId") : nullptr;
    if (!dbread::IsNumber(pGameId) || !m_spProvider)
        return -1;
    return m_spProvider->GetPositionByItemId(dbread::Int(pGameId, -1));
}

int CLobbyGameSelectorGenericPlaySubPage::GetSelectedGameIndexFromShowParams()
{
    return PositionOfGameId(m_varShowData);
}
