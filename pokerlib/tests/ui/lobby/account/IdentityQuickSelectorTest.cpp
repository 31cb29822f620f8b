// The identity badge in the view harness over the real player profile table: the popup's identities and free
// slots by the identity limit, its slide on a juggler the test advances (and on the window's own), the requests
// of the creation view, the switch, the creation view making the badge untouchable, placement sets, hiding and
// an orientation change during a slide; a new token's limit laying the open popup out again.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/account/support/CIdentityViewsFixture.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using Selector = ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

constexpr const char* Q = "qs";
// The clock is fixed to this value, so the time stored on a switch can be compared exactly.
constexpr int64_t NOW = 1'800'000'000;
// Fewer slots than the default limit of 10 allows, which lets the tests reach the case where the
// items run out before the limit does.
constexpr int ITEMS = 5;

// A selector whose slides run on a juggler the test advances.
class CTestSelector : public Selector {
public:
    libzarn::IJuggler* GetSlideJuggler() const override { return m_spJuggler.get(); }
    // Time moves only through this call, so a test can stop a slide just before its end, as with
    // 299 of 300.
    void Advance(long long nMs) { m_spJuggler->AdvanceTime(nMs); }

private:
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
};

// Builds the layout with the values the tests look for later. All ids carry the prefix in Q, and
// the helpers below take only the part behind it.
std::string Tree()
{
    const auto group = [](const std::string& strSuffix, const char* pszExtra = "") {
        return R"({"type": "group", "id": "qs)" + strSuffix + R"(", "width": 20, "height": 20, "touchable": true)" +
               pszExtra + "}";
    };
    std::string strItems;
    for (int i = 0; i < ITEMS; ++i) {
        const std::string n = std::to_string(i);
        strItems += "," + group("IdentityContainer" + n) + R"(, {"type": "ktvpokeravatar", "id": "qsIdentityAvatar)" +
                    n + R"(", "width": 20, "height": 20}, )" + group("IdentityAddButton" + n) +
                    R"(, {"type": "text", "id": "qsIdentityAlias)" + n + R"(", "width": 80, "height": 10}, )" +
                    group("IdentityEditButton" + n);
    }
    // The two placement sets put the avatar at x 5 or 60, and the layout properties at y 30 when
    // opened or 0 when closed. The values differ, so a position shows which set and which state
    // were applied last.
    return R"({"type": "framelayout", "id": "qs", "layout_size": [320, 240], "children": [
        {"type": "group", "id": "qsCurrentIdentityContainer", "tag": {"avatarPlacementSets": [{"x": 5}, {"x": 60}]}},
        {"type": "ktvpokeravatar", "id": "qsCurrentAvatar", "width": 40, "height": 40, "touchable": true,
         "tag": {"layoutChangeProperties": {"opened": {"y": 30}, "closed": {"y": 0}}}},
        {"type": "text", "id": "qsCurrentAlias", "width": 80, "height": 10},
        )" + group("CurrentIdentityOpenedIndicator") + "," + group("CurrentIdentityContainerExtraTouchContainer") + "," +
           group("CurrentIdentityEditButton") + "," + group("CurrentIdentityAliasHilghlight") + "," +
           R"({"type": "framelayout", "id": "qsPopup", "layout_size": [300, 200], "layout_gravity": "left|bottom",
            "layout_marginBottom": -1.0, "visible": false, "tag": {"slideAnimationTime": 300}}, )" +
           group("PopupAnimationCover") + strItems + "]}";
}

