// The tournament information popup: every field of a tournament record as one table of cases (place, next level
// and its countdown, break, stacks with the big-blind rule, prizes and paid places), the hero found by each of
// their names, and on a stage the layout chosen by the table's seats, rebuilt when the seats change, the info
// button's mode and icon, and the shown and hidden notices.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/tournament/CKtvPokerTournamentInfoPopup.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/tournament/support/CTournamentInfoDatabase.h"
#include "pokerlib/tests/ui/pages/support/StatsPageParts.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using ktvpokerlib::CKtvPokerTournamentInfoPopup;
using ktvpokertest::Json;

namespace {

constexpr int64_t TIP_NOW = 1'800'000'000;
constexpr uint64_t TIP_TOURNAMENT = 77;

// Takes the expected number from the library's own rounding helper, so the stack cases pin which
// stack and format a field shows but not the rounding rule itself.
std::string Rounded(int64_t llStack)
{
    return std::to_string(ktvpokerlib::CKtvPokerLibHelpersCollection::RoundChipsStackSizeValue(llStack));
}

// A record of 120 entrants, 45 left, the hero seventh; sParts replace or add keys.
std::string Record(const std::string& strParts = "")
{
    // strParts lands just before the closing brace, so it must begin with a comma, and replacing a
    // key means writing it a second time: the cases count on the later copy winning. Player rows
    // hold the name at index 2 and the place at index 3; the row named by the number 42 and the
    // one-element row must be passed over on the way to the hero.
    return R"({"playersleft":45,"count":120,"placesPaid":15,"maxstack":123456,"avgstack":5000,"minstack":150,)"
           R"("players":[[9000,-1,"first",1],[12,-1,42,2],["x"],[500,-1,"hero",7]],)"
           R"("prizes":[{"first":1,"last":1,"prize":{"description":"P1"}},{"first":2,"last":9,"prize":{"description":"P2-9"}},)"
           R"({"first":10,"last":10,"prize":{"description":"P10"}},{"first":11,"last":15,"prize":{"description":"P11-15"}}],)"
           R"("nextBreak":)" + std::to_string(TIP_NOW + 400) + strParts + "}";
}

class TournamentInfoPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(TIP_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The minutes are taken up to the next whole one: 400 s is 6.67 minutes and reads as "<7
        // min".
        m_localizer.Labels({{"common.timer.lessThanMinutes", "<{0} min"}, {"tip.place", "Your place"}});
        m_spDatabase->m_profile.Update(ktvpokertest::StatsProfile("hero", {"hero", "alt"}, {{"old", TIP_NOW + 10}}),
                                       "getplayerprofile");
        m_table.SetTournamentIds(TIP_TOURNAMENT, 0);
        m_spPopup = std::make_shared<CKtvPokerTournamentInfoPopup>(&m_table);
    }
    // The popup goes first, as it was created on the stage's objects; the factory and the clock
    // are global and would otherwise leak into later tests.
    void TearDown() override
    {
        m_spPopup.reset();
        m_upStage.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Writes the record straight into the fake's map and then makes the popup read it, since the
    // write itself tells the popup nothing.
    void SetRecord(const std::string& strRecord)
    {
        m_spDatabase->m_tournaments.m_data[TIP_TOURNAMENT] = Json(strRecord.c_str());
        m_spPopup->ReadTournamentDataForTest();
    }
    // Starts from "stale" so that a case expecting an empty text proves the popup cleared the
    // string, and checks too that the id was accepted even when there is nothing to show.
    std::string Field(int nId)
    {
        CKtvPokerTournamentInfoPopup::Str str("stale");
        EXPECT_TRUE(m_spPopup->GetValueStringByFieldId(nId, str)) << nId;
        return str.c_str();
    }
    std::shared_ptr<libzarn::IDisplayObject> Object(const char* pszId)
    {
        return m_upStage->Stage()->GetDisplayObjectPtr(std::string(pszId));
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CTournamentInfoDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CTournamentInfoDatabase>();
    // Declared before the popup, which gets its raw address, so it is destroyed after it.
    ktvpokertest::CPopupsTable m_table;
    std::shared_ptr<CKtvPokerTournamentInfoPopup> m_spPopup;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
};

TEST_F(TournamentInfoPopupTest, FieldsOfTheRecord)
{
    const std::string strLevel = R"(,"nextLevel":{"time":)";
    const std::string strBlinds = R"(,"sb":100,"bb":200})";
    const std::string strCountdown = ktvpokerlib::CDateTimeUtil::FormatTimeLeft(200, false, true).c_str();
    // Worked rows for field 7: with 20 left and 15 paid the lowest paid place is 15, in the band
    // P11-15, and 20 - 15 = 5 more must go. With 10 left, place 10 is itself paid, so P10 stands
    // without a number. With -3 left and -5 paid no band holds the place, but the difference -3 -
    // (-5) = 2 is still written.
    struct SCase {
        const char* pszWhat;
        std::string strRecord;
        // Decides the chip format of the smallest stack: 150 / 200 is under 100 big blinds and
        // expects M0C3, 30000 / 200 = 150 expects M0C2, and a blind of 0 or less must not be
        // divided by and keeps M0C2. The average of 5000 is just 25 big blinds and still expects
        // M0C2, so the rule does not reach field 4.
        int64_t llBigBlind;
        // Seconds before the next level from which the exact countdown replaces the minutes text:
        // with 300, a level 200 s away counts down and one 400 s away reads "<7 min".
        int nWindow;
        // Field ids: 0 place, 1 next level, 2 next break, 3 to 5 largest, average and smallest
        // stack, 6 first prize, 7 the prize next in reach with the eliminations still needed.
        int nField;
        std::string strText;
    } const cases[] = {
        {"hero seventh of 45 in 120", Record(), 200, 0, 0, "7/45 (120)"},
        {"without an entrant count", Record(R"(,"count":null)"), 200, 0, 0, "7/45"},
        {"players left missing", R"({"count":120})", 200, 0, 0, ""},
        {"20 left, 15 paid", Record(R"(,"playersleft":20)"), 200, 0, 7, "P11-15 (5)"},
        {"10 left, 15 paid", Record(R"(,"playersleft":10)"), 200, 0, 7, "P10"},
        {"players left negative", Record(R"(,"playersleft":-3,"placesPaid":-5)"), 200, 0, 7, " (2)"},
        {"first prize", Record(), 200, 0, 6, "#1: P1"},
        {"first prize without first", R"({"prizes":[{"prize":{"description":"P1"}}]})", 200, 0, 6, ""},
        {"maximum stack", Record(), 200, 0, 3, "M0C2:" + Rounded(123456)},
        {"average stack", Record(), 200, 0, 4, "M0C2:" + Rounded(5000)},
        {"minimum stack below 100 big blinds", Record(), 200, 0, 5, "M0C3:" + Rounded(150)},
        {"minimum stack of 150 big blinds", Record(R"(,"minstack":30000)"), 200, 0, 5, "M0C2:" + Rounded(30000)},
        {"big blind 0 never divides", Record(), 0, 0, 5, "M0C2:" + Rounded(150)},
        {"big blind negative", Record(), -5, 0, 5, "M0C2:" + Rounded(150)},
        {"stack 0 shows nothing", Record(R"(,"minstack":0)"), 200, 0, 5, ""},
        {"next break", Record(), 200, 0, 2, "<7 min"},
        {"break passed", Record(R"(,"nextBreak":)" + std::to_string(TIP_NOW - 1)), 200, 0, 2, "-"},
        {"level 200 s away inside a 300 s window", Record(strLevel + std::to_string(TIP_NOW + 200) + strBlinds), 200, 300,
         1, strCountdown + "\n(M7C0:100/M7C0:200)"},
        {"level 400 s away", Record(strLevel + std::to_string(TIP_NOW + 400) + strBlinds), 200, 300, 1,
         "<7 min\n(M7C0:100/M7C0:200)"},
        {"level without a time", Record(R"(,"nextLevel":{"sb":100,"bb":200})"), 200, 300, 1, "(M7C0:100/M7C0:200)"},
        {"level of another kind", Record(R"(,"nextLevel":5)"), 200, 300, 1, ""},
    };
    for (const SCase& c : cases) {
        m_table.m_llBigBlind = c.llBigBlind;
        m_spPopup->SetAnimationWindowForTest(c.nWindow);
        SetRecord(c.strRecord);
        EXPECT_EQ(Field(c.nField), c.strText) << c.pszWhat;
    }
    CKtvPokerTournamentInfoPopup::Str str("stale");
    EXPECT_FALSE(m_spPopup->GetValueStringByFieldId(8, str));
    EXPECT_TRUE(str.empty()) << "a refused id leaves no text behind";
    EXPECT_FALSE(m_spPopup->GetValueStringByFieldId(-1, str));
}

TEST_F(TournamentInfoPopupTest, TheHeroIsFoundByAnyOfTheirNames)
{
    // The alias under test sits in the row with place 3. The last row, "hero" at place 4, is a
    // decoy: it must not match while the profile is named "someone", and in the "hero" case both
    // rows match and the first one wins. An old name counts until its time has passed: TIP_NOW +
    // 10 finds it, TIP_NOW - 10 gives "-".
    struct SCase {
        const char* pszAlias;
        int64_t llValidUntil;
        const char* pszPlace;
    } const cases[] = {
        {"hero", 0, "3"}, {"alt", 0, "3"}, {"old", TIP_NOW + 10, "3"}, {"old", TIP_NOW - 10, "-"}, {"stranger", 0, "-"},
    };
    for (const SCase& c : cases) {
        m_spDatabase->m_profile.Update(ktvpokertest::StatsProfile("someone", {"alt"}, {{"old", c.llValidUntil}}),
                                       "getplayerprofile");
        if (std::string(c.pszAlias) == "hero")
            m_spDatabase->m_profile.Update(ktvpokertest::StatsProfile("hero", {}), "getplayerprofile");
        SetRecord(std::string(R"({"playersleft":9,"players":[[1,-1,"x",1],[1,-1,")") + c.pszAlias +
                  R"(",3],[1,-1,"hero",4]]})");
        EXPECT_EQ(Field(0), std::string(c.pszPlace) + "/9") << c.pszAlias;
    }
}

