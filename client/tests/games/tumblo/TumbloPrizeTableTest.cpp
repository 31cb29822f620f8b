// The flip game's prize table on a stage of the headless root window: Create's refusals, the main prize panel and
// the list items (order, kinds, texts), a won level's fill animation and its full progress on every later binding,
// the top prize's own animations, restores within the prizes only, and the scroll hint put away by the list.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "client/games/tumblo/CKtvTumbloPrizeTableCtrl.h"
#include "client/games/tumblo/CKtvTumbloPrizeTableCtrlListDataProvider.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventDispatcher.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

using ketra_tumblo::CKtvTumbloPrizeTableCtrl;
using Provider = ketra_tumblo::CKtvTumbloPrizeTableCtrlListDataProvider;

// Turns one of the JSON literals below into the variant that the framework's parameters, tags and
// the storage's Parse take. The parser fills the value through its second argument.
CKtvVariant TableJson(const std::string& str)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(str.c_str(), value);
    return value;
}

// Tier 0: four prizes, the top one in two lines; tier 1: one prize.
constexpr const char* TABLE_LOGIN = R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3, 2], "prizeTable": [
    {"maxPosition": 4, "prizes": [[1, "P1\none"], [2, "P2\ntwo"], [3, "P3\nthree"], [4, "Top\nPrize"]]},
    {"maxPosition": 1, "prizes": [[1, "Only"]]}]}})";

// The tag's prefix "ptList" must begin the three parameter names given in SetUp, such as
// "ptListItemLandscape". The animations start hidden and stopped, so a test that finds one visible
// and playing knows that the control started it.
constexpr const char* TABLE_DEFINITION = R"({"type": "group", "id": "pt", "visible": false, "width": 300, "height": 400,
    "tag": {"prizeTableListDataProviderPrefix": "ptList"}, "children": [
    {"type": "group", "id": "ptMainPrizeContainer", "width": 300, "height": 100, "children": [
      {"type": "animation", "id": "ptAnimationMainPrizeTicket", "visible": false, "width": 100, "height": 50,
       "delays": [50, 50, 50, 50, 50], "play": false,
       "children": [{"type": "group"}, {"type": "group"}, {"type": "group"}, {"type": "group"}, {"type": "group"}]},
      {"type": "progressbar", "id": "ptProgressMainPrizeTicket", "width": 100, "height": 10},
      {"type": "animation", "id": "ptAnimationMainPrizeSeparators", "visible": false, "width": 100, "height": 5,
       "delays": [50, 50], "play": false,
       "children": [{"type": "group"}, {"type": "group"}]},
      {"type": "progressbar", "id": "ptProgressMainPrizeSeparators", "width": 100, "height": 5},
      {"type": "group", "id": "ptMainPrizeStaticSeparators", "width": 100, "height": 5},
      {"type": "text", "id": "ptTextMainPrize", "width": 200, "height": 30}]},
    {"type": "animation", "id": "ptScrollInfoAnimation", "visible": false, "width": 50, "height": 50,
     "delays": [50, 50], "play": false,
       "children": [{"type": "group"}, {"type": "group"}]},
    {"type": "listview", "id": "ptPrizesList", "y": 100, "width": 300, "height": 300}]})";

// Each animation has one frame (an empty group) per delay. Connected item: ticket animation, ticket progress, line
// animation, line progress, main and rest texts; plain item: animation, progress, main and rest texts.
constexpr const char* TABLE_CONFIG = R"({"itemsData": {"landscape": {"itemAnimation": "0", "itemProgressCtrl": "1",
    "itemTextPrizeNameMain": "2", "itemTextPrizeNameRest": "3", "itemConnectedAnimationTicket": "0",
    "itemConnectedProgressCtrlTicket": "1", "itemConnectedAnimationLine": "2", "itemConnectedProgressCtrlLine": "3",
    "itemConnectedTextPrizeNameMain": "4", "itemConnectedTextPrizeNameRest": "5"}}})";
// The children's order is a contract: TABLE_CONFIG names them by index, 0 for the animation, 1 for
// the bar, 2 and 3 for the texts, and the tests reach them by the same numbers. Moving a child
// means changing all three places.
constexpr const char* TABLE_ITEM = R"({"type": "group", "width": 300, "height": 60, "children": [
    {"type": "animation", "visible": false, "width": 50, "height": 50, "delays": [50, 50, 50, 50, 50], "play": false,
       "children": [{"type": "group"}, {"type": "group"}, {"type": "group"}, {"type": "group"}, {"type": "group"}]},
    {"type": "progressbar", "width": 100, "height": 10},
    {"type": "text", "width": 100, "height": 20}, {"type": "text", "width": 100, "height": 20}]})";
