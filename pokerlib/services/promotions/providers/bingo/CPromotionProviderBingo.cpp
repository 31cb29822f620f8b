/*
 * Puts a started check in front of the bingo table and turns its broadcasts into history requests.
 * Game and board queries go through StartedTable, so a stopped provider answers with an empty
 * value such as false, 0, -1 or null. A status broadcast reaches OnTableChanged, which compares
 * the table's board ids with the remembered ones. A history request goes out when a board has
 * changed and RequestPromoHistory has been called, in either order. The remembered ids and the two
 * flags are shared under m_mutexBoards, which is not recursive and so is released before
 * SendHistoryRequest.
 */
#include "pokerlib/services/promotions/providers/bingo/CPromotionProviderBingo.h"

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/IKtvPokerBingoPromoTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/IKtvPokerTable.h"

namespace ktvpokerlib {

// Succeeds only with the base set up, an application database and the bingo table. The eligibility
// and tournaments tables may be null: without the first the filter check is skipped, without the
// second a tournament has no tags and gets no tier.
bool CPromotionProviderBingo::InitializePromotionProvider(const CKtvVariant& definition)
{
    // The promotions service registers only after creating its providers: it is looked up here and again at its
    // first use, and its absence now is no failure.
    if (!CPromotionProviderBase::InitializePromotionProvider(definition))
        return false;
    PromotionsService();
    if (!CKtvPokerLibApplicationFactory::GetAppDatabase())
        return false;
    m_pEligibilityTable = static_cast<IKtvPokerPromoEligibilityTable*>(FindAppTable(IKtvPokerPromoEligibilityTable::IID));
    m_pTournamentsTable =
        static_cast<IKtvPokerDBTournamentsDataTable*>(FindAppTable(IKtvPokerDBTournamentsDataTable::IID));
    m_pBingoTable.store(static_cast<IKtvPokerBingoPromoTable*>(FindAppTable(IKtvPokerBingoPromoTable::IID)));
    return m_pBingoTable.load() != nullptr;
}

// With the pointer back at null StartPromotionProvider refuses, so the provider has to be
// initialized again before it can start.
void CPromotionProviderBingo::DestroyPromotionProvider()
{
    CPromotionProviderBase::DestroyPromotionProvider();
    m_pBingoTable.store(nullptr);
}

// Starting twice is harmless and answers true. The last status goes back to inactive before the
// started flag rises, so a new run does not begin with the status of the one before.
bool CPromotionProviderBingo::StartPromotionProvider()
{
    if (IsStarted())
        return true;
    if (ProviderId().empty() || !m_pBingoTable.load())
        return false;
    SetLastActiveStatus(false);
    SetStarted(true);
    return true;
}

// Answers whether the provider was running; the base is stopped in both cases. The braces around
// the board state release the lock before the base is called.
bool CPromotionProviderBingo::StopPromotionProvider()
{
    const bool bWasStarted = IsStarted();
    if (bWasStarted) {
        std::lock_guard lock(m_mutexBoards);
        // With no ids remembered, the next update that has at least one tier meets a different
        // size and counts its boards as new.
        m_vecBoardIds.clear();
        m_bBoardsChanged = false;
        m_bHistoryWanted = false;
    }
    CPromotionProviderBase::StopPromotionProvider();
    return bWasStarted;
}

bool CPromotionProviderBingo::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    vecItems.push_back(this);
    return true;
}

// Acts only on messages without a sender and answers -1 for each message, including those it has
// used.
int CPromotionProviderBingo::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (pSender || nId == 0)
        return -1;
    if (nId == GetStatusMessageId() && m_pBingoTable.load() && !ProviderId().empty()) {
        OnTableChanged();
    } else if (nId == ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED) {
        // The history now covers the latest boards, so RequestPromoHistory sends nothing more
        // until OnTableChanged sees another change.
        std::lock_guard lock(m_mutexBoards);
        m_bBoardsChanged = false;
    }
    return -1;
}