TEST_F(TournamentInfoPopupTest, TheCountdownRunsOnlyToTheLevel)
{
    // With a window of 300 the value is the seconds left inside it (200), 0 once the level's time
    // has passed, and -1 when there is nothing to count: the level is 400 s away or has no time.
    m_spPopup->SetAnimationWindowForTest(300);
    const struct {
        const char* pszWhat;
        std::string strLevel;
        int nDynamic;
    } cases[] = {
        {"200 s away", R"(,"nextLevel":{"time":)" + std::to_string(TIP_NOW + 200) + "}", 200},
        {"400 s away", R"(,"nextLevel":{"time":)" + std::to_string(TIP_NOW + 400) + "}", -1},
        {"passed", R"(,"nextLevel":{"time":)" + std::to_string(TIP_NOW - 30) + "}", 0},
        {"no time", R"(,"nextLevel":{})", -1},
    };
    for (const auto& c : cases) {
        SetRecord(Record(c.strLevel));
        EXPECT_EQ(m_spPopup->GetDynamicTimeForNextBlind(), c.nDynamic) << c.pszWhat;
    }
    m_spPopup->SetAnimationWindowForTest(0);
    EXPECT_EQ(m_spPopup->GetDynamicTimeForNextBlind(), -1) << "without a window";
}

