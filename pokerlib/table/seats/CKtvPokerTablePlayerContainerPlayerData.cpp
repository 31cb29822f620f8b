// The seat container's reaction to its table state record: avatar, alias, balance, equity, action text, bet stack,
// hand strength, the hero's attention and the seat state.

#include <mutex>
#include <set>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerEquityBox.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatHoleCards.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatIndicators.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatTimers.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"

namespace ktvpokerlib {

namespace {

// Tables that already logged a record with another hole-card count than their seats are configured for.
std::mutex& LoggedTablesMutex()
{
    // Both statics are built on first use, so no start-up order has to be kept between them and
    // the seats that use them.
    static std::mutex s_mutex;
    return s_mutex;
}

// The table addresses serve as keys and are not dereferenced through the set. LoggedTablesMutex()
// has to be held while the set is touched, because all seats of all tables share it.
std::set<const IKtvPokerTable*>& LoggedTables()
{
    static std::set<const IKtvPokerTable*> s_tables;
    return s_tables;
}

} // namespace

// Cuts UTF-8 text to nMax code points without splitting a character. With nMax 2, "aéb" (bytes 61
// C3 A9 62) stops at the b with nBytes 3 and gives "aé".
TKtvString<char> CKtvPokerTablePlayerContainer::CapCodePoints(const TKtvString<char>& strText, size_t nMax)
{
    const char* psz = strText.c_str();
    size_t nBytes = 0;
    size_t nPoints = 0;
    while (psz[nBytes] != '\0') {
        // A lead byte starts a code point; continuation bytes (10xxxxxx) belong to the one before.
        if ((static_cast<unsigned char>(psz[nBytes]) & 0xC0) != 0x80) {
            // The limit is tested at the next lead byte and not right after counting, so the
            // continuation bytes of the last permitted character are still taken in.
            if (nPoints == nMax)
                break;
            ++nPoints;
        }
        ++nBytes;
    }
    return psz[nBytes] == '\0' ? strText : TKtvString<char>(std::string(psz, nBytes));
}

// A mismatch makes Refresh drop the record before it touches the cards, whose number is fixed by
// the seat's configuration.
bool CKtvPokerTablePlayerContainer::HandCardsCountMatches(const CKtvPokerTableDataPlayerState& player)
{
    if (player.GetHandCardsCount() == m_nHandCardsCount)
        return true;
    std::lock_guard<std::mutex> lock(LoggedTablesMutex());
    // insert().second is true for the first mismatch of a table, so its other seats and later
    // records are refused without another log line.
    if (LoggedTables().insert(m_pTable).second) {
        const std::string strLine = "table seat: a record with " + std::to_string(player.GetHandCardsCount()) +
                                    " hole cards on seats configured for " + std::to_string(m_nHandCardsCount) +
                                    " is ignored";
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->WriteToExternalLog(strLine.c_str());
    }
    return false;
}

// Fills the part of a reading that needs no seat state. The alias is capped with the limit Refresh
// uses, so either path compares the same text with the field.
void CKtvPokerTablePlayerContainer::ReadTexts(const CKtvPokerTableDataPlayerState& player, SSeatReading& reading)
{
    reading.m_strAlias = CapCodePoints(player.GetScreenName(), MAX_ALIAS_CODE_POINTS);
    reading.m_strWinningCards = player.GetWinningHandCards();
    reading.m_strShowdownStrength = player.GetShowdownHandStrength();
    reading.m_vecPotContributions = player.GetPotContributions();
    reading.m_vecPotWinnings = player.GetPotWinnings();
}

// Takes one copy of the record and reads the texts from that copy, so texts and numbers belong to
// the same moment. A null player gives a reading without m_spValues, which PrepareReading skips
// and RefreshFromReading treats as no player.
CKtvPokerTablePlayerContainer::SSeatReading CKtvPokerTablePlayerContainer::ReadSeat(const PlayerPtr& spPlayer)
{
    SSeatReading reading;
    if (!spPlayer)
        return reading;
    auto spValues = spPlayer->CopyValues();
    ReadTexts(*spValues, reading);
    reading.m_spValues = std::move(spValues);
    return reading;
}

// Formats the balance and action look ahead of the refresh and changes nothing but the reading.
// The inputs are stored beside the results, so that Refresh can tell whether the results still
// hold.
void CKtvPokerTablePlayerContainer::PrepareReading(SSeatReading& reading) const
{
    if (!reading.m_spValues)
        return;
    reading.m_llBalance = reading.m_spValues->GetBalance();
    reading.m_llPendingBuyIn = m_llPendingBuyIn;
    reading.m_strBalanceText = BalanceText(reading.m_llBalance, reading.m_llPendingBuyIn);
    reading.m_action = ActionLook(ActionShownFor(*reading.m_spValues));
    reading.m_bPrepared = true;
}

// The direct path: with no reading, each value is taken from the record during the refresh. A null
// player clears the stored alias and leaves the display objects as they are.
void CKtvPokerTablePlayerContainer::OnPlayerDataChangedNotify(const PlayerPtr& spPlayer)
{
    if (!spPlayer) {
        m_strAlias.clear();
        return;
    }
    Refresh(spPlayer, *spPlayer, nullptr);
}

// The values come from the reading's copy, while spPlayer is passed along for the equity box,
// which keeps the record itself.
void CKtvPokerTablePlayerContainer::RefreshFromReading(const PlayerPtr& spPlayer, const SSeatReading& reading)
{
    if (!spPlayer || !reading.m_spValues) {
        m_strAlias.clear();
        return;
    }
    Refresh(spPlayer, *reading.m_spValues, &reading);
}

void CKtvPokerTablePlayerContainer::Refresh(const PlayerPtr& spPlayer, const CKtvPokerTableDataPlayerState& player,
                                            const SSeatReading* pReading)
{
    const int32_t nStatus = player.GetStatus();
    // Tested before anything is stored: a record meant for another client position would otherwise
    // overwrite this seat's server number.
    if (player.GetClientSideSeatPosition() != m_nLocalIndex)
        return;
    // The server's seat number follows every record of the seat, an empty seat's as well.
    if (m_pObjects && m_bConfigured)
        m_nServerSeat = player.GetServerSideSeatPosition();
    // A seat already in the empty state has nothing to redraw. The first empty record still runs
    // through to SetPlayerState, which enters that state.
    if (nStatus == POKER_TABLE_PLAYER_STATUS_NO_PLAYER && m_pCurrentState == &m_stateNoPlayer)
        return;
    if (!m_pObjects || !HandCardsCountMatches(player))
        return;
    // Settled before the rest, because the hole cards, the timers, the hand strength and the
    // sitting-out message below all depend on m_bLocalPlayer.
    if (m_bLocalPlayer != player.IsLocalPlayer()) {
        // The hero's layout, plate width and touch areas follow the seat's player.
        m_bLocalPlayer = player.IsLocalPlayer();
        ConfigureDisplayObjects();
        UpdateAvatarVisibility();
        UpdateBBTableTogglePossibility();
    }
    // The hero is known from the records: the cards take the hero's timelines and layout when it changes.
    if (m_pHoleCards && m_pHoleCards->IsHero() != m_bLocalPlayer) {
        m_pHoleCards->CreateCards(m_bLocalPlayer);
        m_pHoleCards->RefreshCardDeck();
    }
    m_nServerSeat = player.GetServerSideSeatPosition();
    UpdateAvatarIdByPlayerStateValue(player.GetAvatarId());
    // Gives the record's capped alias a place to live, since strAlias is a reference. With a
    // reading it stays unused and the reading's text is bound without a copy.
    TKtvString<char> strRecordAlias;
    const TKtvString<char>& strAlias =
        pReading ? pReading->m_strAlias
                 : (strRecordAlias = CapCodePoints(player.GetScreenName(), MAX_ALIAS_CODE_POINTS));
    m_strAlias = strAlias;
    // A different alias means that what was shown for the former one no longer applies, so the
    // bounty, leader indicator and time bank are reset along with the text.
    if (m_pObjects->m_spAliasText && m_pObjects->m_spAliasText->GetText() != strAlias) {
        m_pObjects->m_spAliasText->SetText(strAlias);
        SetBounty(CKtvVariant());
        if (m_pIndicators)
            ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias(m_pIndicators->GetLeaderAlias());
        if (m_pTimers)
            m_pTimers->HideTimeBank();
    }
    m_llBalance = player.GetBalance();
    // The prepared text is used while both amounts behind it are unchanged. If it was made with a
    // pending buy-in of 500 that has since become 0, the balance is formatted anew.
    if (pReading && pReading->m_bPrepared && pReading->m_llBalance == m_llBalance &&
        pReading->m_llPendingBuyIn == m_llPendingBuyIn) {
        if (m_pTable)
            SetBalanceText(pReading->m_strBalanceText);
    } else {
        RefreshBalanceText();
    }
    UpdateEquityBox(player, spPlayer);
    // Runs before the bet stack is updated: on a live table it leaves the record's own action in
    // m_eLastAction, and SetAction below needs that one.
    UpdateActionText(player, pReading);
    SetRebuyAddonIndicatorVisiblity();
    if (m_pPotStack) {
        const int64_t nMoved =
            pReading ? m_pPotStack->MoveChipsToPots(pReading->m_vecPotContributions, pReading->m_vecPotWinnings)
                     : m_pPotStack->MoveChipsToPots(player.GetPotContributions(), player.GetPotWinnings());
        // Read before SetValue replaces it. With 300 in the stack, 200 moved to pots and a record
        // whose GetMot() is 0, the remaining 100 are collected; with all 300 moved, Collect is not
        // called.
        const int64_t nPrevious = m_pPotStack->GetValue();
        m_pPotStack->SetAction(m_eLastAction);
        m_pPotStack->SetValue(player.GetMot());
        m_pPotStack->Show(m_bVisible);
        if (player.GetMot() == 0 && nPrevious - nMoved > 0)
            m_pPotStack->Collect(nPrevious - nMoved);
    }
    if (m_pHoleCards)
        m_pHoleCards->OnPlayerData(player);
    if (m_pTimers)
        m_pTimers->OnPlayerData(player, m_bLocalPlayer, IsAvatarAlignedLeft());
    MoveDealerButton(player);
    const CKtvPokerTableSettingsCache* pSettings = m_pTable ? m_pTable->GetCachedSettings() : nullptr;
    // A missing settings cache counts as the setting being off. The call is still made then, with
    // no cards named.
    if (!pSettings || !pSettings->GetShowWinningHands())
        HighlightWinningCards(TKtvString<char>());
    else if (pReading)
        HighlightWinningCards(pReading->m_strWinningCards);
    else
        HighlightWinningCards(player.GetWinningHandCards());
    UpdateHandStrength(player, pReading);
    // The hero is told once when the hero's seat starts sitting out.
    if (m_bLocalPlayer && nStatus == POKER_TABLE_PLAYER_STATUS_SITTING_OUT && m_pCurrentState != &m_stateSittingOut)
        PostToStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED,
                    CKtvVariant(m_pTable ? m_pTable->GetTableInstance() : TKtvString<char>()));
    // Must stay after the sitting-out test above, which compares with the state before this
    // record. Changed earlier, the state would already be m_stateSittingOut and the hero would not
    // be told.
    SetPlayerState(nStatus);
}

