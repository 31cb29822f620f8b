// The money and the outcome of a hand at the table: the pots and the total-pot label from the table state, the
// winnings paid to the seats at the end of the winnings delay, the winning cards highlighted, the rabbit-hunt
// board, the bounties of a bounty tournament's seats and the hero's all-in equity.

#include <limits>

#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

constexpr int64_t kMaxAmount = std::numeric_limits<int64_t>::max();

int64_t SaturatingSum(int64_t a, int64_t b)
{
    // The test subtracts from the limit instead of adding first, because signed overflow is
    // undefined. For a = max - 5 and b = 10, a is greater than max - 10, so the result is max. The
    // branch for a negative b mirrors this at the minimum.
    if (b > 0 && a > kMaxAmount - b)
        return kMaxAmount;
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b)
        return std::numeric_limits<int64_t>::min();
    return a + b;
}

// Whether the message moved money into the pots: the sum of every pot's contributions (each read unsigned),
// saturating rather than wrapping, is above 0.
bool HasPotContributions(const CKtvPokerTableTagData* pTag)
{
    if (!pTag)
        return false;
    int64_t nSum = 0;
    for (const auto& spPot : pTag->GetPotContributions()) {
        if (!dbread::IsVector(spPot.get()))
            continue;
        for (const auto& spAmount : spPot->AsVector()) {
            const uint64_t uAmount = dbread::UInt64(spAmount.get());
            // An amount above the signed maximum is cut to it before the cast, since the cast
            // could turn it negative and make a real contribution lower the sum. An amount of 2^63
            // therefore counts as kMaxAmount.
            nSum = SaturatingSum(nSum, uAmount > static_cast<uint64_t>(kMaxAmount) ? kMaxAmount
                                                                                  : static_cast<int64_t>(uAmount));
        }
    }
    return nSum > 0;
}

// A pot entry of the table state is an array whose element 0 is the amount.
int64_t PotAmount(const CKtvVariant* pPot)
{
    // A bare value that is not an array is read as the amount itself.
    return dbread::Int64(dbread::IsVector(pPot) ? dbread::At(*pPot, 0) : pPot);
}

bool IsNonEmptyText(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && !pValue->AsString().empty();
}

} // namespace

// Writes the state's pots into the chip stacks and the label. The sum of the pots goes to
// pPotsTotal, which may be null and is left untouched when there is no table state, so a caller
// should set it beforehand.
void CKtvPokerTableBase::UpdateTablePotsByCurrentState(int64_t* pPotsTotal)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pState)
        return;
    const auto spTag = pState->GetTagData();
    // Pots grow by animation only if this message moved chips into them, the setting allows it and
    // the action is not being skipped.
    const bool bAnimate = HasPotContributions(spTag.get()) && m_settingsCache.GetChipsAnimationsEnabled() &&
                          !IsTableActionSkipped();
    const auto& vecPots = pState->GetPots();
    int64_t nPotsTotal = 0;
    for (size_t i = 0; i < m_vecPots.size(); ++i) {
        if (!m_vecPots[i])
            continue;
        // Stacks beyond the state's list are set to 0, so a side pot of the previous hand does not
        // stay on the table.
        if (i >= vecPots.size()) {
            m_vecPots[i]->SetValue(0);
            continue;
        }
        const int64_t nValue = PotAmount(vecPots[i].get());
        // Only amounts that have a stack at the table reach this sum; an entry whose stack is null
        // was skipped above.
        nPotsTotal = SaturatingSum(nPotsTotal, nValue);
        // The pot keeps its old amount and grows as the seats' bets fly in, also through later updates that
        // leave its amount as it was while the chips are still in the air.
        if (nValue > 0 && (bAnimate || nValue == m_vecPots[i]->GetFinalValue()))
            m_vecPots[i]->SetFinalValue(nValue);
        else
            m_vecPots[i]->SetValue(nValue);
    }
    // The label counts more than the pots. With pots of 300 and 200 and a GetTotalMot() of 150 it
    // shows 650, while pPotsTotal receives 500.
    const int64_t nTotal = SaturatingSum(nPotsTotal, pState->GetTotalMot());
    if (m_spTotalPotLabel) {
        // A total of 0 hides the label, as does one without a text interface, so no stale amount
        // remains visible.
        const bool bShow = nTotal > 0 && IsDefaultTotalPotDisplayAllowed() && m_pTotalPotText;
        if (bShow) {
            CKtvVariant::VariantVector vecTags;
            vecTags.push_back(std::make_shared<CKtvVariant>(
                FormatMoney(nTotal, MONEY_FORMAT_LONG, SPECIAL_CHIPS_FORMAT_BB_SPACED)));
            // Without a localizer the text key itself serves as the format string.
            const Str strFormat = m_pLangLocalizer ? m_pLangLocalizer->GetText("table.stage.totalpot", true)
                                                   : Str("table.stage.totalpot");
            m_pTotalPotText->SetText(FormatStringWithTags(strFormat.c_str(), vecTags));
        }
        m_spTotalPotLabel->SetVisible(bShow);
    }
    if (pPotsTotal)
        *pPotsTotal = nPotsTotal;
}

