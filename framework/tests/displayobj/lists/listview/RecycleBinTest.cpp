// The list view's recycle bin: an item comes back for the position it was scrapped from, scrap lists exist only
// after SetItemTypeCount, pruning bounds them by the recorded slots, and view types without a list are released.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/displayobj/lists/CListViewLayoutParams.h"
#include "framework/displayobj/lists/listview/CRecycleBin.h"
#include "framework/tests/displayobj/support/CListViewFixture.h"

namespace {

using libzarn::CListViewLayoutParams;
using ktvtest::CListViewFixture;

// Puts items into the recycle bin owned by the fixture's list view, then checks what the bin
// counts or hands back. An item goes from AddScrapItem into the scrap list of its view type, and
// GetScrapItem takes it out again; a type at or past the number of lists lands among the skipped
// items instead. The bin finds the type in the item's list layout parameters, so Item() writes it
// there first.
class RecycleBinTest : public CListViewFixture {
protected:
    std::shared_ptr<libzarn::IDisplayObject> Item(int viewType)
    {
        auto item = m_spProvider->MakeQuad();
        CListViewLayoutParams::GetCorrectListViewLayoutParameters(item.get())->m_nViewType = viewType;
        return item;
    }
};

TEST_F(RecycleBinTest, AnItemComesBackForItsOwnPosition)
{
    Build(0);
    auto& bin = m_spList->GetRecycleBin();
    auto seven = Item(0);
    auto other = Item(0);
    auto later = Item(0);
    bin.AddScrapItem(seven, 7);
    bin.AddScrapItem(other, 3);
    bin.AddScrapItem(later, 9);
    m_spList->SetDataProvider(m_spProvider); // same provider: nothing changes
    m_spProvider->m_nCount = 20;
    // All three have view type 0, so one list holds seven, other, later. Taking seven leaves
    // later, other, which is why position 12, scrapped by nobody, yields other first.
    EXPECT_EQ(bin.GetScrapItem(7), seven);
    // Taking 7 out moved the last item into its slot; without a match the last item is taken.
    EXPECT_EQ(bin.GetScrapItem(12), other);
    EXPECT_EQ(bin.GetScrapItem(12), later);
    EXPECT_EQ(bin.GetScrapItem(12), nullptr);
}

TEST_F(RecycleBinTest, ClearDropsTheScrapListsUntilTheTypeCountIsSetAgain)
{
    Build(0);
    auto& bin = m_spList->GetRecycleBin();
    bin.AddScrapItem(Item(0), 1);
    bin.Clear();
    EXPECT_EQ(bin.GetScrapListCount(), 0);
    // With 0 lists even view type 0 is out of range.
    bin.AddScrapItem(Item(0), 1);
    EXPECT_EQ(bin.GetScrapItem(1), nullptr);
    EXPECT_EQ(bin.GetSkippedScrapCount(), 1) << "no list: released on the next frame";
    bin.SetItemTypeCount(-4);
    EXPECT_EQ(bin.GetScrapListCount(), 1) << "a type count below 1 counts as 1";
}

TEST_F(RecycleBinTest, ViewTypesOutsideTheListsAreReleased)
{
    Build(0);
    auto& bin = m_spList->GetRecycleBin();
    bin.SetItemTypeCount(2);
    struct SCase {
        int viewType;
        int scrapped;
        int skipped;
    };
    // With two lists, types 0 and 1 are scrapped, 2 and 1000 lie past the end and are skipped, and
    // negative types show up in neither count.
    const SCase cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 0, 1}, {1000, 0, 1}, {-1, 0, 0}, {-2, 0, 0}};
    for (const SCase& c : cases) {
        // Starts the round with empty lists; otherwise type 1 would also count the item left by
        // type 0 and give 2.
        bin.SetItemTypeCount(2);
        bin.RemoveSkippedScrap();
        bin.AddScrapItem(Item(c.viewType), 5);
        EXPECT_EQ(bin.GetScrapCount(0) + bin.GetScrapCount(1), c.scrapped) << c.viewType;
        EXPECT_EQ(bin.GetSkippedScrapCount(), c.skipped) << c.viewType;
    }
    m_spProvider->m_nCount = 10;
    m_spProvider->m_fnViewType = [](int) { return 77; };
    m_spList->SetDataProvider(nullptr);
    m_spList->SetDataProvider(m_spProvider);
    EXPECT_EQ(m_spList->GetRecycleBin().GetScrapItem(3), nullptr);
}

TEST_F(RecycleBinTest, PruningKeepsNoMoreThanTheRecordedSlots)
{
    Build(5000, false, 2, 30);
    Lay(); // the second pass records the 14 children as active views
    auto& bin = m_spList->GetRecycleBin();
    ASSERT_EQ(bin.GetActiveSlotCount(), 14);
    // 30 items against 14 slots: one frame must drop 16 and leave none of them among the skipped.
    for (int i = 0; i < 30; ++i)
        bin.AddScrapItem(Item(0), 100 + i);
    m_spList->UpdateFrame(16);
    EXPECT_EQ(bin.GetScrapCount(0), 14);
    EXPECT_EQ(bin.GetSkippedScrapCount(), 0);
}

TEST_F(RecycleBinTest, ActiveViewsAreHandedOutOnce)
{
    Build(50);
    auto& bin = m_spList->GetRecycleBin();
    auto firstChild = m_spList->GetChildAt(0);
    // Child 0 is recorded for position 5, so 5 maps to slot 0, 4 falls before the first slot and
    // 1005 past the last.
    bin.FillActiveItems(m_spList->GetChildrenCount(), 5);
    EXPECT_EQ(bin.GetActiveDisplayObject(5), firstChild);
    EXPECT_EQ(bin.GetActiveDisplayObject(5), nullptr);
    EXPECT_EQ(bin.GetActiveDisplayObject(4), nullptr);
    EXPECT_EQ(bin.GetActiveDisplayObject(5 + 1000), nullptr);
    // One of the 10 views was handed out above and stays a child; the other 9 are scrapped.
    bin.ScrapActiveItems();
    EXPECT_EQ(m_spList->GetChildrenCount(), 1) << "active views nobody took leave the list";
    EXPECT_EQ(bin.GetScrapCount(0), 9);
}

} // namespace