// A record without equity leaves the box as it is, shown or hidden. Otherwise the box's own
// conditions decide first, then the replayer and restoring cases.
void CKtvPokerTablePlayerContainer::UpdateEquityBox(const CKtvPokerTableDataPlayerState& player,
                                                    const PlayerPtr& spPlayer)
{
    if (!m_pEquityBox || player.GetAllInEquity().empty())
        return;
    // Handed over on each update, because CheckShowConditions and UpdateLabel read it and
    // Show(false) drops it.
    m_pEquityBox->UpdatePlayerState(spPlayer);
    if (!m_pEquityBox->CheckShowConditions()) {
        m_pEquityBox->Show(false);
        return;
    }
    // The replayer shows the box on streets that have an equity entry. At the showdown the river's
    // entry is looked up, and without a table state the box is hidden.
    if (m_pTable && m_pTable->IsReplayerTable()) {
        CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
        // The showdown's equity is stored as the river's.
        const int32_t nStreet = pState ? pState->GetStreet() : POKER_TABLE_STREET_NONE;
        const bool bHasStreet = pState && player.GetAllInEquity().count(nStreet == POKER_TABLE_STREET_SHOWDOWN
                                                                             ? POKER_TABLE_STREET_RIVER
                                                                             : nStreet) > 0;
        m_pEquityBox->Show(bHasStreet);
        return;
    }
    if (m_bDataRestoring && m_bWinningsCollected) {
        m_pEquityBox->Show(false);
        return;
    }
    // One lock spans showing and labelling, so that a frame drawn under it cannot catch the box
    // with its former label. Show locks its own stage inside, so the lock must allow the same
    // thread to take it twice.
    if (m_pStage)
        m_pStage->Lock();
    m_pEquityBox->Show(true);
    m_pEquityBox->UpdateLabel();
    if (m_pStage)
        m_pStage->Unlock();
}

