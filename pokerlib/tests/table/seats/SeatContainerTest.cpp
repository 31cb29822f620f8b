// The seat container: children found by their paths (and only with the right type), the seat position placeholder,
// seat-count overrides, records of other seats or another hole-card count ignored (logged once per table), the
// alias cap, the action text of the previous notification, balance, the equity box as the records drive it, and
// hiding the seat.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerEquityBox.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatChildrenPatterns.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using namespace ktvpokerlib;
using Patterns = CKtvPokerTableSeatChildrenPatterns;

// Collects log lines for as long as the object lives. The destructor registers null and does not
// put back a log registered earlier, so two of these must not overlap.
class CCapturedLog : public libzarn::ILibZarneloExternalLog {
public:
    CCapturedLog() { libzarn::CBoss::GetInstance()->RegisterExternalLog(this); }
    ~CCapturedLog() override { libzarn::CBoss::GetInstance()->RegisterExternalLog(nullptr); }
    void WriteToLog(const char* pszText) override
    {
        // The mutex is taken here and in CountContaining, so a line logged from another thread
        // cannot change the vector while it is being searched.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecLines.emplace_back(pszText);
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    size_t CountContaining(const std::string& strPart)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const auto& line : m_vecLines)
            n += line.find(strPart) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_vecLines;
};

class SeatContainerTest : public ktvpokertest::CSeatsStageFixture {};

// A derived seat with its own kinds of object set and configuration, recording the hooks the seat calls.
class CExtendedSeat : public CKtvPokerTablePlayerContainer {
public:
    // A type of its own, so that a dynamic_cast on the seat's current set shows whether the set
    // came from the overridden factory.
    struct SExtendedSet : __SPlayerDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> m_spExtra;
    };
    struct SExtendedConfig : __SPlayerConfigData__ {
        // Starts at -1, the same value the hook stores when the entry has no "extra" key.
        int m_nExtra = -1;
    };
    using CKtvPokerTablePlayerContainer::CKtvPokerTablePlayerContainer;
    // Gives null when the seat holds no configuration or one of another kind.
    const SExtendedConfig* ExtendedConfig() const { return dynamic_cast<const SExtendedConfig*>(m_spConfig.get()); }
    // Opens the protected creation step to the test, which calls it a second time.
    void MakeEquityBoxAgain() { CreateEquityBoxControl(); }

    // The hooks called so far, in order. The test clears it between steps, so each comparison
    // covers a single Create or Configure.
    std::vector<std::string> vecCalls;

protected:
    // The seat fills the set returned here and passes it on to AssignAddionalObjects, where the
    // cast back to SExtendedSet relies on this type.
    std::unique_ptr<__SPlayerDisplayObjectsSet__> CreatePlayerDisplayObjectsSet() override
    {
        vecCalls.push_back("set");
        return std::make_unique<SExtendedSet>();
    }
    void AssignAddionalObjects(libzarn::IStage* pStage, __SPlayerDisplayObjectsSet__& set, Orientation) override
    {
        // The seat's own objects are bound first.
        vecCalls.push_back(std::string("assign") + (set.m_spFadeableGroup && set.m_pStage == pStage ? " after" : ""));
        // The extra object is simply the fadeable group, which the test can compare with the
        // seat's own accessor.
        if (auto* pSet = dynamic_cast<SExtendedSet*>(&set))
            pSet->m_spExtra = set.m_spFadeableGroup;
    }
    std::unique_ptr<__SPlayerConfigData__> CreatePlayerConfigData() override
    {
        vecCalls.push_back("config");
        return std::make_unique<SExtendedConfig>();
    }
    void ConfigureAdditionalData(const CKtvVariant& seatConfig, const CKtvVariant& commonConfig,
                                 __SPlayerConfigData__& config) override
    {
        // After the seat read its own keys of the entry.
        vecCalls.push_back("data deal " + std::to_string(config.m_ptDeal.x) +
                           (dbread::Find(commonConfig, "childrenPatterns") ? " common" : ""));
        // The key is read from the seat's entry, not from the common configuration; -1 stands in
        // when it is absent.
        if (auto* pConfig = dynamic_cast<SExtendedConfig*>(&config))
            pConfig->m_nExtra = dbread::Int(dbread::Find(seatConfig, "extra"), -1);
    }
    void ConfigureAdditionalDisplayObjects(__SPlayerDisplayObjectsSet__& set, __SPlayerConfigData__& config) override
    {
        // After the layout for the avatar side: the plate is already flipped for an avatar on the right only.
        const bool bLaidOut = set.m_spPlateImage && set.m_spPlateImage->GetFlipTextureU() == !config.m_bAvatarLeft;
        // The suffix appears only when the flip and the side agree: avatar on the right with a
        // flipped plate, or on the left with an unflipped one. Had the hook run before the layout,
        // the first right-aligned Configure would still see the designed plate.
        vecCalls.push_back(std::string("layout") + (bLaidOut ? " for its side" : ""));
    }
};