// The number in layoutSeatsId6 is the seat count it serves; a count without such a key, here 9,
// falls back to layoutDefaultId. The digit of a tipTextItem id is the field it shows. Both layouts
// share child ids, so the test takes children by index (in tipSix close 0, info 1, icon 2, first
// text 3; in tipDefault close 0, text 1) and their order matters.
constexpr const char* POPUP_LAYOUT = R"({"type": "group", "id": "tip", "width": 320, "height": 240, "visible": false,
    "tag": {"layoutSeatsId6": "tipSix", "layoutDefaultId": "tipDefault", "animateNextBlindsTimeSince": 300,
            "infoButtonTextureNormal": "infoNormal", "infoButtonTextureSelected": "infoSelected"},
    "children": [
      {"type": "group", "id": "tipSix", "width": 320, "height": 240, "visible": false, "children": [
        {"type": "group", "id": "tipButtonClose", "width": 20, "height": 20},
        {"type": "group", "id": "tipButtonInfo", "width": 20, "height": 20},
        {"type": "image", "id": "tipIconButtonInfo", "width": 20, "height": 20},
        {"type": "text", "id": "tipTextItem0", "width": 200, "height": 20},
        {"type": "text", "id": "tipTextItem1", "width": 200, "height": 40}]},
      {"type": "group", "id": "tipDefault", "width": 320, "height": 240, "visible": false, "children": [
        {"type": "group", "id": "tipButtonClose", "width": 20, "height": 20},
        {"type": "text", "id": "tipTextItem0", "width": 200, "height": 20}]}]})";

