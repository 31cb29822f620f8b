// The HUD statistics popup against a HUD service whose figures, notes and tags the test sets: the values' texts
// and bars, the tag row and its selection, the note stored however the popup closes, no request from the answer
// to a request, the notes page with the focus, and no popup without the service or its subscription.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsPopup.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableCommonData.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/seatpopups/support/HUDStatsPopupLayout.h"
#include "pokerlib/tests/table/seats/support/CFakeHUDService.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace hudstatspopuptest {

using namespace ktvpokerlib;
using ktvpokertest::CViewHarnessModule;
using Popup = CKtvPokerTableHUDStatsPopup;
using Str = TKtvString<char>;

// The popup runs against a fake table and a recording service: tests set figures, notes and tags,
// open the popup for a seat, post clicks or service messages and pump them through. Results are
// read from the stage objects, whose ids start with this prefix, and from the calls the service
// recorded. Table id 77 ties the parts together, as it is in the table's parameters, in the
// service's subscriptions and in the statistics message. The service has to be filled before Make,
// because binding already fails without a subscription.
constexpr const char* C = "hud";

// The HUD service of the seats' tests, recording what the popup asks of it.
class CRecordingHUDService : public ktvpokertest::CFakeHUDService {
public:
    // Notes down whether the popup allowed a request to go out, then lets the fake answer from the
    // test's data.
    bool GetPlayerNoteAndTag(const TKtvString<char>& strAlias, bool bRequest, TKtvString<char>& strNote,
                             int32_t& nTag) override
    {
        m_vecNoteRequests.push_back(bRequest);
        return CFakeHUDService::GetPlayerNoteAndTag(strAlias, bRequest, strNote, nTag);
    }
    // Reports success but leaves m_mapNotes alone, so the service does not take over what the
    // popup sends.
    bool SetPlayerTag(const TKtvString<char>& strAlias, int32_t nTag) override
    {
        m_vecTags.emplace_back(strAlias.c_str(), nTag);
        return true;
    }
    // Like the tag, the note is only recorded. The stored note therefore stays "tight" from one
    // case to the next, however often another text is sent.
    bool SetPlayerNote(const TKtvString<char>& strAlias, const TKtvString<char>& strNote) override
    {
        m_vecNotes.emplace_back(strAlias.c_str(), strNote.c_str());
        return true;
    }
    std::vector<bool> m_vecNoteRequests;
    std::vector<std::pair<std::string, int32_t>> m_vecTags;
    std::vector<std::pair<std::string, std::string>> m_vecNotes;
};

class CState : public CKtvPokerDataTableState {
public:
    // The seats are created by their member initialisers, which run before this body although they
    // stand further down. The aliases are given directly as "villain" and "fish"; the names inside
    // the array are only filler.
    CState()
    {
        CKtvPokerTableCommonData data;
        data.AssignFromArray(ktvpokertest::ParseTableJson(
                                 "[\"a|b|c\",[1,1,1],[100,100,100],[0,0,0],[],\"\",\"\",\"\",0,1,0,0,0,0,[3,4,5],20,0,10,0]")
                                 .AsVector());
        m_spSeat->UpdateCommonData("init", data, 1, "villain", true);
        m_spOther->UpdateCommonData("init", data, 2, "fish", true);
    }
    // Knows client seats 3 and 4 and answers null for any other.
    SeatPtr GetPlayerData(int32_t nClientSeat) override
    {
        return nClientSeat == 3 ? m_spSeat : (nClientSeat == 4 ? m_spOther : nullptr);
    }
    SeatPtr m_spSeat = std::make_shared<CKtvPokerTableDataPlayerState>(3);
    SeatPtr m_spOther = std::make_shared<CKtvPokerTableDataPlayerState>(4);
};

class CTable : public ktvpokertest::CFakeTableModule {
public:
    CTable() : CFakeTableModule("table") {}
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    CState m_state;
};

// Places the popup's view, with its ids built on the same prefix, in a root of fixed size.
std::string Tree()
{
    return R"({"type": "framelayout", "id": "root", "layout_size": [1000, 600], "children": [)" +
           ktvpokertest::HUDStatsPopupView(C) + "]}";
}