TEST_F(SeatContainerTest, ADerivedSeatExtendsItsSetAndConfigurationThroughTheSeatsHooks)
{
    CExtendedSeat seat(&m_table);
    // The common configuration must be set before Create, because Create binds the children
    // through the paths it contains.
    seat.SetCommonConfig(Json(COMMON_CONFIG));
    ASSERT_TRUE(seat.Create(AddSeatTree(0), &m_definitions));
    // The set is made before the objects are assigned, and " after" shows that the seat had
    // already bound its group and stage. No configuration hook has run yet, so the accessors below
    // answer with defaults: left side and {0, 0}.
    EXPECT_EQ(seat.vecCalls, (std::vector<std::string>{"set", "assign after"}));
    const auto* pSet = dynamic_cast<const CExtendedSeat::SExtendedSet*>(seat.GetCurrentObjectsSet());
    ASSERT_NE(pSet, nullptr) << "the derived seat's own kind of set";
    EXPECT_EQ(pSet->m_spExtra, seat.GetFadeableGroupObj());
    EXPECT_EQ(seat.GetPlateImageObj(), pSet->m_spPlateImage);
    EXPECT_TRUE(seat.IsAvatarAlignedLeft()) << "no configuration yet";
    EXPECT_EQ(seat.GetDealCoordinates(), libzarn::TPoint<int>(0, 0));

    seat.vecCalls.clear();
    seat.Configure(6, Json(R"({"avatar_align": "right", "deal_from_pos": [9, 10], "extra": 7})"));
    EXPECT_EQ(seat.vecCalls, (std::vector<std::string>{"config", "data deal 9 common", "layout for its side"}));
    ASSERT_NE(seat.ExtendedConfig(), nullptr) << "the derived seat's own kind of configuration";
    EXPECT_EQ(seat.ExtendedConfig()->m_nExtra, 7);
    EXPECT_EQ(seat.GetDealCoordinates(), libzarn::TPoint<int>(9, 10));
    seat.vecCalls.clear();
    // The second call has no "config" entry, so the first configuration object is filled again.
    // Its values do not linger: the deal position is back to 0 and the side back to left, although
    // the entry names neither.
    seat.Configure(6, Json("{}"));
    EXPECT_EQ(seat.vecCalls, (std::vector<std::string>{"data deal 0 common", "layout for its side"})) << "one configuration";
    EXPECT_TRUE(seat.IsAvatarAlignedLeft());

    // The equity box is made once.
    const auto* pBox = seat.GetEquityBox();
    ASSERT_NE(pBox, nullptr);
    // The pointer has to stay the same, or anyone who kept the result of GetEquityBox would be
    // left with a dangling one.
    seat.MakeEquityBoxAgain();
    EXPECT_EQ(seat.GetEquityBox(), pBox);
}

TEST_F(SeatContainerTest, APathTextIsReadAsChildIndexesOrNotAtAll)
{
    struct Case {
        const char* text;
        Patterns::Path path;
    };
    // "0/2/1" means child 0, then its child 2, then that one's child 1. A single bad part voids
    // the whole text, so "a/1" does not become {1}. Signs, spaces, empty parts and a number too
    // large for 32 bits all end in the empty path, the same result as for an empty text.
    const Case cases[] = {{"0", {0}},   {"0/2/1", {0, 2, 1}}, {"12/3", {12, 3}}, {"", {}},
                          {"a/1", {}},  {"1//2", {}},         {"1/", {}},        {"-1", {}},
                          {" 1", {}},   {"99999999999", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(Patterns::ParsePath(c.text), c.path) << "'" << c.text << "'";
}

TEST_F(SeatContainerTest, AChildIsBoundOnlyWhereItsPathLeadsAndWithItsType)
{
    // The paths cover three outcomes: a child of the right type, a child of the wrong type (0/0)
    // and an index that does not exist (0/9). The plate is left out altogether.
    auto seat = MakeSeat(0, R"({"childrenPatterns": {"fadeableGroup": "0", "avatar": "0/0", "actionText": "0/9",
                                                     "aliasText": "0/2/0", "sitoutIndicatorImage": "0/5"}})");
    const auto* set = seat->GetCurrentObjectsSet();
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->m_spFadeableGroup, nullptr);
    EXPECT_EQ(set->m_spAvatar, nullptr) << "child 0/0 is a plain image";
    EXPECT_EQ(set->m_spActionText, nullptr) << "no child 0/9";
    EXPECT_NE(set->m_spAliasText, nullptr);
    EXPECT_EQ(set->m_spPlateImage, nullptr) << "no path configured";
    // Every path that uses the missing children is skipped.
    seat->SetPlayerState(POKER_TABLE_PLAYER_STATUS_FOLDED);
    seat->SetActionStatusText("x");
    seat->SetPlayerPlateHeightToExtended(true);
    // Letting time pass gives anything started by the calls above a chance to run with the avatar,
    // action text and plate missing.
    Step(300);
    seat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY));
    EXPECT_EQ(set->m_spAliasText->GetText(), "ann");
}