TEST_F(TournamentInfoPopupTest, TheLayoutFollowsTheSeatsAndTheInfoButtonSwitchesMode)
{
    m_upStage = std::make_unique<ktvpokertest::CViewStage>();
    auto spRoot = m_upStage->Add(POPUP_LAYOUT);
    ASSERT_NE(spRoot, nullptr);
    m_spDatabase->m_tournaments.m_data[TIP_TOURNAMENT] = Json(Record().c_str());
    ASSERT_TRUE(m_spPopup->Create(spRoot, nullptr));
    ktvpokertest::CBroadcastWitness witness;
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_TRUE(spRoot->GetVisible());
    EXPECT_EQ(m_spPopup->GetLayoutSeatsCount(), 6);
    auto spSix = Object("tipSix");
    auto spDefault = Object("tipDefault");
    EXPECT_TRUE(spSix->GetVisible());
    auto* pItem = static_cast<libzarn::ITextField*>(
        spSix->GetChildAt(3)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_EQ(std::string(pItem->GetText().c_str()), "7/45 (120)");

    // The info button switches the mode and the icon, and is consumed.
    auto* pIcon = static_cast<libzarn::IImage*>(spSix->GetChildAt(2)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    // The click is handed to the popup with the button as sender, so no mouse position or hit test
    // is involved; 0 means the message was consumed.
    EXPECT_EQ(m_spPopup->OnMessage(spSix->GetChildAt(1).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_TRUE(m_spPopup->IsInfoMode());
    std::string strTexture;
    pIcon->GetTextureName(strTexture);
    EXPECT_EQ(strTexture, "infoSelected");
    m_spPopup->OnMessage(spSix->GetChildAt(1).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    pIcon->GetTextureName(strTexture);
    EXPECT_EQ(strTexture, "infoNormal");
    // Leaves info mode on, so the checks below prove that the new layout still shows the value and
    // that Show returns to value mode.
    m_spPopup->OnMessage(spSix->GetChildAt(1).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());

    // Nine seats: the default layout replaces the six-seat one.
    m_table.m_nSeats = 9;
    // There is no layoutSeatsId9, so tipDefault is used. The message is what makes the popup ask
    // the table for its seats again.
    m_spPopup->OnMessage(spRoot.get(), ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_PLAYERS_RECONFIGURED, CKtvVariant());
    EXPECT_EQ(m_spPopup->GetLayoutSeatsCount(), 9);
    EXPECT_FALSE(spSix->GetVisible());
    EXPECT_TRUE(spDefault->GetVisible());
    EXPECT_TRUE(spRoot->GetVisible());
    pItem = static_cast<libzarn::ITextField*>(
        spDefault->GetChildAt(1)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_EQ(std::string(pItem->GetText().c_str()), "7/45 (120)");

    // Closing hides and announces it; showing again starts in value mode.
    EXPECT_EQ(m_spPopup->OnMessage(spDefault->GetChildAt(0).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(spRoot->GetVisible());
    std::vector<int> vecIds;
    for (const auto& message : witness.Collect())
        vecIds.push_back(message.id);
    // The list must match exactly, which also proves that the rebuild for nine seats sent neither
    // notice a second time.
    EXPECT_EQ(vecIds, (std::vector<int>{CKtvPokerTournamentInfoPopup::ZRM_KTVPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN,
                                        CKtvPokerTournamentInfoPopup::ZRM_KTVPOKERLIB_TOURNAMENT_INFO_POPUP_HIDDEN}));
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_FALSE(m_spPopup->IsInfoMode());
}

} // namespace