// Used by both PrepareReading and UpdateActionText, so a prepared look and the look wanted later
// are chosen by one rule. A player whose time is running shows no action.
ePokerTableActionType CKtvPokerTablePlayerContainer::ActionShownFor(const CKtvPokerTableDataPlayerState& player) const
{
    if (player.GetTimeToAct() > 0)
        return POKER_TABLE_ACTION_NONE;
    if (m_pTable && m_pTable->IsReplayerTable())
        return static_cast<ePokerTableActionType>(player.GetMostRecentAction());
    return m_eLastAction;
}

// On a live table the text runs one notification behind: with a check stored and a call in the
// record, the check is shown and the call is stored for next time.
void CKtvPokerTablePlayerContainer::UpdateActionText(const CKtvPokerTableDataPlayerState& player,
                                                     const SSeatReading* pReading)
{
    const auto eRecent = static_cast<ePokerTableActionType>(player.GetMostRecentAction());
    // A live table shows the action the previous notification stored, and stores the record's after.
    const bool bLive = player.GetTimeToAct() <= 0 && !(m_pTable && m_pTable->IsReplayerTable());
    // Set before drawing, because RefreshActionText takes the action from this member.
    m_eLastAction = ActionShownFor(player);
    if (pReading && pReading->m_bPrepared && pReading->m_action.m_eAction == m_eLastAction &&
        pReading->m_action.m_strStatusText == m_strActionStatusText)
        ShowActionLook(pReading->m_action);
    else
        RefreshActionText();
    if (bLive)
        m_eLastAction = eRecent;
}