// Here the line's animation and bar sit at 2 and 3, which pushes the texts to 4 and 5. So index 2
// is a text in the plain item but an animation in this one, and a test must know the row's kind
// before it picks a child.
constexpr const char* TABLE_CONNECTED = R"({"type": "group", "width": 300, "height": 80, "children": [
    {"type": "animation", "visible": false, "width": 50, "height": 50, "delays": [50, 50, 50, 50, 50], "play": false,
       "children": [{"type": "group"}, {"type": "group"}, {"type": "group"}, {"type": "group"}, {"type": "group"}]},
    {"type": "progressbar", "width": 100, "height": 10},
    {"type": "animation", "visible": false, "width": 5, "height": 20, "delays": [50, 50, 50], "play": false,
       "children": [{"type": "group"}, {"type": "group"}, {"type": "group"}]},
    {"type": "progressbar", "width": 5, "height": 20},
    {"type": "text", "width": 100, "height": 20}, {"type": "text", "width": 100, "height": 20}]})";

// The static_cast holds only because the interface asked for by id is the very one cast to; the
// two must be changed together. A null object gives null, so callers can assert on the result.
libzarn::IAnimation* TableAnimationOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

// An object that is missing or has no progress bar gives -1, which lies outside the ratios of 0 to
// 1 the tests expect. A missing bar therefore can't pass for an empty one.
float TableProgressOf(libzarn::IDisplayObject* pObject)
{
    auto* pBar = pObject ? static_cast<libzarn::IProgressBar*>(
                               pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR))
                         : nullptr;
    return pBar ? pBar->GetProgressRatio() : -1.0f;
}

std::string TableTextAt(const std::shared_ptr<libzarn::IDisplayObject>& spItem, const char* pszPath)
{
    const auto spChild = libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), pszPath);
    auto* pText = spChild ? dynamic_cast<libzarn::ITextField*>(spChild.get()) : nullptr;
    return pText ? std::string(pText->GetText()) : std::string("<none>");
}

// Holds the stage, the definitions, the parsed storage and the table under test. gtest makes a new
// fixture for each test, so a changed tier or tag never reaches the next one.
class TumbloPrizeTableTest : public CFrameworkSuite {
protected:
    // Prepares all that Create needs but builds no table, so that the refusal test can make its
    // own with parts left out. A failed assertion here keeps the test's body from running.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spContainer = m_upStage->Add(TABLE_DEFINITION);
        ASSERT_TRUE(m_spContainer);
        m_definitions.SetParameter("ptListDataProviderConfig", TableJson(TABLE_CONFIG));
        m_definitions.SetParameter("ptListItemLandscape", TableJson(TABLE_ITEM));
        m_definitions.SetParameter("ptListItemPrizeConnectedLandscape", TableJson(TABLE_CONNECTED));
        ASSERT_EQ(m_storage.Parse(TableJson(TABLE_LOGIN)), 0);
        // Tier 0 is the one with four prizes, and the row numbers in the tests rest on it. The top
        // prize goes to the panel and the other three to rows 0 to 2, so position p is found in
        // row 3 - p: position 1 in row 2, position 3 in row 0.
        m_storage.SetManualGameRoundTier(0);
    }
    void TearDown() override
    {
        // The table goes before the stage, because it was created on objects that belong to the
        // stage.
        m_upTable.reset();
        m_upStage.reset();
    }
    // The storage has to be attached before Create, which refuses without it, and RefreshData then
    // brings in the current tier's prizes. Calling Build again replaces the table with a new one
    // on the same container, which is how the looping tests start each round with fresh records.
    void Build()
    {
        m_upTable = std::make_unique<CKtvTumbloPrizeTableCtrl>();
        m_upTable->AttachDataStorage(&m_storage);
        ASSERT_TRUE(m_upTable->Create(m_spContainer, &m_definitions));
        ASSERT_TRUE(m_upTable->Show(true));
        m_upTable->RefreshData();
    }
    // Fetched anew on each call, since Build replaces the table and its provider with it. A
    // reference kept across a Build would dangle. It needs a table, so Build must have run.
    Provider& List() { return *m_upTable->GetProvider(); }
    // The table built with every item bound once, then b positions reached: the won level's item, bound again.
    std::shared_ptr<libzarn::IDisplayObject> BuildAndWin(int nReached, int nItem)
    {
        // Binding all three rows first gives each its progress record before the win comes. The
        // two arguments must agree for the item to be the won one: position 2 goes with row 3 - 2
        // = 1.
        Build();
        for (int i = 0; i < 3; ++i)
            List().GetDisplayObject(i, nullptr);
        m_upTable->ShowPrizeWin(nReached);
        return List().GetDisplayObject(nItem, nullptr);
    }
    // The stop of that animation, as its dispatcher reports it.
    void Stopped(libzarn::IDisplayObject* pAnimation)
    {
        // The event is made by hand and given straight to the handler, so a test needn't wait for
        // the frames to run out and can choose the moment of the stop, even for an animation that
        // has already been stopped.
        libzarn::CEvent stop(libzarn::CEvent::EVENT_ANIMATION_STOP, false, nullptr);
        // The target is all that tells one stop from another, as tickets and lines of every row go
        // through the same handler. The dynamic_cast crosses from the display object's interface
        // to the dispatcher side of the same object.
        stop.SetTarget(dynamic_cast<libzarn::CEventDispatcher*>(pAnimation));
        List().OnAnimationStopEvent(&stop);
    }
    // Hands out a plain pointer that owns nothing; it is good for as long as the stage keeps the
    // object.
    libzarn::IDisplayObject* Object(const char* pszId) { return m_upStage->Find(pszId).get(); }

    std::unique_ptr<CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    CKtvObject m_definitions;
    ketra_tumblo::CKtvTumbloPromoGameDataStorage m_storage;
    // Declared last so that it is destroyed first: it was given the plain addresses of the storage
    // and the definitions, which must outlive it.
    std::unique_ptr<CKtvTumbloPrizeTableCtrl> m_upTable;
};

