/*
 * Declares the record of clock objects that a lookup fills and the item that shows them and passes
 * them their ticks.
 */
#pragma once
// CKtvPokerJurisdictionUIItemEE: the Estonian element of a layout: the login-duration clock ticking every second.

#include "pokerlib/ui/jurisdiction/TKtvPokerJurisdictionUIItemBase.h"

namespace ktvpokerlib {

struct SKtvJurisdictionObjectsEE {
    libzarn::IDisplayObject* pLoginContainer = nullptr;
    libzarn::CTextField* pLoginText = nullptr;
    libzarn::IDisplayObject* pLoginTextObject = nullptr;
    // The container stands for the whole record: while it is null, the record counts as not found
    // and is looked up again.
    libzarn::IDisplayObject* Key() const { return pLoginContainer; }
};

class CKtvPokerJurisdictionUIItemEE : public TKtvPokerJurisdictionClockItem<SKtvJurisdictionObjectsEE> {
public:
    // In milliseconds, so 1000 is one tick a second.
    static constexpr long long CLOCK_PERIOD_MS = 1000;

    ~CKtvPokerJurisdictionUIItemEE() override;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    void ShowObjects(bool bShow) override;

protected:
    void LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsEE& set) override;
};

} // namespace ktvpokerlib
