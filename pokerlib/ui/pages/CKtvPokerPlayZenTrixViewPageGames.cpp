// The multiplier play page: the list of games on the slider, the selected game's texts and layouts, and Play.

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/pages/CKtvPokerPlayZenTrixViewPage.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// A null object is skipped, so callers can pass members of the display objects set that the bound
// layout does not have.
void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

void SetText(libzarn::ITextField* pField, const TKtvString<char>& strText)
{
    // A null field is skipped in the same way as in SetVisible.
    if (pField)
        pField->SetText(strText);
}

// Restarts the animations from their first frame when they are to play and do not, and plays or stops them.
void PlayAnimations(const std::vector<libzarn::IAnimation*>& vecAnimations, bool bPlay)
{
    // The pointers are used unchecked, so the list must hold no nulls.
    for (libzarn::IAnimation* pAnimation : vecAnimations) {
        // An animation that is already running is not rewound, so a repeated call with bPlay true
        // lets it run on instead of jumping back to its first frame.
        if (bPlay && !pAnimation->IsPlaying())
            pAnimation->ShowFrame(0);
        pAnimation->Play(bPlay);
    }
}

} // namespace

// Returns a copy made under the mutex, so the caller can walk it without a lock while
// FillGamesList replaces the member.
std::vector<CKtvPokerPlayZenTrixViewPage::Game> CKtvPokerPlayZenTrixViewPage::GetGames() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexGames);
    return m_vecGames;
}

// Builds the list without touching m_vecGames, which lets FillGamesList compare old and new before
// it changes anything. The index of a game in the result is also its slider position.
std::vector<CKtvPokerPlayZenTrixViewPage::Game> CKtvPokerPlayZenTrixViewPage::ListGames(
    const __SZentrixGameFilter__& filter)
{
    std::vector<Game> vecGames;
    // Without the queues table the list is empty, which ShowListedGames treats like a filter that
    // matches nothing.
    if (!m_pSNGQueuesTable)
        return vecGames;
    const std::vector<int> vecIds = m_pSNGQueuesTable->GetIds(QUEUE_TYPE, filter.m_strGameType, 0, filter.m_vecTags, false);
    // The strong reference keeps the event alive while its id list is searched in the loop.
    const std::shared_ptr<DailyEvent> spEvent = DailyEventLocked();
    // An event that names no games switches the daily-only filter off, since filtering by an empty
    // id list would remove every game.
    const bool bDailyOnly = m_bDailySpecialsPromoPage && m_bExcludeNonDailySpecialsGames && spEvent &&
                            !spEvent->vecGameIds.empty();
    vecGames.reserve(vecIds.size());
    for (const int nId : vecIds) {
        const uint32_t uId = static_cast<uint32_t>(nId);
        // Without an exclusion table no game is dropped here.
        if (m_pGamesExclusionTable && !m_pGamesExclusionTable->IsGameActive(POKER_TABLE_TYPE_ZENTRIX, uId))
            continue;
        if (bDailyOnly && std::find(spEvent->vecGameIds.begin(), spEvent->vecGameIds.end(), nId) ==
                              spEvent->vecGameIds.end())
            continue;
        // An id whose record cannot be fetched is left out, so each listed pair carries a buy-in
        // read from a real record.
        if (const std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord = m_pSNGQueuesTable->GetQueueById(uId))
            vecGames.emplace_back(uId, spRecord->GetBuyIn());
    }
    // Equal buy-ins keep the table's id order, so that an unchanged table gives an unchanged list.
    std::stable_sort(vecGames.begin(), vecGames.end(),
                     [](const Game& a, const Game& b) { return a.second < b.second; });
    // Sorted by buy-in, so front() is the lowest and back() the highest; ShowListedGames relies on
    // that for its two labels.
    return vecGames;
}