TEST_F(TumbloPrizeTableTest, CreateRefusesWithoutStorageProviderPrefixOrItemDefinitions)
{
    struct SCase {
        const char* pszName;
        bool bStorage;
        const char* pszDropped; // a definition left out, or "tag" for the container's prefix
        bool bCreated;
    };
    // The complete case is the yardstick. It shows that the same setup does create a table, so
    // each later refusal comes from the one thing left out.
    const SCase aCases[] = {
        {"complete", true, "", true},
        {"no storage", false, "", false},
        {"no prefix", true, "tag", false},
        {"no configuration", true, "ptListDataProviderConfig", false},
        {"no plain item", true, "ptListItemLandscape", false},
        {"no connected item", true, "ptListItemPrizeConnectedLandscape", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CKtvObject definitions;
        for (const char* pszName :
             {"ptListDataProviderConfig", "ptListItemLandscape", "ptListItemPrizeConnectedLandscape"}) {
            CKtvVariant value;
            // Neither "" nor "tag" equals a definition's name, so those cases copy all three and
            // only the named definition is ever skipped.
            if (std::string(pszName) != c.pszDropped && m_definitions.GetParameter(pszName, value))
                definitions.SetParameter(pszName, value);
        }
        // The container is shared by all cases, so its tag is kept here and put back at the end of
        // the round. Otherwise the cases after "no prefix" would be refused for the lost prefix
        // and prove nothing about their own definition.
        const CKtvVariant tag = m_spContainer->GetTag();
        if (std::string(c.pszDropped) == "tag")
            m_spContainer->SetTag(TableJson("{}"));
        CKtvTumbloPrizeTableCtrl table;
        if (c.bStorage)
            table.AttachDataStorage(&m_storage);
        // Both the definitions and the table are local to the round, with the definitions declared
        // first, so they outlive the table that was given their address.
        EXPECT_EQ(table.Create(m_spContainer, &definitions), c.bCreated);
        m_spContainer->SetTag(tag);
    }
}

TEST_F(TumbloPrizeTableTest, TheTopPrizeHasItsPanelAndTheListHoldsTheOthersFromTheSecondHighestDown)
{
    Build();
    auto* pMain = dynamic_cast<libzarn::ITextField*>(Object("ptTextMainPrize"));
    ASSERT_NE(pMain, nullptr);
    // The panel shows the name whole, line break included, whereas a list item splits it at the
    // break: "P3\nthree" becomes "P3" in one field and "three" in the other.
    EXPECT_EQ(std::string(pMain->GetText()), "Top\nPrize");
    ASSERT_EQ(List().GetCount(), 3);
    EXPECT_EQ(List().GetItemViewType(0), Provider::VIEW_TYPE_CONNECTED);
    EXPECT_EQ(List().GetItemViewType(1), Provider::VIEW_TYPE_CONNECTED);
    // The last row holds the lowest prize. With nothing below it to be joined to, it is the plain
    // kind and has no line.
    EXPECT_EQ(List().GetItemViewType(2), Provider::VIEW_TYPE_PLAIN);
    const auto spSecond = List().GetDisplayObject(0, nullptr);
    EXPECT_EQ(TableTextAt(spSecond, "4"), "P3");
    EXPECT_EQ(TableTextAt(spSecond, "5"), "three");
    const auto spFirst = List().GetDisplayObject(2, nullptr);
    EXPECT_EQ(TableTextAt(spFirst, "2"), "P1");
    EXPECT_EQ(TableTextAt(spFirst, "3"), "one");
    EXPECT_EQ(List().GetDisplayObject(3, nullptr), nullptr) << "no item past the list";
    EXPECT_EQ(List().GetDisplayObject(-1, nullptr), nullptr);
    // A tier of one prize: its panel only, an empty list.
    m_storage.SetManualGameRoundTier(1);
    // The new tier shows only after a refresh. One prize less the top one leaves 1 - 1 = 0 rows,
    // so even row 0 must now give null.
    m_upTable->RefreshData();
    EXPECT_EQ(std::string(pMain->GetText()), "Only");
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_EQ(List().GetDisplayObject(0, nullptr), nullptr);
}

TEST_F(TumbloPrizeTableTest, AWonLevelFillsByItsAnimationAndStaysFullOnLaterBindings)
{
    Build();
    for (int i = 0; i < 3; ++i)
        List().GetDisplayObject(i, nullptr);
    // The first prize won: the last item's ticket plays from its first frame.
    m_upTable->ShowPrizeWin(1);
    // The first prize is the lowest, hence the last row: 3 - 1 = 2.
    const auto spItem = List().GetDisplayObject(2, nullptr);
    libzarn::IDisplayObject* pAnimation = spItem->GetChildAt(0).get();
    ASSERT_NE(TableAnimationOf(pAnimation), nullptr);
    EXPECT_TRUE(TableAnimationOf(pAnimation)->IsPlaying());
    EXPECT_TRUE(pAnimation->GetVisible());
    // The records are indexed by row, as the items are, and not by the position won.
    EXPECT_TRUE(List().GetProgressData()[2].bTicketAnimationPlaying);
    // Its end fills the ticket for good: every later binding, of any object, shows it full.
    libzarn::CEvent stop(libzarn::CEvent::EVENT_ANIMATION_STOP, false, nullptr);
    stop.SetTarget(dynamic_cast<libzarn::CEventDispatcher*>(pAnimation));
    List().OnAnimationStopEvent(&stop);
    // No object is offered for reuse here, so a full bar must come from the level's record and not
    // from what an earlier object happened to show.
    const auto spLater = List().GetDisplayObject(2, nullptr);
    EXPECT_FLOAT_EQ(TableProgressOf(spLater->GetChildAt(1).get()), 1.0f);
    EXPECT_FALSE(List().GetProgressData()[2].bTicketAnimationPlaying);
    // A connected item's win plays its ticket and its line.
    m_upTable->ShowPrizeWin(2);
    const auto spConnected = List().GetDisplayObject(1, nullptr);
    EXPECT_TRUE(TableAnimationOf(spConnected->GetChildAt(0).get())->IsPlaying());
    EXPECT_TRUE(TableAnimationOf(spConnected->GetChildAt(2).get())->IsPlaying());
    // A loss clears every level's progress.
    m_upTable->ClearItemsProgress();
    // Row 2 was full and row 1 was still filling when the clear came, so the loop covers both a
    // finished level and an unfinished one.
    for (const auto& record : List().GetProgressData())
        EXPECT_EQ(record.fTicketProgress, 0.0f);
}

TEST_F(TumbloPrizeTableTest, AClearStopsTheFillsStillPlayingSoThatTheirStopsLeaveTheLevelEmpty)
{
    // The second prize won: its ticket and line fill; the loss's clear comes before they end.
    const auto spItem = BuildAndWin(2, 1);
    // These pointers stay good because spItem holds the item to the end of the test. They are used
    // again after the clear and after the last binding.
    libzarn::IDisplayObject* pTicket = spItem->GetChildAt(0).get();
    libzarn::IDisplayObject* pLine = spItem->GetChildAt(2).get();
    ASSERT_TRUE(TableAnimationOf(pTicket)->IsPlaying());
    ASSERT_TRUE(TableAnimationOf(pLine)->IsPlaying());
    m_upTable->ClearItemsProgress();
    EXPECT_FALSE(TableAnimationOf(pTicket)->IsPlaying());
    EXPECT_FALSE(TableAnimationOf(pLine)->IsPlaying());
    EXPECT_FALSE(pTicket->GetVisible());
    EXPECT_FALSE(pLine->GetVisible());
    // A stop that was already on its way finds no fill to end.
    Stopped(pTicket);
    // If a late stop were taken for the end of a fill, it would set the progress to 1 and the lost
    // level would show as won.
    Stopped(pLine);
    // This is a copy, so it shows the record as it stood after both stops and doesn't follow later
    // changes.
    const auto record = List().GetProgressData()[1];
    EXPECT_EQ(record.fTicketProgress, 0.0f);
    EXPECT_EQ(record.fLineProgress, 0.0f);
    EXPECT_FALSE(record.bTicketAnimationPlaying || record.bTicketAnimationRequested);
    EXPECT_FALSE(record.bLineAnimationPlaying || record.bLineAnimationRequested);
    // The same item is offered for reuse, so the bars must be written back to empty and the check
    // on pTicket below looks at the object just bound.
    const auto spLater = List().GetDisplayObject(1, spItem);
    EXPECT_FLOAT_EQ(TableProgressOf(spLater->GetChildAt(1).get()), 0.0f) << "the level shows empty";
    EXPECT_FLOAT_EQ(TableProgressOf(spLater->GetChildAt(3).get()), 0.0f);
    EXPECT_FALSE(TableAnimationOf(pTicket)->IsPlaying()) << "and does not fill again";
}

TEST_F(TumbloPrizeTableTest, AFillRestartedByTheBindingKeepsItsRecordThoughItsOldPlayStopsMeanwhile)
{
    const auto spItem = BuildAndWin(2, 1);
    // On the stage, stopping the item's animations reports their stops at once, inside the binding that restarts
    // them.
    m_upStage->Stage()->AddChild(spItem, true);
    // Taken once, before the turn, since the same item is bound again below and its animation
    // restarts in place.
    libzarn::IDisplayObject* pTicket = spItem->GetChildAt(0).get();
    ASSERT_TRUE(TableAnimationOf(pTicket)->IsPlaying());
    // An orientation change turns the playing fills back into requested ones; the next binding restarts them.
    ASSERT_TRUE(List().NotifyBeforeOrientationWillBeChanged(List().GetOrientation()));
    // The rebinding stops the old play before it starts the new one, and that stop arrives in the
    // middle of the call. Taken for the fill's end, it would mark the level full and no longer
    // playing, which the three checks below rule out.
    List().GetDisplayObject(1, spItem);
    EXPECT_TRUE(TableAnimationOf(pTicket)->IsPlaying());
    auto record = List().GetProgressData()[1];
    EXPECT_TRUE(record.bTicketAnimationPlaying) << "the restarted fill is followed";
    EXPECT_TRUE(record.bLineAnimationPlaying);
    EXPECT_EQ(record.fTicketProgress, 0.0f) << "not full before it ends";
    // Its own end fills the level.
    Stopped(pTicket);
    // The record was copied before the stop, so it has to be read again to show the change.
    record = List().GetProgressData()[1];
    EXPECT_FALSE(record.bTicketAnimationPlaying);
    EXPECT_EQ(record.fTicketProgress, 1.0f);
    m_upStage->Stage()->RemoveChild(spItem, true);
}

TEST_F(TumbloPrizeTableTest, EveryBindingOfAStillLevelShowsItsRecordWhateverChangedItBefore)
{
    // Seeded runs of wins, stops, clears, restores, orientation turns and bindings of recycled items: each binding of
    // a level neither won nor filling shows the progress its record holds, read under the records' lock.
    for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
        // The seed, with the step traced further down, names the exact round that failed, so it
        // can be run again alone.
        SCOPED_TRACE(nSeed);
        Build();
        std::mt19937 random(nSeed);
        // The generator's raw output is fixed by the C++ standard, while the library's
        // distributions may differ between implementations. Taking the remainder keeps each seed's
        // run the same everywhere.
        const auto fnPick = [&](int nBelow) { return static_cast<int>(random() % static_cast<unsigned>(nBelow)); };
        // Two objects serve three rows: rows 0 and 1 take turns with the connected one. Its bars
        // may thus still show the other row's progress when it is bound, which is the mix-up this
        // test looks for.
        std::shared_ptr<libzarn::IDisplayObject> spConnected = List().GetDisplayObject(0, nullptr);
        std::shared_ptr<libzarn::IDisplayObject> spPlain = List().GetDisplayObject(2, nullptr);
        for (int nStep = 0; nStep < 80; ++nStep) {
            const int nRow = fnPick(3);
            const std::shared_ptr<libzarn::IDisplayObject>& spItem = nRow == 2 ? spPlain : spConnected;
            switch (fnPick(9)) {
            // Positions 1 to 3 only, as position 4 is the top prize and belongs to the panel, not
            // to the list.
            case 0: List().ShowPrizeWin(1 + fnPick(3)); break;
            // A plain item has its only animation at 0, so row 2 always takes that one; a
            // connected item has a coin toss between the ticket at 0 and the line at 2. The item
            // may not be filling at all, so stray stops are part of the run.
            case 1: Stopped(spItem->GetChildAt(nRow == 2 || fnPick(2) ? 0 : 2).get()); break;
            case 2: List().ClearItemsProgress(); break;
            case 3: List().RestorePrizeTableProgress(1 + fnPick(3)); break;
            case 4: List().NotifyBeforeOrientationWillBeChanged(List().GetOrientation()); break;
            // Five of the nine picks change something and the other four land here, so bindings
            // come between the changes often enough to check them.
            default: {
                // Read before the binding, because the binding itself turns a requested fill into
                // a playing one. The size is checked first, as a row may have no record yet; such
                // a row is bound but not compared.
                const auto vecBefore = List().GetProgressData();
                const bool bStill = static_cast<size_t>(nRow) < vecBefore.size() &&
                                    !vecBefore[nRow].bTicketAnimationRequested &&
                                    !vecBefore[nRow].bTicketAnimationPlaying &&
                                    !vecBefore[nRow].bLineAnimationRequested && !vecBefore[nRow].bLineAnimationPlaying;
                ASSERT_EQ(List().GetDisplayObject(nRow, spItem), spItem);
                if (!bStill)
                    break;
                SCOPED_TRACE(nStep);
                const auto record = List().GetProgressData()[nRow];
                // Compared exactly and not within a tolerance, since the bar should carry the
                // record's value unchanged.
                EXPECT_EQ(TableProgressOf(spItem->GetChildAt(1).get()), record.fTicketProgress);
                // In the plain item index 3 is a text, so there is no line bar to compare.
                if (nRow != 2) {
                    EXPECT_EQ(TableProgressOf(spItem->GetChildAt(3).get()), record.fLineProgress);
                }
            }
            }
        }
    }
}

