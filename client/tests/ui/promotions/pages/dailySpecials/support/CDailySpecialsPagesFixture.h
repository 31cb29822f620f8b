#pragma once
// What the daily-specials page and week view tests share: the real daily-specials table filled from a
// "getdailyspecials" payload and the real tournaments table behind the application database, a provider item
// reading that table, a promotions helper offering it, the default localizer, the frozen server clock in a fixed
// zone, and a harness stage with the window's pages container and the week view's popup container.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {

// The daily-specials database with the real tournaments table.
class CDailySpecialsPagesDatabase : public CDailySpecialsTestDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&realTournaments);
            return true;
        }
        return CDailySpecialsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    // A tournament as the server describes it.
    void AddTournament(uint64_t nId, int64_t nTime, const char* pszTags)
    {
        CKtvVariant wrapper(CKtvVariant::VariantMap{});
        wrapper.AddToMap("trid", static_cast<unsigned long long>(nId));
        wrapper.AddToMap("rules", Json(("{\"trid\":" + std::to_string(nId) + ",\"tname\":\"T\",\"tournamentType\":\"MTT\",\"time\":" +
                                        std::to_string(nTime) + ",\"buyIn\":100,\"maximumPlayers\":90,\"tournamentTags\":" +
                                        pszTags + "}")
                                           .c_str()));
        realTournaments.Update(wrapper, "rules", 0.0);
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable realTournaments;
};

// The provider item over the real daily-specials table: today's record is kept until Refresh, as the provider
// keeps it until its schedule changes.
class CTableDailySpecialsItem : public CFakeDailySpecialsItem {
public:
    explicit CTableDailySpecialsItem(ktvpokerlib::IKtvPokerDBDailySpecialsPromo& table) : m_table(table) {}
    bool GetPromotionProviderItemId(TKtvString<char>& strOut) override
    {
        strOut = "dailyspecials";
        return true;
    }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &custom; }
    void Refresh()
    {
        EventRecord record;
        spToday = m_table.GetTodayEventRecord(record) ? std::make_shared<EventRecord>(record) : nullptr;
    }
    bool GetTodayEventRecord(EventRecord& record) override { return m_table.GetTodayEventRecord(record); }
    bool GetTomorrowEventRecord(EventRecord& record) override { return m_table.GetTomorrowEventRecord(record); }
    bool GetWeekEvents(std::vector<EventRecord>& vecOut) override { return m_table.GetWeekEvents(0, vecOut); }
    const TKtvString<char>& GetReadMoreLinkByWeekDay(int nDay) override
    {
        static const TKtvString<char> s_strNone;
        return nDay >= 0 && static_cast<size_t>(nDay) < vecLinks.size() ? vecLinks[static_cast<size_t>(nDay)] : s_strNone;
    }
    bool RequestLoadWeekTextures(int) override
    {
        ++nWeekTextureRequests;
        return false;
    }

    CKtvVariant custom;
    std::vector<TKtvString<char>> vecLinks;
    int nWeekTextureRequests = 0;

private:
    ktvpokerlib::IKtvPokerDBDailySpecialsPromo& m_table;
};

class CDailySpecialsPagesSuite : public CFrameworkSuite {
protected:
    static constexpr int64_t MONDAY = 1773014400; // 2026-03-09 00:00:00 UTC
    static constexpr int64_t DAY = 86400;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(MONDAY + 10 * 3600);
        m_spDb = std::make_shared<CDailySpecialsPagesDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        m_upItem = std::make_unique<CTableDailySpecialsItem>(m_spDb->daily);
        m_helper.pDaily = m_upItem.get();
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0 || !m_bHelper)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_upLocalizer = std::make_unique<CScopedDefaultLocalizer>();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        m_upHarness.reset();
        m_upLocalizer.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    // The week from Monday: one event record per entry (an id of 0 or less: a day without an event).
    void Calendar(const std::string& strWeek)
    {
        m_spDb->daily.Update(Json(("{\"events\":[" + strWeek + "]}").c_str()));
        m_upItem->Refresh();
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strId) const { return m_upHarness->Find(strId); }
    std::string TextOf(const std::string& strId) const
    {
        const auto sp = Find(strId);
        auto* pText = sp ? static_cast<libzarn::ITextField*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)) : nullptr;
        return pText ? pText->GetText().c_str() : "<none>";
    }
    std::string LangIdOf(const std::string& strId) const
    {
        const auto sp = Find(strId);
        auto* pText = sp ? static_cast<libzarn::ITextField*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)) : nullptr;
        return pText ? pText->GetTextLangId().c_str() : "<none>";
    }
    bool Visible(const std::string& strId) const
    {
        const auto sp = Find(strId);
        return sp && sp->GetVisible();
    }

    std::shared_ptr<CDailySpecialsPagesDatabase> m_spDb;
    std::unique_ptr<CTableDailySpecialsItem> m_upItem;
    CFakePromotionsHelper m_helper;
    bool m_bHelper = true;
    std::unique_ptr<CScopedDefaultLocalizer> m_upLocalizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
};