TEST_F(SeatContainerTest, EachTableKindBindsItsOwnChildren)
{
    auto first = MakeSeat(0);
    // The array's first entry is empty, so the path 0/2/0 can only have come from the second one.
    // The first seat uses the default configuration and binds child 0/3 instead.
    auto second = MakeSeat(1, R"([{}, {"childrenPatterns": {"actionText": "0/2/0"}}])");
    EXPECT_EQ(first->GetCurrentObjectsSet()->m_spActionText,
              std::dynamic_pointer_cast<libzarn::CTextField>(first->GetDisplayGroup()->GetChildAt(0)->GetChildAt(3)));
    EXPECT_EQ(second->GetCurrentObjectsSet()->m_spActionText,
              std::dynamic_pointer_cast<libzarn::CTextField>(
                  second->GetDisplayGroup()->GetChildAt(0)->GetChildAt(2)->GetChildAt(0)));
}

TEST_F(SeatContainerTest, OnlyAPlaceholderRootMovesToTheConfiguredSeatPosition)
{
    struct Case {
        libzarn::TPoint<int> designed;
        libzarn::TPoint<int> shown;
    };
    // Both coordinates must be -1000 for the root to count as a placeholder. {-1000, 5} is treated
    // as a designed position and stays, like {100, 100}.
    for (const Case& c : {Case{{-1000, -1000}, {300, 200}}, Case{{100, 100}, {100, 100}}, Case{{-1000, 5}, {-1000, 5}}}) {
        auto seat = std::make_unique<Seat>(&m_table);
        seat->SetCommonConfig(Json(COMMON_CONFIG));
        ASSERT_TRUE(seat->Create(AddSeatTree(0, c.designed), &m_definitions));
        seat->Configure(6, Json(R"({"pos": [300, 200]})"));
        EXPECT_EQ(seat->GetDisplayGroup()->GetPos(), c.shown);
        // Clears the stage, since the next round adds a tree for seat 0 again.
        m_spStage->RemoveChildren(0, -1, false);
    }
    // The hole-card count's own entry stands in for a key the seat entry lacks.
    auto seat = std::make_unique<Seat>(&m_table);
    seat->SetCommonConfig(Json(COMMON_CONFIG));
    ASSERT_TRUE(seat->Create(AddSeatTree(0, {-1000, -1000}), &m_definitions));
    // Both keys sit under "2" alone, and the seat takes them from there. The tree above has to be
    // a placeholder, or the position would not be applied to it.
    seat->Configure(6, Json(R"({"2": {"pos": [7, 8], "deal_from_pos": [9, 10]}})"));
    EXPECT_EQ(seat->GetDisplayGroup()->GetPos(), libzarn::TPoint<int>(7, 8));
    EXPECT_EQ(seat->GetDealCoordinates(), libzarn::TPoint<int>(9, 10));
}

