// The application's table kinds: the tables manager's module name for each kind of table is the name of an
// application class whose factory makes a module of that kind, the application accepts each name, and the
// multiplier table remembers the queue of a started draw as the last played game.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "client/app/CTalvekApp.h"
#include "client/tables/CCashGameTable.h"
#include "client/tables/CReplayerTable.h"
#include "client/tables/CSngPokerTable.h"
#include "client/tables/CTalvekTablesManager.h"
#include "client/tables/CVortan20CashGameTable.h"
#include "client/tables/CZentrixTable.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace {

using ktvpokerlib::IKtvPokerTable;
using ktvpokerlib::IKtvPokerTablesManager;
using Factory = std::shared_ptr<libzarn::IGameModule> (*)();

// User settings that keep what is set.
class CSettingsTable : public ktvpokerlib::IKtvCommonDBUserSettingsTable {
public:
    // A missing key returns false and leaves valueOut as the caller had it; a found one is copied
    // out, so changing the result never alters the stored settings through the assignment itself.
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        const CKtvVariant* pValue = ktvpokerlib::dbread::Find(m_values, strKey.c_str());
        if (!pValue)
            return false;
        valueOut = *pValue;
        return true;
    }
    // The multiplier test stores twice under "lastPlayedZentrix", the seeded list and then the
    // table's own, and reads the second one back, so the value set last has to win.
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override
    {
        m_values.AddToMap(strKey.c_str(), value);
    }
    // Bulk updates are refused and their content is dropped: m_values changes through SetValue
    // alone.
    bool UpdateSettings(const CKtvVariant&, bool) override { return false; }
    CKtvVariant m_values;
};

// Serves the user settings table and nothing else; any other table id is answered with false and
// ppTable is left untouched.
class CSettingsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // The pointer handed out refers to the member below, so it is good only while this database
    // lives. It is cast to the interface before it becomes a void*, because the receiver can only
    // cast it back to the type the id stands for.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Ids are compared by content, since equal literals need not share an address.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
        return true;
    }
    CSettingsTable m_settings;
};

class TableModulesTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The application factory is static and would carry a test's database into the next test, so
    // it is emptied before the framework itself is taken down.
    void TearDown() override
    {
        CKtvPokerLibApplicationFactory::Reset();
        CFrameworkSuite::TearDown();
    }
};

TEST_F(TableModulesTest, EveryTableKindOpensAnApplicationClassByItsModuleName)
{
    // One row per table class: the name and factory the class offers, and what a module made by
    // that factory must turn out to be.
    struct SKind {
        const char* pszName;
        const char* pszModule;
        Factory fnFactory;
        // The target of a dynamic_cast is fixed at compile time, so each row brings its own check
        // instead of a type value.
        std::function<bool(libzarn::IGameModule*)> fnIsClass;
        // POKER_TABLE_TYPE_NONE means that the type is not compared for this row; the replayer
        // uses it.
        ktvpokerlib::ePokerTableTypes eTableType;
    };
    // The plain and the levelled cash game rows expect the same table type, so the type check
    // alone could not tell their modules apart; the class check covers that.
    const SKind aKinds[] = {
        {"cash game", CCashGameTable::GetGameModuleName(), &CCashGameTable::CreateCashGameTableGameModule,
         [](libzarn::IGameModule* p) { return dynamic_cast<CCashGameTable*>(p) != nullptr; },
         ktvpokerlib::POKER_TABLE_TYPE_CASH},
        {"multiplier", CZentrixTable::GetGameModuleName(), &CZentrixTable::CreateZentrixTableGameModule,
         [](libzarn::IGameModule* p) { return dynamic_cast<CZentrixTable*>(p) != nullptr; },
         ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX},
        {"sit-and-go", CSngPokerTable::GetGameModuleName(), &CSngPokerTable::CreateSngPokerTableGameModule,
         [](libzarn::IGameModule* p) { return dynamic_cast<CSngPokerTable*>(p) != nullptr; },
         ktvpokerlib::POKER_TABLE_TYPE_SNG},
        {"replayer", CReplayerTable::GetGameModuleName(), &CReplayerTable::CreateReplayerTableGameModule,
         [](libzarn::IGameModule* p) { return dynamic_cast<CReplayerTable*>(p) != nullptr; },
         ktvpokerlib::POKER_TABLE_TYPE_NONE},
        {"levelled cash game", CVortan20CashGameTable::GetGameModuleName(),
         &CVortan20CashGameTable::CreateVortan20CashGameTableGameModule,
         [](libzarn::IGameModule* p) { return dynamic_cast<CVortan20CashGameTable*>(p) != nullptr; },
         ktvpokerlib::POKER_TABLE_TYPE_CASH},
    };
    // The module names the tables manager opens: these kinds' names.
    CTalvekTablesManager manager;
    // No database is installed in this test, so with these default parameters the cash game type
    // is expected to give the plain cash table's name.
    const IKtvPokerTable::CPokerTableParameters params;
    const std::pair<IKtvPokerTablesManager::eTableType, const char*> aOpened[] = {
        {IKtvPokerTablesManager::TABLE_TYPE_CASH_GAME, "cashGamesTable"},
        {IKtvPokerTablesManager::TABLE_TYPE_SNG, "sngPokerTable"},
        {IKtvPokerTablesManager::TABLE_TYPE_ZENTRIX_SNG, "zentrixTable"},
        {IKtvPokerTablesManager::TABLE_TYPE_REPLAYER, "replayerTable"},
    };
    for (const auto& [eType, pszModule] : aOpened)
        EXPECT_EQ(manager.GetTableGameModuleNameByType(eType, params), pszModule) << pszModule;
    for (const SKind& kind : aKinds) {
        EXPECT_TRUE(CTalvekApp::SetGameModuleFactory(kind.pszModule, kind.fnFactory)) << kind.pszName;
        // The factory is called directly, without going through module creation or loading.
        // spModule owns the module for one pass of the loop, and the raw pointers below must not
        // outlive it.
        const std::shared_ptr<libzarn::IGameModule> spModule = kind.fnFactory();
        // A fatal check, as the following lines dereference the module.
        ASSERT_TRUE(spModule) << kind.pszName;
        EXPECT_TRUE(kind.fnIsClass(spModule.get())) << kind.pszName;
        void* pTable = nullptr;
        // The module answers with a void* that stands for IKtvPokerTable, so the cast below must
        // go to exactly that type and not to the concrete class.
        ASSERT_TRUE(spModule->QueryInterface(IKtvPokerTable::IID, &pTable)) << kind.pszName;
        auto* pPokerTable = static_cast<IKtvPokerTable*>(pTable);
        if (kind.eTableType != ktvpokerlib::POKER_TABLE_TYPE_NONE) {
            EXPECT_EQ(pPokerTable->GetPokerTableType(), kind.eTableType) << kind.pszName;
        }
        // Both sides are booleans: true is expected for the replayer row and false for the other
        // four. Wrapping the name in std::string compares the text rather than the pointers.
        EXPECT_EQ(pPokerTable->IsReplayerTable(), std::string(kind.pszModule) == "replayerTable") << kind.pszName;
    }
    // The levelled name has no row in aOpened, because choosing it depends on the cash game's
    // record; its text is pinned here instead.
    EXPECT_STREQ(CVortan20CashGameTable::GetGameModuleName(), "vortan20CashGamesTable");
}

