#pragma once
// CKtvPokerJurisdictionUIItemDE: the German element of a layout: the container of link buttons, shown and hidden
// as a whole; it handles no messages.

#include <vector>

#include "pokerlib/ui/jurisdiction/TKtvPokerJurisdictionUIItemBase.h"

namespace ktvpokerlib {

struct SKtvJurisdictionObjectsDE {
    libzarn::IDisplayObject* pButtonsContainer = nullptr;
    std::vector<libzarn::IDisplayObject*> vecButtons;
    libzarn::IDisplayObject* Key() const { return pButtonsContainer; }
};

class CKtvPokerJurisdictionUIItemDE : public TKtvPokerJurisdictionUIItemBase<SKtvJurisdictionObjectsDE> {
public:
    ~CKtvPokerJurisdictionUIItemDE() override;

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return MESSAGE_PASSED_ON; }
    void ShowObjects(bool bShow) override;

protected:
    void LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsDE& set) override;
};

} // namespace ktvpokerlib