TEST_F(SeatContainerTest, AnAvatarOnTheRightMirrorsTheDesignedLayoutAndLeftRestoresIt)
{
    using TF = libzarn::ITextField;
    struct Case {
        const char* entry;
        int avatarX;
        bool flipped;
        int statusX;
        int aliasAlign, balanceAlign, actionAlign;
    };
    // The plate is 120 wide; the avatar sits at x 10, the status row at x 90, the alias is aligned left.
    const Case cases[] = {
        {R"({"avatar_align": "right"})", 110, true, 30, TF::ALIGN_RIGHT | TF::ALIGN_VCENTER, TF::ALIGN_RIGHT,
         TF::ALIGN_RIGHT | TF::ALIGN_TOP},
        {R"({"avatar_align": "left"})", 10, false, 90, TF::ALIGN_LEFT | TF::ALIGN_VCENTER, TF::ALIGN_LEFT,
         TF::ALIGN_LEFT | TF::ALIGN_TOP},
        {R"({"avatar_align": "right"})", 110, true, 30, TF::ALIGN_RIGHT | TF::ALIGN_VCENTER, TF::ALIGN_RIGHT,
         TF::ALIGN_RIGHT | TF::ALIGN_TOP},
        {R"({"avatar_align": "middle"})", 10, false, 90, TF::ALIGN_LEFT | TF::ALIGN_VCENTER, TF::ALIGN_LEFT,
         TF::ALIGN_LEFT | TF::ALIGN_TOP},
        {R"({"avatar_align": "right"})", 110, true, 30, TF::ALIGN_RIGHT | TF::ALIGN_VCENTER, TF::ALIGN_RIGHT,
         TF::ALIGN_RIGHT | TF::ALIGN_TOP},
        {"{}", 10, false, 90, TF::ALIGN_LEFT | TF::ALIGN_VCENTER, TF::ALIGN_LEFT, TF::ALIGN_LEFT | TF::ALIGN_TOP},
    };
    // One seat runs through the whole list, so each case starts from the layout the previous one
    // left.
    auto seat = MakeSeat();
    const auto* set = seat->GetCurrentObjectsSet();
    for (const Case& c : cases) {
        seat->Configure(6, Json(c.entry));
        EXPECT_EQ(seat->IsAvatarAlignedLeft(), c.avatarX == 10) << c.entry;
        EXPECT_EQ(set->m_spAvatar->GetPos(), libzarn::TPoint<int>(c.avatarX, 4)) << c.entry;
        EXPECT_EQ(set->m_spPlateImage->GetFlipTextureU(), c.flipped) << c.entry;
        EXPECT_EQ(set->m_spStatusIndicatorsContainer->GetPos(), libzarn::TPoint<int>(c.statusX, 5)) << c.entry;
        EXPECT_EQ(set->m_spAliasText->GetAlign(), c.aliasAlign) << c.entry;
        EXPECT_EQ(set->m_spBalanceText->GetAlign(), c.balanceAlign) << c.entry;
        EXPECT_EQ(set->m_spActionText->GetAlign(), c.actionAlign) << c.entry;
    }
    // A centred design loses its horizontal alignment on the right.
    auto fresh = std::make_unique<Seat>(&m_table);
    fresh->SetCommonConfig(Json(COMMON_CONFIG));
    auto tree = AddSeatTree(2);
    std::dynamic_pointer_cast<libzarn::CTextField>(tree->GetChildAt(0)->GetChildAt(2)->GetChildAt(0))
        ->SetAlign(TF::ALIGN_HCENTER | TF::ALIGN_BOTTOM);
    // The alignment was changed before Create, so the seat takes the centred text as its design.
    ASSERT_TRUE(fresh->Create(tree, &m_definitions));
    fresh->Configure(6, Json(R"({"avatar_align": "right"})"));
    EXPECT_EQ(fresh->GetCurrentObjectsSet()->m_spAliasText->GetAlign(), TF::ALIGN_BOTTOM);
    // Only the alias was realigned in this tree, yet the action text also loses its horizontal
    // part and keeps just its own ALIGN_TOP.
    EXPECT_EQ(fresh->GetCurrentObjectsSet()->m_spActionText->GetAlign(), TF::ALIGN_TOP);
    // Back on the left the centring returns, although the text no longer carried it. The seat must
    // therefore remember the designed alignment and not derive it from the current one.
    fresh->Configure(6, Json("{}"));
    EXPECT_EQ(fresh->GetCurrentObjectsSet()->m_spAliasText->GetAlign(), TF::ALIGN_HCENTER | TF::ALIGN_BOTTOM);
}

TEST_F(SeatContainerTest, SeatCountOverridesApplyOnlyAtTheirSeatCount)
{
    auto seat = MakeSeat();
    auto group = seat->GetFadeableGroupObj();
    // The override travels in the object's own tag, under a key made of the seat count. It is read
    // when the seat is configured, so setting it after MakeSeat is early enough.
    CKtvVariant tag = Json(R"({"9pl": {"x": 77}})");
    group->SetTag(tag);
    group->SetPosX(5);
    seat->Configure(6, Json("{}"));
    EXPECT_EQ(group->GetPosX(), 5);
    // The first argument selects the override: 6 finds no matching key and leaves x at 5, 9
    // matches "9pl" and moves it to 77.
    seat->Configure(9, Json("{}"));
    EXPECT_EQ(group->GetPosX(), 77);
}

TEST_F(SeatContainerTest, RecordsOfAnotherSeatOrAnotherHoleCardCountShowNothing)
{
    // Declared before the seats, so it is destroyed after them and stays registered for as long as
    // they can log.
    CCapturedLog log;
    auto seat = MakeSeat(0);
    auto alias = seat->GetCurrentObjectsSet()->m_spAliasText;
    // Kept to show that a refused record does not replace the seat's current state, in addition to
    // showing no text.
    CKtvPokerTablePlayerStateBase* pEmpty = seat->GetCurrentState();
    seat->OnPlayerDataChangedNotify(Record(1, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "bob"));
    EXPECT_EQ(alias->GetText(), "");
    auto omaha = Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "olga");
    // Omaha deals four hole cards, which does not match this seat. The seat number does match, so
    // the card count is the sole reason for refusing the record.
    omaha->SetActiveGameType(POKER_GAME_TYPE_OMAHA);
    seat->OnPlayerDataChangedNotify(omaha);
    // The same mismatch again must not add a second log line; the count below expects one.
    seat->OnPlayerDataChangedNotify(omaha);
    EXPECT_EQ(alias->GetText(), "");
    EXPECT_EQ(seat->GetCurrentState(), pEmpty);
    auto other = MakeSeat(1);
    other->OnPlayerDataChangedNotify(Record(1, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "x"));
    EXPECT_EQ(log.CountContaining("4 hole cards"), 1u) << "one line per table";
    // The refusals leave nothing behind: a matching record is still accepted afterwards.
    seat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann"));
    EXPECT_EQ(alias->GetText(), "ann");
}

