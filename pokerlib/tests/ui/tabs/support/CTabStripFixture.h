/*
 * Runs the tab strip control against fakes, so that a test can set up tables, build a layout and
 * read back what the strip shows. SetUp registers the database and a service query before it
 * starts the harness. A test adds tables through Table, calls Bind to build the JSON layout and
 * attach a strip, drives it with Pointer and reads it with Tabs, Visible, Color and Texture. The
 * fakes are handed out by pointer, so a change to a table's state or seat is seen at the next
 * query. TearDown releases the strip first and the fakes after the harness.
 */
#pragma once
// The tables tab strip in a harness module: a layout of eight slots (animated background, icon, cards layout of
// five images, label) with tip view and drag indicator, an optional second stage of six slots, table modules with
// a table state and a hero seat, a tables manager that hands them out, texture services (deck "d1", back "red")
// and a user settings table in memory.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/tabs/CAdvTablesTabControl.h"

namespace ktvpokertest {

class CStripTextures : public CFakeTextureServices {
public:
    TKtvString<char> GetCurrentCardsDeckId() override { return "d1"; }
    TKtvString<char> GetCurrentDeckCardBackId() override { return "red"; }
};

class CStripSettings : public CFakeUserSettingsTable {
public:
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { Set(strKey.c_str(), value); }
};

class CStripDatabase : public CStubAppDatabase {
public:
    // Answers for one table only. The id is compared by content, not by address, and for any other
    // id the method returns false and leaves *ppTable untouched.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The cast to the interface comes before the conversion to void*, because the receiver
        // gets an untyped pointer and can only read it back as that interface type. Assigning
        // &m_settings directly could give a different address.
        if (std::string(pszIID) != ktvpokerlib::IKtvCommonDBUserSettingsTable::IID)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
        return true;
    }
    // Held by value and handed out as a raw pointer, so that pointer is good only while this
    // database lives.
    CStripSettings m_settings;
};

// The hero's seat as the strip asks for it.
class CStripSeat : public ktvpokerlib::CKtvPokerTablePlayerContainer {
public:
    bool IsPreFlopCardsDealt() const override { return m_bPreFlopDealt; }
    bool IsPlayerHandCardDealtFaceDown() const override { return m_bSecondFaceDown; }
    bool m_bPreFlopDealt = false;
    bool m_bSecondFaceDown = false;
};

class CStripState : public ktvpokerlib::CKtvPokerDataTableState {
public:
    SeatPtr GetLocalPlayerData() const override { return m_spHero; }
    int32_t GetHandCardsCount() const override { return m_nHandCards; }
    // Null until CStripTable::SetHero runs, which stands for a table where the local player has no
    // seat data.
    SeatPtr m_spHero;
    // Independent of the cards given to SetHero: a test for a hand of another size has to set this
    // as well.
    int32_t m_nHandCards = 2;
};

enum eStripTable { CASH, TOURNAMENT, SPECTATED, REPLAYER };

class CStripTable : public CFakeTableModule {
public:
    // Each kind fills the one parameter that marks it and leaves the others at zero or false. The
    // tournament id 5678901234 is above 4294967295, so it does not fit in 32 bits; cut down, it
    // would read 1383933938.
    CStripTable(eStripTable eKind, const std::string& strInstance) : CFakeTableModule("ktvPokerCashTable")
    {
        Parameters params;
        params.m_strInstance = strInstance.c_str();
        params.m_nCashGameId = eKind == CASH ? 12 : 0;
        params.m_uTournamentId = eKind == TOURNAMENT ? 5678901234ull : 0;
        params.m_bRailing = eKind == SPECTATED;
        params.m_uReplayedHandId = eKind == REPLAYER ? 99 : 0;
        Initialize(nullptr, &params);
    }
    // With m_bHasState false the table exists but has no state, a case the strip can meet apart
    // from a missing table.
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return m_bHasState ? &m_state : nullptr; }
    bool GetPlayerContainer(int nSeat, std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>& spOut) override
    {
        // Only seat 0 is occupied. The output is overwritten on failure too, so the caller never
        // keeps a container from an earlier call, and resetting m_spSeat makes seat 0 fail as
        // well.
        spOut = nSeat == 0 ? m_spSeat : nullptr;
        return spOut != nullptr;
    }
    // The hero with a status (1 in play .. 4 sitting out) and the cards received.
    void SetHero(int nStatus, const std::vector<TKtvString<char>>& vecCards)
    {
        // A new player object is built on each call and replaces the old one, so nothing carries
        // over from an earlier status or hand. A pointer taken from GetLocalPlayerData before the
        // call still refers to the old object.
        auto spHero = std::make_shared<ktvpokerlib::CKtvPokerTableDataPlayerState>(0);
        const std::string strStatus = std::to_string(nStatus);
        ktvpokerlib::CKtvPokerTableCommonData data;
        // The status fills all three places of the second element: status 4 gives [4,4,4]. The
        // rest of the array is the same for each call.
        data.AssignFromArray(ParseTableJson("[\"a|b|c\",[" + strStatus + "," + strStatus + "," + strStatus +
                                            "],[1,1,1],[0,0,0],[],\"\",\"\",\"\",0,1,0,0,0,1,[3,4,5],20,0,10,0]")
                                 .AsVector());
        spHero->UpdateCommonData("deal", data, 1, "b", true);
        spHero->UpdateCards(vecCards);
        // Stored last, so the state exposes the hero only after both common data and cards are in.
        m_state.m_spHero = spHero;
    }
    CStripState m_state;
    bool m_bHasState = true;
    std::shared_ptr<CStripSeat> m_spSeat = std::make_shared<CStripSeat>();
};

