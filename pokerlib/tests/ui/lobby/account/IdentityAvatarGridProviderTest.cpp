// The identity creation view's avatar grid provider over rows built from definitions: row counts with and
// without the bottom row, the cells' avatars, marks and frames, recycled rows refilled in place, notifications
// only on a change, and the definitions it requires.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/IDataObserver.h"
#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateViewListViewDataProvider.h"

using Provider = ktvpokerlib::CKtvPokerLobbyIdentityCreateViewListViewDataProvider;
using Record = ktvpokerlib::_SAvatarDataRecord_;
using ktvpokertest::CViewHarnessModule;

namespace {

// A cell: 0 frame, 1 avatar, 2 "new" label, 3 "locked" label, 4 selected frame.
constexpr const char* CELL = R"({"type": "group", "width": 40, "height": 40, "children": [
    {"type": "quad", "width": 40, "height": 40}, {"type": "ktvpokeravatar", "width": 36, "height": 36},
    {"type": "group", "id": "new"}, {"type": "group", "id": "locked"}, {"type": "group", "id": "selected"}]})";

// Builds the definition of a row holding four copies of CELL. A null pszPatterns leaves the
// "itemChildrenPatters" key out altogether. pszColors is pasted in as raw JSON straight after the
// previous member, so a non-empty value has to begin with its own comma.
std::string Row(const char* pszPatterns, const char* pszColors = "")
{
    std::string str = R"({"type": "group", "width": 160, "height": 40)";
    if (pszPatterns)
        str += std::string(R"(, "itemChildrenPatters": )") + pszPatterns;
    str += pszColors;
    str += R"(, "children": [)";
    for (int n = 0; n < 4; ++n)
        str += std::string(n ? "," : "") + CELL;
    return str + "]}";
}

// Each value is the index of a child inside CELL, so the numbers must follow the order of CELL's
// children. There is no entry for the selected frame here, and with these patterns the provider
// marks the current avatar by the colour of its normal frame.
constexpr const char* FRAME_PATTERNS =
    R"({"avatarFrameNormal": "0", "avatar": "1", "labelNew": "2", "labelLocked": "3"})";
// The extra entry names child 4 as the selected frame. Its presence changes how the provider marks
// the current avatar: that child is shown or hidden and the colour of the normal frame is left as
// it was.
constexpr const char* SELECTED_PATTERNS =
    R"({"avatarFrameNormal": "0", "avatar": "1", "labelNew": "2", "labelLocked": "3", "avatarFrameSelected": "4"})";
constexpr const char* BOTTOM = R"({"type": "group", "id": "bottom", "width": 160, "height": 20})";

// Wraps a row as the landscape item and adds the bottom row on request. No portrait row is
// written, so the result initializes a provider under the desktop device type but not under type
// 2, as the last test shows.
std::string Definitions(const std::string& strRow, bool bBottom)
{
    std::string str = R"({"defCreateIdentityViewListItemLandscape": )" + strRow;
    if (bBottom)
        str += std::string(R"(, "defCreateIdentityViewListEmptyBottomItemLandscape": )") + BOTTOM;
    return str + "}";
}

// Counts change notifications alone. OnInvalidated is left empty so that an invalidation can't be
// mistaken for a change of data.
class CCountingObserver : public libzarn::IDataObserver {
public:
    void OnChanged() override { ++m_nChanged; }
    void OnInvalidated() override {}
    int m_nChanged = 0;
};

// Makes avatars with ids from 501 upwards, the second marked new and the third locked. Records(5)
// gives 501 to 505 with 502 new and 503 locked; with two records or fewer none is locked.
std::vector<Record> Records(int nCount)
{
    std::vector<Record> vec;
    for (int n = 0; n < nCount; ++n)
        vec.push_back({501 + n, n == 1, n == 2});
    return vec;
}

