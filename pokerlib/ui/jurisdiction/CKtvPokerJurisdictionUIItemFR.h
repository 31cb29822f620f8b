#pragma once
// CKtvPokerJurisdictionUIItemFR: the French elements of a layout: the session time counter coloured by the time
// left (shown with the top bar and the interdiction entry only while a limit is set), the link buttons, and clicks
// on the counter and the interdiction entry that ask the host for their information popups.

#include <memory>
#include <vector>

#include "pokerlib/ui/jurisdiction/TKtvPokerJurisdictionUIItemBase.h"

namespace ktvpokerlib {

class IKtvPokerDBTimeLimitFr;

struct SKtvJurisdictionObjectsFR {
    libzarn::IDisplayObject* pButtonsContainer = nullptr;
    std::vector<libzarn::IDisplayObject*> vecButtons;
    libzarn::IDisplayObject* pCounterContainer = nullptr;
    libzarn::IDisplayObject* pCounterWidget = nullptr;
    libzarn::CTextField* pCounterText = nullptr;
    libzarn::IDisplayObject* pTopBarContainer = nullptr;
    libzarn::IDisplayObject* pInterdictionContainer = nullptr;
    // Looked up again while neither the counter nor the buttons container was found.
    libzarn::IDisplayObject* Key() const { return pCounterContainer ? pCounterContainer : pButtonsContainer; }
};

class CKtvPokerJurisdictionUIItemFR : public TKtvPokerJurisdictionUIItemBase<SKtvJurisdictionObjectsFR> {
public:
    static constexpr int ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED = 108727;
    static constexpr int ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW = 110263;
    static constexpr int ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOW = 110286;
    static constexpr const char* TIME_LIMIT_COLORS_KEY = "timeLimitColors";

    // Looks up the time-limit table.
    CKtvPokerJurisdictionUIItemFR();
    ~CKtvPokerJurisdictionUIItemFR() override;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    void ShowObjects(bool bShow) override;
    // The elapsed time the server last sent, coloured by the first step that holds the time left.
    virtual void UpdateTimeElapsedText();

    const std::vector<std::shared_ptr<CKtvVariant>>& GetTimeLimitColors() const { return m_vecTimeLimitColors; }

protected:
    void LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsFR& set) override;

private:
    IKtvPokerDBTimeLimitFr* m_pTimeLimitTable = nullptr;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecTimeLimitColors;
    // Keeps the table alive while the item reads it.
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
};

} // namespace ktvpokerlib