TEST_F(TumbloPrizeTableTest, AWinBeforeTheListBindsItsLevelPlaysAtTheBinding)
{
    Build();
    // Makes sure that the case is the intended one. Had the row been bound already, the test would
    // only repeat the ordinary win.
    ASSERT_LT(List().GetProgressData().size(), 3u) << "the first prize's item is not bound yet";
    m_upTable->ShowPrizeWin(1);
    // This is the row's first binding, so the win must have been remembered without any item to
    // play it on.
    const auto spItem = List().GetDisplayObject(2, nullptr);
    ASSERT_NE(TableAnimationOf(spItem->GetChildAt(0).get()), nullptr);
    EXPECT_TRUE(TableAnimationOf(spItem->GetChildAt(0).get())->IsPlaying());
    EXPECT_TRUE(List().GetProgressData()[2].bTicketAnimationPlaying);
}

TEST_F(TumbloPrizeTableTest, TheTopPrizePlaysThePanelsAnimationsAndLeavesTheListAlone)
{
    Build();
    for (int i = 0; i < 3; ++i)
        List().GetDisplayObject(i, nullptr);
    // Position 4 equals the number of prizes in the tier, which makes it the top prize.
    m_upTable->ShowPrizeWin(4);
    EXPECT_TRUE(TableAnimationOf(Object("ptAnimationMainPrizeTicket"))->IsPlaying());
    EXPECT_TRUE(Object("ptAnimationMainPrizeTicket")->GetVisible());
    EXPECT_TRUE(TableAnimationOf(Object("ptAnimationMainPrizeSeparators"))->IsPlaying());
    // The still separators give way to the animated ones, so that the two aren't drawn over each
    // other.
    EXPECT_FALSE(Object("ptMainPrizeStaticSeparators")->GetVisible());
    for (const auto& record : List().GetProgressData())
        EXPECT_FALSE(record.bTicketAnimationRequested || record.bTicketAnimationPlaying);
    // Its initial state puts the static separators back and empties the panel's bars.
    m_upTable->SetPrizeTableInitialState();
    EXPECT_TRUE(Object("ptMainPrizeStaticSeparators")->GetVisible());
    EXPECT_FALSE(Object("ptAnimationMainPrizeSeparators")->GetVisible());
    EXPECT_FLOAT_EQ(TableProgressOf(Object("ptProgressMainPrizeTicket")), 0.0f);
}