// Gives the tests a desktop device, a registered avatar type and a texture service whose waiting
// requests reveal which avatars the cells asked for.
class IdentityAvatarGridProviderTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        ASSERT_NE(pCreator, nullptr);
        // The creator is reached through a singleton and may already know the type from an earlier
        // test, so it is registered just once. CELL names this type, so it has to be known before
        // a row is built.
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
        // Make passes definitions without a portrait row in these tests, and Initialize accepts
        // those for the desktop.
        libzarn::CDevice::SetDeviceTypeForTesting(libzarn::IDevice::DEVICE_TYPE_DESKTOP);
    }
    // The device type is static state shared by the whole test program, so it goes back to 0 for
    // whatever runs next.
    void TearDown() override { libzarn::CDevice::SetDeviceTypeForTesting(0); }

    // Returns a provider that is initialized, set to landscape and observed. The observer is added
    // last so that the switch to landscape made here happens before it listens. EXPECT is used
    // instead of ASSERT because an ASSERT can't return from a function that has a result.
    std::shared_ptr<Provider> Make(const std::string& strDefinitions)
    {
        auto spProvider = std::make_shared<Provider>();
        CKtvObject definitions = CViewHarnessModule::Definitions(strDefinitions);
        EXPECT_TRUE(spProvider->Initialize(definitions));
        spProvider->NotifyOrientationChanged(Provider::ORIENTATION_LANDSCAPE);
        spProvider->RegisterDataSetObserver(m_spObserver);
        return spProvider;
    }
    // Finds a cell's child through a path of indexes: cell 1 and part 2 give "1/2", the second
    // cell's "new" label. The raw pointer doesn't keep the child alive, so the caller must hold on
    // to the row while using it.
    static libzarn::IDisplayObject* Part(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nCell, int nPart)
    {
        return libzarn::CDisplayObject::GetChildByIndexPattern(
                   spRow.get(), (std::to_string(nCell) + "/" + std::to_string(nPart)).c_str())
            .get();
    }
    // An avatar counts as asked for when the fake service has a request waiting under its id, so
    // the tests need no real image.
    bool Awaited(int nAvatarId) { return !m_services.Waiting(nAvatarId).empty(); }

    ktvpokertest::CFakeTextureServices m_services;
    std::shared_ptr<CCountingObserver> m_spObserver = std::make_shared<CCountingObserver>();
};

TEST_F(IdentityAvatarGridProviderTest, RowsOfFourAndTheOptionalBottomRow)
{
    // The count is the records divided by four, rounded up, plus one for the bottom row: 9 records
    // with a bottom give 3 + 1 = 4. No list at all gives 0 even with a bottom row defined, whereas
    // an empty list with one gives 1.
    struct SCase {
        int nRecords; // -1: no list
        bool bBottom;
        int nCount;
    } const cases[] = {
        {-1, false, 0}, {-1, true, 0}, {0, false, 0}, {0, true, 1}, {1, false, 1}, {4, false, 1},
        {4, true, 2},   {5, false, 2}, {5, true, 3},  {8, false, 2}, {9, true, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nRecords) + (c.bBottom ? " with bottom" : ""));
        auto spProvider = Make(Definitions(Row(FRAME_PATTERNS), c.bBottom));
        const std::vector<Record> records = Records(c.nRecords < 0 ? 0 : c.nRecords);
        spProvider->SetAvatarsList(c.nRecords < 0 ? nullptr : &records);
        ASSERT_EQ(spProvider->GetCount(), c.nCount);
        EXPECT_EQ(spProvider->GetViewTypeCount(), 2);
        // Type 1 belongs to the bottom row, which comes last. For 4 records with a bottom,
        // position 0 has type 0 and position 1 has type 1.
        for (int n = 0; n < c.nCount; ++n)
            EXPECT_EQ(spProvider->GetItemViewType(n), c.bBottom && n + 1 == c.nCount ? 1 : 0) << n;
        // Both ends of the range are tried: the position just past the last row and a negative one
        // yield null.
        EXPECT_EQ(spProvider->GetDisplayObject(c.nCount, nullptr), nullptr);
        EXPECT_EQ(spProvider->GetDisplayObject(-1, nullptr), nullptr);
        // Without a list the count is 0 even when a bottom row is defined, and the check on nCount
        // keeps the position from becoming -1.
        if (c.bBottom && c.nCount > 0) {
            const auto spBottom = spProvider->GetDisplayObject(c.nCount - 1, nullptr);
            ASSERT_NE(spBottom, nullptr);
            EXPECT_STREQ(spBottom->GetID(), "bottom");
        }
    }
}

