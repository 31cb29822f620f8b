#pragma once
// The common data block of one table message: a value (shared with the message, never copied) or nothing in each
// of the block's slots. Slots outside the block read as empty; the values are read with the kind-checked readers.

#include <array>
#include <cstdint>
#include <memory>

#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTableCommonData {
public:
    // Each element of the array in its slot, in order; elements past the last slot are not kept.
    void AssignFromArray(const CKtvVariant::VariantVector& vecElements);
    // Stores the value (shared) in a slot; nothing for a slot outside the block.
    void Set(int32_t nIndex, const std::shared_ptr<CKtvVariant>& spValue);
    void Clear();

    // The slot's value, null when empty or outside the block.
    const CKtvVariant* Get(int32_t nIndex) const;
    const std::shared_ptr<CKtvVariant>& GetShared(int32_t nIndex) const;
    bool Has(int32_t nIndex) const { return Get(nIndex) != nullptr; }
    bool IsEmpty() const;

    bool HoldsNumber(int32_t nIndex) const { return nIndex >= 0 && nIndex < POKER_TABLE_CBLOCK_COUNT && m_views[static_cast<size_t>(nIndex)].bNumber; }
    // A number slot as an integer, the default when it holds no number.
    int64_t GetNumber(int32_t nIndex, int64_t nDefault) const;
    // The element at a server seat of an array slot, when it is a number; the default otherwise.
    int64_t GetSeatNumber(int32_t nIndex, int32_t nSeat, int64_t nDefault) const;

private:
    // What each slot holds, read once when it is stored: seats read the same slots many times per message.
    struct SSlotView {
        bool bNumber = false;
        int64_t nNumber = 0;
        const CKtvVariant::VariantVector* pArray = nullptr;
    };
    void ReadSlot(size_t nSlot);

    std::array<std::shared_ptr<CKtvVariant>, POKER_TABLE_CBLOCK_COUNT> m_slots;
    std::array<SSlotView, POKER_TABLE_CBLOCK_COUNT> m_views;
};

} // namespace ktvpokerlib
