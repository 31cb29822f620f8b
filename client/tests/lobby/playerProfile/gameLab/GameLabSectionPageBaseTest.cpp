// The Game Lab page base over definition trees on a headless stage, with the real Game Lab table: which creations
// fail, the ratio ranges it keeps, a progress that jumps over a range, the locked state and its data requests,
// the trigger ids against the repeating request, the show broadcast, the replay request and a hidden page.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabTestSupport.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using GameLabPage = CGameLabSectionPageBase;

namespace {

// The tests hand these two ids straight to OnMessage, in place of a broadcast by the table.
constexpr int kPageLevelChanged = ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED;
constexpr int kPageDataUpdated = ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED;
// The same number stands in the page JSON of ShowingTwiceBroadcastsOnceAndAsksTwice, so both have
// to change together.
constexpr int kPageShowId = 310001;

// The base with a juggler of the test's own and a record of what it drives.
class CProbePage : public CGameLabSectionPageBase {
public:
    // Moves only when a test calls AdvanceTime, so the repeating request runs on test time and not
    // on a clock.
    libzarn::CJuggler juggler;
    // Channel and local ratio of each call, in call order; a test clears it before it counts a new
    // run.
    std::vector<std::pair<int, float>> channels;
    int nContentUpdates = 0;
    int nLanguageUpdates = 0;
    int nLevelUpdates = 0;
    // Copy of the configuration that the base passed in; its marker key tells whether it came from
    // the base or from the page definition.
    CKtvVariant additional;

    // Records first and then runs the real animation, so a test can check both the call and its
    // effect on the display objects.
    void AnimateChannelByRatioPageChange(const __SAnimationRatioRangeRecord__& record, bool forward, float ratio) override
    {
        channels.emplace_back(record.nChannel, ratio);
        CGameLabSectionPageBase::AnimateChannelByRatioPageChange(record, forward, ratio);
    }
    // Counts without calling the base, so a content update does nothing else here.
    void UpdatePageContentUI() override { ++nContentUpdates; }
    void OnAppLanguageChanged() override { ++nLanguageUpdates; }
    // Counts and forwards, because the base's own reaction to the new level still has to run.
    void OnLoyaltyLevelUpdated(int nLevel) override
    {
        ++nLevelUpdates;
        CGameLabSectionPageBase::OnLoyaltyLevelUpdated(nLevel);
    }
    // Takes a copy, since the argument is a reference that need not live longer than this call.
    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override
    {
        additional.CopyFrom(configuration);
        return true;
    }

protected:
    // The accessor is const but hands out a juggler that can be changed. The cast is well defined
    // because the pages are created as non-const objects.
    libzarn::IJuggler* GetRepeatJuggler() const override { return const_cast<libzarn::CJuggler*>(&juggler); }
};

// Each test gets a harness with one empty "host" layout; Make then builds a page into it. Requests
// are read through Asked and broadcasts through Broadcasts, and both are usually drained just
// before the action under test so that creation does not count.
class GameLabSectionPageBaseTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Done before any page is built, so that the definition trees can use the Game Lab types.
        ktvclienttest::gamelab::RegisterGameLabTypes();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // Make looks this id up as the parent of every page, so the name has to stay the same in
        // both places.
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 320, "height": 240})"));
    }
    void TearDown() override
    {
        // The page goes before the harness, because its container hangs in the harness's tree.
        m_upPage.reset();
        // Runs after the page is destroyed, so that broadcasts from its end are collected as well.
        m_witness.Collect();
        m_upHarness.reset();
    }
    // Builds a page from creation parameters and from extra JSON members for the base and the page
    // configuration. The result is null when Create refuses. The fixture owns the page, so the
    // returned pointer is valid until the next Make or TearDown.
    CProbePage* Make(const std::string& strParams = kParams, const std::string& strBase = "", const std::string& strPage = "")
    {
        // Kept in a member because Create receives its address, and a test passes the same object
        // on to CreateInjectableObjectsGeneric later.
        m_definitions = CViewHarnessModule::Definitions("{" + ktvclienttest::gamelab::PageDefinitions(strBase, strPage) + "}");
        m_upPage = std::make_unique<CProbePage>();
        // Has to come before Create, which decides by these parameters whether the page can be
        // made.
        m_upPage->SetCreationParams(CViewHarnessModule::DefinitionValue(strParams));
        if (!m_upPage->Create(m_upHarness->Find("host"), &m_definitions)) {
            // A page that failed to be created is dropped at once, so m_upPage holds either a
            // created page or nothing.
            m_upPage.reset();
            return nullptr;
        }
        // Where the accordion would put it: on the stage, so what its buttons post arrives.
        m_upHarness->Stage()->Lock();
        m_upHarness->Find("host")->AddChild(*m_upPage->GetPageContainerDisplayObjectPtr(), true);
        m_upHarness->Stage()->Unlock();
        return m_upPage.get();
    }
    // Takes the data requests noted so far and empties the list, so a second call reports just the
    // newer ones. Each entry is section type, sub type and level: a page made from kParams gives
    // {2, 0, 3}.
    std::vector<std::array<int, 3>> Asked() { return m_env.m_table.TakeAsked(); }
    // Collects everything broadcast and keeps the messages with this id, in their order of
    // arrival.
    std::vector<ktvpokertest::CMessageRecorder::SMessage> Broadcasts(int nId)
    {
        std::vector<ktvpokertest::CMessageRecorder::SMessage> vec = m_witness.Collect();
        vec.erase(std::remove_if(vec.begin(), vec.end(), [nId](const auto& m) { return m.id != nId; }), vec.end());
        return vec;
    }

    // A complete set that creates a page of level 3, the level which the lock tests answer below,
    // at or above. It is static because a default argument of Make cannot name a non-static
    // member.
    static inline const std::string kParams =
        R"({"level": 3, "sectionType": 2, "sectionSubType": 0, "prefixPageBaseDefId": "gpb",
            "prefixPageBookmarkDefId": "gbm", "prefixPageDefId": "gpc", "pageTitleLangId": "t"})";
    ktvclienttest::gamelab::CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CBroadcastWitness m_witness;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Declared before m_upPage, so it outlives the page that was created from it.
    CKtvObject m_definitions;
    std::unique_ptr<CProbePage> m_upPage;
};

