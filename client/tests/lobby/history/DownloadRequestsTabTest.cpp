// The download-requests tab in a real history page against a fake export service: the period and table-type
// filters and their calendar requests, the export request, the reversed list, the item states, progress, the
// download, copy and retry buttons and the information line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/lobby/history/CLobbyHistoryPageDownloadRequestsListDataProvider.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/history/CLobbyHistoryViewPageDownloadRequestsTabView.h"
#include "client/tests/lobby/history/support/CHistoryTabsTestRig.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/IDataObserver.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace downloadrequestsunit {
namespace {

namespace dbread = ktvpokerlib::dbread;
using Tab = CLobbyHistoryViewPageDownloadRequestsTabView;
using Record = ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadRequestRecord;

// 3 June 2024, 10:00 UTC; its day starts at 1717372800.
constexpr int64_t NOW = 1717408800;
constexpr uint64_t TODAY = 1717372800;
constexpr uint64_t DAY = 86400;
constexpr uint64_t FIRST_DAY_OF_SERVICE = TODAY - 400 * DAY;
constexpr uint32_t PENDING = 0xFF808080;
constexpr uint32_t COMPLETED = 0xFF00C000;

constexpr const char* DEFINITIONS = R"({"hh157PageLandscape": {"type": "group", "id": "hh157Page", "width": 400,
    "height": 400, "children": [
    {"type": "group", "id": "hh157PageTabButtonsHeader", "width": 400, "height": 40, "children": [
        {"type": "checkbox2frame", "id": "hh157PageHandHistoryTabButton", "width": 100, "height": 40},
        {"type": "checkbox2frame", "id": "hh157PageDownloadRequestsTabButton", "x": 100, "width": 100, "height": 40}]},
    {"type": "group", "id": "hh157PageTabViewContainer", "y": 40, "width": 400, "height": 360}]},
  "hh157DlLandscape": {"type": "group", "id": "hh157Dl", "width": 400, "height": 360, "children": [
    {"type": "group", "id": "hh157DlFilterDateStart", "width": 80, "height": 20, "children": [
        {"type": "text", "id": "hh157DlFilterDateStartText", "width": 80, "height": 20}]},
    {"type": "group", "id": "hh157DlFilterDateEnd", "width": 80, "height": 20, "children": [
        {"type": "text", "id": "hh157DlFilterDateEndText", "width": 80, "height": 20}]},
    {"type": "group", "id": "hh157DlFilterButtonTableTypeSelector", "width": 80, "height": 20, "children": [
        {"type": "text", "id": "hh157DlFilterTextTableTypeSelector", "width": 80, "height": 20}]},
    {"type": "checkbox2frame", "id": "hh157DlRequestButton", "width": 80, "height": 20},
    {"type": "text", "id": "hh157DlInfoText", "width": 200, "height": 20},
    {"type": "listview", "id": "hh157DlRequestsList", "y": 40, "width": 400, "height": 320}]},
  "defLobbyHistoryPageDownloadRequestsTabViewConfig": {"firstDayOfService": 1682812800,
    "downloadRequestMaxTimespanDays": 7},
  "hh157DlListDataProviderConfig": {"pendingTextColor": 4286611584, "completedTextColor": 4278239232,
    "childrenPatterns": {"dateText": "0", "formatText": "1", "statusText": "2", "retryButton": "3",
    "copyUrlButton": "4", "downloadButton": "5", "textNoResults": "6", "downloadProgressBar": "7"}},
  "hh157DlListItemLandscape": {"type": "group", "width": 400, "height": 40, "children": [
    {"type": "text", "width": 80, "height": 20}, {"type": "text", "width": 80, "height": 20},
    {"type": "text", "width": 80, "height": 20}, {"type": "group", "width": 20, "height": 20},
    {"type": "group", "width": 20, "height": 20}, {"type": "group", "width": 20, "height": 20},
    {"type": "text", "width": 80, "height": 20}, {"type": "progressbar", "width": 80, "height": 10}]},
  "hh157TableTypes": [{"tableType": 0, "text": "Cash"}, {"tableType": 1, "text": "Tournaments"},
                      {"tableType": 0, "text": "Cash games"}]})";

