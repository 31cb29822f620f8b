// The phase list of the missions pages: one item per phase with progress, next step, title, prize, indicators and
// colours by the current phase, the current phase's expiry (or the fallback), growth without removal, a language
// change, and a click posting the phase to open.

#include "pokerlib/tests/ui/promotions/missions/support/CMissionsViewsFixture.h"

namespace {

using namespace ktvpokertest;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Four distinct values, so a mix-up of progress with action text, or of active with normal, fails
// a comparison.
constexpr uint32_t PROGRESS_NORMAL = 4278190081u;
constexpr uint32_t PROGRESS_ACTIVE = 4278190082u;
constexpr uint32_t ACTION_NORMAL = 4278190083u;
constexpr uint32_t ACTION_ACTIVE = 4278190084u;

// The expected text comes from the library's own formatter instead of a literal, so a test checks
// which expiry was picked, not how a timestamp is written. The comparison is exact, so the two
// blanks between date and time count.
std::string ExpiryOf(long long llExpires)
{
    return ktvpokerlib::CDateTimeUtil::FormatTimestamp(llExpires, "%Y-%m-%d  %H:%M", true, true, false).c_str();
}

// Drives the list page alone. Clicks go straight to m_upList->OnMessage, because the fixture's
// Deliver and PumpToPages need m_upPages, which this suite leaves empty.
class GenericMissionsPromoViewContextPageTest : public CMissionsViewsFixture {
protected:
    // The list page shown on its own for mission 1.
    ktvpokerlib::CGenericMissionsPromoViewContextPage& ShowList()
    {
        m_upList = std::make_unique<ktvpokerlib::CGenericMissionsPromoViewContextPage>();
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. The page is created and bound to its mission before it is shown.
        EXPECT_TRUE(m_upList->Create(m_spContainer, &m_definitions, &m_item.data));
        m_upList->SetMissionId(1);
        m_upList->SetPromotionProviderItem(&m_item);
        m_upList->Show(true);
        return *m_upList;
    }
    void TearDown() override
    {
        // The page goes first, because the fixture's TearDown destroys the harness that holds the
        // stage and the tree the page was built in.
        m_upList.reset();
        CMissionsViewsFixture::TearDown();
    }
    // The page and its tree go, so that the next page builds its own.
    void DropList()
    {
        // The lock covers both steps up to the end of the function. A leftover tree would carry
        // the same ids as the next one, and Find looks objects up by id alone.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_upList.reset();
        m_spContainer->RemoveChildren(0, -1, true);
    }
    Object Item(int n) const { return ItemOf("mscItemsContainer", n); }
    std::unique_ptr<ktvpokerlib::CGenericMissionsPromoViewContextPage> m_upList;
};

// The first field also steers the case: it is printed as the trace, and a text starting with "all
// done" selects the mission whose three phases are all complete. The other rows share one mission
// with phase 1 done and phase 2 current.
struct SPhaseRow {
    const char* pszPhases;      // the mission's phases, JSON
    int nItem;                  // the item looked at
    const char* pszProgress;    // its progress text
    const char* pszDescription; // its description text
    bool bActive;               // in the active colours
    bool bComplete;             // complete indicator shown (select hidden)
    long long llExpiry;         // the expiry below the list
};

TEST_F(GenericMissionsPromoViewContextPageTest, EachPhaseItemShowsItsStateInTheCurrentPhasesColours)
{
    const std::string done = Phase(1, 1, "[[8,1],[9,1]]", "[]", 1'900'000'100);
    // The current phase: step 8 is done, so the first open step, 7, gives the description. Its
    // arguments "5" and "Table" turn "Play {0} hands at {1}" into "Play 5 hands at Table".
    const std::string open = Phase(2, 0, "[[8,1],[7,0,\"5\",\"Table\"],[9,0]]", "[]", 1'900'000'200);
    const std::string third = Phase(3, 0, "[[9,0]]", "[]", 1'900'000'300);
    const std::string allDone2 = Phase(2, 1, "[[8,1]]", "[]", 1'900'000'200);
    const std::string allDone3 = Phase(3, 1, "[[8,1]]", "[]", 1'900'000'300);
    // The progress text is no count of the item's own steps: the done phase has two steps and
    // shows 3/3, the later one has a single step and shows 1/3. The expiry belongs to the whole
    // list, so the first three rows expect phase 2's value whichever item is looked at.
    const SPhaseRow rows[] = {
        {"done", 0, "3/3", "Completed", false, true, 1'900'000'200},
        {"current", 1, "1/3", "Play 5 hands at Table", true, false, 1'900'000'200},
        {"later", 2, "1/3", "Fold", false, false, 1'900'000'200},
        {"all done: none active, the expiry of the last phase", 2, "3/3", "Completed", false, true, 1'900'000'300},
    };
    for (const SPhaseRow& row : rows) {
        SCOPED_TRACE(row.pszPhases);
        // rfind with start position 0 can only match at the very beginning, so this is a prefix
        // test.
        const bool bAllDone = std::string(row.pszPhases).rfind("all done", 0) == 0;
        Missions("[" + Mission(1, "[" + done + "," + (bAllDone ? allDone2 + "," + allDone3 : open + "," + third) +
                                      "]") + "]");
        ShowList();
        const Object spItem = Item(row.nItem);
        ASSERT_TRUE(spItem);
        EXPECT_TRUE(spItem->GetVisible());
        EXPECT_EQ(TextOf(ChildOf(spItem, "0").get()), row.pszProgress);
        EXPECT_EQ(TextOf(ChildOf(spItem, "1").get()), "Phase " + std::to_string(row.nItem + 1));
        EXPECT_EQ(TextOf(ChildOf(spItem, "2").get()), row.pszDescription);
        // The letter follows the item's index: item 2 gives 'A' + 2, which is "Prize C", the label
        // of prize 103.
        EXPECT_EQ(TextOf(ChildOf(spItem, "4").get()), "Prize " + std::string(1, static_cast<char>('A' + row.nItem)));
        EXPECT_EQ(ColorOf(ChildOf(spItem, "0").get()), row.bActive ? PROGRESS_ACTIVE : PROGRESS_NORMAL);
        EXPECT_EQ(ColorOf(ChildOf(spItem, "2").get()), row.bActive ? ACTION_ACTIVE : ACTION_NORMAL);
        EXPECT_EQ(ColorOf(ChildOf(spItem, "1").get()), row.bActive ? 0xFFFFFFFFu : 0xFF999999u) << "defaults";
        // Child 6 is the complete indicator and child 5 the select indicator; exactly one of them
        // is visible.
        EXPECT_EQ(ChildOf(spItem, "6")->GetVisible(), row.bComplete);
        EXPECT_EQ(ChildOf(spItem, "5")->GetVisible(), !row.bComplete);
        EXPECT_EQ(TextOf(Find("mscTextExpiredValue").get()), ExpiryOf(row.llExpiry));
        DropList();
    }
}

TEST_F(GenericMissionsPromoViewContextPageTest, GrowsByOnePhaseAndHidesSurplusItemsWithoutRemovingThem)
{
    Missions("[" + Mission(1, "[" + Phase(1, 0, "[[8,0]]") + "," + Phase(2, 0, "[[9,0]]") + "]") + "]");
    ShowList();
    ASSERT_EQ(Find("mscItemsContainer")->GetChildrenCount(), 2);
    Missions("[" + Mission(1, "[" + Phase(1, 0, "[[8,0]]") + "," + Phase(2, 0, "[[9,0]]") + "," +
                                  Phase(3, 0, "[[7,0,\"2\"]]") + "]") + "]");
    // Missions only refills the table. The message makes the shown list read it, so the table has
    // to be updated first.
    m_upList->OnMessage(nullptr, ktvpokerlib::CGenericMissionsPromoViewContextPage::ZRM_KTVPOKERLIB_MISSIONS_UPDATED,
                        CKtvVariant());
    ASSERT_EQ(Find("mscItemsContainer")->GetChildrenCount(), 3);
    EXPECT_TRUE(Item(2)->GetVisible());
    EXPECT_EQ(TextOf(ChildOf(Item(2), "2").get()), "Play 2 hands at {1}") << "a tag without argument stays";

    Missions("[" + Mission(1, "[" + Phase(1, 0, "[[8,0]]") + "]") + "]");
    m_upList->OnMessage(nullptr, ktvpokerlib::CGenericMissionsPromoViewContextPage::ZRM_KTVPOKERLIB_MISSIONS_UPDATED,
                        CKtvVariant());
    // The count stays at 3 although the mission now has one phase, so visibility, not the number
    // of children, tells how many phases are listed.
    ASSERT_EQ(Find("mscItemsContainer")->GetChildrenCount(), 3);
    EXPECT_TRUE(Item(0)->GetVisible());
    EXPECT_FALSE(Item(1)->GetVisible());
    EXPECT_FALSE(Item(2)->GetVisible());
}

TEST_F(GenericMissionsPromoViewContextPageTest, LanguageChangeRereadsTheTexts)
{
    Missions("[" + Mission(1, "[" + Phase(1, 0, "[[8,0]]") + "]") + "]");
    ShowList();
    // The items already carry their texts when the labels change, so the new ones can only show up
    // through the message that follows.
    m_localizer.Labels({{"srv.mission.step.name.8", "Gagner un pot"}, {"promotionsView.text.phaseWithNo", "Étape {0}"}});
    m_upList->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    EXPECT_EQ(TextOf(ChildOf(Item(0), "2").get()), "Gagner un pot");
    EXPECT_EQ(TextOf(ChildOf(Item(0), "1").get()), "Étape 1");
}

TEST_F(GenericMissionsPromoViewContextPageTest, ClickOnAPhasePostsItsIndexAndAMissingMissionStaysHidden)
{
    Missions("[" + Mission(1, "[" + Phase(1, 1, "[[8,1]]") + "," + Phase(2, 0, "[[9,0]]") + "]") + "]");
    ShowList();
    EXPECT_EQ(m_upList->OnMessage(Item(1).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    // The click posts its message instead of acting on it, so the queue has to be pumped before
    // Posted can return it.
    ASSERT_TRUE(m_upHarness->Pump());
    const auto vecPosted = m_upHarness->Posted(ktvpokerlib::ZRM_KTVPOKERLIB_MISSION_ITEM_SELECTED);
    ASSERT_EQ(vecPosted.size(), 1u);
    // The selection is a zero-based index: the second item, phase 2, posts 1.
    EXPECT_EQ(vecPosted[0].payload.AsMap().at("selection")->AsInt(), 1);

    DropList();
    m_upList = std::make_unique<ktvpokerlib::CGenericMissionsPromoViewContextPage>();
    ASSERT_TRUE(m_upList->Create(m_spContainer, &m_definitions, &m_item.data));
    // The table holds only mission 1, so this page finds nothing to list and Show(true) must leave
    // it invisible.
    m_upList->SetMissionId(42);
    m_upList->Show(true);
    EXPECT_FALSE(m_upList->GetVisible());
}

} // namespace
