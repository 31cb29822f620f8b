/*
 * Turns a message's loosely typed array into typed data, with the kind string choosing which
 * elements are read and which single record, if any, is built. An array too short for its kind is
 * dropped whole, while a single element that is missing or of the wrong kind falls back to a
 * default.
 */
#include "pokerlib/table/state/CKtvPokerTableTagData.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

using Vec = CKtvVariant::VariantVector;

const CKtvVariant* Element(const Vec& vec, size_t nIndex) { return nIndex < vec.size() ? vec[nIndex].get() : nullptr; }

int64_t Number(const Vec& vec, size_t nIndex, int64_t nDefault = 0)
{
    const CKtvVariant* pValue = Element(vec, nIndex);
    return dbread::IsNumber(pValue) ? dbread::Int64(pValue) : nDefault;
}

int32_t Number32(const Vec& vec, size_t nIndex, int32_t nDefault = 0)
{
    const CKtvVariant* pValue = Element(vec, nIndex);
    return dbread::IsNumber(pValue) ? dbread::Int(pValue) : nDefault;
}

// The reference points into the given vector or to the shared empty one, so copy it if it must
// outlive the message.
const Vec& ArrayAt(const Vec& vec, size_t nIndex)
{
    const CKtvVariant* pValue = Element(vec, nIndex);
    return dbread::IsVector(pValue) ? pValue->AsVector() : CKtvVariant::ms_vecEmpty;
}

bool IsBoardDeal(const TKtvString<char>& strKind) { return strKind == "flop" || strKind == "turn" || strKind == "river"; }

// Covers the elements a record cannot do without. Kinds not named here need none, so their readers
// check the length themselves.
size_t LeastLength(const TKtvString<char>& strKind)
{
    if (strKind == "pturn" || strKind == "act")
        return 3;
    if (strKind == "tupdate" || strKind == "finished")
        return 5;
    return 0;
}

} // namespace

bool CKtvPokerTableTagData::IsWellFormed(const TKtvString<char>& strKind, const Vec& vecData)
{
    return vecData.empty() || vecData.size() >= LeastLength(strKind);
}

CKtvPokerTableTagData::CKtvPokerTableTagData(const TKtvString<char>& strKind, const Vec& vecData, int32_t nHeroSeat)
{
    // Leaves all records null, the situation at −1 and the parameter at 1000.
    if (vecData.empty() || !IsWellFormed(strKind, vecData))
        return;
    // The pots lie first in these kinds but fourth in "finished"; "pturn" and "act" carry their
    // seat first and get no pots.
    if (IsBoardDeal(strKind) || strKind == "blinds" || strKind == "showcards")
        m_vecPotContributions = ArrayAt(vecData, 0);
    else if (strKind == "finished")
        m_vecPotContributions = ArrayAt(vecData, 3);

    if (strKind == "blinds") {
        // Both seats or neither: with only two elements, both read as 0.
        const bool bSeats = vecData.size() >= 3;
        m_upBlinds = std::make_unique<CKtvPokerTableTagBlinds>(bSeats ? static_cast<uint32_t>(Number(vecData, 1)) : 0u,
                                                               bSeats ? static_cast<uint32_t>(Number(vecData, 2)) : 0u);
    } else if (strKind == "pturn") {
        MakePturn(vecData, nHeroSeat);
    } else if (strKind == "act") {
        MakeAct(vecData, nHeroSeat);
    } else if (strKind == "tupdate") {
        m_upTupdate = std::make_unique<CKtvPokerTableTagTupdate>(vecData);
    } else if (strKind == "finished") {
        m_upFinished = std::make_unique<CKtvPokerTableTagFinishedWinner>(vecData);
    } else if (IsBoardDeal(strKind)) {
        ReadBoardDeal(vecData);
    }
}

void CKtvPokerTableTagData::MakePturn(const Vec& vecData, int32_t nHeroSeat)
{
    const int32_t nSeat = Number32(vecData, 0);
    // The fourth element is optional and kept only when the turn is the hero's; for another seat
    // the list is empty even if the message holds one.
    m_upPturn = std::make_unique<CKtvPokerTableTagPturn>(nSeat, Number(vecData, 1), Number32(vecData, 2),
                                                         nSeat == nHeroSeat ? ArrayAt(vecData, 3) : Vec());
}

void CKtvPokerTableTagData::MakeAct(const Vec& vecData, int32_t nHeroSeat)
{
    const int32_t nSeat = Number32(vecData, 0);
    m_upAct = std::make_unique<CKtvPokerTableTagAct>(nSeat, Number32(vecData, 1), Number(vecData, 2), nSeat == nHeroSeat);
}

void CKtvPokerTableTagData::ReadBoardDeal(const Vec& vecData)
{
    // The current value is passed as the default, so a non-number changes nothing. An array of
    // pots and 2 gives situation 2 and leaves the parameter at 1000.
    if (vecData.size() >= 2)
        m_nBoardDealSituation = Number32(vecData, 1, m_nBoardDealSituation);
    if (vecData.size() >= 3)
        m_nBoardDealParameter = Number32(vecData, 2, m_nBoardDealParameter);
}

} // namespace ktvpokerlib
