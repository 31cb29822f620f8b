// The daily-specials leader label on a stage: shown only for today's configured event, the event's look, the
// leader's text and the label's size rule, and the promotion's notices for its event and for the day's events.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/tables/dailySpecials/CDailySpecialsCurrentLeaderTableLable.h"
#include "client/tests/tables/dailySpecials/support/CLeaderLabelServices.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/cash/CashTableMessageIds.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Label = CDailySpecialsCurrentLeaderTableLable;

// Each test runs against a real stage and a label that reads today's event and its leaders from
// the fake item in m_services. Tests change that item first and then call Show or OnMessage, since
// those calls are what bring the change to the label.
class DailySpecialsCurrentLeaderTableLableTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        m_services.Install();
        // The colours are ARGB numbers: 4294901760 is 0xFFFF0000, opaque red, and 4278255360 is
        // 0xFF00FF00, opaque green. They differ so that a change from event 7 to event 8 can be
        // read from the image. No margins are given here, so the positions the tests expect come
        // from the label's own defaults.
        m_definitions.SetParameter("leaderConfig", Json(R"({"events": {
            "7": {"colorTableLabel": 4294901760, "textureTableLabel": "leaderIcon"},
            "8": {"colorTableLabel": 4278255360}}})"));
    }
    void TearDown() override
    {
        // The label goes first, while the stage and the services it was built with still exist.
        // The factory reset must also come before the fixture dies, because the installed service
        // query points into m_services.
        m_spLabel.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDisplayObjectStageFixture::TearDown();
    }
    // The container (tagged with the configuration) with an image of the size (none for 0) and a 100 x 20 text.
    void Build(int nImageWidth, int nImageHeight)
    {
        auto spContainer = libzarn::CFrameLayout::Create();
        // The tag's configurationDefId is the key under which SetUp stored the configuration in
        // m_definitions; the two names must match or Create fails.
        spContainer->SetPropertiesAsVariant(Json(R"({"id": "leader", "tag": {"configurationDefId": "leaderConfig"}})"));
        if (nImageWidth > 0) {
            auto spImage = libzarn::CImage::Create();
            spImage->SetID("leaderImage");
            spImage->SetSize(libzarn::TSize<int>(nImageWidth, nImageHeight));
            spContainer->AddChild(spImage, false);
        }
        auto spText = libzarn::CTextField::Create();
        spText->SetID("leaderText");
        spText->SetSize(libzarn::TSize<int>(100, 20));
        spContainer->AddChild(spText, false);
        m_spStage->AddChild(spContainer, false);
        m_spLabel = std::make_shared<Label>(&m_table);
        // ASSERT_TRUE leaves the function with a plain return, so Build has to stay void.
        ASSERT_TRUE(m_spLabel->Create(m_spStage->GetDisplayObjectPtr("leader"), &m_definitions));
    }
    // Looked up by id on every call, so after a rebuild it gives the container now on the stage.
    // The result is dereferenced unchecked, so call it, like Text, only after Build.
    libzarn::IDisplayObject& Container() { return *m_spStage->GetDisplayObject("leader"); }
    libzarn::CTextField& Text() { return *dynamic_cast<libzarn::CTextField*>(m_spStage->GetDisplayObject("leaderText")); }
    static CKtvVariant Event(int nId)
    {
        CKtvVariant payload;
        payload.AddToMap("eventId", CKtvVariant(nId));
        return payload;
    }

    ktvclienttest::CLeaderLabelServices m_services;
    // An alias into m_services, which must therefore be declared first. Install gives the
    // promotions helper this same object, so edits made here are what the label reads.
    ktvpokertest::CFakeDailySpecialsItem& m_daily = m_services.m_daily;
    ktvpokertest::CFakeTableModule m_table{"cashGamesTable"};
    CKtvObject m_definitions;
    std::shared_ptr<Label> m_spLabel;
};