Record MakeRecord(int32_t iId, const char* pszStatus, const char* pszUrl = "", const char* pszGame = "cg")
{
    Record record;
    record.m_iId = iId;
    record.m_uCreated = TODAY + 3600 + static_cast<uint64_t>(iId);
    record.m_uPeriodStart = TODAY - 2 * DAY;
    record.m_uPeriodEnd = TODAY;
    record.m_strStatus = pszStatus;
    record.m_strFileUrl = pszUrl;
    record.m_strGameType = pszGame;
    return record;
}

class DownloadRequestsTabTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        static_assert(FIRST_DAY_OF_SERVICE == 1682812800);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        m_service.m_folder = std::filesystem::path(KTV_CLIENT_FRAMES_OUT_DIR) / "hh157-exports";
        std::filesystem::remove_all(m_service.m_folder);
        std::filesystem::create_directories(m_service.m_folder);
    }
    void TearDown() override
    {
        m_upPage.reset();
        m_upHarness.reset();
        m_upRig.reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        std::filesystem::remove_all(m_service.m_folder);
    }
    void Make(int nShowTableType = 0)
    {
        m_upRig = std::make_unique<handhistorytest::CHistoryTabsRig>(&m_service);
        m_upRig->m_spDatabase->m_settings.Set("timeZoneOffset", CKtvVariant(0));
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(DEFINITIONS);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CCheckBox2Frame::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CCheckBox2Frame::TYPE_NAME, &ktvpokerlib::CCheckBox2Frame::CreateWithInit);
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "hh157Host", "width": 400, "height": 400})"));
        m_upPage = std::make_unique<CLobbyHistoryViewPageBase>();
        CKtvVariant creation;
        creation.AddToMap("pageContainerDefPrefix", "hh157Page");
        creation.AddToMap("downloadRequestsContainerDefPrefix", "hh157Dl");
        creation.AddToMap("downloadRequestsListDataProviderPrefix", "hh157DlList");
        creation.AddToMap("tableTypesSelectorTypesListDefId", "hh157TableTypes");
        m_upPage->SetCreationParams(creation);
        ASSERT_TRUE(m_upPage->Create(m_upHarness->Find("hh157Host"), &m_definitions));
        CKtvVariant show;
        show.AddToMap("tableType", nShowTableType);
        m_upPage->SetShowParams(show);
        ASSERT_TRUE(m_upPage->Show(true));
        ASSERT_EQ(m_upPage->OnMessage(Object("hh157PageDownloadRequestsTabButton"), 514, CKtvVariant()), 0);
        m_pTab = dynamic_cast<Tab*>(m_upPage->GetTabView(CLobbyHistoryViewPageBase::eLobbyHistoryViewTabDownloadRequests));
        ASSERT_NE(m_pTab, nullptr);
        ASSERT_TRUE(m_pTab->GetVisible());
        LayOut();
    }
    void LayOut()
    {
        auto* pList = static_cast<libzarn::CListView*>(Object("hh157DlRequestsList"));
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        using MC = libzarn::CMeasureConstraint;
        pList->Measure(MC::Make(400, MC::EXACTLY), MC::Make(320, MC::EXACTLY));
        pList->Layout(0, 40, 400, 360);
    }
    libzarn::IDisplayObject* Object(const std::string& strId) const { return m_upHarness->Find(strId).get(); }
    std::string Text(const std::string& strId) const
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(Object(strId));
        return pText ? pText->GetText().c_str() : "<none>";
    }
    int Click(libzarn::IDisplayObject* pTarget) { return m_upPage->OnMessage(pTarget, 514, CKtvVariant()); }
    // The posted messages of the id since the last call, handed to the page as the window would.
    std::vector<CKtvVariant> TakePosted(int nId, bool bDeliver = true)
    {
        m_upHarness->Pump();
        std::vector<CKtvVariant> vec;
        for (const auto& posted : m_upHarness->Posted(nId)) {
            vec.push_back(posted.payload);
            if (bDeliver)
                m_upPage->OnMessage(m_upHarness->Stage(), nId, posted.payload);
        }
        m_upHarness->ClearPosted();
        return vec;
    }
    void Reload(const std::vector<Record>& vecRecords)
    {
        m_service.m_vecRecords = vecRecords;
        m_upPage->OnMessage(nullptr, 108745, CKtvVariant());
        LayOut();
    }
    libzarn::IDisplayObject* Item(int nChild) const
    {
        return Object("hh157DlRequestsList")->GetChildAt(nChild).get();
    }
    libzarn::IDisplayObject* ItemChild(int nItem, int nChild) const { return Item(nItem)->GetChildAt(nChild).get(); }
    bool Pick(bool bEnd, uint64_t uDay)
    {
        Click(Object(bEnd ? "hh157DlFilterDateEnd" : "hh157DlFilterDateStart"));
        m_upHarness->Pump();
        m_upHarness->ClearPosted();
        return m_upPage->OnMessage(m_upHarness->Stage(), 210204, CKtvVariant(static_cast<unsigned long long>(uDay))) == 0;
    }

    handhistorytest::CFakeExportService m_service;
    std::unique_ptr<handhistorytest::CHistoryTabsRig> m_upRig;
    CKtvObject m_definitions;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::unique_ptr<CLobbyHistoryViewPageBase> m_upPage;
    Tab* m_pTab = nullptr;
};