// Returns true when the list was rebuilt and false when nothing changed.
bool CKtvPokerPlayZenTrixViewPage::FillGamesList(const __SZentrixGameFilter__& filter)
{
    // The stage lock comes before the games mutex here, in SelectPosition and in
    // OnMessageBuyInSliderValueChanged. Keep that order: two threads taking them the opposite way
    // round could block each other.
    CKtvStageLock lock(m_pStage.load());
    // The mutex has to be recursive, because ShowListedGames calls SelectPosition below, which
    // locks it again on this thread.
    std::lock_guard<std::recursive_mutex> games(m_mutexGames);
    std::vector<Game> vecGames = ListGames(filter);
    // A queue update that leaves the listed games as they are changes nothing: no slider reset, no selection, no
    // animation and no settings write.
    if (!m_bRebuildPending && filter == m_gameFilter && vecGames == m_vecGames)
        return false;
    // The filter is stored as well as compared: ApplyThemeSection reads its tags later to decide
    // whether a theme covers this page.
    m_gameFilter = filter;
    m_vecGames = std::move(vecGames);
    m_nGamesCount = static_cast<int64_t>(m_vecGames.size());
    // With no layout bound, ShowListedGames returns at once. The pending flag then makes the next
    // call pass the unchanged-list test above, so the games still get displayed after binding.
    m_bRebuildPending = !IsBound();
    ShowListedGames(true);
    return true;
}

// Reads m_vecGames without locking; FillGamesList calls it with the mutex held. With bSelect false
// it refreshes the labels and visibility but leaves the selection and the slider position alone.
void CKtvPokerPlayZenTrixViewPage::ShowListedGames(bool bSelect)
{
    if (!IsBound())
        return;
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    CSlider* pSlider = set.m_pBuyInSlider;
    const bool bAny = !m_vecGames.empty();
    if (!bAny) {
        SetVisible(pSlider, false);
        SetVisible(set.m_pButtonPlay, false);
        SetVisible(set.m_pGameInfoLayout, false);
        SetVisible(set.m_pZentrixCounterLayout, false);
        SetVisible(set.m_pSelectorContainer, false);
        SetVisible(set.m_pGameDataContainer, false);
        // Nothing listed is selected any more.
        if (bSelect && m_uSelectedGameId != NO_GAME)
            UpdateSelectedGameValues(NO_GAME);
        return;
    }
    UpdateMinMaxBuyInlabels(m_vecGames.front().second, m_vecGames.back().second);
    if (bSelect) {
        // Position 0, the lowest buy-in, is the fallback when no setting is stored or its buy-in
        // is no longer listed.
        size_t nTarget = 0;
        CKtvVariant stored;
        if (m_pUserSettingsTable && !m_strSettingsStoreKey.empty() &&
            m_pUserSettingsTable->GetValue(m_strSettingsStoreKey, stored) && dbread::IsNumber(&stored)) {
            // The setting holds a buy-in, not a queue id, so the choice carries over to another
            // queue at the same price. With buy-ins 100, 200 and 500, a stored 200 gives position
            // 1 and a stored 300 stays at 0. Among equal buy-ins the first one wins.
            const int64_t nBuyIn = dbread::Int64(&stored);
            const auto it = std::find_if(m_vecGames.begin(), m_vecGames.end(),
                                         [&](const Game& game) { return game.second == nBuyIn; });
            if (it != m_vecGames.end())
                nTarget = static_cast<size_t>(it - m_vecGames.begin());
        }
        // The limits run from 0 to the last index, so three games give 0 to 2.
        if (pSlider)
            MoveSliderByCode(static_cast<int64_t>(nTarget), true, static_cast<int64_t>(m_vecGames.size()) - 1);
        // Passing false means that a fallback to position 0 does not overwrite the player's stored
        // buy-in.
        SelectPosition(nTarget, false);
    }
    // A single game leaves nothing to slide between.
    SetVisible(pSlider, m_vecGames.size() >= 2);
    SetVisible(set.m_pButtonPlay, true);
    SetVisible(set.m_pSelectorContainer, true);
    SetVisible(set.m_pGameDataContainer, true);
}