TEST_F(DailySpecialsCurrentLeaderTableLableTest, OnlyTodaysConfiguredEventWithALeaderShowsTheLabel)
{
    // The leader the item answers (nullptr: it answers none).
    struct SCase {
        const char* pszName;
        int32_t nActive;
        const char* pszLeader;
        // What Show returns and what is drawn are separate: an event of today without a known
        // leader counts as shown while its container stays hidden.
        bool bShown;
        bool bContainerVisible;
    };
    const SCase aCases[] = {
        {"no event today", 0, "ann", false, false},
        {"a negative event id", -3, "ann", false, false},
        {"an event the configuration lacks", 9, "ann", false, false},
        {"today's event without a leader", 7, nullptr, true, false},
        // The event's leaderboard is followed but its standings have not come yet.
        {"today's event whose standings are not known yet", 7, "", true, false},
        {"today's event with its leader", 7, "ann", true, true},
    };
    Build(40, 30);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // All cases share one label, so both flags are cleared first; a container found visible
        // afterwards was made so by this case's Show.
        m_spLabel->Show(false);
        Container().SetVisible(false);
        m_daily.nActiveEventId = c.nActive;
        m_daily.mapEventLeaders.clear();
        if (c.pszLeader)
            m_daily.mapEventLeaders[c.nActive] = {c.pszLeader, 150000};
        EXPECT_EQ(m_spLabel->Show(true), c.bShown);
        EXPECT_EQ(m_spLabel->GetVisible(), c.bShown);
        EXPECT_EQ(Container().GetVisible(), c.bContainerVisible);
        // A refused event is not remembered: for active event 9, which the configuration lacks,
        // the id reads 0 and not 9.
        EXPECT_EQ(m_spLabel->GetEventId(), c.bShown ? c.nActive : 0);
    }
}

TEST_F(DailySpecialsCurrentLeaderTableLableTest, TheTextFollowsTheImageByTheMarginAndTheLabelFitsBoth)
{
    struct SCase {
        const char* pszName;
        int nImageWidth;
        int nImageHeight;
        int nTextX;
        int nTextY;
        int nWidth;
        int nHeight;
    };
    // For the first case the text starts at 40 + 20 = 60 and the width is 40 + 20 + 100 = 160; the
    // height is the larger of 30 and 20. Without an image the margin goes too, so the text starts
    // at 0 and the width is its own 100.
    const SCase aCases[] = {
        {"an image 40 wide and taller than the text", 40, 30, 60, 15, 160, 30},
        {"an image lower than the text", 40, 10, 60, 5, 160, 20},
        {"no image", 0, 0, 0, 5, 100, 20},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Build reuses the same ids, so the previous container has to leave the stage or lookups
        // by id could find the old one. On the first pass there is none to remove.
        if (auto spOld = m_spStage->GetDisplayObjectPtr("leader"))
            m_spStage->RemoveChild(spOld, false);
        Build(c.nImageWidth, c.nImageHeight);
        ASSERT_TRUE(m_spLabel->Show(true));
        EXPECT_EQ(Text().GetPosX(), c.nTextX);
        EXPECT_EQ(Text().GetPosY(), c.nTextY);
        EXPECT_EQ(Container().GetWidth(), c.nWidth);
        EXPECT_EQ(Container().GetHeight(), c.nHeight);
        const std::string strText = Text().GetText().c_str();
        // rfind with position 0 can match only at the start, so this is a prefix check.
        EXPECT_EQ(strText.rfind("ann - ", 0), 0u) << strText;
        EXPECT_EQ(strText.substr(strText.size() - 3), " BB") << strText;
        // The leader's 150000 is shown as 1,500, a hundredth of the stored value.
        EXPECT_NE(strText.find("1,500"), std::string::npos) << strText;
    }
}