class CStripTablesManager : public CFakeTablesManager {
public:
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const TKtvString<char>& strInstance) override
    {
        // Uses find rather than operator[], which would insert an empty entry for an unknown
        // instance. Unknown instances give null.
        const auto it = m_mapTables.find(strInstance);
        return it == m_mapTables.end() ? nullptr : it->second;
    }
    std::map<TKtvString<char>, std::shared_ptr<ktvpokerlib::IKtvPokerTable>> m_mapTables;
};

class CTabStripFixture : public CFrameworkSuite {
protected:
    using Strip = ktvpokerlib::CAdvTablesTabControl;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<CStripDatabase>();
        // The database and the service query are registered before the harness is created, so they
        // can already answer anything that asks while it starts.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_upTextures = std::make_unique<CStripTextures>();
        // The lambda captures the fixture and reads m_upTextures when called, so it must be
        // unregistered before the fixture goes away; TearDown does that. Unknown ids return false
        // with *ppService unchanged.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            const std::string strIID = pszIID;
            if (strIID == ktvpokerlib::IKtvPokerTextureServices::IID)
                *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(m_upTextures.get());
            else if (strIID == ktvpokerlib::IKtvPokerTablesManager::IID)
                *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
            else
                return false;
            return true;
        });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A fatal failure here makes gtest skip the test body, but TearDown still runs and so has
        // to cope with a half-built fixture.
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        // The order matters: the strip goes before the stages it is bound to, the second stage
        // while its window still exists, and the query before the textures it points at.
        m_spStrip.reset();
        if (m_pSecond)
            m_upHarness->Window()->RemoveStage(m_pSecond);
        m_upHarness.reset();
        // The orientation is static state of the device class, so a value set by one test would
        // otherwise reach the next.
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CKtvPokerLibApplicationFactory::SetServiceQuery({});
        m_upTextures.reset();
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    }

    // A new harness and no strip, for the next case of a table.
    void Fresh()
    {
        // Only the harness, the second stage, the tables and the orientation are renewed. The
        // database and textures stay, so settings written in one case are still there in the next.
        m_spStrip.reset();
        if (m_pSecond)
            m_upHarness->Window()->RemoveStage(m_pSecond);
        // Cleared because the fixture lives on after this call: a stale pointer would be removed a
        // second time by TearDown or the next Fresh.
        m_pSecond = nullptr;
        m_upHarness = std::make_unique<CViewHarnessModule>();
        m_tables.m_mapTables.clear();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
    }

    // A slot of the strip: in one column, its parts on top of each other; or, for drawing, in columns of four
    // with the cards side by side under the icon, the label beside it and a turn-to-act flash too slow to advance
    // while a frame is read.
    static std::string Slot(const std::string& strPrefix, int n, bool bDrawn = false)
    {
        // Ids are built from the prefix and the number: "tabs" and 3 give "tabsItem3", with
        // "tabsItem3Icon" and "tabsItem3Card0" below it.
        const std::string strId = strPrefix + "Item" + std::to_string(n);
        std::string strCards;
        // Drawn cards start at x 2, 11, 20, 29 and 38. Being 10 wide, each covers one pixel of the
        // one before, and the last ends at 48, inside the slot's 50.
        for (int c = 0; c < 5; ++c)
            strCards += std::string(c ? "," : "") + R"({"type": "image", "id": ")" + strId + "Card" +
                        std::to_string(c) + R"(", "x": )" + std::to_string(bDrawn ? 9 * c + 2 : 0) +
                        R"(, "width": 10, "height": 14})";
        // Slot 5 lands at (60, 60) when drawn and at (0, 300) otherwise. Slot 7 in the single
        // column ends at 420 + 50 = 470, within the main layout's height of 500.
        const int x = bDrawn ? 60 * (n / 4) : 0;
        const int y = bDrawn ? 60 * (n % 4) : 60 * n;
        // One delay for each of the two quads in the animation.
        const char* pszDelays = bDrawn ? "[1000000, 1000000]" : "[50, 50]";
        return R"({"type": "quad", "id": ")" + strId + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
               std::to_string(y) + R"(, "width": 50, "height": 50, "touchable": true, "children": [
                {"type": "animation", "id": ")" + strId + R"(Anim", "width": 50, "height": 50, "delays": )" +
               pszDelays + R"(,
                 "children": [{"type": "quad", "id": ")" + strId + R"(Back", "width": 50, "height": 50},
                              {"type": "quad", "width": 50, "height": 50}]},
                {"type": "image", "id": ")" + strId + R"(Icon", "width": 20, "height": 20},
                {"type": "group", "id": ")" + strId + R"(Cards", "y": )" + std::to_string(bDrawn ? 30 : 0) +
               R"(, "width": 50, "height": 20, "children": [)" + strCards + R"(]},
                {"type": "quad", "id": ")" + strId + R"(Label", "x": )" + std::to_string(bDrawn ? 25 : 0) +
               R"(, "width": 20, "height": 10}]})";
    }
    // The strip's layout with its configuration (a JSON object's members, without braces) in the tag.
    static std::string Layout(const std::string& strPrefix, int nSlots, const std::string& strConfig,
                              bool bDrawn = false)
    {
        std::string strSlots;
        for (int n = 0; n < nSlots; ++n)
            strSlots += std::string(n ? "," : "") + Slot(strPrefix, n, bDrawn);
        std::string strArrows;
        // Each arrow brings its own leading comma, since the drag indicator always comes before it
        // in the children list. The slots above open a list, so their first one has none.
        for (const char* pszArrow : {"LeftTop", "LeftBottom", "TopLeft", "TopRight", "RightTop", "RightBottom",
                                     "BottomLeft", "BottomRight"})
            strArrows += R"(, {"type": "quad", "id": ")" + strPrefix + "DragIndicatorArrow" + pszArrow +
                         R"(", "width": 4, "height": 4})";
        // The configuration goes between the braces of the tag, so an empty string gives a valid
        // empty object, while a trailing comma would spoil the whole layout.
        return R"({"type": "group", "id": ")" + strPrefix + R"(", "x": 0, "y": 0, "width": 100, "height": 600,
                   "tag": {)" + strConfig + R"(}, "children": [
                   {"type": "group", "id": ")" + strPrefix + R"(MainLayout", "width": 100, "height": 500,
                    "children": [)" + strSlots + R"(]},
                   {"type": "quad", "id": ")" + strPrefix + R"(TipView", "width": 10, "height": 10},
                   {"type": "quad", "id": ")" + strPrefix + R"(DragIndicator", "width": 10, "height": 10,
                    "visible": false})" + strArrows + "]}";
    }

    // The two margin lists share no value, so a card's margin tells which list and which entry it
    // came from: 2 is the second normal card, 4 the second Omaha card.
    static constexpr const char* BASE_CONFIG =
        R"("allowTablesRestore": true, "textureReplayerTable": "replayerIcon",
           "textureMttSpectatorTable": "railIcon", "textureRestoreTables": "restoreIcon",
           "textureHomeButtonGeneric": "home", "textureHomeButtonTableType1": "homeMtt",
           "tabSizeNormal": {"width": 50}, "tabSizeOmaha": {"width": 70},
           "cardsLeftMarginsNormal": [{"marginLeft": 1}, {"marginLeft": 2}],
           "cardsLeftMarginsOmaha": [{"marginLeft": 3}, {"marginLeft": 4}, {"marginLeft": 5}, {"marginLeft": 6}])";

    // Builds the layout on the harness stage and binds a new strip to it.
    void Bind(const std::string& strConfig = BASE_CONFIG, int nSlots = 8, bool bDrawn = false)
    {
        // The objects must exist before the strip can bind to them. A failed ASSERT leaves only
        // Bind, not the calling test.
        ASSERT_TRUE(m_upHarness->Build(Layout("tabs", nSlots, strConfig, bDrawn)));
        m_spStrip = std::make_shared<Strip>();
        ASSERT_TRUE(m_upHarness->Bind(m_spStrip, "tabs", nullptr));
        m_spStrip->SetCardsBackId("red");
    }
    // A second stage of the window with its own copy of the layout.
    libzarn::CStage* SecondStage(int nSlots, const std::string& strConfig = BASE_CONFIG)
    {
        // The fixture remembers one second stage, which TearDown or Fresh removes. The cast gives
        // null, and so does this method, when the window yields no CStage.
        m_pSecond = dynamic_cast<libzarn::CStage*>(m_upHarness->Window()->CreateWindowStage());
        if (!m_pSecond)
            return nullptr;
        CKtvVariant definition;
        ParseJson(Layout("tabs", nSlots, strConfig), definition);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // Taken after the parsing, which does not touch the stage, and held to the end while the
        // stage is put in use and filled.
        ktvpokerlib::CKtvStageLock lock(m_pSecond);
        m_pSecond->SetInUse(true);
        m_pSecond->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(definition), true);
        return m_pSecond;
    }
    static void ParseJson(const std::string& strText, CKtvVariant& value)
    {
        value = ParseTableJson(strText);
    }

    std::shared_ptr<CStripTable> Table(eStripTable eKind, const std::string& strInstance)
    {
        auto spTable = std::make_shared<CStripTable>(eKind, strInstance);
        // A second table with the same instance name replaces the first in the manager; the first
        // then lives only as long as someone else holds it.
        m_tables.m_mapTables[strInstance.c_str()] = spTable;
        return spTable;
    }
    // The raw pointer does not keep the object alive. Visible and Color dereference it at once, so
    // their ids must exist in the layout.
    libzarn::IDisplayObject* Obj(const std::string& strId) const { return m_upHarness->Find(strId).get(); }
    bool Visible(const std::string& strId) const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Obj(strId)->GetVisible();
    }
    uint32_t Color(const std::string& strId) const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Obj(strId)->GetColor().m_uARGB;
    }
    std::string Texture(const std::string& strId) const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        std::string strName;
        // The cast also accepts null, so a missing object and one that is not an image both give
        // an empty name.
        if (auto* pImage = dynamic_cast<libzarn::CImage*>(Obj(strId)))
            pImage->GetTextureName(strName);
        return strName;
    }
    // The kinds of the tabs in use: H home, an instance, O open-new, R restore, B both marks, P<id> module.
    std::vector<std::string> Tabs()
    {
        std::vector<std::string> vecOut;
        for (const Strip::__SItemRelatedData__& item : m_spStrip->GetItemsInUse()) {
            // Later checks override earlier ones: a promotion id replaces "H" or the instance, and
            // the marks replace all of these. An active home tab reads "H*", an active restore tab
            // "R*".
            std::string strKind = item.m_bHome ? "H" : item.m_strInstance.c_str();
            if (!item.m_strPromotionGameId.empty())
                strKind = "P" + std::string(item.m_strPromotionGameId.c_str());
            // Tested before the single marks, otherwise a tab with both would be listed as "O".
            if (item.m_bOpenNewTable && item.m_bRestoreTables)
                strKind = "B";
            else if (item.m_bOpenNewTable)
                strKind = "O";
            else if (item.m_bRestoreTables)
                strKind = "R";
            vecOut.push_back(strKind + (item.m_bActive ? "*" : ""));
        }
        return vecOut;
    }
    // A pointer message straight to the strip (the test thread is its message thread).
    int Pointer(const std::string& strTarget, int nId, int x, int y)
    {
        // The position is in stage coordinates. The message skips the harness queue, so the strip
        // has handled it on return and its own result comes back to the test.
        CKtvVariant data;
        data.AddToMap("xstage", x);
        data.AddToMap("ystage", y);
        return m_spStrip->OnMessage(strTarget.empty() ? nullptr : Obj(strTarget), nId, data);
    }

    std::shared_ptr<CStripDatabase> m_spDatabase;
    std::unique_ptr<CStripTextures> m_upTextures;
    // Declared before the harness and therefore destroyed after it, as the service query hands out
    // its address.
    CStripTablesManager m_tables;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<Strip> m_spStrip;
    // Not owned; null means there is no second stage to remove.
    libzarn::CStage* m_pSecond = nullptr;
};

} // namespace ktvpokertest