TEST_F(IdentityAvatarGridProviderTest, CellsShowTheirAvatarMarksAndFrameColour)
{
    // The colours are decimal ARGB values: 4278190335 is 0xFF0000FF for the normal frame and
    // 4294901760 is 0xFFFF0000 for the selected one. These are the two values compared in the loop
    // below.
    auto spProvider = Make(Definitions(Row(FRAME_PATTERNS, R"(, "colorAvatarFrameNormal": 4278190335,
        "colorAvatarFrameSelected": 4294901760)"), false));
    const std::vector<Record> records = Records(5);
    spProvider->SetAvatarsList(&records);
    // Avatar 502 sits in cell 1, which is also the new one, so that cell should carry both the
    // label and the selected colour. Cell 2 is locked and keeps the normal colour.
    spProvider->SetCurrentAvatarId(502);
    const auto spFirst = spProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spFirst, nullptr);
    EXPECT_TRUE(spFirst->GetVisible());
    for (int nCell = 0; nCell < 4; ++nCell) {
        SCOPED_TRACE(nCell);
        EXPECT_TRUE(spFirst->GetChildAt(nCell)->GetVisible());
        EXPECT_TRUE(Awaited(501 + nCell));
        EXPECT_EQ(Part(spFirst, nCell, 2)->GetVisible(), nCell == 1) << "new";
        EXPECT_EQ(Part(spFirst, nCell, 3)->GetVisible(), nCell == 2) << "locked";
        EXPECT_EQ(Part(spFirst, nCell, 0)->GetColor().m_uARGB, nCell == 1 ? 0xFFFF0000u : 0xFF0000FFu);
    }
    // The second row has one avatar; the other cells are hidden and ask for the placeholder.
    const auto spSecond = spProvider->GetDisplayObject(1, nullptr);
    ASSERT_NE(spSecond, nullptr);
    EXPECT_TRUE(spSecond->GetChildAt(0)->GetVisible());
    EXPECT_TRUE(Awaited(505));
    for (int nCell = 1; nCell < 4; ++nCell)
        EXPECT_FALSE(spSecond->GetChildAt(nCell)->GetVisible()) << nCell;
    EXPECT_TRUE(Awaited(Provider::PLACEHOLDER_AVATAR_ID));

    // The first row recycled for the second position is refilled in place.
    EXPECT_EQ(spProvider->GetDisplayObject(1, spFirst), spFirst);
    // Cell 1 showed 502 when this row stood at position 0. Position 1 holds 505 alone, so the cell
    // has to be hidden again or a recycled row would go on showing an avatar from its old place.
    EXPECT_FALSE(spFirst->GetChildAt(1)->GetVisible());
    EXPECT_FALSE(Part(spFirst, 0, 2)->GetVisible());
}

TEST_F(IdentityAvatarGridProviderTest, ASelectedFramePatternShowsTheFrameAndLeavesColoursAlone)
{
    // A normal frame colour is defined next to a selected frame pattern. The pattern wins: the
    // colour isn't read, and the orientation data keeps its default.
    auto spProvider = Make(Definitions(Row(SELECTED_PATTERNS, R"(, "colorAvatarFrameNormal": 4278190335)"), false));
    EXPECT_EQ(spProvider->GetOrientationData(Provider::ORIENTATION_LANDSCAPE).colorFrameNormal.m_uARGB,
              Provider::DEFAULT_COLOR_FRAME_NORMAL);
    const std::vector<Record> records = Records(4);
    spProvider->SetAvatarsList(&records);
    spProvider->SetCurrentAvatarId(503);
    const auto spRow = spProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow, nullptr);
    // Cell 0 isn't the selected one, so its frame colour serves as the reference. Avatar 503 is in
    // cell 2, and comparing that cell with the reference proves that selection did not tint it.
    const uint32_t uUntouched = Part(spRow, 0, 0)->GetColor().m_uARGB;
    for (int nCell = 0; nCell < 4; ++nCell) {
        EXPECT_EQ(Part(spRow, nCell, 4)->GetVisible(), nCell == 2) << nCell;
        EXPECT_EQ(Part(spRow, nCell, 0)->GetColor().m_uARGB, uUntouched) << nCell;
    }
}

