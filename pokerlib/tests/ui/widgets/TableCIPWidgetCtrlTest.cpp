// The table's casino tile in a harness: the counter and "new" label from the game's record, the descriptors of the
// icons not loaded yet, no game id, ids that may not name files, presses, and a failed icon load that is tried
// again only at the next opening or game change (here the loader has no file cache: nothing ever arrives).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"

using ktvpokerlib::CKtvPokerTableCIPWidgetCtrl;
using ktvpokertest::CViewHarnessModule;

namespace {

// The paths in childrenPatterns are child indexes: "2/0" is child 0 of child 2. Part and
// CounterText read the same places by number, so a change in the order of the children must be
// made in both. The tile starts with "visible" false, so a visible tile in a test is the result of
// the control's own work.
constexpr const char* TILE = R"({"type": "group", "id": "root", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "tableCasinoTile", "x": 100, "y": 100, "width": 60, "height": 60, "visible": false,
     "touchable": true, "tag": {"childrenPatterns": {"imageGameIcon": "0", "imageNewLabel": "1",
       "containerFreeSpinsCounter": "2", "textFreeSpinsCounter": "2/0"}},
     "children": [{"type": "image", "width": 60, "height": 60}, {"type": "image", "width": 20, "height": 10},
       {"type": "group", "width": 20, "height": 20, "children": [{"type": "text", "width": 20, "height": 20}]}]}]})";

// Takes the "file" entry of each descriptor and keeps their order, so a test can compare the whole
// request, icon first and label second, with a plain vector of strings.
std::vector<std::string> Files(const CKtvVariant::VariantVector& vecDescriptors)
{
    std::vector<std::string> vec;
    for (const auto& spDescriptor : vecDescriptors)
        vec.emplace_back(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(*spDescriptor, "file")).c_str());
    return vec;
}

class TableCIPWidgetCtrlTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Returns false at the first step that fails. Tests wrap it in ASSERT_TRUE, because Part and
    // the lookups after it use the built layout without checking for null.
    bool Make()
    {
        return m_harness.IsUp() && m_harness.Build(TILE) && m_harness.Bind(m_spTile, "tableCasinoTile", nullptr);
    }
    std::shared_ptr<libzarn::IDisplayObject> Part(int nIndex)
    {
        return m_harness.Find("tableCasinoTile")->GetChildAt(nIndex);
    }
    // Reads the text from the display object rather than from the control, so it proves that the
    // number reached the layout. An object that is no text field gives "", which matches no
    // expected count.
    std::string CounterText()
    {
        auto spText = Part(2)->GetChildAt(0);
        auto* pText = static_cast<libzarn::ITextField*>(spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pText ? pText->GetText().c_str() : "";
    }
    // Waits until the loader has told the tile that its load ended.
    bool WaitLoadEnded()
    {
        // Each turn handles the waiting messages once, for at most 200 turns. Running out of turns
        // is not an error here: the return after the loop reads the state again and gives false if
        // the load still runs.
        for (int i = 0; i < 200 && m_spTile->IsIconLoading(); ++i)
            if (!m_harness.Pump())
                return false;
        return !m_spTile->IsIconLoading();
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // service lookup is withdrawn before the fake it points to is gone, and the harness goes
    // before both.
    ktvpokertest::CFakeCIPService m_cip;
    ktvpokertest::CScopedWidgetServices m_services{&m_cip, nullptr};
    CViewHarnessModule m_harness;
    std::shared_ptr<CKtvPokerTableCIPWidgetCtrl> m_spTile = std::make_shared<CKtvPokerTableCIPWidgetCtrl>();
};

TEST_F(TableCIPWidgetCtrlTest, WithoutAGameIdNothingShows)
{
    ASSERT_TRUE(Make());
    EXPECT_FALSE(m_spTile->Show(true));
    EXPECT_FALSE(m_spTile->GetVisible());
    EXPECT_FALSE(m_harness.Find("tableCasinoTile")->GetVisible());
    // This takes the place of the fixture's services, and its end leaves no query at all instead
    // of bringing the fixture's back. Steps that need the casino service must therefore stand
    // above this line.
    ktvpokertest::CScopedWidgetServices none(nullptr, nullptr);
    CKtvPokerTableCIPWidgetCtrl tile;
    EXPECT_FALSE(tile.Create(m_harness.Find("tableCasinoTile"), nullptr)) << "no casino service";
}

TEST_F(TableCIPWidgetCtrlTest, ANewGameWithFreeSpinsAsksForBothIcons)
{
    m_cip.SetGame("slot7", true, 3);
    ASSERT_TRUE(Make());
    m_spTile->SetCIPGameId("slot7");
    ASSERT_TRUE(m_spTile->Show(true));
    EXPECT_TRUE(m_harness.Find("tableCasinoTile")->GetVisible());
    EXPECT_TRUE(Part(1)->GetVisible()) << "the new label";
    EXPECT_TRUE(Part(2)->GetVisible()) << "the counter";
    EXPECT_EQ(CounterText(), "3");
    const auto& vecRequested = m_spTile->GetLastRequestedTextures();
    EXPECT_EQ(Files(vecRequested), (std::vector<std::string>{"cache:app:/assets/table/cip/cip_gameicon_table_slot7.png",
                                                              "cache:app:/assets/table/cip/cip_gameicon_table_new.png"}));
    ASSERT_FALSE(vecRequested.empty());
    // These flags are read from the first descriptor, the game icon's. The label's descriptor is
    // checked by its file name alone.
    for (const char* pszFlag : {"smoothing", "mipmaps", "duplicate"})
        EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(*vecRequested[0], pszFlag)), 1) << pszFlag;
    EXPECT_EQ(std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(*vecRequested[0], "id")).c_str()),
              "cip_gameicon_table_slot7");

    // SetGame overwrites the record in the fake and tells nobody. The tile learns of the change
    // through the message posted next, so without it the label and the counter would keep their
    // old state.
    m_cip.SetGame("slot7", false, 0);
    m_harness.Post("", CKtvPokerTableCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED);
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_FALSE(Part(1)->GetVisible());
    EXPECT_FALSE(Part(2)->GetVisible());
    // The service knows "other" but not "unknown", so its GetGameData returns false for the id set
    // next. The tile has to hide although it was opened before and never closed.
    m_cip.SetGame("other", false, 0);
    m_spTile->SetCIPGameId("unknown");
    EXPECT_FALSE(m_harness.Find("tableCasinoTile")->GetVisible()) << "a game the service does not know";
}

