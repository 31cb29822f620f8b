#pragma once
// A tab page of the advanced break popup: a tab pager page that also takes its creation parameters before it is
// created and its show parameters before each showing.

#include "pokerlib/ui/pages/IKtvTabPagerPage.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerMttBreakAdvancedPopupPage : public IKtvTabPagerPage {
public:
    ~IKtvPokerMttBreakAdvancedPopupPage() override = default;
    virtual void SetCreationParams(const CKtvVariant& params) = 0;
    virtual void SetShowParams(const CKtvVariant& params) = 0;
};

} // namespace ktvpokerlib
