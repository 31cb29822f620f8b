#pragma once
// The welcome page of today's daily-specials event: its name, description, icon, start and end (or the first and
// last starts of its tournaments), a read-more link and the join and full-view buttons, which close the screen.

#include <array>
#include <memory>

#include "client/lobby/welcome/CTalvekWelcomeScreenPageBase.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"

namespace libzarn {
class CEventListener;
class IEvent;
class IImage;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvPokerAppDB;
class IKtvPokerDBTournamentsDataTable;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CTalvekWelcomeScreenDailySpecialsPage : public CTalvekWelcomeScreenPageBase {
public:
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW = 110311;
    static constexpr const char* TIME_FORMAT = "%H:%M";
    using EventRecord = ktvpokerlib::IDailySpecialsPromotionProviderItem::EventRecord;

    CTalvekWelcomeScreenDailySpecialsPage();
    ~CTalvekWelcomeScreenDailySpecialsPage() override;

    // While shown, 514 from the event button posts the join message (when it can be prepared) and 210291, from
    // the full-view button 110311 and 210291 (0); the rest goes to the base.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // With today's event: "textDoNotShow" with the event's localised name for "{0}".
    bool GetDoNotShowCheckBoxTextLabel(TKtvString<char>& strText) override;
    // Opens the item's read-more link for today (https only, through the application's links).
    void OnReadMoreLinkClicked(libzarn::IEvent* pEvent);
    void UpdatePageContentUI() override;

    bool GetExcludeStarted() const { return m_bExcludeStarted; }
    bool GetExcludeFinished() const { return m_bExcludeFinished; }

protected:
    void AssignInjectableObjects(int nOrientation) override;
    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    bool CreateInjectableObjects(CKtvObject* pDefinitions) override { return CreateInjectableObjectsGeneric(pDefinitions); }

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContentRoot;
        std::shared_ptr<libzarn::IDisplayObject> spEventName;
        std::shared_ptr<libzarn::IDisplayObject> spEventDescription;
        std::shared_ptr<libzarn::IDisplayObject> spEventIcon;
        std::shared_ptr<libzarn::IDisplayObject> spStartsLabel;
        std::shared_ptr<libzarn::IDisplayObject> spStartsValue;
        std::shared_ptr<libzarn::IDisplayObject> spEndsLabel;
        std::shared_ptr<libzarn::IDisplayObject> spEndsValue;
        std::shared_ptr<libzarn::IDisplayObject> spOpenFullViewButton;
        std::shared_ptr<libzarn::IDisplayObject> spOpenEventViewButton;
        std::shared_ptr<libzarn::IDisplayObject> spReadMoreLink;
    };
    // The counted tournaments of a tournament event: how many, the earliest and the latest start.
    struct STournamentStarts {
        int nCount = 0;
        int64_t nFirst = 0;
        int64_t nLast = 0;
    };

    std::shared_ptr<EventRecord> TodayEventRecord();
    TKtvString<char> Localised(const TKtvString<char>& strLabel) const;
    TKtvString<char> EventLabel(const char* pszFormat, int32_t nEventId) const;
    void UpdateDescription(const EventRecord& record);
    void UpdateTimes(const EventRecord& record);
    STournamentStarts CountTournaments(const EventRecord& record) const;
    static void SetLine(libzarn::IDisplayObject* pLabel, const char* pszLabelId, libzarn::IDisplayObject* pValue,
                        int64_t nTime, bool bVisible);

    bool m_bExcludeStarted = false;
    bool m_bExcludeFinished = false;
    std::array<SDisplayObjectsSet, 2> m_sets;
    SDisplayObjectsSet* m_pSet = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spReadMoreListener;
    ktvpokerlib::IDailySpecialsPromotionProviderItem* m_pProviderItem = nullptr;
    ktvpokerlib::IPromotionsHelperService* m_pPromotionsHelper = nullptr;
    std::weak_ptr<EventRecord> m_wpTodayRecord;
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    // Keeps the database that owns the tournaments table alive while the page uses it.
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> m_spDatabase;
};