TEST_F(DownloadRequestsTabTest, FirstShowingPicksTodayForBothDaysAndTheShownTableTypeAndLastMatchingLabel)
{
    Make(0);
    EXPECT_EQ(m_pTab->GetFilterDateStart(), TODAY);
    EXPECT_EQ(m_pTab->GetFilterDateEnd(), TODAY);
    EXPECT_EQ(Text("hh157DlFilterDateStartText"), "03.06.2024");
    EXPECT_EQ(Text("hh157DlFilterDateEndText"), "03.06.2024");
    EXPECT_EQ(Text("hh157DlFilterTextTableTypeSelector"), "Cash games") << "with several matches the last wins";
    EXPECT_TRUE(static_cast<ktvpokerlib::CCheckBox2Frame*>(Object("hh157DlRequestButton"))->GetSelectedState());
    EXPECT_FALSE(Object("hh157DlInfoText")->GetVisible());
}

TEST_F(DownloadRequestsTabTest, ThePeriodStaysWithinTheSpanAndTheCalendarIsAskedWithTheSameBounds)
{
    Make();
    const struct {
        const char* pszName;
        bool bEnd;
        uint64_t uDay;
        uint64_t uStart;
        uint64_t uEnd;
    } cases[] = {
        {"first day after the last moves the last", false, TODAY + 2 * DAY, TODAY + 2 * DAY, TODAY + 2 * DAY},
        {"first day far before pulls the last in", false, TODAY - 20 * DAY, TODAY - 20 * DAY, TODAY - 13 * DAY},
        {"last day within the span", true, TODAY - 15 * DAY, TODAY - 20 * DAY, TODAY - 15 * DAY},
        {"last day past the span stops at it", true, TODAY, TODAY - 20 * DAY, TODAY - 13 * DAY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(Pick(c.bEnd, c.uDay));
        EXPECT_EQ(m_pTab->GetFilterDateStart(), c.uStart);
        EXPECT_EQ(m_pTab->GetFilterDateEnd(), c.uEnd);
    }
    Click(Object("hh157DlFilterDateEnd"));
    const auto vecEnd = TakePosted(210205, false);
    ASSERT_EQ(vecEnd.size(), 1u);
    EXPECT_EQ(dbread::UInt64(dbread::Find(vecEnd[0], "earliestSelectionDate")), TODAY - 20 * DAY);
    EXPECT_EQ(dbread::UInt64(dbread::Find(vecEnd[0], "latestSelectionDate")), TODAY - 13 * DAY)
        << "the latest selectable day is the one a first-day change allows";
    Click(Object("hh157DlFilterDateStart"));
    const auto vecStart = TakePosted(210205, false);
    ASSERT_EQ(vecStart.size(), 1u);
    EXPECT_EQ(dbread::UInt64(dbread::Find(vecStart[0], "earliestSelectionDate")), FIRST_DAY_OF_SERVICE);
    EXPECT_EQ(dbread::Find(vecStart[0], "latestSelectionDate"), nullptr);
}

TEST_F(DownloadRequestsTabTest, ARequestCoversWholeDaysEndingNoLaterThanNow)
{
    Make(1);
    Click(Object("hh157DlRequestButton"));
    ASSERT_TRUE(Pick(false, TODAY - 5 * DAY));
    ASSERT_TRUE(Pick(true, TODAY - 3 * DAY));
    m_service.m_bAllowed = false;
    Click(Object("hh157DlRequestButton"));
    ASSERT_EQ(m_service.m_vecRequests.size(), 2u);
    EXPECT_EQ(m_service.m_vecRequests[0].strGameType, "mtt");
    EXPECT_EQ(m_service.m_vecRequests[0].uStart, TODAY);
    EXPECT_EQ(m_service.m_vecRequests[0].uEnd, static_cast<uint64_t>(NOW)) << "today ends now, not at midnight";
    EXPECT_EQ(m_service.m_vecRequests[1].uStart, TODAY - 5 * DAY);
    EXPECT_EQ(m_service.m_vecRequests[1].uEnd, TODAY - 2 * DAY) << "the end of the last day";
    EXPECT_FALSE(static_cast<ktvpokerlib::CCheckBox2Frame*>(Object("hh157DlRequestButton"))->GetSelectedState());

    const struct {
        int nType;
        const char* pszText;
    } types[] = {{0, "cg"}, {1, "mtt"}, {2, "sng"}, {3, "jpsng"}, {-1, "[INVALID]"}, {4, "[INVALID]"}};
    for (const auto& t : types)
        EXPECT_EQ(m_pTab->ConvertToTableTypeString(t.nType), t.pszText);
}

TEST_F(DownloadRequestsTabTest, RecordsAreListedLastFirstAndEachItemShowsWhatItsStatusAllows)
{
    Make();
    Reload({MakeRecord(1, "ready", "https://files.test/a.zip", "mtt"), MakeRecord(2, "ready", "", "sng"),
            MakeRecord(3, "failed", "", "jpsng"), MakeRecord(4, "processing", "", "odd")});
    ASSERT_EQ(m_pTab->GetProvider()->GetCount(), 4);
    const struct {
        int32_t iId;
        const char* pszFormatKey;
        uint32_t uColour;
        bool bRetry, bCopy, bDownload, bNoResults;
    } cases[] = {
        {4, "", PENDING, false, false, false, false},
        {3, "handHistory.tableTypeSelectorFilterPopup.zenTrix", PENDING, true, false, false, false},
        {2, "handHistory.tableTypeSelectorFilterPopup.sitAndGo", COMPLETED, false, false, false, true},
        {1, "handHistory.tableTypeSelectorFilterPopup.tournament", COMPLETED, false, true, true, false},
    };
    ASSERT_GE(Object("hh157DlRequestsList")->GetChildrenCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.iId);
        EXPECT_EQ(dbread::Int(&Item(i)->GetTag()), c.iId);
        auto* pDate = static_cast<libzarn::CTextField*>(ItemChild(i, 0));
        EXPECT_EQ(std::string(pDate->GetText().c_str()), "2024-06-03 01:00");
        EXPECT_EQ(pDate->GetFontColor().m_uARGB, c.uColour);
        EXPECT_EQ(std::string(static_cast<libzarn::CTextField*>(ItemChild(i, 1))->GetTextLangId().c_str()),
                  c.pszFormatKey);
        EXPECT_EQ(ItemChild(i, 3)->GetVisible(), c.bRetry);
        EXPECT_EQ(ItemChild(i, 4)->GetVisible(), c.bCopy);
        EXPECT_EQ(ItemChild(i, 5)->GetVisible(), c.bDownload);
        EXPECT_EQ(ItemChild(i, 6)->GetVisible(), c.bNoResults);
        EXPECT_FALSE(ItemChild(i, 7)->GetVisible()) << "no download runs";
    }
    EXPECT_EQ(std::string(static_cast<libzarn::CTextField*>(ItemChild(1, 2))->GetTextLangId().c_str()),
              "lobby.historyView.downloads.failed");

    Click(ItemChild(1, 3));
    ASSERT_EQ(m_service.m_vecRequests.size(), 1u);
    EXPECT_EQ(m_service.m_vecRequests[0].strGameType, "jpsng");
    EXPECT_EQ(m_service.m_vecRequests[0].uStart, TODAY - 2 * DAY);
    EXPECT_EQ(m_service.m_vecRequests[0].uEnd, TODAY);
}

