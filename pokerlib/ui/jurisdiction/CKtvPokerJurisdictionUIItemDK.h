#pragma once
// CKtvPokerJurisdictionUIItemDK: the Danish elements of a layout: the login-duration clock ticking every second
// (in the extended top bar outside landscape), the link buttons and the extended top bar.

#include <vector>

#include "pokerlib/ui/jurisdiction/TKtvPokerJurisdictionUIItemBase.h"

namespace ktvpokerlib {

struct SKtvJurisdictionObjectsDK {
    libzarn::IDisplayObject* pButtonsContainer = nullptr;
    libzarn::IDisplayObject* pLoginContainer = nullptr;
    libzarn::CTextField* pLoginText = nullptr;
    libzarn::IDisplayObject* pLoginTextObject = nullptr;
    std::vector<libzarn::IDisplayObject*> vecButtons;
    libzarn::IDisplayObject* pTopBarContainer = nullptr;
    libzarn::IDisplayObject* Key() const { return pLoginContainer; }
};

class CKtvPokerJurisdictionUIItemDK : public TKtvPokerJurisdictionClockItem<SKtvJurisdictionObjectsDK> {
public:
    static constexpr long long CLOCK_PERIOD_MS = 1000;

    ~CKtvPokerJurisdictionUIItemDK() override;

    // The clock ticks whether or not the layout has link buttons.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    void ShowObjects(bool bShow) override;

protected:
    void LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsDK& set) override;
};

} // namespace ktvpokerlib