TEST_F(TableCIPWidgetCtrlTest, AFailedLoadIsTriedAgainOnlyAtTheNextOpening)
{
    // Neither game is new, so each request holds the game icon alone. With a new game the label
    // would be a second entry, and the sizes and lists below would not match.
    m_cip.SetGame("slot7", false, 0);
    m_cip.SetGame("slot8", false, 0);
    ASSERT_TRUE(Make());
    m_spTile->SetCIPGameId("slot7");
    ASSERT_TRUE(m_spTile->Show(true));
    EXPECT_EQ(Files(m_spTile->GetLastRequestedTextures()).size(), 1u);
    ASSERT_TRUE(WaitLoadEnded());
    // Messages of the ended load and of the games list do not start another attempt.
    for (int i = 0; i < 3; ++i) {
        // Three rounds, since an attempt started by any one of these messages would show as a
        // running load right after the pump.
        m_harness.Post("", CKtvPokerTableCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED);
        ASSERT_TRUE(m_harness.Pump());
        EXPECT_FALSE(m_spTile->IsIconLoading());
    }
    ASSERT_TRUE(m_spTile->Show(false));
    ASSERT_TRUE(m_spTile->Show(true));
    EXPECT_TRUE(m_spTile->IsIconLoading()) << "a new opening tries once more";
    // The second attempt has to end before the game changes, so that the request read next belongs
    // to slot8 alone.
    ASSERT_TRUE(WaitLoadEnded());
    m_spTile->SetCIPGameId("slot8");
    EXPECT_EQ(Files(m_spTile->GetLastRequestedTextures()),
              std::vector<std::string>{"cache:app:/assets/table/cip/cip_gameicon_table_slot8.png"})
        << "a new game tries once";
    ASSERT_TRUE(WaitLoadEnded());
}