// The week view's popup container "dsw" (tag naming "dswConfig") with its named objects and seven day items; each
// item: 0 no-event object, 1 glow image, 2 banner, 3 header image, 4 decorative line, 5 header, 6 description and
// 7 label texts.
inline std::string WeekViewTree(int nItems = 7)
{
    std::string str = R"({"type": "framelayout", "id": "dailySpecialsFullViewPopup", "width": 700, "height": 300,
        "visible": false, "tag": {"configurationDefId": "dswConfig"}, "children": [
        {"type": "quad", "id": "dailySpecialsFullViewPopupOuterQuad", "width": 700, "height": 300, "touchable": true},
        {"type": "button", "id": "dailySpecialsFullViewPopupButtonClose", "width": 20, "height": 20},
        {"type": "framelayout", "id": "dailySpecialsFullViewPopupSelectedEventDataLayout", "children": [
            {"type": "text", "id": "dailySpecialsFullViewPopupTextSelectedEventName", "width": 200, "height": 20},
            {"type": "text", "id": "dailySpecialsFullViewPopupTextSelectedEventDescription", "width": 300, "height": 20}]},
        {"type": "framelayout", "id": "dailySpecialsFullViewPopupReadMoreLinkContainer", "width": 60, "height": 20})";
    for (int n = 0; n < nItems; ++n) {
        const std::string strId = "dailySpecialsFullViewPopupEventItem" + std::to_string(n);
        str += R"(, {"type": "framelayout", "id": ")" + strId + R"(", "x": )" + std::to_string(10 + 95 * n) +
               R"(, "y": 40, "width": 90, "height": 200, "touchable": true, "children": [
            {"type": "framelayout", "id": ")" + strId + R"(NoEvent", "width": 90, "height": 20},
            {"type": "image", "id": ")" + strId + R"(Glow", "width": 90, "height": 200, "visible": false},
            {"type": "image", "id": ")" + strId + R"(Banner", "width": 90, "height": 160},
            {"type": "image", "id": ")" + strId + R"(Header", "width": 90, "height": 20},
            {"type": "image", "id": ")" + strId + R"(Line", "width": 90, "height": 2},
            {"type": "text", "id": ")" + strId + R"(HeaderText", "width": 90, "height": 20},
            {"type": "text", "id": ")" + strId + R"(Description", "width": 90, "height": 20},
            {"type": "text", "id": ")" + strId + R"(Label", "width": 90, "height": 20}]})";
    }
    return str + "]}";
}

// The page's and the week view's definitions; the page's configuration takes the extra keys given.
inline std::string DailySpecialsDefinitions(const std::string& strPageExtra = "", const std::string& strWeekExtra = "")
{
    const std::string strPatterns = R"({"containerTodayEventInfo": "0", "textEventTitle": "0/0",
        "textEventDescription": "0/1", "imageEvent": "0/2", "buttonOpenEventView": "0/3", "readMoreLinkContainer": "0/4",
        "containerGameStartCountdown": "0/5", "objectsGameStartCountdownDigits": ["0", "1", "2", "3"],
        "containerTomorrowEvent": "1", "textTomorrowEventTitle": "1/0"})";
    const std::string strItemPatterns = R"({"containerNoEventObj": "0", "imageItemGlowEffect": "1", "imageBanner": "2",
        "imageBannerHeader": "3", "imageDecorativeLines": ["4"], "textBannerHeader": "5", "textBannerDescription": "6",
        "textBannerLabel": "7"})";
    std::string strCells;
    for (int n = 0; n < 4; ++n)
        strCells += std::string(n ? "," : "") + R"({"type": "digitaldigit", "id": "dsDigit)" + std::to_string(n) +
                    R"(", "width": 10, "height": 20})";
    return R"({"defDailySpecialsPromoViewConfiguration": {"langIdFormatEventTitle": "dailySpecials.title.event%d",
        "langIdFormatEventDescription": "dailySpecials.description.event%d",
        "langIdFormatEventDescriptionNonMonetary": "dailySpecials.description.eventNonMonetary%d",
        "langIdPageHeaderCustomButtonLabel": "dailySpecials.header.button",
        "childrenPatterns": {"landscape": )" +
           strPatterns + R"(, "portrait": )" + strPatterns + "}" + strPageExtra + R"(},
    "defDailySpecialsPromoViewLandscape": {"type": "framelayout", "id": "dsPage", "width": 400, "height": 300, "children": [
        {"type": "framelayout", "id": "dsToday", "children": [
            {"type": "text", "id": "dsTitle", "width": 200, "height": 20},
            {"type": "text", "id": "dsDescription", "width": 300, "height": 20},
            {"type": "image", "id": "dsIcon", "width": 40, "height": 40},
            {"type": "button", "id": "dsJoin", "width": 60, "height": 20},
            {"type": "framelayout", "id": "dsReadMore", "width": 60, "height": 20},
            {"type": "linearlayout", "id": "dsCountdown", "children": [)" +
           strCells + R"(]}]},
        {"type": "framelayout", "id": "dsTomorrow", "children": [{"type": "text", "id": "dsTomorrowTitle", "width": 200, "height": 20}]}]},
    "dswConfig": {"eventsData": {"default": {"colorDecorativeLines": 4278190335}, "3": {"colorDecorativeLines": 4294901760,
        "colorBannerTextLabel": 4278255360, "langIdBannerTextLabel": "dailySpecialsFullView.label.hot"}},
        "colorBannerHeaderNormal": 4286611584, "colorBannerHeaderTextNormal": 4294967295,
        "colorBannerHeaderToday": 4294944000, "colorBannerHeaderTextToday": 4278190080,
        "itemChildrenPatterns": {"landscape": )" +
           strItemPatterns + R"(, "portrait": )" + strItemPatterns + "}" + strWeekExtra + "}}";
}

} // namespace ktvpokertest
