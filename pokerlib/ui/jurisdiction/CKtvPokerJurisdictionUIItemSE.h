#pragma once
// CKtvPokerJurisdictionUIItemSE: the Swedish elements of a layout: the login-duration clock ticking every second
// and the link buttons.

#include <vector>

#include "pokerlib/ui/jurisdiction/TKtvPokerJurisdictionUIItemBase.h"

namespace ktvpokerlib {

struct SKtvJurisdictionObjectsSE {
    libzarn::IDisplayObject* pButtonsContainer = nullptr;
    libzarn::IDisplayObject* pLoginContainer = nullptr;
    libzarn::CTextField* pLoginText = nullptr;
    libzarn::IDisplayObject* pLoginTextObject = nullptr;
    std::vector<libzarn::IDisplayObject*> vecButtons;
    libzarn::IDisplayObject* Key() const { return pLoginContainer; }
};

class CKtvPokerJurisdictionUIItemSE : public TKtvPokerJurisdictionClockItem<SKtvJurisdictionObjectsSE> {
public:
    static constexpr long long CLOCK_PERIOD_MS = 1000;

    ~CKtvPokerJurisdictionUIItemSE() override;

    // The clock ticks whether or not the layout has link buttons.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    void ShowObjects(bool bShow) override;

protected:
    void LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsSE& set) override;
};

} // namespace ktvpokerlib