TEST_F(GameLabSectionPageBaseTest, CreateNeedsTheLevelThePrefixesAndTheirTrees)
{
    struct SCase {
        const char* pszWhat;
        const char* pszParams;
        bool bCreated;
    };
    // A level given as the text "3" is refused and not converted. A bookmark prefix that names no
    // definition is refused too, while a missing page prefix is not fatal.
    for (const SCase& c : {
             SCase{"no level", R"({"prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm"})", false},
             SCase{"level as text", R"({"level": "3", "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm"})", false},
             SCase{"no base prefix", R"({"level": 3, "prefixPageBookmarkDefId": "gbm"})", false},
             SCase{"empty bookmark prefix", R"({"level": 3, "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": ""})", false},
             SCase{"bookmark without configuration", R"({"level": 3, "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "no"})", false},
             SCase{"base without tree", R"({"level": 3, "prefixPageBaseDefId": "gpc", "prefixPageBookmarkDefId": "gbm"})", true},
             SCase{"no page prefix", R"({"level": 3, "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm"})", true},
             SCase{"all", kParams.c_str(), true},
         }) {
        EXPECT_EQ(Make(c.pszParams) != nullptr, c.bCreated) << c.pszWhat;
    }
}

TEST_F(GameLabSectionPageBaseTest, WithoutItsOwnConfigurationThePageReadsTheBaseOne)
{
    // Leaves out "prefixPageDefId", so the page has no configuration of its own and must hand on
    // the base's.
    CProbePage* pPage = Make(R"({"level": 3, "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm"})");
    ASSERT_NE(pPage, nullptr);
    EXPECT_NE(pPage->additional.GetFromMap("baseMarker"), nullptr);
    EXPECT_FALSE(pPage->CreateInjectableObjectsGeneric(&m_definitions)) << "no content without \"prefixPageDefId\"";

    // The pointer is assigned anew because Make destroys the earlier page.
    pPage = Make();
    ASSERT_NE(pPage, nullptr);
    EXPECT_NE(pPage->additional.GetFromMap("pageMarker"), nullptr);
    // The same call that failed above succeeds with the prefix set, so the difference lies in the
    // parameters and not in how the definitions are passed.
    EXPECT_TRUE(pPage->CreateInjectableObjectsGeneric(&m_definitions));
}