void CKtvPokerTablePlayerContainer::UpdateHandStrength(const CKtvPokerTableDataPlayerState& player,
                                                       const SSeatReading* pReading)
{
    // m_pObjects is used without a test here; Refresh has already returned when it is null.
    if (m_bLocalPlayer || !m_pObjects->m_spHandStrengthText || !m_pTable)
        return;
    const CKtvPokerTableSettingsCache* pSettings = m_pTable->GetCachedSettings();
    if (!pSettings || !pSettings->GetShowShowdownHandStrength())
        return;
    TKtvString<char> strRecordStrength;
    const TKtvString<char>& strStrength =
        pReading ? pReading->m_strShowdownStrength : (strRecordStrength = player.GetShowdownHandStrength());
    libzarn::CTextField& text = *m_pObjects->m_spHandStrengthText;
    if (strStrength == text.GetText())
        return;
    if (strStrength.empty()) {
        if (m_pObjects->m_spPlayerDataContainer)
            m_pObjects->m_spPlayerDataContainer->SetVisible(true);
        text.SetVisible(false);
        return;
    }
    SetPlayerPlateHeightToExtended(true);
    text.SetText(strStrength);
    // The sum stops at INT64_MAX instead of overflowing: at INT64_MAX - 10, a pot of 20 gives
    // INT64_MAX.
    int64_t nWinnings = 0;
    for (int64_t nPot : pReading ? pReading->m_vecPotWinnings : player.GetPotWinnings())
        nWinnings = nPot > 0 && nWinnings > INT64_MAX - nPot ? INT64_MAX : nWinnings + nPot;
    // A total of 1 or more takes the winning colour; zero or less takes the normal one.
    text.SetFontColor(libzarn::SColor(nWinnings >= 1 ? m_clrWin : m_clrNormal));
    text.SetVisible(true);
    if (m_pObjects->m_spPlayerDataContainer)
        m_pObjects->m_spPlayerDataContainer->SetVisible(false);
}

} // namespace ktvpokerlib
