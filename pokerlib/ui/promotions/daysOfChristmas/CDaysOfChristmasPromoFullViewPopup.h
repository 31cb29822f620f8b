#pragma once
// The advent calendar's full view: a grid with one cell per campaign day (its symbol, cover and number), the
// running week's weekly mission and the additional missions with their counts; closed by its button or backdrop.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CalendarViewTools.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
}

namespace ktvpokerlib {

class IKtvPokerDBMissionsCampaignsTable;

class CDaysOfChristmasPromoFullViewPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_DAYS_OF_PROMO_FULL_VIEW_POPUP_SHOWN = 110272;
    static constexpr int ZRM_KTVPOKERLIB_DAYS_OF_PROMO_FULL_VIEW_POPUP_HIDDEN = 110273;
    static constexpr const char* DAYS_CONTAINER_ID = "daysOfChristmasFullViewPopupItemDayContainer";

    CDaysOfChristmasPromoFullViewPopup();
    ~CDaysOfChristmasPromoFullViewPopup() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // True when the visibility changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetCampaignId(const TKtvString<char>& strId) { m_strCampaignId = strId; }
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateViewData();
    virtual void UpdateAdditionalMissionsData(int64_t nActiveMissionId, const CKtvVariant* pCampaign);
    virtual void UpdateWeeklyMissionsData(int64_t nActiveMissionId, const CKtvVariant* pCampaign);

private:
    struct SItemDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spDay;
        std::shared_ptr<libzarn::IDisplayObject> spCover;
        std::shared_ptr<libzarn::IDisplayObject> spDayOfMonth;
        std::shared_ptr<libzarn::IDisplayObject> spDaySymbol;
    };
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spOuterQuad;
        std::shared_ptr<libzarn::IDisplayObject> spClose;
        std::vector<SItemDisplayObjectsSet> vecDays;
        // The grid's rows this view built into the days container.
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecRows;
        std::vector<calendars::SMissionSlot> vecAdditionalMissions;
        calendars::SMissionSlot weekly;
    };

    void BuildCalendar(libzarn::IStage* pStage, SDisplayObjectsSet& set, int nOrientation);
    // The calendars of both markets share the full view's container: the one showing puts its own rows back in
    // the days container, in place of the other's.
    void ReclaimCalendar(libzarn::IStage* pStage, const SDisplayObjectsSet& set);
    void UpdateDays(int64_t nActive, const CKtvVariant* pCampaign);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    TKtvString<char> m_strCampaignId;
    CKtvVariant m_configuration;
    CKtvVariant m_aDayRowDefinitions[2];
    CKtvVariant m_aDayCellDefinitions[2];
    uint32_t m_uColourDefault = 0xff808080;
    uint32_t m_uColourToday = 0xffffffff;
    calendars::SWeeklyCounts m_weeklyCounts;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    SDisplayObjectsSet* m_pSet = nullptr;
    IKtvPokerDBMissionsCampaignsTable* m_pCampaignsTable = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};

} // namespace ktvpokerlib
