/*
 * Stands up what a schedule provider reads and draws on, hands tests ready providers, and takes it
 * all down in an order that keeps a running worker from outliving its stage. A test usually fills
 * m_db, calls Make for a provider built from generated definitions, lets a pass finish and reads
 * the rows back through Ids. The providers share one owner, whose stage pointer is set at the end
 * of SetUp and cleared in TearDown. Database, services, formatter, texts and clock are
 * process-wide, so tests using this fixture cannot run side by side in one process.
 */
#pragma once
// A fixture for the schedule provider: the framework up, a headless stage for the page, the server time fixed,
// the euro formatter, the texts the rows read, and providers made from a small row layout of the tests' own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/tests/lobby/gamesSelector/pages/mttGames/schedule/support/CScheduleTestBench.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace ktvclienttest {

class CScheduleSuite : public ktvpokertest::CFrameworkSuite {
protected:
    using Provider = CLobbyGamesSelectorMttListDataProvider;
    static constexpr int64_t NOON = 1767268800; // 2026-01-01 12:00:00 UTC
    // These eight values appear again in decimal in the "colors" of Definitions (0xFF000001 is
    // 4278190081), so change both together. They all differ, so a check can tell which entry a row
    // took its colour from.
    static constexpr uint32_t COLOR_DEFAULT = 0xFF000001;
    static constexpr uint32_t COLOR_AVAILABLE = 0xFF000002;
    static constexpr uint32_t COLOR_LATE_REG = 0xFF000003;
    static constexpr uint32_t COLOR_CLOSED = 0xFF000004;
    static constexpr uint32_t COLOR_EVEN = 0xFF000005;
    static constexpr uint32_t COLOR_ODD = 0xFF000006;
    static constexpr uint32_t COLOR_ELEMENTS1 = 0xFF000007;
    static constexpr uint32_t COLOR_ELEMENTS2 = 0xFF000008;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOON);
        m_spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // A failed assertion leaves SetUp here with m_upHarness still null. The test body is then
        // skipped but TearDown still runs, and it copes with the null harness.
        ASSERT_TRUE(Localizer()->LoadBuffer(TEXTS, "en_US", true));
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_owner.m_pStage = m_upHarness->Stage();
    }
    void TearDown() override
    {
        // Providers go first: dropping the last reference runs the destructor, which joins a
        // running worker, and that worker may still need the stage. The owner's pointer is cleared
        // next so that it never refers to a stage the harness has destroyed.
        m_vecProviders.clear();
        m_owner.m_pStage = nullptr;
        m_upHarness.reset();
        Localizer()->LoadBuffer("{}", "en_US", true);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    static libzarn::CLangLocalizer* Localizer()
    {
        return libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    }

    // The definitions under the prefix "sched": the configuration's extra entries as text (", "-led), with or
    // without the empty row.
    CKtvObject& Definitions(const std::string& strConfig = "", bool bEmptyRow = true)
    {
        // Layout and paths come from the same key array, so a child's position matches its path:
        // the third key becomes the third child and gets the path "2".
        const std::string strNormal = RowLayout(Provider::NORMAL_ROW_PATH_KEYS.data(), Provider::NORMAL_ROW_PATHS);
        const std::string strExpanded =
            RowLayout(Provider::EXPANDED_ROW_PATH_KEYS.data(), Provider::EXPANDED_ROW_PATHS);
        const std::string strPaths = RowPaths(Provider::NORMAL_ROW_PATH_KEYS.data(), Provider::NORMAL_ROW_PATHS);
        const std::string strExpandedPaths =
            RowPaths(Provider::EXPANDED_ROW_PATH_KEYS.data(), Provider::EXPANDED_ROW_PATHS);
        // strConfig lands right after the closed "textures" object, still inside the
        // configuration, which is why it must begin with a comma, as in , "staticFilter":
        // {"__favorites": true}. Both orientations share the same paths.
        const std::string strText = R"({"schedDataProviderConfig": {
            "childrenPatterns": {"portrait": )" + strPaths + R"(, "landscape": )" + strPaths + R"(},
            "childrenPatternsExpandedRow": {"portrait": )" + strExpandedPaths + R"(, "landscape": )" +
                                    strExpandedPaths + R"(},
            "colors": {"firstColumnDefaultBack": 4278190081, "firstColumnAvailableBack": 4278190082,
                "firstColumnLateRegBack": 4278190083, "firstColumnClosedRegBack": 4278190084,
                "itemBackEven": 4278190085, "itemBackOdd": 4278190086, "itemElementsSet1Default": 4278190087,
                "itemElementsSet2Default": 4278190088},
            "textures": {"flip": "texFlip", "hyper": "texHyper", "qualifier": "texQualifier", "slow": "texSlow",
                "turbo": "texTurbo", "bountyTypeDefault": "texBounty", "bountyTypeJPPKO": "texJackpot"})" +
                                    strConfig + R"(},
            "schedDataProviderItemLandscape": )" + strNormal + R"(,
            "schedDataProviderExpandedItemLandscape": )" + strExpanded +
                                    (bEmptyRow ? R"(, "schedDataProviderEmptyItemLandscape": {"type": "quad"})"
                                               : "") +
                                    "}";
        // Kept in a member so that the returned reference outlives the call. The next call
        // replaces the content behind that same reference.
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strText);
        return m_definitions;
    }
    // A provider of the owner, initialised from the definitions.
    std::shared_ptr<Provider> Make(const std::string& strConfig = "", bool bEmptyRow = true)
    {
        // The provider gets a plain pointer to the fixture's owner and must not outlive the
        // fixture.
        auto spProvider = std::make_shared<Provider>(&m_owner);
        EXPECT_TRUE(spProvider->Initialize(&Definitions(strConfig, bEmptyRow), "sched"));
        // This second reference keeps the provider alive after the test drops its own. A test of
        // the destructor has to clear m_vecProviders too.
        m_vecProviders.push_back(spProvider);
        return spProvider;
    }
    // The "trid" of every data row in order (0 for the expanded and the empty row).
    static std::vector<uint64_t> Ids(Provider& provider)
    {
        std::vector<uint64_t> vec;
        // The count is read once and the rows one by one with no lock taken here, so let the
        // worker finish its pass first. Two tournaments pushed as 5000 and 5001 give 5000, 5001,
        // 0.
        const int nCount = provider.GetCount();
        for (int n = 0; n < nCount; ++n)
            vec.push_back(provider.GetTournamentId(n));
        return vec;
    }
    // Text of a minute offset from noon.
    static std::string At(int nMinutes) { return std::to_string(NOON + 60LL * nMinutes); }

    static constexpr const char* TEXTS = R"({
        "scheduleNew": {"starts": "Starts", "startsIn": "Starts in", "ranFor": "Ran for", "runningFor": "Running for",
            "lateRegEnds": "Late reg ends",
            "expandedRow": {"estimatedPrizepoolBounty": "Est. prize pool", "prizepoolBounty": "Prize pool",
                "bountyProgressive": "{0}% progressive"}},
        "schedule": {"regClosesIn": "Reg closes in", "freeroll": "Freeroll"},
        "units": {"h": "h", "m": "m"},
        "table": {"dialogs": {"tournamentRebuy": {"chips": "{0} chips"}}},
        "common": {"text": {"maxShort": "MAX", "notAvailableAbbrev": "n/a",
            "monthAbbrev": {"month1": "Jan", "month2": "Feb", "month3": "Mar", "month4": "Apr", "month5": "May",
                "month6": "Jun", "month7": "Jul", "month8": "Aug", "month9": "Sep", "month10": "Oct",
                "month11": "Nov", "month12": "Dec"}},
            "gameType": {"omaha": "Omaha", "texas": "Hold'em"}}})";

    // The constructors of m_db and m_services install themselves in the application factory, so
    // both are in place before SetUp runs and stay until after TearDown.
    CScheduleTestDatabase m_db;
    CScheduleServices m_services;
    CScheduleOwner m_owner;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            ktvpokertest::Json(R"({"euro": {"default": {"currency": "EUR{amount}"}}})"));
    CKtvObject m_definitions;
    std::vector<std::shared_ptr<Provider>> m_vecProviders;
};

} // namespace ktvclienttest