// The order maps a position in the tag row to a tag number, and the prefix plus that number names
// the texture: position 1 holds tag 3 and shows "hudTag3". Position 0 holds tag 0 and keeps its
// designed texture.
constexpr const char* DEFINITIONS = R"({"hudCfg": {"tagImagesOrderMapping": [0, 3, 5], "prefixTagTexture": "hudTag",
    "noteMaxLength": 40}})";

class HUDStatsPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        IKtvPokerTable::CPokerTableParameters params;
        params.m_uTableId = 77;
        params.m_strInstance = "cg000042";
        m_table.Initialize(nullptr, &params);
        m_service.m_setSubscribed.insert(77);
        // Villain starts with a note and with tag 3, which sits at position 1 of the row. Fish has
        // no entry, which the change of player relies on.
        m_service.m_mapNotes["villain"] = {"tight", 3};
    }
    // Returns a bool instead of asserting, since a refused binding is the expected result in the
    // test without a service. The old popup is released before its harness is replaced.
    bool Make()
    {
        m_spPopup.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        if (!m_upHarness->IsUp() || !m_upHarness->Build(Tree()))
            return false;
        m_definitions = CViewHarnessModule::Definitions(DEFINITIONS);
        m_spPopup = std::make_shared<Popup>(&m_table);
        return m_upHarness->Bind(m_spPopup, C, &m_definitions);
    }
    // The seat, and the notes page if wanted, are chosen before Show, so the popup opens directly
    // on them. The pump then delivers what opening has queued.
    void Open(bool bNotes = false)
    {
        m_spPopup->SetPlayerLocalIndex(3);
        if (bNotes)
            m_spPopup->ShowTagNotesPage(true);
        ASSERT_TRUE(m_spPopup->Show(true));
        m_upHarness->Pump();
    }
    libzarn::IDisplayObject* Obj(const std::string& strSuffix) const { return m_upHarness->Find(C + strSuffix).get(); }
    std::string Text(const std::string& strSuffix) const
    {
        auto* pText = static_cast<libzarn::ITextField*>(Obj(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pText ? pText->GetText().c_str() : "<none>";
    }
    libzarn::IEditBox* Note() const
    {
        return static_cast<libzarn::IEditBox*>(Obj("PageNotesTagsEditNote")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
    }
    libzarn::IDisplayObject* Tag(int i) const { return Obj("PageNotesTagsObjTag" + std::to_string(i)); }
    // Relies on the order of a tag's children: the picture is child 1 and the selection marker,
    // read by Marker, is child 2.
    std::string TagTexture(int i) const
    {
        std::string strName;
        static_cast<libzarn::IImage*>(Tag(i)->GetChildAt(1)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->GetTextureName(strName);
        return strName;
    }
    bool Marker(int i) const { return Tag(i)->GetChildAt(2)->GetVisible(); }
    // Posts the end of a left click under the object's id. Nothing happens until the pump delivers
    // it, so the result can be checked as soon as this returns.
    void Click(libzarn::IDisplayObject* pObject)
    {
        m_upHarness->Post(pObject->GetID(), libzarn::ZRM_LCLICK_END);
        m_upHarness->Pump();
    }

    // The popup holds a pointer to m_table, so the table is declared before it and outlives it.
    CRecordingHUDService m_service;
    CTable m_table;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Popup> m_spPopup;
};

TEST(HUDStatsPopupValuesTest, PercentagesAreTruncatedAndBarsHeldWithinTheirArea)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct SCase {
        float fValue;
        const char* pszText;
        float fClipRight;
    } const aCases[] = {
        {23.9f, "23%", 0.761f}, {-1.0f, "-", 1.0f},     {100.0f, "100%", 0.0f}, {0.0f, "0%", 1.0f},
        {250.0f, "250%", 0.0f}, {fNaN, "-", 1.0f},      {fInf, "2147483520%", 0.0f}, {-fInf, "-", 1.0f},
    };
    for (const SCase& c : aCases) {
        EXPECT_EQ(Popup::FormatPercentValue(c.fValue), c.pszText) << c.fValue;
        EXPECT_NEAR(Popup::ProgressBarClipRight(c.fValue), c.fClipRight, 1e-6f) << c.fValue;
    }
}

// One figure can feed several controls: fVpip has to appear in the standard text, the advanced
// text and the advanced bar, and fAl in the controls named AF.
TEST_F(HUDStatsPopupTest, TheFiguresReachTheirTextsAndBars)
{
    IKtvPokerTableHUDService::SPlayerStats stats;
    stats.uHands = 120;
    stats.fVpip = 23.9f;
    stats.fAl = 250.0f;
    m_service.m_mapStats["villain"] = stats;
    ASSERT_TRUE(Make());
    Open();
    EXPECT_EQ(Text("TextPlayerAlias"), "villain");
    EXPECT_EQ(Text("HUDPageTextVPIPValue"), "23%");
    EXPECT_EQ(Text("HUDPageTextAdvVPIPValue"), "23%");
    EXPECT_NEAR(Obj("HUDPageProgressAdvVPIP")->GetClipRectArea().right, 0.761f, 1e-6f);
    EXPECT_EQ(Text("HUDPageTextAFValue"), "250%");
    EXPECT_FLOAT_EQ(Obj("HUDPageProgressAdvAF")->GetClipRectArea().right, 0.0f);
    // The test never sets this figure, so its default has to come out as a dash and not as 0%.
    EXPECT_EQ(Text("HUDPageTextAdvRiverWTSDValue"), "-");
    EXPECT_EQ(Text("HUDPageTextHandsCount"), "120");
    EXPECT_TRUE(Obj("ContainerVillainPlayerHeader")->GetVisible());
    EXPECT_FALSE(Obj("ContainerHeroPlayerHeader")->GetVisible());
    EXPECT_TRUE(Obj("HUDPageContainerViewStandardMode")->GetVisible());
}

TEST_F(HUDStatsPopupTest, TheTagRowShowsItsTexturesAndSendsOnlyANewTag)
{
    ASSERT_TRUE(Make());
    Open();
    EXPECT_EQ(TagTexture(0), "designedTag");
    EXPECT_EQ(TagTexture(1), "hudTag3");
    EXPECT_EQ(TagTexture(2), "hudTag5");
    EXPECT_EQ(TagTexture(3), "designedTag") << "beyond the order";
    EXPECT_EQ(m_spPopup->GetSelectedTagIndex(), 1) << "the stored tag 3";
    EXPECT_TRUE(Marker(1));
    // Neither click may send anything: position 1 is selected already, and position 3 has no tag
    // number in an order of three entries.
    Click(Tag(1));
    Click(Tag(3));
    EXPECT_TRUE(m_service.m_vecTags.empty());
    Click(Tag(2));
    ASSERT_EQ(m_service.m_vecTags.size(), 1u);
    // What is sent is the mapped tag number 5, not the position 2 that was clicked.
    EXPECT_EQ(m_service.m_vecTags[0], std::make_pair(std::string("villain"), 5));
    EXPECT_FALSE(Marker(1));
    EXPECT_TRUE(Marker(2));
}

TEST_F(HUDStatsPopupTest, ATypedNoteIsStoredWhenThePopupClosesByAnyPath)
{
    struct SCase {
        const char* pszName;
        int nPath; // 0 the one-touch layer, 1 the close button, 2 the box losing the focus, 3 another seat's HUD
    } const aCases[] = {{"one-touch layer", 0}, {"close button", 1}, {"focus lost", 2}, {"another player", 3}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The service outlives the cases, so its record is emptied before each one; otherwise the
        // count of one below would fail from the second case on.
        m_service.m_vecNotes.clear();
        ASSERT_TRUE(Make());
        Open(true);
        EXPECT_EQ(Note()->GetText(), "tight");
        {
            // The text is set directly on the control, under the stage lock, which is released
            // before the popup is closed.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            Note()->SetText("calls too much");
        }
        if (c.nPath == 0)
            m_spPopup->CloseItemByOneTouchLayer();
        else if (c.nPath == 1)
            Click(Obj("ButtonClose"));
        else if (c.nPath == 2)
            m_upHarness->Post(std::string(C) + "PageNotesTagsEditNote", libzarn::ZRM_EN_KILLFOCUS);
        else
            m_spPopup->SetPlayerLocalIndex(4);
        m_upHarness->Pump();
        if (c.nPath == 3) {
            EXPECT_EQ(Note()->GetText(), "") << "the other player has no note";
        }
        // Losing the focus and changing the player leave the popup open, so it is closed here. The
        // note was due for storing before that, and the count of one shows that closing does not
        // store it a second time.
        if (c.nPath >= 2) {
            EXPECT_TRUE(m_spPopup->GetVisible());
            m_spPopup->Show(false);
        }
        ASSERT_EQ(m_service.m_vecNotes.size(), 1u) << "stored once, for the player it was typed for";
        // After the change to seat 4 the note must still go to villain, so it has to be stored
        // before the popup takes on the new player.
        EXPECT_EQ(m_service.m_vecNotes[0], std::make_pair(std::string("villain"), std::string("calls too much")));
        EXPECT_FALSE(m_spPopup->GetVisible());
    }
}

TEST_F(HUDStatsPopupTest, AnArrivalOfNotesNeverAsksAgainAndATagOutsideTheOrderKeepsTheSelection)
{
    ASSERT_TRUE(Make());
    Open();
    // Drops the reads made while opening, so that only those caused by the two messages are
    // counted.
    m_service.m_vecNoteRequests.clear();
    m_service.m_mapNotes["villain"] = {"loose", 42};
    CKtvVariant payload;
    CKtvVariant::VariantVector vecAliases{std::make_shared<CKtvVariant>(Str("villain"))};
    payload.AddToMap("aliases", CKtvVariant(vecAliases));
    m_upHarness->Post("", IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED, payload);
    CKtvVariant stats;
    stats.AddToMap("tid", CKtvVariant(static_cast<uint64_t>(77)));
    m_upHarness->Post("", IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, stats);
    m_upHarness->Pump();
    // Two messages, two reads, both without permission to request. If an answer led to a new
    // request, that request's answer would lead to the next one, without end.
    EXPECT_EQ(m_service.m_vecNoteRequests, (std::vector<bool>{false, false}));
    EXPECT_EQ(Note()->GetText(), "loose");
    // Tag 42 is not in the order 0, 3, 5, so position 1 stays selected, while the new note text is
    // taken over all the same.
    EXPECT_EQ(m_spPopup->GetSelectedTagIndex(), 1);
    EXPECT_TRUE(Marker(1));
}

// Page 1 holds notes and tags, page 0 the figures. Going back to page 0 must also end the editing,
// or the hidden box would keep the focus.
TEST_F(HUDStatsPopupTest, TheNotesPageOpensWithTheFocusInTheNoteBox)
{
    ASSERT_TRUE(Make());
    Open(true);
    EXPECT_EQ(m_spPopup->GetSelectedPage(), 1);
    EXPECT_TRUE(Obj("ContainerPageNotesTags")->GetVisible());
    EXPECT_FALSE(Obj("ContainerPageHUD")->GetVisible());
    EXPECT_TRUE(m_spPopup->IsNoteTextControlInEditMode());
    Click(Obj("TabPageHUD"));
    EXPECT_EQ(m_spPopup->GetSelectedPage(), 0);
    EXPECT_FALSE(m_spPopup->IsNoteTextControlInEditMode());
}

// The binding that succeeds in the middle shows that the subscription alone decided the first
// refusal, and that the last one comes from the missing service.
TEST_F(HUDStatsPopupTest, ThereIsNoPopupWithoutTheServiceOrItsSubscriptionAtALiveTable)
{
    m_service.m_setSubscribed.clear();
    EXPECT_FALSE(Make()) << "not subscribed";
    m_service.m_setSubscribed.insert(77);
    EXPECT_TRUE(Make());
    ::CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    EXPECT_FALSE(Make()) << "no service";
}

} // namespace hudstatspopuptest
