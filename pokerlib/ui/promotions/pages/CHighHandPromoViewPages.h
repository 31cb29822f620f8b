#pragma once
// The high hand promotion's page in the promotions window: the best hold'em and Omaha hands of the running period
// with cards and leader, the countdown to the period's end or to the next start, and the expiry date.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"

namespace libzarn {
class CLangLocalizer;
}

namespace ktvpokerlib {

class IKtvPokerAppDB;
class IKtvPokerDBHighHandPromoTable;
class IKtvPokerTextureServices;

class CHighHandPromoViewPages : public IPromotionPagesView {
public:
    static constexpr const char* PROVIDER_ID = "besthands";
    static constexpr int CLOCK_INTERVAL_MS = 250;
    // From two days on the countdown shows blank cells.
    static constexpr int64_t BLANK_FROM_SECONDS = 2 * 86400;

    // The six cells of a countdown for the seconds left: blank (at or below 0, or two days and more), else the
    // "%02d%02d%02d" text, its first cell (2 while the hours are 0) and whether the hour digits show.
    struct SCountdown {
        bool bBlank = true;
        std::string strText;
        size_t nStartCell = 0;
        bool bHoursShown = false;
    };
    static SCountdown CountdownFor(int64_t nSecondsLeft);
    // The texture of a card of the deck: "<deck>/card-<code>", lower case.
    static TKtvString<char> CardTextureName(const TKtvString<char>& strDeckId, const TKtvString<char>& strCard);

    CHighHandPromoViewPages();
    ~CHighHandPromoViewPages() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override { m_pItem = pItem; }
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();
    virtual void UpdateTimeDigits(bool bToFinish);

private:
    struct SHandItem {
        std::shared_ptr<libzarn::IDisplayObject> spItem;
        std::shared_ptr<libzarn::IDisplayObject> spHandValue;
        std::shared_ptr<libzarn::IDisplayObject> spAlias;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecCards;
    };
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spReadMore;
        std::shared_ptr<libzarn::IDisplayObject> spExpiry;
        std::shared_ptr<libzarn::IDisplayObject> spPhaseActive;
        std::shared_ptr<libzarn::IDisplayObject> spPhaseWaiting;
        std::vector<SHandItem> vecItems;
        std::shared_ptr<libzarn::IDisplayObject> spStartHours;
        std::shared_ptr<libzarn::IDisplayObject> spFinishHours;
        CPromotionPageObjects::DigitCells vecStartCells;
        CPromotionPageObjects::DigitCells vecFinishCells;
    };

    void FindObjects(SObjects& objects);
    void UpdateHands();
    void ShowHand(SHandItem& item, const TKtvString<char>& strHand, const TKtvString<char>& strLeader,
                  const std::vector<TKtvString<char>>& vecCards, const TKtvString<char>& strDeckId);
    void SetClock(bool bRunning);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strPageId;
    CKtvVariant m_aDefinitions[2];
    int m_nClockIntervalMs = CLOCK_INTERVAL_MS;
    IPromotionProviderItem* m_pItem = nullptr;
    std::map<libzarn::IStage*, std::unique_ptr<SObjects>> m_mapObjects;
    SObjects* m_pObjects = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBHighHandPromoTable* m_pTable = nullptr;
    IKtvPokerTextureServices* m_pTextures = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    uint64_t m_nLastPeriodEnd = 0;
    uint64_t m_nLastPeriodStart = 0;
    bool m_bActiveWasVisible = false;
    bool m_bWaitingWasVisible = false;
};

} // namespace ktvpokerlib