TEST_F(IdentityAvatarGridProviderTest, RowsWithoutPatternsOrWithoutAListAreLeftAlone)
{
    // Without patterns the provider has no paths to the parts of a cell, so it hands out the row
    // unfilled. Two records would otherwise hide cells 2 and 3, and 501 would be asked for.
    auto spProvider = Make(Definitions(Row(nullptr), false));
    const std::vector<Record> records = Records(2);
    spProvider->SetAvatarsList(&records);
    const auto spRow = spProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow, nullptr);
    for (int nCell = 0; nCell < 4; ++nCell)
        EXPECT_TRUE(spRow->GetChildAt(nCell)->GetVisible()) << "untouched cell " << nCell;
    EXPECT_FALSE(Awaited(501));

    // The list is the provider's own copy: the caller may refill or drop its vector at once.
    std::vector<Record> vecCallers = Records(6);
    spProvider->SetAvatarsList(&vecCallers);
    // Emptying the caller's vector must not alter the count, which stays at 2 because six records
    // fill one row of four and part of a second.
    vecCallers.clear();
    vecCallers.shrink_to_fit();
    EXPECT_EQ(spProvider->GetCount(), 2);
}

TEST_F(IdentityAvatarGridProviderTest, OnlyAChangeTellsTheObservers)
{
    auto spProvider = Make(Definitions(Row(FRAME_PATTERNS), false));
    // Counting starts here so that nothing done in Make is included.
    m_spObserver->m_nChanged = 0;
    // Neither call changes anything: 0 is the current avatar of a new provider, and Make has
    // already set landscape.
    spProvider->SetCurrentAvatarId(0);
    spProvider->NotifyOrientationChanged(Provider::ORIENTATION_LANDSCAPE);
    EXPECT_EQ(m_spObserver->m_nChanged, 0);
    // Of the calls from here on three count: the first 503, the switch to portrait and the new
    // list. The repeated 503 and the orientations 0 and 3 are passed over without a notification.
    spProvider->SetCurrentAvatarId(503);
    spProvider->SetCurrentAvatarId(503);
    spProvider->NotifyOrientationChanged(0);
    spProvider->NotifyOrientationChanged(3);
    spProvider->NotifyOrientationChanged(Provider::ORIENTATION_PORTRAIT);
    const std::vector<Record> records = Records(1);
    spProvider->SetAvatarsList(&records);
    EXPECT_EQ(m_spObserver->m_nChanged, 3);
}

TEST_F(IdentityAvatarGridProviderTest, TheLandscapeRowIsRequiredAndThePortraitOneOffTheDesktop)
{
    // Device type 1 gets by with the landscape row, while type 2 needs the portrait row as well.
    // Having the key isn't enough either, since an array in place of a map makes Initialize fail.
    struct SCase {
        const char* pszWhat;
        std::string strDefinitions;
        int nDeviceType;
        bool bInitialized;
    } const cases[] = {
        {"no definitions", "{}", 1, false},
        {"landscape row", Definitions(Row(FRAME_PATTERNS), false), 1, true},
        {"landscape row not a map", R"({"defCreateIdentityViewListItemLandscape": [1]})", 1, false},
        {"no portrait row off the desktop", Definitions(Row(FRAME_PATTERNS), false), 2, false},
        {"portrait row off the desktop",
         R"({"defCreateIdentityViewListItemLandscape": )" + Row(FRAME_PATTERNS) +
             R"(, "defCreateIdentityViewListItemPortrait": )" + Row(FRAME_PATTERNS) + "}",
         2, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The type must be set before Initialize, because it decides which rows are required.
        // TearDown puts it back after the last case.
        libzarn::CDevice::SetDeviceTypeForTesting(c.nDeviceType);
        Provider provider;
        CKtvObject definitions = CViewHarnessModule::Definitions(c.strDefinitions);
        EXPECT_EQ(provider.Initialize(definitions), c.bInitialized);
    }
}

} // namespace