TEST_F(GameLabSectionPageBaseTest, RatioRangesOutsideTheUnitOrEmptyAreDropped)
{
    struct SCase {
        const char* pszRange;
        bool bKept;
    };
    // Bounds may touch 0 and 1, but the end must lie above the start: [0.5, 0.5] has length 0 and
    // [0.4, 0.2] runs backwards. A wrong number of elements, a text element or a bare number drops
    // the record too, yet the page is still created.
    for (const SCase& c : {SCase{"[0.5, 0.5]", false}, SCase{"[0.2, 1.2]", false}, SCase{"[-0.1, 0.3]", false},
                           SCase{"[0.4, 0.2]", false}, SCase{"[0, 1]", true}, SCase{"[0.2, 0.4]", true},
                           SCase{"[0.2]", false}, SCase{"[0.1, 0.2, 0.3]", false}, SCase{"[\"a\", 1]", false},
                           SCase{"5", false}}) {
        const std::string strRanges = R"("ratioRangesAnimationPageChangeBySwipePageHides": {"landscape": [{"channel": 1, "range": )" +
                                      std::string(c.pszRange) + "}]}";
        CProbePage* pPage = Make(kParams, strRanges);
        ASSERT_NE(pPage, nullptr) << c.pszRange;
        // Index 1 is the landscape list, the one orientation that the JSON above fills.
        const auto& records = pPage->GetRatioRanges(GameLabPage::LIST_SWIPE_HIDES)[1];
        // Stops the test on a mismatch, so records[0] below is not read from an empty list.
        ASSERT_EQ(records.size(), c.bKept ? 1u : 0u) << c.pszRange;
        if (c.bKept) {
            EXPECT_GT(records[0].fRangeLength, 0.0f);
            // None of these records names a transition, so the function found here was filled in
            // by the page.
            EXPECT_TRUE(records[0].fnTransition) << "an easing always stands in";
        }
    }
    // Of the three records, the one with a negative channel and the one without a channel are
    // dropped. The third stays although its easing name is unknown.
    CProbePage* pPage = Make(kParams, R"("ratioRangesAnimationPageChangeBySwipePageHides": {"landscape": [
        {"channel": -1, "range": [0, 1]}, {"range": [0, 1]}, {"channel": 2, "range": [0, 1], "transition": "noSuchEasing"}]})");
    ASSERT_NE(pPage, nullptr);
    const auto& records = pPage->GetRatioRanges(GameLabPage::LIST_SWIPE_HIDES)[1];
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].nChannel, 2);
    EXPECT_DOUBLE_EQ(records[0].fnTransition(0.25), 0.25) << "an unknown easing is linear";
}

TEST_F(GameLabSectionPageBaseTest, ARangeJumpedOverEndsOnceAtItsFinalState)
{
    CProbePage* pPage = Make(kParams, R"("ratioRangesAnimationPageChangeBySwipePageBecomesVisible": {"landscape": [
        {"channel": 2, "range": [0.2, 0.4]}]})");
    ASSERT_NE(pPage, nullptr);
    // 0.1 lies before the range start of 0.2, so nothing may be driven yet.
    pPage->OnAnimationProgressPageChangeBySwipe(true, true, 0.1f);
    EXPECT_TRUE(pPage->channels.empty());
    // The step from 0.1 to 0.9 never lands inside 0.2 to 0.4. Without a closing call the title
    // would stay in its starting state.
    pPage->OnAnimationProgressPageChangeBySwipe(true, true, 0.9f);
    ASSERT_EQ(pPage->channels.size(), 1u);
    // The ratio is compared exactly: a passed range must end on 1, not on a value near it.
    EXPECT_EQ(pPage->channels[0], std::make_pair(2, 1.0f));
    // Channel 2 drives the title container, so the recorded call also has to show in its alpha.
    EXPECT_FLOAT_EQ(pPage->GetBaseSet()->pContainerPageTitle->GetAlpha(), 1.0f);
    pPage->OnAnimationProgressPageChangeBySwipe(true, true, 0.95f);
    EXPECT_EQ(pPage->channels.size(), 1u) << "a finished range is not driven again";

    pPage->channels.clear();
    // Starting a new animation makes the finished range available again; without this the call
    // below would be ignored like the one at 0.95.
    pPage->OnAnimationStartedPageChangeBySwipe(true, true);
    pPage->OnAnimationProgressPageChangeBySwipe(true, true, 0.3f);
    ASSERT_EQ(pPage->channels.size(), 1u);
    // The progress 0.3 is halfway through the range: (0.3 - 0.2) / (0.4 - 0.2) = 0.5.
    EXPECT_FLOAT_EQ(pPage->channels[0].second, 0.5f) << "within the range: the eased local ratio";
}

