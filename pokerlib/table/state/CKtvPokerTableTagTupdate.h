#pragma once
// The table update record of a "tupdate" message: the seats' names, avatars, statuses and balances (and the
// tournament background when sent) laid out as a common data block, which the table state reads as it reads "c".

#include "pokerlib/table/state/CKtvPokerTableCommonData.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerTableTagTupdate {
public:
    // The update array of at least five elements (the caller checks the length).
    explicit CKtvPokerTableTagTupdate(const CKtvVariant::VariantVector& vecUpdate);
    virtual ~CKtvPokerTableTagTupdate() = default;

    const CKtvPokerTableCommonData& GetAsTableDataMap() const { return m_data; }

private:
    CKtvPokerTableCommonData m_data;
};

} // namespace ktvpokerlib