// The flag is raised around both slider calls, so code that checks it meanwhile can tell this move
// from one made by the player.
void CKtvPokerPlayZenTrixViewPage::MoveSliderByCode(int64_t nPosition, bool bWithLimits, int64_t nMax)
{
    CSlider* pSlider = IsBound() ? m_pDisplayObjectsSet->m_pBuyInSlider : nullptr;
    if (!pSlider)
        return;
    m_spMovingSliderByCode->store(true);
    // The limits go first so that the new position is set against the new range. A negative nMax,
    // as from an empty list, becomes 0.
    if (bWithLimits)
        pSlider->SetLimits(0, std::max<int64_t>(0, nMax), 1);
    pSlider->SetValue(nPosition);
    m_spMovingSliderByCode->store(false);
}

// Shared by selection from code and by the player. An index outside the list keeps the current
// selection and just refreshes Play.
void CKtvPokerPlayZenTrixViewPage::SelectPosition(size_t nIndex, bool bPlayersChoice)
{
    // Methods called below take a stage lock of their own, so the lock has to allow nesting on one
    // thread.
    CKtvStageLock lock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> games(m_mutexGames);
    if (nIndex < m_vecGames.size()) {
        // Copied rather than referenced: the recursive mutex would let a refill on this same
        // thread replace the list during the calls below.
        const Game game = m_vecGames[nIndex];
        // Has to run before the counter and the Play update, because it sets the selected id and
        // the daily-specials flag that they read.
        UpdateSelectedGameValues(game.first);
        UpdateGameAvailabilityCounter();
        if (bPlayersChoice) {
            if (libzarn::IAnimation* pAnimation = IsBound() ? m_pDisplayObjectsSet->m_pBuyInChangedAnimation : nullptr)
                PlayAnimations({pAnimation}, true);
            // ShowListedGames reads this value back to find the starting position the next time it
            // selects.
            if (m_pUserSettingsTable && !m_strSettingsStoreKey.empty())
                m_pUserSettingsTable->SetValue(m_strSettingsStoreKey, CKtvVariant(static_cast<int64_t>(game.second)));
        }
    }
    UpdatePlayButtonEnablityBehavior();
}

void CKtvPokerPlayZenTrixViewPage::OnMessageBuyInSliderValueChanged(int32_t nPosition)
{
    CKtvStageLock lock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> games(m_mutexGames);
    // A position whose game is already selected replays no animation and writes no setting; it
    // just brings Play up to date.
    if (nPosition < 0 || static_cast<size_t>(nPosition) >= m_vecGames.size() ||
        m_vecGames[static_cast<size_t>(nPosition)].first == m_uSelectedGameId) {
        UpdatePlayButtonEnablityBehavior();
        return;
    }
    SelectPosition(static_cast<size_t>(nPosition), true);
}

bool CKtvPokerPlayZenTrixViewPage::IsShowStartingLabelByBuyIn(int64_t nBuyIn) const
{
    // When the configured value is not a list, the starting label stays off for all buy-ins.
    if (!dbread::IsVector(&m_varStartingLabelActiveBuyIns))
        return false;
    return std::any_of(m_varStartingLabelActiveBuyIns.AsVector().begin(), m_varStartingLabelActiveBuyIns.AsVector().end(),
                       [&](const std::shared_ptr<CKtvVariant>& spValue) {
                           // The sign is tested before the cast, since a buy-in of -1 would
                           // otherwise turn into a huge unsigned number.
                           return dbread::IsNumber(spValue.get()) && nBuyIn >= 0 &&
                                  dbread::UInt64(spValue.get()) == static_cast<uint64_t>(nBuyIn);
                       });
}