// SetUp leaves a filled database and a built tree but no selector. A test calls Make for one, then
// Open if it needs the popup, and may change the profile or the limit before that.
class IdentityQuickSelectorTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Set through a static call, so it would reach into later tests if TearDown did not set it
        // again.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
        m_localizer.Labels({{"identityCreation.label.extraIdentity", "New identity"}});
        m_spDatabase->m_profile.SetBroadcastUpdateMessageId(Selector::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
        // Leaves nine places beside the current identity, more than the five items, so with the
        // default profile the three others are followed by two free slots.
        m_spDatabase->m_token.m_nMax = 10;
        Profile({"ann", "bob", "cat", "dog"});
        // Must come before any Make, because a selector cannot be created without the profile
        // table of the installed database.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a missing
        // harness or tree.
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(Tree()), nullptr);
    }
    void TearDown() override
    {
        // Goes from user to used: the selector first, then the harness with the tree it is bound
        // to, and the database last.
        m_spSelector.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Replaces the whole profile as a "getplayerprofile" answer does, with the first alias as the
    // current identity. A "setidentity" update, in contrast, only changes which one is current.
    void Profile(const std::vector<const char*>& vecAliases)
    {
        m_spDatabase->m_profile.Update(Json(ktvpokertest::IdentityProfile(vecAliases, "601", "", "", 3, NOW).c_str()),
                                       "getplayerprofile");
    }
    // The default type runs on the test's juggler; Make<Selector> keeps the window's own.
    template <typename TSelector = CTestSelector>
    std::shared_ptr<TSelector> Make()
    {
        auto spSelector = std::make_shared<TSelector>();
        m_spSelector = spSelector;
        EXPECT_TRUE(m_upHarness->Bind(m_spSelector, Q, nullptr));
        // With this off, a profile update does not show the selector, so its visibility follows
        // the test's own Show calls.
        spSelector->ActivateVisibilityOnPlayerProfileUpdate(false);
        EXPECT_TRUE(spSelector->Show(true));
        Pump();
        // Drops what binding and showing posted, so that a test sees only the messages of its own
        // actions.
        m_upHarness->ClearPosted();
        return spSelector;
    }
    // Valid only after Make with the default type. After Make<Selector> the object is no
    // CTestSelector and the cast would be undefined, so that test goes through m_spSelector.
    CTestSelector& Sel() { return static_cast<CTestSelector&>(*m_spSelector); }
    // The assertion leaves only this function; a caller goes on after a failed pump, with the
    // failure recorded.
    void Pump() { ASSERT_TRUE(m_upHarness->Pump()); }
    // An empty suffix gives Q itself, the root of the selector. That is how Visible("") asks about
    // the whole badge.
    libzarn::IDisplayObject* Obj(const std::string& strSuffix) const { return m_upHarness->Find(Q + strSuffix).get(); }
    bool Visible(const std::string& strSuffix) const { return Obj(strSuffix)->GetVisible(); }
    std::string Text(const std::string& strSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Obj(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    // Here an empty suffix means a message without a source id, unlike in Obj, where it means the
    // root. Pumping at once lets a test check the effect on the next line.
    void Post(const std::string& strSuffix, int nId, const CKtvVariant& data = CKtvVariant())
    {
        m_upHarness->Post(strSuffix.empty() ? "" : Q + strSuffix, nId, data);
        Pump();
    }
    void Click(const std::string& strSuffix) { Post(strSuffix, libzarn::ZRM_LCLICK_END); }
    // Expects a closed popup, since a click on the avatar of an open one starts to close it. The
    // 1000 passes the slide time of 300, and the opened message is cleared so that later checks
    // start empty.
    void Open()
    {
        Click("CurrentAvatar");
        Sel().Advance(1000);
        Pump();
        ASSERT_TRUE(Sel().IsPopupOpen());
        m_upHarness->ClearPosted();
    }
    // Each item as it shows: its alias, "free" for a free slot, "-" when hidden.
    std::vector<std::string> Items() const
    {
        // A slot is free only if its add button shows while avatar and edit button do not. With
        // the wrong label it becomes "free?", which matches no expected list, so a mislabelled
        // slot fails too.
        std::vector<std::string> vec;
        for (int i = 0; i < ITEMS; ++i) {
            const std::string n = std::to_string(i);
            if (!Visible("IdentityContainer" + n))
                vec.push_back("-");
            else if (Visible("IdentityAddButton" + n) && !Visible("IdentityAvatar" + n) && !Visible("IdentityEditButton" + n))
                vec.push_back(Text("IdentityAlias" + n) == "New identity" ? "free" : "free?");
            else
                vec.push_back(Text("IdentityAlias" + n));
        }
        return vec;
    }
    // The payloads of the creation view's requests posted so far, "" for the empty variant.
    std::vector<std::string> Requests() const
    {
        // An alias asks to edit that identity, while the empty variant asks for a new one. No
        // entry at all means that nothing was requested.
        std::vector<std::string> vec;
        for (const auto& posted : m_upHarness->Posted(Selector::ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_REQUEST))
            vec.push_back(posted.payload.GetType() == CKtvVariant::Type::STRING ? posted.payload.AsString().c_str()
                                                                              : "");
        return vec;
    }
    // Looks at everything posted since the last ClearPosted, so a test clears first when an
    // earlier message would count.
    bool WasPosted(int nId) const { return !m_upHarness->Posted(nId).empty(); }

    ktvpokertest::CFakeTextureServices m_services;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CIdentityDatabase> m_spDatabase = std::make_shared<ktvpokertest::CIdentityDatabase>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Held as the base type, so that it can take either kind of selector Make creates.
    std::shared_ptr<Selector> m_spSelector;
};

// The current identity uses up one place of the limit, and the rest is capped by the five items.
// Limit 4 with bob current leaves three places: ann, cat and one free slot. Limits 0 and 1 both
// leave none, so 0 must not wrap around when one is taken off.
TEST_F(IdentityQuickSelectorTest, ThePopupListsTheOtherIdentitiesAndFreeSlotsUpToTheLimit)
{
    struct SCase {
        const char* pszWhat;
        uint32_t nMax;
        std::vector<const char*> identities; // the current one first
        const char* pszSwitchTo;             // nullptr: the first stays current
        std::vector<std::string> items;
    } const cases[] = {
        {"limit 0", 0, {"ann", "bob"}, nullptr, {"-", "-", "-", "-", "-"}},
        {"limit 1", 1, {"ann", "bob"}, nullptr, {"-", "-", "-", "-", "-"}},
        {"limit 3 with three others", 3, {"ann", "bob", "cat", "dog"}, nullptr, {"bob", "cat", "-", "-", "-"}},
        {"limit 3 with one other", 3, {"ann", "bob"}, nullptr, {"bob", "free", "-", "-", "-"}},
        {"limit 3 alone", 3, {"ann"}, nullptr, {"free", "free", "-", "-", "-"}},
        {"limit 10 over five items", 10, {"ann", "bob", "cat"}, nullptr, {"bob", "cat", "free", "free", "free"}},
        {"limit 10 with more than the items", 10, {"ann", "b1", "b2", "b3", "b4", "b5", "b6"}, nullptr,
         {"b1", "b2", "b3", "b4", "b5"}},
        {"the current one in the middle", 4, {"ann", "bob", "cat"}, "bob", {"ann", "cat", "free", "-", "-"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The old selector goes before limit and profile change, so each case is laid out by a new
        // one that has seen no other data.
        m_spSelector.reset();
        m_spDatabase->m_token.m_nMax = c.nMax;
        Profile(c.identities);
        // Switching after the full profile moves the current identity away from the front, while
        // the others keep their order.
        if (c.pszSwitchTo)
            m_spDatabase->m_profile.Update(Json((std::string(R"({"alias":")") + c.pszSwitchTo + "\"}").c_str()),
                                           "setidentity");
        Make();
        EXPECT_EQ(Text("CurrentAlias"), c.pszSwitchTo ? c.pszSwitchTo : c.identities[0]);
        Open();
        EXPECT_EQ(Items(), c.items);
    }
}

// A platform token brings the identity limit: an open popup is laid out again for it at once.
TEST_F(IdentityQuickSelectorTest, ANewTokenLaysTheOpenPopupOutForItsLimit)
{
    Profile({"ann", "bob", "cat", "dog"});
    m_spDatabase->m_token.m_nMax = 1;
    Make();
    // The popup opens even with no item to show, so it can be open before the token that fills it
    // arrives.
    Open();
    ASSERT_EQ(Items(), (std::vector<std::string>{"-", "-", "-", "-", "-"}));
    struct SCase {
        uint32_t nMax;
        std::vector<std::string> items;
    } const cases[] = {
        {3, {"bob", "cat", "-", "-", "-"}},
        {6, {"bob", "cat", "dog", "free", "free"}},
        {2, {"bob", "-", "-", "-", "-"}},
        {0, {"-", "-", "-", "-", "-"}},
    };
    // The steps share one open popup and build on each other. Going from 6 to 2 has to hide slots
    // that were just shown: bob stays, while cat, dog and both free slots disappear.
    for (const SCase& c : cases) {
        // Changing the number alone tells the selector nothing; the message posted next is what
        // makes it lay the popup out again.
        m_spDatabase->m_token.m_nMax = c.nMax;
        Post("", Selector::ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED);
        EXPECT_EQ(Items(), c.items) << "limit " << c.nMax;
        EXPECT_TRUE(Sel().IsPopupOpen());
        // Nothing is cleared inside the loop, so this covers all steps so far.
        EXPECT_FALSE(WasPosted(Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_CLOSED));
    }
}

TEST_F(IdentityQuickSelectorTest, ThePopupSlidesOpenAndClosedAndAnnouncesTheEnds)
{
    Make();
    EXPECT_TRUE(Visible("CurrentIdentityOpenedIndicator"));
    // The extra touch container opens the popup just as the avatar does in Open.
    Click("CurrentIdentityContainerExtraTouchContainer");
    EXPECT_TRUE(Sel().IsSliding());
    EXPECT_FALSE(Sel().IsPopupOpen()) << "open only once the slide ends";
    EXPECT_TRUE(Visible("Popup"));
    EXPECT_TRUE(Visible("PopupAnimationCover"));
    EXPECT_FALSE(Visible("CurrentIdentityOpenedIndicator"));
    Click("IdentityContainer0");
    EXPECT_TRUE(Requests().empty()) << "items are not touched while sliding";
    // An open request in the middle of the slide must neither turn it around nor stop it; the
    // popup still ends open below.
    Post("", Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPEN_REQUEST);
    // One short of the slide time, so the opened message must not be there yet. The 2 added next
    // make 301 and pass the end.
    Sel().Advance(299);
    Pump();
    EXPECT_FALSE(WasPosted(Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPENED));
    Sel().Advance(2);
    Pump();
    EXPECT_TRUE(Sel().IsPopupOpen());
    EXPECT_TRUE(WasPosted(Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPENED));
    EXPECT_FALSE(Visible("PopupAnimationCover"));
    EXPECT_TRUE(Visible("CurrentIdentityAliasHilghlight"));
    EXPECT_TRUE(Visible("CurrentIdentityEditButton"));
    EXPECT_EQ(Obj("CurrentAvatar")->GetPosY(), 30) << "the opened properties";
    EXPECT_EQ(Obj("CurrentAvatar")->GetPosX(), 5) << "placement set 0 while open";
    // An item's edit button counts as inside while the popup is open, but the badge's alias text
    // does not.
    EXPECT_TRUE(Sel().IsTouchIsInsideOneTouchCloseLayerItem(Obj("IdentityEditButton1")));
    EXPECT_FALSE(Sel().IsTouchIsInsideOneTouchCloseLayerItem(Obj("CurrentAlias")));

    m_upHarness->ClearPosted();
    Post("", Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPEN_REQUEST);
    EXPECT_FALSE(Sel().IsSliding()) << "an open request while open does nothing";
    // Closing by the touch layer starts a slide as well, so the popup counts as open or closed
    // only by its end, after the Advance below.
    Sel().CloseItemByOneTouchLayer();
    EXPECT_TRUE(Sel().IsSliding());
    Sel().Advance(1000);
    Pump();
    EXPECT_FALSE(Sel().IsPopupOpen());
    EXPECT_FALSE(Visible("Popup"));
    EXPECT_TRUE(WasPosted(Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_CLOSED));
    EXPECT_EQ(Obj("CurrentAvatar")->GetPosY(), 0) << "the closed properties";
    EXPECT_FALSE(Sel().IsTouchIsInsideOneTouchCloseLayerItem(Obj("CurrentAvatar"))) << "closed";
}

TEST_F(IdentityQuickSelectorTest, TouchesInThePopupSwitchEditOrCreate)
{
    // With ann current this lays out bob in item 0, free slots in items 1 and 2, and nothing in
    // items 3 and 4.
    m_spDatabase->m_token.m_nMax = 4;
    Profile({"ann", "bob"});
    struct SCase {
        const char* pszWhat;
        const char* pszTouched;
        std::vector<std::string> requests;
        bool bSwitch;
    } const cases[] = {
        {"the badge's edit button", "CurrentIdentityEditButton", {"ann"}, false},
        {"an identity's edit button", "IdentityEditButton0", {"bob"}, false},
        {"a free slot's add button", "IdentityAddButton1", {""}, false},
        {"a free slot", "IdentityContainer2", {""}, false},
        {"an identity", "IdentityContainer0", {}, true},
        {"a hidden item", "IdentityContainer3", {}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_spSelector.reset();
        // Clears the time a former case may have stored. The clock stands still, so an old entry
        // would look just like a new switch.
        m_spDatabase->m_settings.Set(Selector::IDENTITY_CHANGED_AT_KEY, CKtvVariant());
        Make();
        Open();
        // The hidden item gets its click posted like the others, so it is up to the selector to
        // ignore it.
        Click(c.pszTouched);
        EXPECT_EQ(Requests(), c.requests);
        CKtvVariant changedAt;
        // True only if the setting exists and holds the fixed time, so cases without a switch also
        // prove that nothing was stored.
        EXPECT_EQ(m_spDatabase->m_settings.GetValue(Selector::IDENTITY_CHANGED_AT_KEY, changedAt) &&
                      ktvpokerlib::dbread::Int64(&changedAt) == NOW,
                  c.bSwitch);
        const bool bClosing = !c.requests.empty() || c.bSwitch;
        EXPECT_EQ(Sel().IsSliding(), bClosing) << "a touch that acts closes the popup";
    }
}

TEST_F(IdentityQuickSelectorTest, TheCreationViewMakesTheBadgeUntouchable)
{
    Make();
    // Shown and hidden work as a pair: the badge stays untouchable and without its indicator until
    // the second message comes.
    Post("CurrentAlias", Selector::ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN);
    EXPECT_FALSE(Obj("CurrentAvatar")->GetTouchable());
    EXPECT_FALSE(Obj("CurrentIdentityContainerExtraTouchContainer")->GetTouchable());
    EXPECT_FALSE(Visible("CurrentIdentityOpenedIndicator"));
    Post("CurrentAlias", Selector::ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN);
    EXPECT_TRUE(Obj("CurrentAvatar")->GetTouchable());
    EXPECT_TRUE(Visible("CurrentIdentityOpenedIndicator"));
}

TEST_F(IdentityQuickSelectorTest, PlacementSetsProfileUpdatesAndHiding)
{
    Make();
    // The layout lists two sets, so 0 and 1 are the valid indexes; 2 and -1 lie just outside and
    // are refused.
    EXPECT_FALSE(Sel().ActivatePlacementSetInt(2, true)) << "outside the list";
    EXPECT_FALSE(Sel().ActivatePlacementSetInt(-1, true));
    // Takes effect at once on the closed badge. Opening then uses set 0 but does not forget this
    // choice, which the last check of the test relies on.
    Sel().ActivatePlacementSet(1);
    EXPECT_EQ(Obj("CurrentAvatar")->GetPosX(), 60);
    Open();
    EXPECT_EQ(Obj("CurrentAvatar")->GetPosX(), 5);
    // The table announces this update itself through the id set in SetUp, so a pump is enough.
    // With cat current, ann becomes the first of the others.
    m_spDatabase->m_profile.Update(Json(R"({"alias":"cat"})"), "setidentity");
    Pump();
    EXPECT_EQ(Text("CurrentAlias"), "cat");
    EXPECT_EQ(Items()[0], "ann") << "the popup follows the profile while open";

    m_upHarness->ClearPosted();
    // Hiding closes the open popup without a slide, so no Advance is needed. It is announced as
    // hidden and not as a closed popup.
    EXPECT_TRUE(Sel().Show(false));
    Pump();
    EXPECT_FALSE(Sel().IsPopupOpen());
    EXPECT_FALSE(Visible("Popup"));
    EXPECT_FALSE(Visible(""));
    EXPECT_TRUE(WasPosted(Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_HIDDEN));
    EXPECT_FALSE(WasPosted(Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_CLOSED));

    // Switched off, a profile update leaves it hidden; switched on, the update shows it.
    Post("", Selector::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
    EXPECT_FALSE(Sel().GetVisible());
    Sel().ActivateVisibilityOnPlayerProfileUpdate(true);
    Post("", Selector::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
    EXPECT_TRUE(Sel().GetVisible());
    EXPECT_EQ(Obj("CurrentAvatar")->GetPosX(), 60) << "closed again: the active placement set";
}

// A slide cannot go on across the change, so it jumps to the state it was heading for and
// announces it as if it had run out. The badge is hidden between the two calls and comes back in
// that state.
TEST_F(IdentityQuickSelectorTest, AnOrientationChangeEndsASlideInItsTarget)
{
    struct SCase {
        const char* pszWhat;
        bool bOpenFirst;
        int nAnnounced;
        bool bOpenAfter;
    } const cases[] = {
        {"while opening", false, Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPENED, true},
        {"while closing", true, Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_CLOSED, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_spSelector.reset();
        Make();
        if (c.bOpenFirst)
            Open();
        // One click covers both cases: it starts opening a closed popup and closing an open one.
        Click("CurrentAvatar");
        ASSERT_TRUE(Sel().IsSliding());
        Sel().OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation{});
        Pump();
        EXPECT_FALSE(Sel().IsSliding());
        EXPECT_EQ(Sel().IsPopupOpen(), c.bOpenAfter);
        EXPECT_TRUE(WasPosted(c.nAnnounced));
        EXPECT_FALSE(Visible(""));
        Sel().OnOrientationChanged(libzarn::IDevice::eDeviceOrientation{}, m_upHarness->Stage());
        EXPECT_TRUE(Visible(""));
        EXPECT_EQ(Visible("Popup"), c.bOpenAfter);
        // Would finish the slide if it were still on the juggler; the state must stay as it is.
        Sel().Advance(1000);
        Pump();
        EXPECT_EQ(Sel().IsPopupOpen(), c.bOpenAfter) << "the dropped slide ends nothing";
    }
}

TEST_F(IdentityQuickSelectorTest, OnTheWindowsJugglerTheSlideEndsOnTheRenderThread)
{
    // The plain type has no Advance, so Open and Sel cannot be used here; time passes only as
    // frames are presented.
    Make<Selector>();
    Click("CurrentAvatar");
    // One limit of 30 seconds covers both loops, so a slide that never ends fails the test instead
    // of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!m_spSelector->IsPopupOpen() && std::chrono::steady_clock::now() < deadline)
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_spSelector->IsPopupOpen());
    // The state changes while frames are presented, but the opened message still has to be pumped
    // before it can be checked.
    Pump();
    EXPECT_TRUE(WasPosted(Selector::ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPENED));
    EXPECT_EQ(Items()[0], "bob");
    Click("IdentityContainer0");
    while (m_spSelector->IsSliding() && std::chrono::steady_clock::now() < deadline)
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    EXPECT_FALSE(m_spSelector->IsPopupOpen());
}

TEST_F(IdentityQuickSelectorTest, CreateNeedsTheProfileTableAndAContainer)
{
    EXPECT_FALSE(std::make_shared<Selector>()->Create(nullptr, nullptr));
    // The stub database takes the place of the real one to show that a valid container alone is
    // not enough. The real one is put back before the last Create.
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<ktvpokertest::CStubAppDatabase>());
    EXPECT_FALSE(std::make_shared<Selector>()->Create(m_upHarness->Find(Q), nullptr));
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    auto spSelector = std::make_shared<Selector>();
    ASSERT_TRUE(spSelector->Create(m_upHarness->Find(Q), nullptr));
    // A successful Create leaves the badge hidden, which is why Make calls Show.
    EXPECT_FALSE(Visible(""));
}

} // namespace
