#include "pokerlib/table/state/CKtvPokerTableTagTupdate.h"

namespace ktvpokerlib {

CKtvPokerTableTagTupdate::CKtvPokerTableTagTupdate(const CKtvVariant::VariantVector& vecUpdate)
{
    // Element of the update array, slot of the common block it stands for.
    static constexpr int32_t s_aSlots[] = {POKER_TABLE_CBLOCK_NAMES,    POKER_TABLE_CBLOCK_AVATARS,
                                           POKER_TABLE_CBLOCK_STATUSES, POKER_TABLE_CBLOCK_BALANCES,
                                           POKER_TABLE_CBLOCK_UPDATE_VALUE, POKER_TABLE_CBLOCK_BACKGROUND};
    for (size_t i = 0; i < vecUpdate.size() && i < std::size(s_aSlots); ++i)
        m_data.Set(s_aSlots[i], vecUpdate[i]);
}

} // namespace ktvpokerlib
