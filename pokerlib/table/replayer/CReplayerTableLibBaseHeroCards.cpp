// The hero's cards during a replay: a stored hand's later messages carry the hero block without the cards, so the
// cards the hand's earlier messages showed are shown again on the hero's seat (a hero who folded keeps them).

#include "pokerlib/table/replayer/CReplayerTableLibBase.h"

#include <algorithm>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// The hero block ("p") of a message of the hand, only with the cards' slot (entry 3) among at least 6 entries.
const CKtvVariant* HeroBlockOf(const CKtvVariant& payload)
{
    const CKtvVariant* pHero = dbread::Find(payload, "p");
    return dbread::VectorSize(pHero) >= 6 ? pHero : nullptr;
}

bool IsText(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING;
}

} // namespace

void CReplayerTableLibBase::UpdateGameState(const CKtvObject& message)
{
    CKtvPokerTableBase::UpdateGameState(message);
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (m_ullHandId == 0 || !m_pHandHistory || !pState)
        return;
    const auto spHero = pState->GetLocalPlayerData();
    if (!spHero || !spHero->GetHandCards().empty())
        return;
    CKtvVariant payload;
    if (!message.GetParameter("payLoad", payload) || dbread::UInt64(dbread::Find(payload, "hid")) != m_ullHandId)
        return;
    const CKtvVariant* pHero = HeroBlockOf(payload);
    if (!pHero || IsText(dbread::At(*pHero, 3)))
        return;
    std::vector<Str> vecCards;
    if (!FindHeroCardsBefore(m_iReplayStep, vecCards))
        return;
    LockGameStage();
    if (!m_vecPlayerContainers.empty() && m_vecPlayerContainers.front()) {
        ReconfigurePlayers(pState->GetSeatsCount());
        if (!m_vecPlayerContainers.empty() && m_vecPlayerContainers.front())
            m_vecPlayerContainers.front()->ShowFoldedCardCurrentFaces(vecCards);
    }
    UnlockGameStage();
}

bool CReplayerTableLibBase::FindHeroCardsBefore(int32_t nEnd, std::vector<Str>& vecCards) const
{
    const int32_t nLast = std::min(nEnd, MessageCount());
    for (int32_t i = 0; i < nLast; ++i) {
        CKtvVariant payload;
        if (!m_pHandHistory->m_vecMessages[static_cast<size_t>(i)].GetParameter("payLoad", payload))
            continue;
        const CKtvVariant* pHero = HeroBlockOf(payload);
        const CKtvVariant* pCards = pHero ? dbread::At(*pHero, 3) : nullptr;
        if (!IsText(pCards) || pCards->AsString().empty())
            continue;
        vecCards.clear();
        return CKtvPokerLibHelpersCollection::VectorizeCards(pCards->AsString(), vecCards) && !vecCards.empty();
    }
    return false;
}

} // namespace ktvpokerlib