TEST_F(DownloadRequestsTabTest, DownloadStartsUnlessTheFileExistsAndAnyOtherClickHidesTheInformationLine)
{
    Make();
    Reload({MakeRecord(1, "ready", "https://files.test/../../a.zip"), MakeRecord(2, "ready", "https://files.test/b.zip")});
    Click(ItemChild(1, 5));
    EXPECT_EQ(m_service.m_vecDestinationAsked.back(), "https://files.test/../../a.zip") << "the address as listed";
    EXPECT_EQ(m_service.m_vecDownloads, std::vector<int32_t>{1});
    auto vecInfo = TakePosted(210352);
    ASSERT_EQ(vecInfo.size(), 1u);
    EXPECT_EQ(dbread::String(dbread::Find(vecInfo[0], "langid_text")), "lobby.historyView.downloads.infoText.downloadStarted");
    EXPECT_TRUE(Object("hh157DlInfoText")->GetVisible());

    std::ofstream(m_service.m_folder / "b.zip") << "done";
    Click(ItemChild(0, 5));
    EXPECT_EQ(m_service.m_vecDownloads.size(), 1u) << "a file on disk is not downloaded again";
    vecInfo = TakePosted(210352);
    ASSERT_EQ(vecInfo.size(), 1u);
    EXPECT_EQ(std::string(static_cast<libzarn::CTextField*>(Object("hh157DlInfoText"))->GetTextLangId().c_str()),
              "lobby.historyView.downloads.infoText.fileExists");

    Click(ItemChild(0, 4));
    EXPECT_EQ(KtvWideString2String(std::wstring(libzarn::CDevice::GetInstance()->GetTextFromClipboard())),
              "https://files.test/b.zip");
    TakePosted(210352);
    EXPECT_EQ(std::string(static_cast<libzarn::CTextField*>(Object("hh157DlInfoText"))->GetTextLangId().c_str()),
              "lobby.historyView.downloads.infoText.copiedURL");

    Click(Object("hh157Dl"));
    TakePosted(210352);
    EXPECT_FALSE(Object("hh157DlInfoText")->GetVisible());
}