TEST_F(SeatContainerTest, TheAliasIsCappedInCodePoints)
{
    struct Case {
        std::string text;
        size_t max;
        std::string capped;
    };
    // The third case is two characters of two bytes each, and a cap of 1 keeps both bytes of the
    // first. Cutting by bytes would leave half a character. The literal "\xAC" "a" is split
    // because a hex escape would otherwise take the letter a as another digit.
    const Case cases[] = {{"abc", 2, "ab"}, {"abc", 3, "abc"}, {"\xC3\xA9\xC3\xA9", 1, "\xC3\xA9"},
                          {"\xE2\x82\xAC" "a", 1, "\xE2\x82\xAC"}, {"", 4, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(Seat::CapCodePoints(c.text.c_str(), c.max).c_str()), c.capped) << c.text;
    auto seat = MakeSeat();
    std::string longName;
    for (int i = 0; i < 100; ++i)
        longName += "\xC3\xA9";
    seat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, longName.c_str()));
    // Each character of the long name takes two bytes, so the cap in code points is doubled to get
    // the expected length in bytes.
    EXPECT_EQ(std::string(seat->GetCurrentObjectsSet()->m_spAliasText->GetText().c_str()),
              longName.substr(0, 2 * Seat::MAX_ALIAS_CODE_POINTS));
    // The accessor returns the capped alias too, not the full name of the record.
    EXPECT_EQ(seat->GetPlayerAlias(), seat->GetCurrentObjectsSet()->m_spAliasText->GetText());
}

TEST_F(SeatContainerTest, ALiveTableShowsTheActionOfThePreviousNotification)
{
    // A live table lags by one notification: the first fold shows nothing because there was no
    // earlier action, and the second shows "Fold". A replayer shows it at once, so both modes
    // agree from the second call on.
    for (bool replayer : {false, true}) {
        m_table.m_bReplayer = replayer;
        auto seat = MakeSeat();
        auto folded = Record(0, POKER_TABLE_PLAYER_STATUS_FOLDED, "ann", 5000, 100);
        seat->OnPlayerDataChangedNotify(folded);
        EXPECT_EQ(ActionText(*seat)->GetText(), replayer ? "Fold" : "") << replayer;
        seat->OnPlayerDataChangedNotify(folded);
        EXPECT_EQ(ActionText(*seat)->GetText(), "Fold");
        EXPECT_EQ(ActionText(*seat)->GetFontColor().m_uARGB, 0xFF0000FFu);
        EXPECT_EQ(seat->GetCurrentObjectsSet()->m_spPlateImage->GetHeight(), 60) << "extended for a text";
        // A status text wins over the action and takes the default colour, opaque.
        seat->SetActionStatusText("Away");
        EXPECT_EQ(ActionText(*seat)->GetText(), "Away");
        EXPECT_EQ(ActionText(*seat)->GetFontColor().m_uARGB, 0xFFFF00FFu);
        // Each round builds seat 0 anew, so the old tree has to leave the stage first.
        m_spStage->RemoveChildren(0, -1, false);
    }
}