TEST_F(TumbloPrizeTableTest, ARestoreFillsTheLevelsWonWithinThePrizesOnly)
{
    struct SCase {
        int nReached;
        std::vector<float> vecTickets; // of items 0..2, none when nothing was restored
    };
    // Nothing is restored for 0, for the top position 4, for 5 beyond it or for -1, and the
    // records stay empty as Build left them. Otherwise row r is full when r >= 3 - reached: for 2
    // that means rows 1 and 2, giving {0, 1, 1}.
    const SCase aCases[] = {{0, {}}, {4, {}}, {5, {}}, {-1, {}}, {1, {0, 0, 1}}, {2, {0, 1, 1}}, {3, {1, 1, 1}}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nReached);
        // A new table for each case, so that levels restored by one can't count for the next.
        Build();
        m_upTable->RestorePrizeTableProgress(c.nReached);
        std::vector<float> vecTickets;
        std::vector<float> vecLines;
        for (const auto& record : List().GetProgressData()) {
            vecTickets.push_back(record.fTicketProgress);
            vecLines.push_back(record.fLineProgress);
        }
        EXPECT_EQ(vecTickets, c.vecTickets);
        if (!c.vecTickets.empty()) {
            // In rows 0 and 1 the line is as full as the ticket, so for 3 the lines are {1, 1, 0}.
            EXPECT_EQ(vecLines, (std::vector<float>{c.vecTickets[0], c.vecTickets[1], 0.0f}))
                << "the first prize has no line";
        }
    }
}