void CKtvPokerTableBase::OnDistributeWinningsRequest()
{
    {
        // The delay is cleared under the mutex in its own scope, so the lock is released before
        // the message is posted. The seats and pots are not touched here but by the handler of
        // that message.
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        m_spWinningsDelay.reset();
    }
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_DISTRIBUTE_WINNINGS, CKtvVariant());
}

void CKtvPokerTableBase::DistributeWinnings()
{
    // SetValue empties the pots directly, without the pending amount that SetFinalValue leaves for
    // chips in flight. The pots are emptied before the seats collect.
    for (const auto& spPot : m_vecPots)
        if (spPot)
            spPot->SetValue(0);
    for (const auto& spSeat : m_vecPlayerContainers)
        if (spSeat)
            spSeat->CollectWinnings(0);
    HideEquityGraph();
}

// A null container means the board cards. Without a winner in the tag data, or with the setting
// off, the highlight is cleared, so calling this again after a hand removes the old one.
void CKtvPokerTableBase::HighlightWinningCards(CKtvPokerTableCardsContainer* pContainer)
{
    if (!pContainer)
        pContainer = m_spBoardCards.get();
    if (!pContainer || !pContainer->GetCardDeck())
        return;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spTag = pState ? pState->GetTagData() : nullptr;
    const CKtvPokerTableTagFinishedWinner* pWinner = spTag ? spTag->GetFinishedWinnerData() : nullptr;
    // Every winning hand of a split result is lit in one call: a second call would replace the first.
    if (m_settingsCache.GetShowWinningHands() && pWinner)
        pContainer->HighlightWinningHands(pWinner->GetWinningHandsData());
    else
        pContainer->ClearCardsHighlight();
}

// Deals the streets that the data contains, in board order. The result names the last one dealt
// and is not a sum: 1 for the flop, 2 for the turn, 4 for the river, 0 for none. Flop, turn and
// river together give 4.
int32_t CKtvPokerTableBase::AnimateRabbitHuntCards(const CKtvVariant& data, const Str& strSituation)
{
    CKtvPokerCardDeck* pDeck = m_spBoardCards ? m_spBoardCards->GetCardDeck() : nullptr;
    if (!pDeck)
        return 0;
    auto cards = [&](const char* pszStreet) {
        const CKtvVariant* pCards = dbread::Find(data, pszStreet);
        // A street that is missing or not an array becomes an empty list, which the steps below
        // skip.
        return dbread::IsVector(pCards) ? CKtvPokerLibHelpersCollection::ConvertValueVectorToStringVector(
                                              pCards->AsVector())
                                        : std::vector<Str>();
    };
    int32_t nResult = 0;
    if (const std::vector<Str> vecFlop = cards("flop"); !vecFlop.empty()) {
        pDeck->DealFlop(vecFlop, strSituation, true, 0, -1, true);
        nResult = 1;
    }
    if (const std::vector<Str> vecTurn = cards("turn"); !vecTurn.empty()) {
        // Only the first card of the turn list is used, and the river does the same. front() needs
        // the non-empty check in the condition.
        pDeck->DealTurn(vecTurn.front(), strSituation, true, 0, -1, true);
        nResult = 2;
    }
    if (const std::vector<Str> vecRiver = cards("river"); !vecRiver.empty()) {
        pDeck->DealRiver(vecRiver.front(), strSituation, true, 0, -1, true);
        nResult = 4;
    }
    return nResult;
}

namespace {

// One seat a bounty entry is for: the server seat and the container's position in the seat list.
struct SBountyTarget {
    // The entry's position in the message doubles as the server seat number. The container index
    // is found by comparing GetServerSeatIndex(), so the two numbers may differ.
    size_t nEntry;
    size_t nContainer;
};

} // namespace