TEST_F(GameLabSectionPageBaseTest, ALockedPageAsksNothingUntilTheLevelReachesIt)
{
    // One below the level 3 of kParams, so the page starts locked.
    m_env.m_table.AnswerLevel(2);
    CProbePage* pPage = Make();
    ASSERT_NE(pPage, nullptr);
    const auto* pSet = pPage->GetBaseSet();
    pPage->Show(true);
    EXPECT_TRUE(pSet->pContainerLockedStateDefault->GetVisible());
    EXPECT_FALSE(pSet->pButtonInfo->GetVisible());
    EXPECT_EQ(m_env.m_env.Sent("labgetdata"), 0u);

    // The table gets the new level before the message is delivered, so the page finds the same
    // level in both places.
    m_env.m_table.AnswerLevel(3);
    // Drains earlier entries, so the comparison below sees just what the level change asked for.
    Asked();
    // The level change is acted on, yet -1 is returned, so the message is not claimed as handled.
    EXPECT_EQ(pPage->OnMessage(nullptr, kPageLevelChanged, CKtvVariant(3)), -1);
    EXPECT_FALSE(pSet->pContainerLockedStateDefault->GetVisible());
    EXPECT_TRUE(pSet->pButtonInfo->GetVisible());
    EXPECT_EQ(Asked(), (std::vector<std::array<int, 3>>{{2, 0, 3}}));
    // The count was 0 while the page was locked, so this one request comes from unlocking.
    EXPECT_EQ(m_env.m_env.Sent("labgetdata"), 1u);
}

TEST_F(GameLabSectionPageBaseTest, TriggerIdsReplaceTheRepeatingRequest)
{
    // Above the page's level 3, so the lock cannot be what keeps requests away.
    m_env.m_table.AnswerLevel(5);
    struct SCase {
        const char* pszWhat;
        const char* pszPageKeys;
        bool bRepeating;
    };
    // Both cases have the period in the base configuration; the second adds trigger ids in the
    // page's own one, and these switch the repetition off.
    for (const SCase& c : {SCase{"period only", "", true},
                           SCase{"period and triggers", R"("broadcastedMessagesRequestDataUpdate": [0, -4, 320007])", false}}) {
        CProbePage* pPage = Make(kParams, R"("timeoutRequestPageDataUpdate": 10)", c.pszPageKeys);
        ASSERT_NE(pPage, nullptr);
        Asked();
        pPage->Show(true);
        EXPECT_EQ(pPage->IsRepeatingRequestRunning(), c.bRepeating) << c.pszWhat;
        // Each step of 10000 covers the period of 10 once. Showing asks once and the two steps add
        // two repeats, which gives 3; with trigger ids the request made by Show stays alone.
        pPage->juggler.AdvanceTime(10000);
        pPage->juggler.AdvanceTime(10000);
        EXPECT_EQ(Asked().size(), c.bRepeating ? 3u : 1u) << c.pszWhat;
        if (!c.bRepeating) {
            // 0 and -4 are filtered out of the configured list, which leaves 320007.
            EXPECT_EQ(pPage->GetTriggerIds(), std::vector<int32_t>{320007}) << "only ids above 0";
            pPage->OnMessage(nullptr, 320007, CKtvVariant());
            EXPECT_EQ(Asked().size(), 1u) << "a trigger id asks once";
        }
        pPage->Show(false);
        EXPECT_FALSE(pPage->IsRepeatingRequestRunning());
        // A full period passes after hiding, so a repetition left running would show up as a
        // request.
        pPage->juggler.AdvanceTime(10000);
        EXPECT_TRUE(Asked().empty()) << "nothing while hidden";
    }
}

