#pragma once
// The promotions window's page of the daily-specials promotion: today's event (title, description with its hours,
// icon, countdown to its start, join button, read-more link), tomorrow's title, and the week view on request.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CDailySpecialsPromoFullView;

namespace libzarn {
class CEventListener;
class CImage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {
class CDigitalDigitCell;
class IKtvPokerDBTournamentsDataTable;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CDailySpecialsPromoViewPage : public ktvpokerlib::IPromotionPagesView {
public:
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW = 110311;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED = 109033;
    static constexpr int ZRM_KTVPOKERLIB_SETTINGS_CHANGED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE = 110294;
    static constexpr const char* DEFAULT_DEF_PREFIX = "defDailySpecialsPromoView";
    static constexpr const char* WEEK_VIEW_CONTAINER = "dailySpecialsFullViewPopup";
    // The countdown shows hours and minutes on its cells; a longer wait shows the largest value they hold.
    static constexpr int COUNTDOWN_CELLS = 4;
    static constexpr int64_t COUNTDOWN_MAX_SECONDS = 99 * 3600 + 59 * 60;
    static constexpr int TOURNAMENT_TABLE_TYPE = 1;

    using EventRecord = ktvpokerlib::IDailySpecialsPromotionProviderItem::EventRecord;

    // The named objects of one stage; any may be missing.
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spTodayEventInfo;
        std::shared_ptr<libzarn::IDisplayObject> spButtonOpenEventView;
        std::shared_ptr<libzarn::IDisplayObject> spReadMoreLink;
        libzarn::CImage* pImageEvent = nullptr;
        libzarn::ITextField* pTextEventTitle = nullptr;
        libzarn::ITextField* pTextEventDescription = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spTomorrowEvent;
        libzarn::ITextField* pTextTomorrowEventTitle = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spGameStartCountdown;
        std::vector<ktvpokerlib::CDigitalDigitCell*> vecCountdownDigits;
        // The objects behind the raw members, so that they live as long as the set.
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecHeld;
    };

    // Takes the default localizer.
    CDailySpecialsPromoViewPage();
    ~CDailySpecialsPromoViewPage() override;
    CDailySpecialsPromoViewPage(const CDailySpecialsPromoViewPage&) = delete;
    CDailySpecialsPromoViewPage& operator=(const CDailySpecialsPromoViewPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // False without item, container (or its id or stage), definitions, the daily-specials provider item or a
    // required definition; false when created before.
    bool Create(ktvpokerlib::IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnNotifyParentViewClosing() override {}
    void SetPromotionProviderItem(ktvpokerlib::IPromotionProviderItem*) override {}
    bool HasContextView() const override { return false; }
    bool IsContextViewVisible() const override { return false; }
    int GetViewPagesCount() const override { return 1; }
    int GetCurrentDetailsPage() const override { return -1; }
    bool HasProgressiveDetailsPages() const override { return false; }
    int GetCompletedProgressItemNo() const override { return -1; }
    bool GetProgressiveDetailPagesAbbreviations(std::vector<TKtvString<char>>&) const override { return false; }
    int GetCustomButtonMessageId() const override { return m_nCustomButtonMessageId; }
    const CKtvVariant& GetCustomButtonMessageParams() const override { return EmptyVariant(); }
    const TKtvString<char>& GetCustomButtonLabelText() const override;
    const CKtvVariant& GetCustomButtonProperties() const override { return EmptyVariant(); }
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    // The countdown text of a wait: "%02d%02d" of hours and started minutes, at most "9959"; "0000" when over.
    static TKtvString<char> CountdownText(int64_t nSecondsLeft);
    static void FillCountdownText(int64_t nSecondsLeft, char (&szText)[COUNTDOWN_CELLS + 1]);
    // Of the tournaments' "time" values within [from, to], the earliest and the latest; unchanged when none.
    static void NarrowToTournamentHours(const std::vector<CKtvVariant>& vecTournaments, int64_t& nFrom, int64_t& nTo);
    // The week view once opened; null before.
    CDailySpecialsPromoFullView* GetWeekView() const { return m_spWeekView.get(); }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();
    virtual void UpdateGameStartCountdownValue();
    virtual void OnReadMoreLinkClicked();
    virtual void OpenPromoFullView(const CKtvVariant& payload);
    virtual void UpdateEventDescriptionText();

private:
    bool ReadDefinitions(ktvpokerlib::IPromotionProviderItem* pItem, CKtvObject& definitions);
    void AssignChildren(__SDisplayObjectsSet__& set, int nOrientation);
    void StopCountdown();
    void OnJoinClicked();
    int PassOn(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    std::shared_ptr<EventRecord> TodayEvent();
    TKtvString<char> FormatLangId(const CKtvVariant* pFormat, int32_t nEventId) const;
    int OrientationIndex(int nOrientation) const { return nOrientation == 2 ? 1 : 0; }

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvVariant m_varPageDefinitions[2];
    CKtvVariant m_varConfiguration;
    CKtvVariant m_varLangIdEventTitle;
    CKtvVariant m_varLangIdEventDescription;
    CKtvVariant m_varLangIdEventDescriptionNonMonetary;
    CKtvVariant m_varLangIdCustomButtonLabel;
    CKtvObject* m_pDefinitions = nullptr;
    int m_nCustomButtonMessageId = ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spReadMoreListener;
    mutable TKtvString<char> m_strCustomButtonLabel;
    ktvpokerlib::IDailySpecialsPromotionProviderItem* m_pDailyItem = nullptr;
    ktvpokerlib::IPromotionProviderItem* m_pItem = nullptr;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
    std::shared_ptr<ktvpokerlib::IKtvPokerDBTournamentsDataTable> m_spTournaments;
    std::weak_ptr<EventRecord> m_wpTodayEvent;
    std::shared_ptr<CDailySpecialsPromoFullView> m_spWeekView;
    // Set while the read-more listener lives, so that a touch after the page went is ignored.
    std::shared_ptr<CDailySpecialsPromoViewPage*> m_spLifeline;
};
