#pragma once
// Holds a sports-predictor item's data lock for a scope, so that a copy of its shared data never leaves the lock
// taken; a null item is no lock.

#include "pokerlib/services/promotions/ISportsPredictorPromotionProviderItem.h"

namespace ktvpokerlib {

class CSportsPredictorDataLock {
public:
    explicit CSportsPredictorDataLock(ISportsPredictorPromotionProviderItem* pItem) : m_pItem(pItem)
    {
        if (m_pItem)
            m_pItem->LockData();
    }
    ~CSportsPredictorDataLock()
    {
        if (m_pItem)
            m_pItem->UnlockData();
    }
    CSportsPredictorDataLock(const CSportsPredictorDataLock&) = delete;
    CSportsPredictorDataLock& operator=(const CSportsPredictorDataLock&) = delete;

private:
    ISportsPredictorPromotionProviderItem* m_pItem;
};

} // namespace ktvpokerlib