// Fills the layout from the queue's record, then stores the id as selected and posts it to the
// stage. It may be called again with the current id, as UpdateDailySpecialsPromoUI does to refresh
// the page.
void CKtvPokerPlayZenTrixViewPage::UpdateSelectedGameValues(uint32_t nQueueId)
{
    CKtvStageLock lock(m_pStage.load());
    const std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord =
        m_pSNGQueuesTable && nQueueId != NO_GAME ? m_pSNGQueuesTable->GetQueueById(nQueueId) : nullptr;
    // Without a record or a layout there is nothing to fill, but the id is still stored and
    // posted. NO_GAME takes this path, which is how an emptied list clears the selection.
    if (!spRecord || !IsBound()) {
        m_uSelectedGameId = nQueueId;
        PostToStage(ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME, CKtvVariant(nQueueId));
        return;
    }
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    const CKtvPokerSNGQueueRecord& record = *spRecord;
    const int64_t nBuyIn = record.GetBuyIn();
    int32_t nGamesLeft = 0;
    // Read once up front, because the banner, the counter and the info layout all depend on it.
    const bool bPromoActive = ReadLaunchPromo(nQueueId, nGamesLeft);
    // The label means that one more player starts the game: with a minimum of 3 it shows at 2
    // queued, not at 1. The test for at least 2 keeps an empty queue with a minimum of 1 from
    // matching as 0 == 0.
    bool bShowStarting = IsShowStartingLabelByBuyIn(nBuyIn) && record.GetMinimumPlayers() >= 2 &&
                         record.GetQueued() == record.GetMinimumPlayers() - 1;
    SetText(set.m_pBuyInValueText, Euro(nBuyIn));
    SetText(set.m_pPrizePoolValueText, Euro(CZentrixBuyInPopup::PrizepoolValue(nBuyIn, record.GetMaxMultiplier())));
    if (set.m_pGameTypeText)
        set.m_pGameTypeText->SetTextLangId(
            CKtvPokerLibHelpersCollection::GetGameTypeLangIdByBettingStructure(record.GetGameType(), Orientation() == 1));
    SetVisible(set.m_pExtraFeatureIndicator, record.IsZentrixExtraFeatureSupported());
    SetVisible(set.m_pBingoPromoIndicator, m_pBingoPromoItem && m_pBingoPromoItem->IsEligibleZentrix(nQueueId));
    UpdatePlayersLabel(record.GetPlaying());
    // May stay null; UpdateMiniPromoBanner and UpdateWinners both accept that.
    const AuxData spAux = m_pJPSNGAuxDataTable ? m_pJPSNGAuxDataTable->GetGameAuxiliaryData(nQueueId) : nullptr;
    UpdateMiniPromoBanner(bPromoActive, spAux);
    UpdateWinners(spAux);
    const std::shared_ptr<DailyEvent> spEvent = DailyEventLocked();
    // Must be set before IsDailySpecialPromoGameHasToBeStarted is called just below, which reads
    // this flag.
    m_bSelectedIsDailySpecialsGame =
        spEvent && std::find(spEvent->vecGameIds.begin(), spEvent->vecGameIds.end(), static_cast<int32_t>(nQueueId)) !=
                       spEvent->vecGameIds.end();
    const bool bWaiting = IsDailySpecialPromoGameHasToBeStarted();
    const bool bHasTickets =
        m_pTournamentTicketsTable && !m_pTournamentTicketsTable->GetTickets(0, nBuyIn, record.GetTags(), true, true).empty();
    // A game that still waits for its daily start does not announce that it is about to begin.
    if (bWaiting)
        bShowStarting = false;
    UpdateSubLayouts(bWaiting, bShowStarting, bHasTickets);
    // The counter and the info layout take turns in the same role. A layout without a counter
    // keeps the info visible even during the promotion.
    if (set.m_pZentrixCounterLayout) {
        if (bPromoActive)
            UpdateZentrixPromoGamesCounter(nGamesLeft);
        SetVisible(set.m_pZentrixCounterLayout, bPromoActive);
        SetVisible(set.m_pGameInfoLayout, !bPromoActive);
    } else {
        SetVisible(set.m_pGameInfoLayout, true);
    }
    // Runs after the general updates, so the sub-variant's properties can override what was set
    // above.
    UpdateSubVariantElements(record, Orientation());
    m_uSelectedGameId = nQueueId;
    PostToStage(ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME, CKtvVariant(nQueueId));
}

