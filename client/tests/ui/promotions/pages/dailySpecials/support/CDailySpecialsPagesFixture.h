/*
 * Feeds the code under test through the application factory, the way the running client would
 * reach its data: the database is installed there directly, and a service query hands out the
 * helper, which leads to the provider item, which reads the database's daily table. Calendar
 * changes that table and refreshes the item in one step. SetUp installs this process-wide state
 * and TearDown takes it down again, so a derived fixture calls the suite's SetUp before building
 * its stage and releases its views before the suite's TearDown.
 */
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

#include "client/tests/ui/promotions/pages/dailySpecials/support/CDailySpecialsPagesLayouts.h"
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
    // Hands out the address of a member, so the pointer is good only while this database lives.
    // The cast to the interface comes before the conversion to void*, because the caller will read
    // the pointer as that interface. Other tables are left to the base class.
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
        // The tags are pasted into the JSON as they are, so they must be a complete array such as
        // ["daily","big"]. The time is in UTC seconds since 1970, like the events' bounds.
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
    // Points at the public member, so a test can assign it before it creates the page.
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &custom; }
    void Refresh()
    {
        // Builds a new record instead of overwriting the old one, so anyone still sharing the
        // previous one sees no change. A day without an event leaves a null pointer.
        EventRecord record;
        spToday = m_table.GetTodayEventRecord(record) ? std::make_shared<EventRecord>(record) : nullptr;
    }
    // Asks the table at every call, unlike spToday: once the clock has moved, the two can differ
    // until Refresh.
    bool GetTodayEventRecord(EventRecord& record) override { return m_table.GetTodayEventRecord(record); }
    bool GetTomorrowEventRecord(EventRecord& record) override { return m_table.GetTomorrowEventRecord(record); }
    bool GetWeekEvents(std::vector<EventRecord>& vecOut) override { return m_table.GetWeekEvents(0, vecOut); }
    // Returns a reference, so the empty answer has to be a static object. With two links, days 0
    // and 1 get theirs, while 2 or -1 gets the empty one.
    const TKtvString<char>& GetReadMoreLinkByWeekDay(int nDay) override
    {
        static const TKtvString<char> s_strNone;
        return nDay >= 0 && static_cast<size_t>(nDay) < vecLinks.size() ? vecLinks[static_cast<size_t>(nDay)] : s_strNone;
    }
    // Loads nothing and answers false whatever the argument; the counter lets a test see how often
    // it was asked.
    bool RequestLoadWeekTextures(int) override
    {
        ++nWeekTextureRequests;
        return false;
    }

    CKtvVariant custom;
    std::vector<TKtvString<char>> vecLinks;
    int nWeekTextureRequests = 0;

private:
    // Not owned: the table belongs to the database, which must outlive the item whenever the item
    // is used.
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
        // The creator belongs to a singleton and may still know the type from an earlier test, so
        // it is registered only once.
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        // Monday 10:00 UTC, which makes the first entry of a calendar today's and the second
        // tomorrow's.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(MONDAY + 10 * 3600);
        m_spDb = std::make_shared<CDailySpecialsPagesDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        m_upItem = std::make_unique<CTableDailySpecialsItem>(m_spDb->daily);
        m_helper.pDaily = m_upItem.get();
        // Reads m_bHelper at each query, so a test can withdraw the service after SetUp. It
        // captures this fixture and therefore must not be left installed beyond it.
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
        // The argument brings its own brackets: [{"id":3}] becomes {"events":[[{"id":3}]]}, a list
        // holding one week.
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
    // A missing object counts as not visible, so a false result alone doesn't prove that the
    // object exists.
    bool Visible(const std::string& strId) const
    {
        const auto sp = Find(strId);
        return sp && sp->GetVisible();
    }

    // Declared before the item, which refers to its table, so that it is destroyed after it.
    std::shared_ptr<CDailySpecialsPagesDatabase> m_spDb;
    std::unique_ptr<CTableDailySpecialsItem> m_upItem;
    CFakePromotionsHelper m_helper;
    bool m_bHelper = true;
    std::unique_ptr<CScopedDefaultLocalizer> m_upLocalizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
};

} // namespace ktvpokertest