TEST_F(TableCIPWidgetCtrlTest, GameIdsThatMayNotNameFiles)
{
    // The accepted ids mark the edges: a single dot inside a name passes while "a..b" and a dot at
    // either end do not, and 128 characters pass while 4096 do not. The id with a zero byte is
    // built with its length 3, because the bare literal would end at "a", a harmless name.
    struct SCase {
        std::string strId;
        bool bSafe;
    } const cases[] = {
        {"../x", false}, {"/", false}, {"%2e%2e", false}, {"a/b", false}, {"a..b", false}, {std::string(4096, 'a'), false},
        {std::string("a\0b", 3), false}, {"slot 7", false}, {"slot7.", false}, {".slot7", false}, {"Slot_7-b.v2", true}, {std::string(128, 'z'), true},
    };
    ASSERT_TRUE(Make());
    for (const SCase& c : cases) {
        // Cut to 16 characters, or the id of 4096 letters would fill the failure output.
        SCOPED_TRACE(c.strId.substr(0, 16));
        EXPECT_EQ(CKtvPokerTableCIPWidgetCtrl::IsSafeGameId(TKtvString<char>(c.strId.data(), c.strId.size())), c.bSafe);
        // An id such as "a/b" gets a record too, so its empty request cannot be put down to a game
        // the service does not know.
        m_cip.SetGame(c.strId, false, 0);
        // A harness and a tile of its own for each case, so the request list read below cannot
        // hold anything from the id before.
        CViewHarnessModule harness;
        auto spTile = std::make_shared<CKtvPokerTableCIPWidgetCtrl>();
        ASSERT_TRUE(harness.Build(TILE));
        ASSERT_TRUE(harness.Bind(spTile, "tableCasinoTile", nullptr));
        spTile->SetCIPGameId(TKtvString<char>(c.strId.data(), c.strId.size()));
        ASSERT_TRUE(spTile->Show(true));
        for (const std::string& strFile : Files(spTile->GetLastRequestedTextures())) {
            // rfind with position 0 looks at the start of the string only, so this is a "starts
            // with" check. The search for "/" further down begins behind that prefix and so
            // demands a file directly in the folder.
            EXPECT_EQ(strFile.rfind("cache:app:/assets/table/cip/", 0), 0u) << strFile;
            EXPECT_EQ(strFile.find("..") , std::string::npos) << strFile;
            EXPECT_EQ(strFile.find('/', std::string("cache:app:/assets/table/cip/").size()), std::string::npos);
        }
        // The loop above passes without a single check when nothing was requested. This line
        // settles both directions: a refused id asks for nothing, an accepted one for at least one
        // file.
        EXPECT_EQ(spTile->GetLastRequestedTextures().empty(), !c.bSafe);
        // Lets the load run out before this round's harness and tile are destroyed.
        for (int i = 0; i < 200 && spTile->IsIconLoading(); ++i)
            ASSERT_TRUE(harness.Pump());
    }
}

TEST_F(TableCIPWidgetCtrlTest, APressLaunchesTheGame)
{
    m_cip.SetGame("slot7", false, 0);
    ASSERT_TRUE(Make());
    m_spTile->SetCIPGameId("slot7");
    ASSERT_TRUE(m_spTile->Show(true));
    // The message goes to the object by its id, so neither position nor hit testing plays a part
    // here. The tests with drawn frames cover those.
    m_harness.Post("tableCasinoTile", libzarn::ZRM_LCLICK_END);
    ASSERT_TRUE(m_harness.Pump());
    m_cip.m_bAvailable = false;
    m_harness.Post("tableCasinoTile", libzarn::ZRM_LCLICK_END);
    ASSERT_TRUE(m_harness.Pump());
    // The fake records a launch before it looks at its availability, so a second call would show
    // up here even though it is refused. One entry therefore proves that the tile itself held the
    // second press back.
    EXPECT_EQ(m_cip.Launched(), std::vector<std::string>{"slot7"}) << "only while available";
    // Clearing the flag sends nothing. The tile notices the loss when a message makes it ask the
    // service again.
    m_harness.Post("", CKtvPokerTableCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED);
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_FALSE(m_spTile->GetVisible()) << "closed when the service goes";
}

} // namespace