TEST_F(TableModulesTest, SharedViewsAreAbsent)
{
    CCashGameTable cash;
    CZentrixTable zentrix;
    CVortan20CashGameTable vortan;
    CReplayerTable replayer;
    // The settings popup is asked for through the common base, so one loop serves four unrelated
    // objects that were constructed directly and never loaded.
    for (ktvpokerlib::CKtvPokerTableBase* pTable : std::initializer_list<ktvpokerlib::CKtvPokerTableBase*>{
             &cash, &zentrix, &vortan, &replayer})
        EXPECT_FALSE(pTable->CreateSettingsPopupInstance());
    EXPECT_FALSE(cash.CreateCombinedPromotionsViewInstance());
    EXPECT_FALSE(zentrix.CreateCombinedPromotionsViewInstance());
    EXPECT_FALSE(vortan.CreateCombinedPromotionsViewInstance());
}

TEST_F(TableModulesTest, StartedDrawIsStoredAsTheLastPlayedMultiplierGame)
{
    auto spDatabase = std::make_shared<CSettingsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvVariant older;
    // The queue under test, 501, sits second among six entries, so storing it again has to remove
    // an entry from the middle of the list and not just from an end. Time 1 marks every seeded
    // entry as old.
    for (int nId : {11, 501, 12, 13, 14, 15}) {
        CKtvVariant entry;
        entry.AddToMap("gameId", nId);
        entry.AddToMap("time", 1);
        older.AddToVector(entry);
    }
    spDatabase->m_settings.SetValue("lastPlayedZentrix", older);
    // Deriving gives the test access to the table's parameters, so the queue id can be set without
    // opening the table through the manager.
    class COpenZentrix : public CZentrixTable {
    public:
        explicit COpenZentrix(int32_t nSngId)
        {
            Parameters params;
            params.m_nSngId = nSngId;
            m_spParameters.Reset(std::move(params));
        }
    } table(501);
    // Worked through: the seed 11 501 12 13 14 15 loses its old 501, the new 501 goes in front,
    // giving 501 11 12 13 14 15, and the cut to five drops 15.
    table.NotifyLotteryStarted();
    CKtvVariant stored;
    ASSERT_TRUE(spDatabase->m_settings.GetValue("lastPlayedZentrix", stored));
    // Joining the ids into one string checks order, duplicates and count in a single comparison;
    // each id is followed by a space, hence the one at the end of the expected text.
    std::string strIds;
    for (const auto& spEntry : stored.AsVector())
        strIds += std::to_string(ktvpokerlib::dbread::Int64(ktvpokerlib::dbread::Find(*spEntry, "gameId"))) + " ";
    // Newest first, the earlier entry of the same queue dropped, five kept.
    EXPECT_EQ(strIds, "501 11 12 13 14 ");
    // The front entry must carry a fresh time: a 501 merely moved forward would still have the
    // seeded 1.
    EXPECT_GT(ktvpokerlib::dbread::Int64(ktvpokerlib::dbread::Find(*stored.AsVector()[0], "time")), 1);
    // A table without a queue stores nothing.
    COpenZentrix none(0);
    none.NotifyLotteryStarted();
    ASSERT_TRUE(spDatabase->m_settings.GetValue("lastPlayedZentrix", stored));
    EXPECT_EQ(stored.GetSize(), 5u);
}

} // namespace