TEST_F(GameLabSectionPageBaseTest, ShowingTwiceBroadcastsOnceAndAsksTwice)
{
    m_env.m_table.AnswerLevel(3);
    CProbePage* pPage = Make(kParams, "", R"("broadcastPageShowNotificationMessageId": 310001)");
    ASSERT_NE(pPage, nullptr);
    // Both records are drained after creation, so the counts below belong to the two Show calls.
    Asked();
    m_witness.Collect();
    EXPECT_TRUE(pPage->Show(true));
    // The second Show on a visible page still returns true and asks for data again, but it does
    // not repeat the broadcast.
    EXPECT_TRUE(pPage->Show(true));
    EXPECT_EQ(Asked().size(), 2u);
    EXPECT_EQ(Broadcasts(kPageShowId).size(), 1u);
}

TEST_F(GameLabSectionPageBaseTest, AReplayIsRequestedOnlyForAHand)
{
    CProbePage* pPage = Make();
    ASSERT_NE(pPage, nullptr);
    m_witness.Collect();
    // Hand 0 stands for no hand and must not broadcast; the single message found below belongs to
    // the next call.
    pPage->OpenReplayerTable(0);
    // This is 2^53 + 1, the first whole number that a double cannot hold. An id that passed
    // through a double would arrive as 9007199254740992.
    pPage->OpenReplayerTable(9007199254740993ull);
    const auto vec = Broadcasts(GameLabPage::ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE);
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].payload.GetFromMap("handId")->AsUInt64(), 9007199254740993ull);
    EXPECT_EQ(vec[0].payload.GetFromMap("specific")->GetFromMap("replayerOpenFrom")->AsString(), "gamelab");
}

TEST_F(GameLabSectionPageBaseTest, AHiddenPageIgnoresBroadcastsAndTheInfoButton)
{
    m_env.m_table.AnswerLevel(3);
    CProbePage* pPage = Make();
    ASSERT_NE(pPage, nullptr);
    // Creation may already have counted updates, so the checks compare with these starting values
    // and not with 0.
    const int nContent = pPage->nContentUpdates;
    const int nLevel = pPage->nLevelUpdates;
    Asked();
    // The page has not been shown yet; each of these messages would otherwise cause an update or a
    // request.
    for (int nId : {libzarn::ZRM_LANGUAGE_CHANGED, kPageLevelChanged, kPageDataUpdated})
        EXPECT_EQ(pPage->OnMessage(nullptr, nId, CKtvVariant(3)), -1);
    libzarn::IDisplayObject* pInfo = pPage->GetBaseSet()->pButtonInfo;
    EXPECT_EQ(pPage->OnMessage(pInfo, libzarn::ZRM_MOUSE_OVER, CKtvVariant()), -1);
    EXPECT_EQ(pPage->nContentUpdates, nContent);
    EXPECT_EQ(pPage->nLevelUpdates, nLevel);
    EXPECT_EQ(pPage->nLanguageUpdates, 0);
    EXPECT_TRUE(Asked().empty());

    pPage->Show(true);
    // Drops what showing the page asked for.
    Asked();
    EXPECT_EQ(pPage->OnMessage(nullptr, kPageDataUpdated, CKtvVariant()), -1);
    // Exactly one more than before Show, so showing the page does not update the content by itself
    // here.
    EXPECT_EQ(pPage->nContentUpdates, nContent + 1);
    EXPECT_EQ(pPage->OnMessage(pInfo, libzarn::ZRM_MOUSE_OVER, CKtvVariant()), 0) << "hover shows the info popup";
    // The click posts the info message although it returns -1, which is why two such messages are
    // expected below.
    EXPECT_EQ(pPage->OnMessage(pInfo, libzarn::ZRM_LCLICK_END, CKtvVariant()), -1) << "a click goes on";
    EXPECT_EQ(pPage->OnMessage(pInfo, libzarn::ZRM_MOUSE_LEAVE, CKtvVariant()), 0);
    // Posted messages are queued, so they have to be pumped before they can be counted.
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->Posted(GameLabPage::GM_KTVPOKER_GAME_LAB_INFO_BUTTON).size(), 2u) << "by the hover and the click";
    EXPECT_EQ(m_upHarness->Posted(GameLabPage::GM_KTVPOKER_GAME_LAB_INFO_HIDE_REQUEST).size(), 1u);
}

} // namespace