TEST_F(SeatContainerTest, AShowdownStrengthReplacesTheDataBlockInTheWinColourOfAWinner)
{
    m_table.Set("showdownHandStrength", true);
    auto seat = MakeSeat(1);
    const auto* set = seat->GetCurrentObjectsSet();
    auto player = Record(1, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "bob");
    // Builds a seven-element "finished" message with the winners in the third element and the
    // strengths in the sixth. For example, "[[1,100]]" and [1,"Flush"] give
    // [0,0,[[[1,100]]],[],[],[[1,"Flush"]],[]]. The same record is updated and sent again, so the
    // cases run as a sequence on one seat.
    auto finish = [&](const char* pszWinners, const char* pszStrength) {
        player->UpdateMessageSpecificData(std::make_shared<CKtvPokerTableTagData>(
            "finished",
            ktvpokertest::ParseTableJson(std::string("[0,0,[") + pszWinners + "],[],[],[" + pszStrength + "],[]]")
                .AsVector(),
            0));
        seat->OnPlayerDataChangedNotify(player);
    };
    struct Case {
        const char* winners;
        const char* strength;
        bool shown;
        uint32_t color;
    };
    // The first number of a pair is the seat. Seat 1 gets the win colour when it is among the
    // winners and white when seat 0 won. The third case has no strength and must bring the data
    // block back after two cases that hid it; its colour is not checked.
    const Case cases[] = {
        {"[[1,100]]", R"([1,"Flush"])", true, 0xFFF6AF02u},
        {"[[0,100]]", R"([1,"Two pair"])", true, 0xFFFFFFFFu},
        {"[[0,100]]", "", false, 0},
        {"[[1,5]]", R"([1,"Straight"])", true, 0xFFF6AF02u},
    };
    for (const Case& c : cases) {
        finish(c.winners, c.strength);
        EXPECT_EQ(set->m_spHandStrengthText->GetVisible(), c.shown) << c.strength;
        // The strength and the data block take turns: exactly one of them is visible in each case.
        EXPECT_EQ(set->m_spPlayerDataContainer->GetVisible(), !c.shown) << c.strength;
        if (c.shown) {
            EXPECT_EQ(set->m_spHandStrengthText->GetFontColor().m_uARGB, c.color) << c.strength;
            EXPECT_EQ(set->m_spPlateImage->GetHeight(), 60);
        }
    }
    // The hero's own seat never shows it.
    auto heroSeat = MakeSeat(0);
    // The last argument makes this the hero's record. The message below gives seat 0 both a win
    // and a strength, so being the hero is what keeps the text hidden.
    auto hero = Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "hero", 5000, 0, true);
    hero->UpdateMessageSpecificData(std::make_shared<CKtvPokerTableTagData>(
        "finished", ktvpokertest::ParseTableJson(R"([0,0,[[[0,100]]],[],[],[[0,"Flush"]],[]])").AsVector(), 0));
    heroSeat->OnPlayerDataChangedNotify(hero);
    EXPECT_FALSE(heroSeat->GetCurrentObjectsSet()->m_spHandStrengthText->GetVisible());
}

TEST_F(SeatContainerTest, TheBalanceIsFormattedByTheTable)
{
    auto seat = MakeSeat();
    seat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000));
    // The text carries the table's currency sign, while GetBalanceValue keeps the plain number.
    EXPECT_EQ(seat->GetCurrentObjectsSet()->m_spBalanceText->GetText(), "$5000");
    EXPECT_EQ(seat->GetBalanceValue(), 5000);
}

TEST_F(SeatContainerTest, APendingBuyInShowsBesideTheHerosBalanceUntilItIsDone)
{
    auto heroSeat = MakeSeat(0);
    auto otherSeat = MakeSeat(1);
    heroSeat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "hero", 5000, 0, true));
    otherSeat->OnPlayerDataChangedNotify(Record(1, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "bob", 700));
    auto balance = [](const Seat& seat) { return seat.GetCurrentObjectsSet()->m_spBalanceText->GetText(); };
    // This local type hides the fixture's Step method, so time cannot be advanced by that name
    // inside this test.
    struct Step {
        int id;
        CKtvVariant value;
        const char* hero;
    };
    // A numeric amount is appended to the balance, and the next message takes it off again. The
    // third step sends the amount as a string, which is ignored, so the balance stays plain. The
    // fourth shows that a new amount is still accepted after that, and the last that the initial
    // buy-in's confirmation also removes it.
    const Step steps[] = {{109404, CKtvVariant(1000LL), "$5000{c2} + $1000"},
                          {109410, CKtvVariant(), "$5000"},
                          {109404, CKtvVariant("1000"), "$5000"},
                          {109404, CKtvVariant(250), "$5000{c2} + $250"},
                          {ZRM_KTVPOKERLIB_CASH_INITIAL_BUYIN_OK, CKtvVariant(), "$5000"}};
    for (const Step& step : steps) {
        heroSeat->OnMessage(heroSeat->GetDisplayGroup().get(), step.id, step.value);
        // Both seats get the same messages. The opponent's balance must stay as it is, which shows
        // that the seat itself decides by whose record it holds.
        otherSeat->OnMessage(otherSeat->GetDisplayGroup().get(), step.id, step.value);
        EXPECT_EQ(balance(*heroSeat), step.hero) << step.id;
        EXPECT_EQ(balance(*otherSeat), "$700") << step.id;
    }
}