// Needs a bound layout, which UpdateSelectedGameValues has checked. Texts and row objects are
// paired by index, so both vectors must match in length.
void CKtvPokerPlayZenTrixViewPage::UpdateWinners(const AuxData& spAux)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    for (size_t nIndex = 0; nIndex < set.m_vecWinnerDataTexts.size(); ++nIndex) {
        // With three rows and two leaderboard records, the third row is hidden and its text is
        // left alone.
        const bool bHasRecord = spAux && nIndex < spAux->m_vecLeaderboard.size();
        if (bHasRecord) {
            const auto& winner = spAux->m_vecLeaderboard[nIndex];
            set.m_vecWinnerDataTexts[nIndex]->SetText(Euro(winner.m_llAmount) + " - " + winner.m_strName);
        }
        SetVisible(set.m_vecWinnerDataObjects[nIndex], bHasRecord);
    }
}

// When not waiting, neither label nor tickets gives big wins with winners, tickets alone give big
// wins with tickets, and the label alone gives big wins with the label. Both together drop big
// wins to make room for tickets and label. While waiting all four are hidden, as the caller has
// already cleared bShowStarting.
void CKtvPokerPlayZenTrixViewPage::UpdateSubLayouts(bool bWaiting, bool bShowStarting, bool bHasTickets)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    SetVisible(set.m_pBigWinsLayout, !bWaiting && (!bShowStarting || !bHasTickets));
    SetVisible(set.m_pWinnersDataSublayout, !bWaiting && !bShowStarting && !bHasTickets);
    const bool bTickets = bHasTickets && !bWaiting;
    if (set.m_pTicketsDataSublayout) {
        set.m_pTicketsDataSublayout->SetVisible(bTickets);
        // The layout's own tag carries two margins, so the tickets can sit at a different height
        // when the starting label is shown. A missing, empty or non-string margin changes nothing.
        const CKtvVariant* pMargin = dbread::Find(set.m_pTicketsDataSublayout->GetTag(),
                                                  bShowStarting ? "marginTopWithStartingLabel" : "marginTopNormal");
        if (bTickets && pMargin && pMargin->GetType() == CKtvVariant::Type::STRING && !pMargin->AsString().empty()) {
            CKtvVariant properties{CKtvVariant::VariantMap()};
            // The value is copied, so the property map does not share the variant held by the tag.
            properties.AsMap()["layout_marginTop"] = std::make_shared<CKtvVariant>(*pMargin);
            set.m_pTicketsDataSublayout->SetPropertiesAsVariant(properties);
        }
    }
    SetVisible(set.m_pStartingLabelLayout, bShowStarting);
    PlayAnimations(set.m_vecStartingLabelAnimations, bShowStarting);
}

// The upper bounds are inclusive: 10 players give "5-10", 11 give "11-25", 100 give "51-100" and
// 101 give ">100".
const char* CKtvPokerPlayZenTrixViewPage::PlayersLabel(uint32_t nPlaying)
{
    if (nPlaying < 5)
        return "<5";
    if (nPlaying <= 10)
        return "5-10";
    if (nPlaying <= 25)
        return "11-25";
    if (nPlaying <= 50)
        return "26-50";
    if (nPlaying <= 100)
        return "51-100";
    return ">100";
}

void CKtvPokerPlayZenTrixViewPage::UpdatePlayersLabel(uint32_t nPlaying)
{
    if (IsBound())
        SetText(m_pDisplayObjectsSet->m_pPlayingPlayersText, PlayersLabel(nPlaying));
}