TEST_F(TumbloPrizeTableTest, TheScrollHintGoesOnTheFirstWheelOrClickOnTheList)
{
    Build();
    libzarn::IDisplayObject* pList = Object("ptPrizesList");
    libzarn::IDisplayObject* pHint = Object("ptScrollInfoAnimation");
    // Each message gets its own round with the hint shown again, because the one before has put it
    // away.
    for (const int nMessage : {libzarn::ZRM_MOUSE_WHEEL, libzarn::ZRM_LCLICK}) {
        SCOPED_TRACE(nMessage);
        m_upTable->ShowScrollInfoAnimation(true);
        EXPECT_TRUE(pHint->GetVisible());
        EXPECT_TRUE(TableAnimationOf(pHint)->IsPlaying());
        // The result -1 means that the message wasn't taken and 0 that it was. The same message
        // sent to the container must leave the hint alone, so it is the target that counts as well
        // as the kind.
        EXPECT_EQ(m_upTable->OnMessage(m_spContainer.get(), nMessage, CKtvVariant()), -1) << "not on the list";
        EXPECT_TRUE(pHint->GetVisible());
        EXPECT_EQ(m_upTable->OnMessage(pList, nMessage, CKtvVariant()), 0);
        EXPECT_FALSE(pHint->GetVisible());
        EXPECT_FALSE(TableAnimationOf(pHint)->IsPlaying());
    }
    // A mouse move on the list isn't taken either. The hint is already hidden by now, so only the
    // result is checked.
    EXPECT_EQ(m_upTable->OnMessage(pList, libzarn::ZRM_MOUSE_MOVE, CKtvVariant()), -1);
}

} // namespace
} // namespace ktvpokertest