// The seats the entries name; -1 for a malformed list, 1 when a named seat is not yet shown occupied.
static int32_t MatchBountySeats(
    const CKtvVariant& list, const std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>>& vecSeats,
    CKtvPokerDataTableState* pState, bool bJackpot, std::vector<SBountyTarget>& vecOut)
{
    if (!dbread::IsVector(&list) || list.AsVector().empty())
        return -1;
    const auto& vecEntries = list.AsVector();
    for (size_t s = 0; s < vecEntries.size(); ++s) {
        const CKtvVariant* pEntry = vecEntries[s].get();
        bool bNamed = false;
        // In the jackpot list a seat is named by any non-empty entry. In the ordinary list each
        // entry needs exactly six elements, also for an empty seat, and a non-empty text at
        // element 0 names it. One entry of another size rejects the whole list.
        if (bJackpot) {
            bNamed = pEntry && pEntry->GetSize() != 0;
        } else {
            if (dbread::VectorSize(pEntry) != 6)
                return -1;
            bNamed = IsNonEmptyText(dbread::At(*pEntry, 0));
        }
        // The size of the list stands for "not found", as no valid index can equal it.
        size_t nFound = vecSeats.size();
        for (size_t c = 0; c < vecSeats.size(); ++c)
            if (vecSeats[c] && vecSeats[c]->GetServerSeatIndex() == static_cast<int32_t>(s)) {
                nFound = c;
                break;
            }
        if (nFound == vecSeats.size()) {
            if (bNamed)
                return 1;
            continue;
        }
        const auto spPlayer = pState ? pState->GetPlayerData(vecSeats[nFound]->GetLocalIndex()) : nullptr;
        // A seat without player data counts as status 0, the same as an unoccupied one.
        const int32_t nStatus = spPlayer ? spPlayer->GetStatus() : 0;
        if (bNamed && nStatus == 0)
            return 1;
        // An occupied seat without a name in the list keeps what it shows. An unoccupied one
        // without a name is still added, so an old bounty on it can be overwritten with the empty
        // entry.
        if (!bNamed && nStatus != 0)
            continue;
        vecOut.push_back({s, nFound});
    }
    return 0;
}

// All or nothing: seats are matched first, and any result but 0 returns before a seat is changed,
// even if some targets were already collected. The result is that of MatchBountySeats, and
// m_nBountySeatsUpdated stays 0 in those cases.
int32_t CKtvPokerTableBase::UpdateBounties(const CKtvVariant& list)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    std::vector<SBountyTarget> vecTargets;
    m_nBountySeatsUpdated = 0;
    if (const int32_t nResult = MatchBountySeats(list, m_vecPlayerContainers, pState, false, vecTargets); nResult != 0)
        return nResult;
    m_nBountySeatsUpdated = vecTargets.size();
    for (const SBountyTarget& target : vecTargets) {
        const CKtvVariant& entry = *list.AsVector()[target.nEntry];
        const CKtvVariant* pText = dbread::At(entry, 0);
        const CKtvVariant* pKind = dbread::At(entry, 2);
        // Only the exact string "real" at element 2 clears this flag; another text or another type
        // sets it.
        const bool bAlternative = !(pKind && pKind->GetType() == CKtvVariant::Type::STRING &&
                                    pKind->AsString() == "real");
        CKtvVariant::VariantVector vecBounty;
        vecBounty.push_back(std::make_shared<CKtvVariant>(
            pText && pText->GetType() == CKtvVariant::Type::STRING ? pText->AsString() : Str()));
        vecBounty.push_back(std::make_shared<CKtvVariant>(bAlternative));
        auto& spSeat = m_vecPlayerContainers[target.nContainer];
        spSeat->SetBounty(CKtvVariant(std::move(vecBounty)));
        // The bounty is set before the seat is notified, so the refresh already finds the new
        // value.
        spSeat->OnPlayerDataChangedNotify(pState ? pState->GetPlayerData(spSeat->GetLocalIndex()) : nullptr);
    }
    return 0;
}

int32_t CKtvPokerTableBase::UpdateJPPKOBounties(const CKtvVariant& list)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    std::vector<SBountyTarget> vecTargets;
    m_nBountySeatsUpdated = 0;
    // The same matching and the same results as in UpdateBounties, with the jackpot rule for named
    // entries.
    if (const int32_t nResult = MatchBountySeats(list, m_vecPlayerContainers, pState, true, vecTargets); nResult != 0)
        return nResult;
    m_nBountySeatsUpdated = vecTargets.size();
    // Tournament seats show the record on their progressive-knockout badge; the seats are refreshed.
    for (const SBountyTarget& target : vecTargets) {
        auto& spSeat = m_vecPlayerContainers[target.nContainer];
        // The cast fails for a seat that is not a tournament container; such a seat is refreshed
        // without the record.
        if (auto* pMttSeat = dynamic_cast<CMttTablePlayerContainer*>(spSeat.get()))
            pMttSeat->SetJPPKOBountyData(*list.AsVector()[target.nEntry]);
        spSeat->OnPlayerDataChangedNotify(pState ? pState->GetPlayerData(spSeat->GetLocalIndex()) : nullptr);
    }
    return 0;
}

} // namespace ktvpokerlib
