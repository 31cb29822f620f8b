#pragma once
// CKtvPokerJurisdictionUIItemNL: the Dutch elements of a layout: the euro balance (rewritten on every balance
// update while shown), the login-duration clock ticking every 500 ms and the link buttons.

#include <memory>
#include <vector>

#include "pokerlib/ui/jurisdiction/TKtvPokerJurisdictionUIItemBase.h"

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class IKtvPokerDBBalanceTable;

struct SKtvJurisdictionObjectsNL {
    libzarn::IDisplayObject* pBalanceContainer = nullptr;
    libzarn::CTextField* pBalanceText = nullptr;
    libzarn::IDisplayObject* pLoginContainer = nullptr;
    libzarn::CTextField* pLoginText = nullptr;
    libzarn::IDisplayObject* pLoginTextObject = nullptr;
    libzarn::IDisplayObject* pButtonsContainer = nullptr;
    std::vector<libzarn::IDisplayObject*> vecButtons;
    libzarn::IDisplayObject* Key() const { return pBalanceContainer; }
};

class CKtvPokerJurisdictionUIItemNL : public TKtvPokerJurisdictionClockItem<SKtvJurisdictionObjectsNL> {
public:
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
    static constexpr long long CLOCK_PERIOD_MS = 500;

    // Looks up the balance table and the currency formatter.
    CKtvPokerJurisdictionUIItemNL();
    ~CKtvPokerJurisdictionUIItemNL() override;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    void ShowObjects(bool bShow) override;
    virtual void UpdateBalanceUI();

protected:
    void LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsNL& set) override;

private:
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_pCurrencyFormatter;
    // Keeps the tables alive while the item reads them.
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
};

} // namespace ktvpokerlib