void CKtvPokerPlayZenTrixViewPage::UpdateMinMaxBuyInlabels(int64_t nMin, int64_t nMax)
{
    if (!IsBound())
        return;
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    // Equal ends hide both labels. This goes by price while the slider goes by count, so two games
    // that both cost 500 show a slider without labels.
    const bool bShown = nMin != nMax;
    if (bShown) {
        SetText(set.m_pMinBuyInValueText, Euro(nMin));
        SetText(set.m_pMaxBuyInValueText, Euro(nMax));
    }
    SetVisible(set.m_pMinBuyInValueObject, bShown);
    SetVisible(set.m_pMaxBuyInValueObject, bShown);
}

TKtvString<char> CKtvPokerPlayZenTrixViewPage::FormatTwoCounts(const TKtvString<char>& strText, int64_t nFirst,
                                                               int64_t nSecond)
{
    // The same text the one-window mode shows when a table is refused, filled the same way.
    return CKtvPokerAppOneWindowModeManager::FormatCountsIntoText(strText, nFirst, nSecond);
}

// Disabling and warning are tracked apart: an unready jurisdiction service or a missing queue
// disables Play silently, while the table limit and a closed daily window also show the warning.
void CKtvPokerPlayZenTrixViewPage::UpdatePlayButtonEnablityBehavior()
{
    CKtvStageLock lock(m_pStage.load());
    if (!IsBound())
        return;
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    int64_t nLimit = 0;
    int64_t nOpen = 0;
    bool bEnabled = true;
    bool bWarning = false;
    if (m_pTablesManager) {
        nLimit = m_pTablesManager->GetMaxAllowedOpenedTablesLimit();
        nOpen = m_pTablesManager->GetOpenedTablesCount(false, false);
        // Either limit is enough to refuse. With a limit of 4, the fourth open table already
        // triggers the warning; below that the specific limit can still do so.
        bWarning = nOpen >= nLimit || !m_pTablesManager->IsAllowedToOpenNewTablesBySpecificTablesLimit(1);
        bEnabled = !bWarning;
    }
    // Just the not-ready answer disables Play here; other answers leave the button as it was
    // decided so far.
    if (bEnabled && m_pJurisdictionService &&
        m_pJurisdictionService->IsBuyInAllowed(0) == IKtvPokerJurisdictionService::BUYIN_SERVICE_NOT_READY)
        bEnabled = false;
    const std::shared_ptr<DailyEvent> spEvent = DailyEventLocked();
    if (bEnabled && m_bDailySpecialsPromoPage && spEvent && m_bSelectedIsDailySpecialsGame &&
        !IsInDailyEventWindow(*spEvent)) {
        bEnabled = false;
        bWarning = true;
    }
    // Play always names a queue the lobby can join.
    if (bEnabled && (!m_pSNGQueuesTable || !m_pSNGQueuesTable->GetQueueById(m_uSelectedGameId)))
        bEnabled = false;
    if (set.m_pButtonPlay)
        set.m_pButtonPlay->SetEnabled(bEnabled);
    if (bWarning && set.m_pWarningText) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        // Without a localizer the language id itself is shown as the text.
        libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
        const TKtvString<char> strText =
            pLocalizer ? pLocalizer->GetText(LANG_MAX_TABLE_REACHED, true) : TKtvString<char>(LANG_MAX_TABLE_REACHED);
        // The bundle's text names the open tables first, then the limit, as the one-window mode fills it.
        set.m_pWarningText->SetText(FormatTwoCounts(strText, nOpen, nLimit));
    }
    // Called with false as well, so a warning from an earlier update goes away once its cause is
    // gone.
    ShowWarningTextAnimation(bWarning);
}

void CKtvPokerPlayZenTrixViewPage::ShowWarningTextAnimation(bool bShow)
{
    libzarn::IDisplayObject* pObject = IsBound() ? m_pDisplayObjectsSet->m_pWarningTextAnimation : nullptr;
    if (!pObject)
        return;
    // The object is asked for its animation interface. One that has none is still shown or hidden
    // below.
    if (auto* pAnimation = static_cast<libzarn::IAnimation*>(
            pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION)))
        PlayAnimations({pAnimation}, bShow);
    pObject->SetVisible(bShow);
}

} // namespace ktvpokerlib