TEST_F(DownloadRequestsTabTest, ProgressMovesTheBarAnUnknownSizeShowsNoBarAndCompletionRebuildsOnce)
{
    Make();
    Reload({MakeRecord(5, "ready", "https://files.test/c.zip")});
    struct SObserver : libzarn::IDataObserver {
        void OnChanged() override { ++nChanged; }
        void OnInvalidated() override {}
        int nChanged = 0;
    };
    auto spObserver = std::make_shared<SObserver>();
    m_pTab->GetProvider()->RegisterDataSetObserver(spObserver);
    const struct {
        int64_t nDownloaded;
        int64_t nTotal;
        bool bBar;
        float fRatio;
        int nRebuilds;
    } steps[] = {{10, 0, false, 0.0f, 0}, {10, -5, false, 0.0f, 0}, {25, 100, true, 0.25f, 0},
                 {100, 100, true, 1.0f, 1}, {120, 100, true, 1.0f, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.nTotal);
        m_service.m_mapProgress[5] = {s.nDownloaded, s.nTotal};
        EXPECT_EQ(m_upPage->OnMessage(nullptr, 108746, CKtvVariant(5)), 0);
        auto* pBar = static_cast<libzarn::IProgressBar*>(
            ItemChild(0, 7)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR));
        ASSERT_NE(pBar, nullptr);
        EXPECT_EQ(ItemChild(0, 7)->GetVisible(), s.bBar);
        EXPECT_FALSE(ItemChild(0, 5)->GetVisible()) << "no download button while one runs";
        EXPECT_FLOAT_EQ(pBar->GetProgressRatio(), s.fRatio);
        EXPECT_EQ(spObserver->nChanged, s.nRebuilds) << "completion rebuilds the list once";
        LayOut();
    }
    m_service.m_mapProgress.clear();
    m_upPage->OnMessage(nullptr, 108746, CKtvVariant(5));
    EXPECT_FALSE(ItemChild(0, 7)->GetVisible());
    EXPECT_TRUE(ItemChild(0, 5)->GetVisible());
}

TEST_F(DownloadRequestsTabTest, ATabThatGoesAfterItsStageLeavesItsListWithoutReachingTheStage)
{
    Make();
    Reload({MakeRecord(1, "ready", "https://files.test/a.zip", "mtt"), MakeRecord(2, "processing")});
    const std::shared_ptr<CLobbyHistoryPageDownloadRequestsListDataProvider> spProvider = m_pTab->GetProvider();
    // The stage and its tree go first, as at shut-down; the page and its tab follow.
    const std::weak_ptr<libzarn::IStage> wpStage = m_upHarness->Stage()->weak_from_this();
    m_upHarness.reset();
    ASSERT_TRUE(wpStage.expired());
    m_pTab = nullptr;
    m_upPage.reset();
    ASSERT_NE(spProvider, nullptr);
    EXPECT_EQ(spProvider->GetCount(), 2) << "the list outlives its tab and keeps its records";
}

} // namespace
} // namespace downloadrequestsunit
