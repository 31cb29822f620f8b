#pragma once
// The prize-drop celebration over the felt: shown only by StartAnimation (never while it shows), hidden by
// Show(false); it lives in its container, on that container's stage, under whose lock it changes.

#include <cstdint>

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableView.h"

namespace ktvpokerlib {

class CKtvPrizeDropPromoTableAnimation : public CKtvPrizeDropPromoTableView {
public:
    // Showing is refused (only StartAnimation shows it); hiding answers whether it was shown.
    bool Show(bool bShow) override;
    // The tier is not used; false without a stage or while shown.
    virtual bool StartAnimation(int32_t nTier);
};

} // namespace ktvpokerlib