TEST_F(SeatContainerTest, TheRecordsEquityShowsTheBoxUnlessItMayNotBeShown)
{
    m_table.Set("showAllInEquity", true);
    auto seat = MakeSeat();
    auto player = Record(0, POKER_TABLE_PLAYER_STATUS_ALL_IN);
    // 64.5 lies on a tie and is shown as 65%.
    player->UpdateAllInEquityData(0, 64.5f, 1);
    seat->OnPlayerDataChangedNotify(player);
    ASSERT_NE(seat->GetEquityBox(), nullptr);
    EXPECT_TRUE(seat->GetEquityBox()->GetVisible());
    EXPECT_EQ(seat->GetEquityBox()->GetCurrentSet()->m_spLabel->GetText(), "65%");
    m_table.m_state.m_bFinished = false;
    seat->OnPlayerDataChangedNotify(player);
    EXPECT_FALSE(seat->GetEquityBox()->GetVisible()) << "betting goes on";
    m_table.m_state.m_bFinished = true;
    // Collecting the winnings matters only together with the restoring flag. Once the flag is off
    // again the same record brings the box back, although the winnings are still collected.
    seat->CollectWinnings(0);
    seat->SetDataRestoringFlag(true);
    seat->OnPlayerDataChangedNotify(player);
    EXPECT_FALSE(seat->GetEquityBox()->GetVisible()) << "restoring after the winnings";
    seat->SetDataRestoringFlag(false);
    seat->OnPlayerDataChangedNotify(player);
    EXPECT_TRUE(seat->GetEquityBox()->GetVisible());
    // Replayers show it only for a street the record has; the showdown's equity is the river's record.
    m_table.m_bReplayer = true;
    // The record has equity for street 0 alone. A live box would fall back to it, but a replayer
    // hides the box when the current street has no entry.
    m_table.m_state.m_nStreet = 2;
    seat->OnPlayerDataChangedNotify(player);
    EXPECT_FALSE(seat->GetEquityBox()->GetVisible());
    m_table.m_state.m_nStreet = 4;
    player->UpdateAllInEquityData(4, 100.0f, 1);
    seat->OnPlayerDataChangedNotify(player);
    EXPECT_TRUE(seat->GetEquityBox()->GetVisible()) << "the replayed showdown";
}

TEST_F(SeatContainerTest, HidingAVisibleSeatEmptiesItOnce)
{
    m_table.Set("showAllInEquity", true);
    auto seat = MakeSeat();
    auto player = Record(0, POKER_TABLE_PLAYER_STATUS_ALL_IN);
    player->UpdateAllInEquityData(0, 20.0f, 1);
    seat->OnPlayerDataChangedNotify(player);
    ASSERT_TRUE(seat->GetEquityBox()->GetVisible());
    ASSERT_TRUE(seat->GetVisible());
    // Show reports whether anything changed. The first call returns true, hides the equity box
    // with the seat and posts one "emptied" message; the repeated call returns false and posts
    // nothing, so listeners hear of it once.
    EXPECT_TRUE(seat->Show(false));
    EXPECT_FALSE(seat->GetVisible());
    EXPECT_FALSE(seat->GetEquityBox()->GetVisible());
    EXPECT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED).size(), 1u);
    EXPECT_FALSE(seat->Show(false)) << "nothing changes";
    EXPECT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED).size(), 1u);
    // The seat counts as hidden at once, but its display group is checked only after the time has
    // passed and the window's messages have been delivered to the seat, in that order.
    Step(600);
    m_window.Deliver(*seat);
    EXPECT_FALSE(seat->GetDisplayGroup()->GetVisible());
}

TEST_F(SeatContainerTest, TheDealerButtonGlidesToTheDealersSeatOrJumpsWhileRestoring)
{
    // One button on the stage is shared by both seats, and each of them could move it.
    auto button = libzarn::CImage::Create();
    button->SetID("tableDealerButton");
    m_spStage->AddChild(button, false);
    auto dealerSeat = MakeSeat(0);
    auto otherSeat = MakeSeat(1);
    // Raw pointers are listed because an initializer list would have to copy the unique_ptr
    // objects.
    for (auto* seat : {dealerSeat.get(), otherSeat.get()}) {
        seat->AttachDealerButton(button);
        seat->Configure(6, Json(R"({"dealer_button_pos": [300, 50]})"));
    }
    // The other seat gets a position far from the dealer's, so a move made by the wrong seat would
    // show up in the checks below.
    otherSeat->Configure(6, Json(R"({"dealer_button_pos": [900, 500]})"));
    // Starting hidden proves that the dealer's record also makes the button visible.
    button->SetVisible(false);
    dealerSeat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY)); // seat 0 deals
    otherSeat->OnPlayerDataChangedNotify(Record(1, POKER_TABLE_PLAYER_STATUS_IN_PLAY));
    EXPECT_TRUE(button->GetVisible());
    // Partway through the glide the button must lie strictly between its start at 0 and its target
    // at 300. After 500 in total it has arrived.
    Step(200);
    EXPECT_GT(button->GetPosX(), 0);
    EXPECT_LT(button->GetPosX(), 300);
    Step(300);
    EXPECT_EQ(button->GetPos(), libzarn::TPoint<int>(300, 50)) << "only the dealer's seat moves it";
    // The button goes back to the start so that the jump can be seen. No time passes between the
    // notification and the check, so a glide would still be near 0.
    button->SetPos(0, 0);
    dealerSeat->SetDataRestoringFlag(true);
    dealerSeat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY));
    EXPECT_EQ(button->GetPos(), libzarn::TPoint<int>(300, 50)) << "at once while restoring";
}

