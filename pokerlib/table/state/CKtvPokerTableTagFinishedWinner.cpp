/*
 * Picks the parts of a finished hand out of the message array by fixed position and keeps them, so
 * that the getters can return references for as long as the record lives. The rabbit-hunt value is
 * not read by the constructor; it comes in only through UpdateRabbitHuntData, and one content test
 * decides both whether it is stored and whether it is reported available.
 */
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

// The element at the index when it is an array (shared, not copied); an empty value otherwise.
CKtvVariant ArrayAt(const CKtvVariant::VariantVector& vec, size_t nIndex)
{
    if (nIndex >= vec.size() || !dbread::IsVector(vec[nIndex].get()))
        return CKtvVariant();
    return *vec[nIndex];
}

} // namespace

// Elements 5 and 6 are optional: with a five-element array ArrayAt leaves those members empty.
CKtvPokerTableTagFinishedWinner::CKtvPokerTableTagFinishedWinner(const CKtvVariant::VariantVector& vecFinished)
    : m_winnings(ArrayAt(vecFinished, 2)),
      m_unread(ArrayAt(vecFinished, 4)),
      m_strengths(ArrayAt(vecFinished, 5)),
      m_winningHands(ArrayAt(vecFinished, 6))
{
}

const CKtvVariant::VariantVector& CKtvPokerTableTagFinishedWinner::GetPotWinners(size_t nPot) const
{
    const CKtvVariant* pPot = dbread::At(m_winnings, nPot);
    return dbread::IsVector(pPot) ? pPot->AsVector() : CKtvVariant::ms_vecEmpty;
}

bool CKtvPokerTableTagFinishedWinner::IsRabbiHuntDataAvailable() const { return HasContent(m_rabbitHunt); }

bool CKtvPokerTableTagFinishedWinner::UpdateRabbitHuntData(const CKtvVariant& data)
{
    // An empty update does not erase cards stored earlier.
    if (!HasContent(data))
        return false;
    m_rabbitHunt = data;
    return true;
}

bool CKtvPokerTableTagFinishedWinner::HasContent(const CKtvVariant& value)
{
    switch (value.GetType()) {
    case CKtvVariant::Type::NONE:
        return false;
    case CKtvVariant::Type::VECTOR:
    case CKtvVariant::Type::MAP:
        return value.GetSize() > 0;
    case CKtvVariant::Type::STRING:
        return !value.AsString().empty();
    // Scalars count whatever their value, even 0 or false.
    default:
        return true;
    }
}

} // namespace ktvpokerlib
