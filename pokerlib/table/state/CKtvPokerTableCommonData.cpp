#include "pokerlib/table/state/CKtvPokerTableCommonData.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

bool InBlock(int32_t nIndex) { return nIndex >= 0 && nIndex < POKER_TABLE_CBLOCK_COUNT; }

} // namespace

void CKtvPokerTableCommonData::AssignFromArray(const CKtvVariant::VariantVector& vecElements)
{
    Clear();
    const size_t nCount = vecElements.size() < m_slots.size() ? vecElements.size() : m_slots.size();
    for (size_t i = 0; i < nCount; ++i)
        m_slots[i] = vecElements[i];
}

void CKtvPokerTableCommonData::Set(int32_t nIndex, const std::shared_ptr<CKtvVariant>& spValue)
{
    if (InBlock(nIndex))
        m_slots[static_cast<size_t>(nIndex)] = spValue;
}

void CKtvPokerTableCommonData::Clear()
{
    for (std::shared_ptr<CKtvVariant>& spSlot : m_slots)
        spSlot.reset();
}

const CKtvVariant* CKtvPokerTableCommonData::Get(int32_t nIndex) const
{
    return InBlock(nIndex) ? m_slots[static_cast<size_t>(nIndex)].get() : nullptr;
}

const std::shared_ptr<CKtvVariant>& CKtvPokerTableCommonData::GetShared(int32_t nIndex) const
{
    static const std::shared_ptr<CKtvVariant> s_spNone;
    return InBlock(nIndex) ? m_slots[static_cast<size_t>(nIndex)] : s_spNone;
}

bool CKtvPokerTableCommonData::IsEmpty() const
{
    for (const std::shared_ptr<CKtvVariant>& spSlot : m_slots)
        if (spSlot)
            return false;
    return true;
}

int64_t CKtvPokerTableCommonData::GetNumber(int32_t nIndex, int64_t nDefault) const
{
    const CKtvVariant* pValue = Get(nIndex);
    return dbread::IsNumber(pValue) ? dbread::Int64(pValue) : nDefault;
}

int64_t CKtvPokerTableCommonData::GetSeatNumber(int32_t nIndex, int32_t nSeat, int64_t nDefault) const
{
    const CKtvVariant* pArray = Get(nIndex);
    if (!pArray || nSeat < 0)
        return nDefault;
    const CKtvVariant* pValue = dbread::At(*pArray, static_cast<size_t>(nSeat));
    return dbread::IsNumber(pValue) ? dbread::Int64(pValue) : nDefault;
}

} // namespace ktvpokerlib