// Announces the status first and looks at the boards only while the promotion is active. With
// remembered ids 11 and 12, an update to 11 and 15 stores 15 and marks a change; the same two ids
// again end the method without a request.
void CPromotionProviderBingo::OnTableChanged()
{
    IKtvPokerBingoPromoTable* pTable = m_pBingoTable.load();
    const bool bActive = pTable->IsActive();
    AnnounceActiveStatusChange(bActive);
    if (!bActive)
        return;
    // A negative count becomes 0 here; cast to size_t below it would turn into a huge size.
    const int nCount = std::max(pTable->GetTiersCount(), 0);
    bool bSend = false;
    {
        std::lock_guard lock(m_mutexBoards);
        if (static_cast<size_t>(nCount) == m_vecBoardIds.size()) {
            m_bBoardsChanged = false;
            for (int nTier = 0; nTier < nCount; ++nTier) {
                const uint64_t ullId = pTable->GetCurrentBoardId(nTier);
                if (ullId != m_vecBoardIds[nTier]) {
                    m_vecBoardIds[nTier] = ullId;
                    m_bBoardsChanged = true;
                }
            }
            if (!m_bBoardsChanged)
                return;
        } else {
            // Another number of tiers makes the old ids incomparable, so the list is rebuilt and
            // counts as changed. Zero tiers against an empty list takes the branch above and
            // changes nothing.
            m_vecBoardIds.assign(nCount, 0);
            for (int nTier = 0; nTier < nCount; ++nTier)
                m_vecBoardIds[nTier] = pTable->GetCurrentBoardId(nTier);
            m_bBoardsChanged = true;
        }
        // Only the decision is made under the lock. SendHistoryRequest locks the same mutex, so
        // calling it from inside this block would deadlock.
        bSend = m_bHistoryWanted;
    }
    if (bSend)
        SendHistoryRequest();
}

// Records the wish even when nothing has changed yet; the next board change then sends the request
// from OnTableChanged. A change already waiting is served at once.
void CPromotionProviderBingo::RequestPromoHistory()
{
    if (!IsStarted())
        return;
    bool bSend = false;
    {
        std::lock_guard lock(m_mutexBoards);
        m_bHistoryWanted = true;
        bSend = m_bBoardsChanged;
    }
    if (bSend)
        SendHistoryRequest();
}

// Checks the started state and the wish again, because a stop may have come between the caller's
// decision and this call. The lock is gone before the request is sent.
void CPromotionProviderBingo::SendHistoryRequest()
{
    if (!IsStarted())
        return;
    {
        std::lock_guard lock(m_mutexBoards);
        if (!m_bHistoryWanted)
            return;
    }
    pokerapi::GetBingoPromoHistory();
}

// The pointer is loaded once, and callers keep it in a local so that their null check and their
// use see the same value.
IKtvPokerBingoPromoTable* CPromotionProviderBingo::StartedTable() const
{
    return IsStarted() ? m_pBingoTable.load() : nullptr;
}

// A null filter, or no eligibility table, leaves the decision to the bingo table alone. Otherwise
// the table type and game id of the filter must pass the eligibility rules first.
bool CPromotionProviderBingo::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    if (!pTable)
        return false;
    if (pFilter && m_pEligibilityTable &&
        !m_pEligibilityTable->IsPromotionActive(ProviderId(), static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                                pFilter->m_nGameId))
        return false;
    return pTable->IsActive();
}

int32_t CPromotionProviderBingo::GetPromotionProviderItemPriority()
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetPromoPriority() : DEFAULT_PROMOTION_PRIORITY;
}

// Reads the table pointer directly, so the date is also available while the provider is stopped; 0
// means there is no table.
uint64_t CPromotionProviderBingo::GetPromotionProviderItemExpireDate()
{
    IKtvPokerBingoPromoTable* pTable = m_pBingoTable.load();
    return pTable ? pTable->GetPromotionExpireDate() : 0;
}

bool CPromotionProviderBingo::IsPromotionProviderItemActivedDynamically()
{
    return ItemActivedDynamically(ProviderId(), true);
}

bool CPromotionProviderBingo::IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool)
{
    return ItemNeedsActivationByUser(ProviderId(), true);
}