TEST_F(SeatContainerTest, TheTableBeingReadyAppliesTheBlurSettingToTheAvatar)
{
    m_table.Set("blurFoldedAvatars", false);
    auto seat = MakeSeat();
    auto avatar = seat->GetAvatarDisplayObj();
    // With blur off, folding dims the avatar to 0.5 and leaves it sharp. With blur on it is dimmed
    // less, to 0.9, and blurred by 15.
    seat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_FOLDED));
    Step(300);
    EXPECT_FLOAT_EQ(avatar->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(avatar->GetBlurValue(), 0.0f);
    struct Case {
        bool blur;
        float alpha;
        float value;
    };
    for (const Case& c : {Case{true, 0.9f, 15.0f}, Case{false, 0.5f, 0.0f}}) {
        m_table.Set("blurFoldedAvatars", c.blur);
        // No new record is sent and no time passes: the message alone must apply the changed
        // setting to the avatar that is already folded, and immediately. The second case switches
        // back to show that the blur is also removed.
        seat->OnMessage(seat->GetDisplayGroup().get(), ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant());
        EXPECT_EQ(avatar->GetBlurEnabled(), c.blur);
        EXPECT_FLOAT_EQ(avatar->GetAlpha(), c.alpha) << c.blur;
        EXPECT_FLOAT_EQ(avatar->GetBlurValue(), c.value) << c.blur;
    }
    m_table.m_bAvatars = false;
    // The seat accepts this message without a sender, whereas the equity box ignores board
    // messages that have none.
    seat->OnMessage(nullptr, ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant());
    EXPECT_FALSE(avatar->GetVisible());
}

TEST_F(SeatContainerTest, TheHerosPlateTakesItsWidthWithOrWithoutAnAvatar)
{
    // Cuts the closing "}]" off the common configuration and appends the two widths to its last
    // entry. This depends on the text ending in exactly those two characters; a trailing space or
    // line break would make the JSON invalid.
    const std::string common = std::string(COMMON_CONFIG).substr(0, std::string(COMMON_CONFIG).size() - 2) +
                               R"(, "playerPlateWidthAvatar": 150, "playerPlateWidthNoAvatar": 100}])";
    struct Case {
        bool hero;
        bool avatars;
        int width;
        bool avatarShown;
    };
    // An opponent's avatar follows the setting only when the table is ready: the records leave it alone.
    const Case cases[] = {{true, true, 150, true}, {true, false, 100, false}, {false, true, 120, true},
                          {false, false, 120, true}};
    for (const Case& c : cases) {
        m_table.m_bAvatars = c.avatars;
        auto seat = MakeSeat(0, common.c_str());
        // Configured before the record arrives, when the seat does not yet know whose it is. The
        // width therefore has to be settled again on the notification.
        seat->Configure(6, Json("{}"));
        // The seat learns it is the hero's from the records.
        seat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000, 0, c.hero));
        const auto* set = seat->GetCurrentObjectsSet();
        EXPECT_EQ(set->m_spPlateImage->GetWidth(), c.width) << c.hero << c.avatars;
        EXPECT_EQ(set->m_spAvatar->GetVisible(), c.avatarShown) << c.hero << c.avatars;
        // The table's avatar setting changing is picked up when the table is ready again.
        m_table.m_bAvatars = !c.avatars;
        seat->OnMessage(nullptr, ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant());
        // The setting was just reversed, so the hero's expected width is the opposite of the first
        // one: a case that began with avatars goes from 150 to 100.
        EXPECT_EQ(set->m_spPlateImage->GetWidth(), c.hero ? (c.avatars ? 100 : 150) : 120) << c.hero << c.avatars;
        // Here the hero and the opponent agree: once the table is ready, the avatar follows the
        // new setting for both.
        EXPECT_EQ(set->m_spAvatar->GetVisible(), !c.avatars) << c.hero << c.avatars;
        m_spStage->RemoveChildren(0, -1, false);
    }
}

TEST_F(SeatContainerTest, ARootWithoutIdOrStageMakesNoSeat)
{
    // The same seat is tried three times, and each root lacks one thing: the first is null, the
    // second has an id but is on no stage, and the third is on the stage without an id.
    Seat seat(&m_table);
    EXPECT_FALSE(seat.Create(nullptr, &m_definitions));
    auto loose = libzarn::CFrameLayout::Create();
    loose->SetID("loose");
    EXPECT_FALSE(seat.Create(loose, &m_definitions));
    auto unnamed = libzarn::CFrameLayout::Create();
    m_spStage->AddChild(unnamed, false);
    EXPECT_FALSE(seat.Create(unnamed, &m_definitions));
}

} // namespace