TEST_F(DailySpecialsCurrentLeaderTableLableTest, TheLeaderOfItsOwnEventIsTakenAgainAndANewDaysEventReplacesIt)
{
    Build(40, 30);
    ASSERT_TRUE(m_spLabel->Show(true));
    // Kept for the whole test: the later colour check relies on the label tinting this same image
    // again rather than replacing it.
    auto* pImage = dynamic_cast<libzarn::CImage*>(m_spStage->GetDisplayObject("leaderImage"));
    EXPECT_EQ(pImage->GetColor().m_uARGB, 4294901760u) << "the event's colour";

    // Another event's leader changed: nothing to do here.
    m_daily.mapEventLeaders[7] = {"bob", 200};
    // Event 7's leader is changed as well, without a notice for it. If the notice for event 8
    // caused a refresh, the text would turn to "bob"; that it still starts with "ann" shows the
    // notice was passed over.
    m_daily.mapEventLeaders[8] = {"cid", 300};
    EXPECT_EQ(m_spLabel->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED, Event(8)), -1);
    EXPECT_EQ(std::string(Text().GetText().c_str()).rfind("ann - ", 0), 0u);
    // Its own event's leader changed; a name is shown as it is, never read as a pattern.
    m_daily.mapEventLeaders[7] = {"%s%n{0}", 200};
    m_spLabel->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED, Event(7));
    EXPECT_EQ(std::string(Text().GetText().c_str()).rfind("%s%n{0} - ", 0), 0u) << Text().GetText().c_str();

    // The leader is gone: the label stays shown, its container hidden.
    m_daily.mapEventLeaders.erase(7);
    m_spLabel->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED, Event(7));
    EXPECT_TRUE(m_spLabel->GetVisible());
    EXPECT_FALSE(Container().GetVisible());

    // The day's events changed: the new event, its look and its leader.
    m_daily.nActiveEventId = 8;
    // The payload is empty, so the new event id can come only from the item. The result is -1 here
    // too, although the label acts on the message, so the return value does not tell whether a
    // notice was used.
    EXPECT_EQ(m_spLabel->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED, CKtvVariant()), -1);
    EXPECT_EQ(m_spLabel->GetEventId(), 8);
    EXPECT_EQ(pImage->GetColor().m_uARGB, 4278255360u);
    EXPECT_TRUE(Container().GetVisible());
    EXPECT_EQ(std::string(Text().GetText().c_str()).rfind("cid - ", 0), 0u);
}

TEST_F(DailySpecialsCurrentLeaderTableLableTest, CreateNeedsTheItemTheConfigurationAndItsEvents)
{
    struct SCase {
        const char* pszName;
        const char* pszTag;
        const char* pszConfig;
        bool bItem;
        bool bCreated;
    };
    // Each failing case differs from the first in one thing only. An empty events map is enough
    // for Create; a configuration without the key is not.
    const SCase aCases[] = {
        {"configured", R"({"configurationDefId": "c"})", R"({"events": {}})", true, true},
        {"no daily-specials item", R"({"configurationDefId": "c"})", R"({"events": {}})", false, false},
        {"no configuration id", "{}", R"({"events": {}})", true, false},
        {"no events", R"({"configurationDefId": "c"})", R"({"marginLeftTextField": 3})", true, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The helper service itself stays available; only the item it answers is taken away.
        m_services.m_helper.pDaily = c.bItem ? &m_daily : nullptr;
        CKtvObject definitions;
        definitions.SetParameter("c", Json(c.pszConfig));
        auto spContainer = libzarn::CFrameLayout::Create();
        spContainer->SetPropertiesAsVariant(Json((std::string(R"({"id": "other", "tag": )") + c.pszTag + "}").c_str()));
        m_spStage->AddChild(spContainer, false);
        Label label(&m_table);
        // The container has neither image nor text here, so Create succeeds without them.
        EXPECT_EQ(label.Create(spContainer, &definitions), c.bCreated);
        m_spStage->RemoveChild(spContainer, false);
    }
}

} // namespace