bool CPromotionProviderBingo::ActivatePromotionByUser(const TKtvString<char>&)
{
    return ItemActivateByUser(ProviderId(), true);
}

int32_t CPromotionProviderBingo::GetTiersCount()
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? std::max(pTable->GetTiersCount(), 0) : 0;
}

bool CPromotionProviderBingo::IsTierAvailable(int nTier)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable && pTable->IsTierAvailable(nTier) && BoardFits(pTable, nTier);
}

// An int32_t mask has 31 bits below its sign bit, one for each card: a board of 25 cards fits, one
// of 32 does not. An empty board fits too.
bool CPromotionProviderBingo::BoardFits(IKtvPokerBingoPromoTable* pTable, int nTier)
{
    std::vector<TKtvString<char>> vecCards;
    pTable->GetCurrentBoardPokerCards(nTier, vecCards);
    return vecCards.size() <= MAX_BOARD_CARDS;
}

bool CPromotionProviderBingo::IsEligibleZentrix(uint32_t nQueueId)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable && pTable->IsEligibleZentrix(nQueueId);
}

bool CPromotionProviderBingo::IsEligibleCashGame(uint32_t nGameId)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable && pTable->IsEligibleCashGame(nGameId);
}

bool CPromotionProviderBingo::IsEligibleSNG(uint32_t nQueueId)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable && pTable->IsEligibleSNG(nQueueId);
}

// The tags are returned as a copy, since the tournament record they come from is a local that ends
// with this call.
IBingoPromotionProviderItem::Tags CPromotionProviderBingo::TournamentTags(uint64_t nTournamentId)
{
    CKtvVariant tournament;
    if (!m_pTournamentsTable || !m_pTournamentsTable->GetTournamentData(nTournamentId, tournament) ||
        !dbread::IsMap(&tournament))
        return {};
    const CKtvVariant* pTags = dbread::Find(tournament, "tournamentTags");
    return dbread::IsVector(pTags) ? pTags->AsVector() : Tags();
}

// A tournament without tags is refused here and the table is not asked about an empty list.
bool CPromotionProviderBingo::IsEligibleMTT(uint64_t nTournamentId)
{
    if (!StartedTable())
        return false;
    const Tags vecTags = TournamentTags(nTournamentId);
    return !vecTags.empty() && IsEligibleMTTbyTags(vecTags);
}

bool CPromotionProviderBingo::IsEligibleMTTbyTags(const Tags& vecTags)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable && pTable->IsEligibleMTTbyTags(vecTags);
}

// The replayer and spectator checks are made only here; GetTierForPokerTable alone can still give
// such a table a tier.
bool CPromotionProviderBingo::IsPokerTableEligible(IKtvPokerTable* pTable)
{
    return pTable && GetTierForPokerTable(pTable) >= 0 && !pTable->IsReplayerTable() && !pTable->IsSpectatingTable();
}

// Gives a tier from 0 up, or -1 when the table plays for none. The table type selects the id to
// look up; sit-and-go and Zentrix tables both use m_nSngId, each with its own look-up.
int32_t CPromotionProviderBingo::GetTierForPokerTable(IKtvPokerTable* pPokerTable)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    if (!pPokerTable || !pTable)
        return -1;
    const IKtvPokerTable::CPokerTableParameters params = pPokerTable->GetTableParameters();
    int32_t nTier = -1;
    switch (pPokerTable->GetCurrentTableType()) {
    case POKER_TABLE_TYPE_CASH:
        nTier = pTable->GetTierForCashGame(static_cast<uint32_t>(params.m_nCashGameId));
        break;
    case POKER_TABLE_TYPE_MTT: {
        // The sit-and-go tournament id stands in when the main one is 0: ids 0 and 77 look up 77,
        // ids 50 and 77 look up 50.
        const uint64_t nTournamentId = params.m_uTournamentId != 0 ? params.m_uTournamentId : params.m_uSngTournamentId;
        const Tags vecTags = TournamentTags(nTournamentId);
        nTier = vecTags.empty() ? -1 : pTable->GetTierForMTTbyTags(vecTags);
        break;
    }
    case POKER_TABLE_TYPE_SNG:
        nTier = pTable->GetTierForSNG(static_cast<uint32_t>(params.m_nSngId));
        break;
    case POKER_TABLE_TYPE_ZENTRIX:
        nTier = pTable->GetTierForZentrix(static_cast<uint32_t>(params.m_nSngId));
        break;
    default:
        return -1;
    }
    // All table types pass the same last check. With 3 tiers, tier 3 is out of range and gives -1,
    // as does a valid tier with an oversized board or a reached cap.
    if (nTier < 0 || nTier >= pTable->GetTiersCount() || !BoardFits(pTable, nTier) || IsDailyCapReached(nTier))
        return -1;
    return nTier;
}

