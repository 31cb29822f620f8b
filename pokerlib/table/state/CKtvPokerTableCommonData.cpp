/*
 * Stores a message's values by slot and keeps beside each a decoded view: a number, an array or
 * neither. Writers fill the slot first and then refresh its view through ReadSlot, or blank both,
 * so the number and seat readers need not examine the slot's value again. An index outside the
 * block is ignored on writing and gives null or the default on reading.
 */
#include "pokerlib/table/state/CKtvPokerTableCommonData.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

bool InBlock(int32_t nIndex) { return nIndex >= 0 && nIndex < POKER_TABLE_CBLOCK_COUNT; }

} // namespace

void CKtvPokerTableCommonData::AssignFromArray(const CKtvVariant::VariantVector& vecElements)
{
    // One pass over the slots: each takes its element, or is emptied past the array's end.
    const size_t nCount = vecElements.size() < m_slots.size() ? vecElements.size() : m_slots.size();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (i < nCount) {
            m_slots[i] = vecElements[i];
            ReadSlot(i);
        } else {
            m_slots[i].reset();
            m_views[i] = SSlotView();
        }
    }
}

void CKtvPokerTableCommonData::ReadSlot(size_t nSlot)
{
    const CKtvVariant* pValue = m_slots[nSlot].get();
    SSlotView& view = m_views[nSlot];
    view.bNumber = dbread::IsNumber(pValue);
    view.nNumber = view.bNumber ? dbread::Int64(pValue) : 0;
    // This points into the variant the slot owns, so it is valid only while the slot holds that
    // variant; a store that did not come through here would leave it dangling.
    view.pArray = dbread::IsVector(pValue) ? &pValue->AsVector() : nullptr;
}

void CKtvPokerTableCommonData::Set(int32_t nIndex, const std::shared_ptr<CKtvVariant>& spValue)
{
    if (!InBlock(nIndex))
        return;
    m_slots[static_cast<size_t>(nIndex)] = spValue;
    ReadSlot(static_cast<size_t>(nIndex));
}

void CKtvPokerTableCommonData::Clear()
{
    for (std::shared_ptr<CKtvVariant>& spSlot : m_slots)
        spSlot.reset();
    m_views.fill(SSlotView());
}

const CKtvVariant* CKtvPokerTableCommonData::Get(int32_t nIndex) const
{
    return InBlock(nIndex) ? m_slots[static_cast<size_t>(nIndex)].get() : nullptr;
}

const std::shared_ptr<CKtvVariant>& CKtvPokerTableCommonData::GetShared(int32_t nIndex) const
{
    // The method returns a reference, so an index outside the block needs a null pointer that
    // outlives the call.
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
    if (!InBlock(nIndex))
        return nDefault;
    const SSlotView& view = m_views[static_cast<size_t>(nIndex)];
    return view.bNumber ? view.nNumber : nDefault;
}

int64_t CKtvPokerTableCommonData::GetSeatNumber(int32_t nIndex, int32_t nSeat, int64_t nDefault) const
{
    if (!InBlock(nIndex) || nSeat < 0)
        return nDefault;
    // With an array of 6 elements, seat 5 is read and seat 6 gives the default, as does an element
    // that is not a number.
    const CKtvVariant::VariantVector* pArray = m_views[static_cast<size_t>(nIndex)].pArray;
    if (!pArray || static_cast<size_t>(nSeat) >= pArray->size())
        return nDefault;
    const CKtvVariant* pValue = (*pArray)[static_cast<size_t>(nSeat)].get();
    return dbread::IsNumber(pValue) ? dbread::Int64(pValue) : nDefault;
}

} // namespace ktvpokerlib