bool CPromotionProviderBingo::GetCurrentBoardPokerCards(int nTier, std::vector<TKtvString<char>>& vecCards)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable && pTable->GetCurrentBoardPokerCards(nTier, vecCards);
}

int32_t CPromotionProviderBingo::GetCollectedCardsValue(int nTier)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetCollectedCardsValue(nTier) : 0;
}

// -1 tells a stopped provider apart from a tier that has 0 hands left.
int32_t CPromotionProviderBingo::GetHandsLeftCount(int nTier)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetHandsLeftCount(nTier) : -1;
}

// Active board in the low half, cap in the high half: board 2 of cap 5 gives 5 * 2^32 + 2 =
// 21474836482. A reader has to cast the low half back to int32_t to get a negative board again.
int64_t CPromotionProviderBingo::GetDailyCapValue(int nTier)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    if (!pTable)
        return 0;
    const auto [nActiveBoard, nCap] = pTable->GetDailyCapValue(nTier);
    // Through unsigned halves: a negative active board never spills into the cap half.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(nCap)) << 32) |
                                static_cast<uint32_t>(nActiveBoard));
}

int32_t CPromotionProviderBingo::GetPrizePatternsCount(int nTier)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetPrizePatternsCount(nTier) : 0;
}

int32_t CPromotionProviderBingo::GetPrizePatternPrizesCount(int nTier, int nPattern)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetPrizePatternPrizesCount(nTier, nPattern) : 0;
}

int32_t CPromotionProviderBingo::GetPrizePatternMask(int nTier, int nPattern)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetPrizePatternMask(nTier, nPattern) : 0;
}

bool CPromotionProviderBingo::GetPrizePatternPrizeData(int nTier, int nPattern, int nPrize, SPrizeData& prize)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable && pTable->GetPrizePatternPrizeData(nTier, nPattern, nPrize, prize);
}

// With a cap of 3, board 2 is below it and board 4 is past it. On board 3 the hands decide: the
// cap is reached once none are left.
bool CPromotionProviderBingo::IsDailyCapReached(int nTier)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    if (!pTable)
        return false;
    const auto [nActiveBoard, nCap] = pTable->GetDailyCapValue(nTier);
    if (nActiveBoard != nCap)
        return nActiveBoard > nCap;
    return pTable->GetHandsLeftCount(nTier) <= 0;
}

int32_t CPromotionProviderBingo::GetHistoryRecordsCount()
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetHistoryRecordsCount() : 0;
}

// The caller shares ownership of the record, so it stays valid for as long as the caller holds it.
std::shared_ptr<const IBingoPromotionProviderItem::SHistoryRecord> CPromotionProviderBingo::GetHistoryRecord(int nIndex)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetHistoryRecord(nIndex) : nullptr;
}

uint32_t CPromotionProviderBingo::GetFirstEligibleZentrixGameId(int nTier)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetFirstEligibleZentrixGameId(nTier) : 0;
}

uint32_t CPromotionProviderBingo::GetFirstEligibleCashGameId(int nTier)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable ? pTable->GetFirstEligibleCashGameId(nTier) : 0;
}

bool CPromotionProviderBingo::GetFirstEligibleMttTag(int nTier, TKtvString<char>& strTag)
{
    IKtvPokerBingoPromoTable* pTable = StartedTable();
    return pTable && pTable->GetFirstEligibleMttTag(nTier, strTag);
}

} // namespace ktvpokerlib
