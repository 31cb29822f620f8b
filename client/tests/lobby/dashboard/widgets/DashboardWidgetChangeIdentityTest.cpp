// The change-identity, community and bonus-shop tiles: the avatars from the configuration or the player's own
// identities, the alternative click at the identity maximum, the resets; the community link in the root's tag; the
// bonus points refreshed while visible.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardWidgetChangeIdentity.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlBonusShop.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPellorCommunity.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderByNotExistedSettingsKeys.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/IDevice.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using namespace ktvclienttest::dashboard;
using ktvpokertest::CViewHarnessModule;

namespace {

// Checks three dashboard tiles against a database whose token limit and bonus points the tests set
// directly, together with the real profile table. Widget builds a started provider and a control
// on the one tile of the stage and shows it, and the tests then read avatars, the root's tag, a
// text or the posted messages. The identities and points must be in the database before Widget,
// because showing fills the tile from them. Tests that loop drop the control and detach its page
// before the next case, since the pages reuse their ids.
constexpr int IDENTITY_CLICK = 209310;
// A different id from IDENTITY_CLICK, so the posted message tells which branch the click took.
// IDENTITY_CLICK is repeated as 209310 in the click test's JSON and has to change with it.
constexpr int IDENTITY_FULL = 209311;

class CIdentityToken : public CJurisdictionToken {
public:
    uint32_t GetMaxIdentitiesAllowed() override { return uMax; }
    // The click test sets this for each case before it builds the tile, and the control gets it
    // through the database.
    uint32_t uMax = 5;
};

// Only the bonus points vary. The update methods do nothing, so no message can change the points
// behind the test's back.
class CBalance : public ktvpokerlib::IKtvPokerDBBalanceTable {
public:
    TKtvString<char> GetCurrency() override { return "EUR"; }
    int64_t GetEuros() override { return 0; }
    int64_t GetNative() override { return 0; }
    double GetCurrencyRate() override { return 1.0; }
    int64_t GetOverdraftAmount() override { return -1; }
    int64_t GetBonusPoints() override { return llPoints; }
    void Reset() override {}
    void Update(const CKtvVariant&) override {}
    void UpdateBonusPoints(const CKtvVariant&) override {}
    void SetBroadcastBalanceUpdateMessageId(int) override {}
    void SetBroadcastBonusPointsUpdateMessageId(int) override {}
    // Written directly by the test, which sends no broadcast; the test hands the update message to
    // the control itself.
    int64_t llPoints = 0;
};

// The settings, a token with the identity maximum, the real player profile table and a balance.
class CIdentityDatabase : public CDashboardDatabase {
public:
    // Tables are asked for by the text of their IID and handed out as pointers to members, so they
    // stay valid as long as this database and nobody else frees them.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Answered before the base class is asked, so the token with the adjustable maximum is the
        // one callers get. The cast to the interface matters: the caller turns the void pointer
        // back into that interface, whose address may differ from the object's.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&identityToken);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlayerProfileTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlayerProfileTable*>(&profile);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBalanceTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBalanceTable*>(&balance);
            return true;
        }
        // Everything else, such as the settings, comes from the base database.
        return CDashboardDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    CIdentityToken identityToken;
    ktvpokerlib::CKtvPokerDBPlayerProfileTable profile;
    CBalance balance;
};

class DashboardWidgetChangeIdentityTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the process-wide CBoss and may know the type from an earlier
        // test, so it is registered once. Without it the identity pages couldn't build their
        // avatars.
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
        // The avatars wait for their pictures: the id asked for stays pending.
        m_upTextures = std::make_unique<ktvpokertest::CFakeTextureServices>();
        m_spDatabase = std::make_shared<CIdentityDatabase>();
        // Database and formatter are in place before the stage and the controls, which look them
        // up through the factory.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The pattern puts "pts" after the amount, so the bonus text differs clearly from the "-"
        // the page starts with.
        m_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            ktvpokertest::Json(R"({"credits": {"default": {"currency": "{amount} pts"}}})"));
        m_spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 400, "height": 300, "children": [
            {"type": "framelayout", "id": "tile", "width": 400, "height": 300}]})"));
    }
    void TearDown() override
    {
        // The control goes first, while the stage that holds its page is still there, and the
        // stage goes before the texture services its avatars wait on.
        m_upControl.reset();
        m_upHarness.reset();
        m_upTextures.reset();
        // The factory's setters are static, so the formatter would outlive this fixture if it
        // weren't replaced by null.
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The player's identities as (alias, avatar id) arrays after the active one.
    void Identities(int nCount)
    {
        std::string strList;
        // Gives the identities the avatar ids 100, 101 and so on: a count of 2 makes ["alias0",
        // 100],["alias1", 101]. The first is also the active one at the head of the profile.
        for (int n = 0; n < nCount; ++n)
            strList += std::string(n ? "," : "") + R"([")" + "alias" + std::to_string(n) + R"(", )" + std::to_string(100 + n) + "]";
        m_spDatabase->profile.Update(CViewHarnessModule::DefinitionValue(R"({"profile": [["alias0", 100], [)" + strList +
                                                                     R"(], 0, 0, [[], [], []], [[], [], [], []], []]})"),
                                 "getplayerprofile");
        // Guards the layout of the hand-written profile. A failure ends just this helper, not the
        // test that called it.
        ASSERT_EQ(m_spDatabase->profile.GetPlayerIdentitiesCount(), static_cast<size_t>(nCount));
    }
    // Returns null when the provider doesn't start or the control can't be created, so callers
    // assert on the result. The pointer belongs to the fixture and is valid until m_upControl is
    // reset or the next Widget call.
    template <typename TControl>
    TControl* Widget(int nType, const std::string& strControlData, const std::string& strPage)
    {
        // The old control holds a raw pointer to the old provider, so it has to go before that
        // provider is replaced.
        m_upControl.reset();
        m_upProvider = std::make_unique<CDashboardWidgetProviderByNotExistedSettingsKeys>();
        const CKtvVariant entry = CViewHarnessModule::DefinitionValue(
            R"({"widgetType": )" + std::to_string(nType) + R"(, "tileArea": 1, "widgetControlData": )" + strControlData + "}");
        if (!m_upProvider->Initialize(1, &entry) || !m_upProvider->StartProvider())
            return nullptr;
        m_definitions = CViewHarnessModule::Definitions(strPage);
        auto upControl = std::make_unique<TControl>();
        upControl->SetWidgetProvider(m_upProvider.get());
        // On failure the local control is destroyed here and m_upControl stays empty.
        if (!upControl->Create(m_upHarness->Find("tile"), &m_definitions))
            return nullptr;
        TControl* pControl = upControl.get();
        // Moving the unique_ptr leaves the object where it is, so pControl is still good.
        m_upControl = std::move(upControl);
        // The showing fills avatars, tag or text, so a test can read them as soon as this returns.
        pControl->Show(true);
        return pControl;
    }
    // "id" of each avatar object as shown (its pending id without texture services), "-" when hidden.
    std::string Avatars() const
    {
        std::string str;
        for (int n = 0; n < 4; ++n) {
            auto spAvatar = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerAvatar>(m_upHarness->Find("idAvatar" + std::to_string(n)));
            // An avatar whose picture hasn't come reports its id as pending and not as its current
            // one, so the larger of the two is taken. An object that is missing or no avatar
            // counts as -1.
            const int nId = spAvatar ? std::max(spAvatar->GetAvatarId(), spAvatar->GetPendingAvatarId()) : -1;
            // A visible avatar of id 3 reads "3", a hidden one without an id "-0". Two configured
            // avatars in four places thus give "3 7 -0 -0". Just the avatar's own flag is read,
            // not whether its parents show.
            str += (n ? " " : "") + (spAvatar && spAvatar->GetVisible() ? std::to_string(nId) : "-" + std::to_string(nId));
        }
        return str;
    }
    std::vector<CViewHarnessModule::SPosted> Click(const char* pszRoot, int nId)
    {
        // Lets earlier messages arrive and then forgets them, so the result holds this click
        // alone.
        EXPECT_TRUE(m_upHarness->Pump());
        m_upHarness->ClearPosted();
        // The release goes straight to the control with the page's root as its source, so no mouse
        // position is needed. The control must consume it with 0.
        EXPECT_EQ(m_upControl->OnMessage(m_upHarness->Find(pszRoot).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId);
    }

    // Four places whose ids are the prefix plus "Avatar" and a number from 0. There is a landscape
    // page only, which the orientation test relies on.
    static constexpr const char* IDENTITY_PAGE = R"({"idLandscape": {"type": "framelayout", "id": "id", "width": 400,
        "height": 300, "children": [{"type": "ktvpokeravatar", "id": "idAvatar0", "width": 40, "height": 40},
            {"type": "ktvpokeravatar", "id": "idAvatar1", "width": 40, "height": 40},
            {"type": "ktvpokeravatar", "id": "idAvatar2", "width": 40, "height": 40},
            {"type": "ktvpokeravatar", "id": "idAvatar3", "width": 40, "height": 40}]}})";

    std::unique_ptr<ktvpokertest::CFakeTextureServices> m_upTextures;
    std::shared_ptr<CIdentityDatabase> m_spDatabase;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    // Declared before the control, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<CDashboardWidgetProviderByNotExistedSettingsKeys> m_upProvider;
    std::unique_ptr<CDashboardViewWidgetControlBase> m_upControl;
};

// The own identities are used only when they fill all four places without the active one. Five
// identities have the ids 100 to 104, and leaving out 100 gives "101 102 103 104"; six give the
// same, with 105 left over. Four leave just three, so the configured 3 and 7 are shown instead.
// With the option off they are shown even with six.
TEST_F(DashboardWidgetChangeIdentityTest, TheConfiguredAvatarsOrThePlayersOwnIdentities)
{
    struct SCase {
        const char* pszWhat;
        int nIdentities;
        bool bProfile;
        const char* pszAvatars;
    } const cases[] = {
        {"configured", 6, false, "3 7 -0 -0"},
        {"six identities", 6, true, "101 102 103 104"},
        {"five identities", 5, true, "101 102 103 104"},
        {"three identities", 3, true, "3 7 -0 -0"},
        {"four identities", 4, true, "3 7 -0 -0"},
    };
    for (const SCase& test : cases) {
        Identities(test.nIdentities);
        ASSERT_TRUE(Widget<CDashboardWidgetChangeIdentity>(
            12, std::string(R"({"pageContainerDefPrefix": "id", "showAvatars": [3, 7], "showPlayerProfileAvatars": )") +
                    (test.bProfile ? "true" : "false") + "}",
            IDENTITY_PAGE))
            << test.pszWhat;
        EXPECT_EQ(Avatars(), test.pszAvatars) << test.pszWhat;
        m_upControl->Show(false);
        for (int n = 0; n < 4; ++n) {
            auto spAvatar = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerAvatar>(m_upHarness->Find("idAvatar" + std::to_string(n)));
            ASSERT_TRUE(spAvatar);
            // Hiding must clear both the current and the pending id, which the sum checks at once.
            EXPECT_EQ(spAvatar->GetPendingAvatarId() + spAvatar->GetAvatarId(), 0) << "reset when hidden: " << test.pszWhat;
        }
        // The control is dropped before its page is taken off the stage; the next case then builds
        // a page with the same ids.
        m_upControl.reset();
        m_upHarness->Stage()->Lock();
        m_upHarness->Find("id")->RemoveFromParent(false);
        m_upHarness->Stage()->Unlock();
    }
}

// Filling stops at the first place that is no avatar and doesn't skip it: place 1 is a plain
// layout, so the third configured id, 9, never reaches place 2.
TEST_F(DashboardWidgetChangeIdentityTest, AnObjectThatIsNoAvatarEndsTheAvatars)
{
    Identities(1);
    ASSERT_TRUE(Widget<CDashboardWidgetChangeIdentity>(12, R"({"pageContainerDefPrefix": "id", "showAvatars": [3, 7, 9]})",
                                                       R"({"idLandscape": {"type": "framelayout", "id": "id", "width": 400,
        "height": 300, "children": [{"type": "ktvpokeravatar", "id": "idAvatar0", "width": 40, "height": 40},
            {"type": "framelayout", "id": "idAvatar1", "width": 40, "height": 40},
            {"type": "ktvpokeravatar", "id": "idAvatar2", "width": 40, "height": 40}]}})"));
    auto spThird = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerAvatar>(m_upHarness->Find("idAvatar2"));
    ASSERT_TRUE(spThird);
    EXPECT_EQ(spThird->GetPendingAvatarId(), 0) << "past the object that is no avatar";
}

TEST_F(DashboardWidgetChangeIdentityTest, AnOrientationChangeOnAStageThatKeepsItsPageKeepsTheAvatarsShown)
{
    Identities(1);
    ASSERT_TRUE(Widget<CDashboardWidgetChangeIdentity>(12, R"({"pageContainerDefPrefix": "id", "showAvatars": [3, 7]})",
                                                       IDENTITY_PAGE));
    ASSERT_EQ(Avatars(), "3 7 -0 -0");
    constexpr auto PORTRAIT = static_cast<libzarn::IDevice::eDeviceOrientation>(1);
    // Turns to the other orientation and back. The control finds no other page either time and
    // keeps its root, so clearing the old page after filling the new one would wipe the avatars
    // just set.
    for (const auto eOrientation : {PORTRAIT, libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE}) {
        // The two calls form a pair: the first announces the change, the second comes with the
        // stage once it has happened.
        m_upControl->OnBeforeOrientationChanged(eOrientation);
        m_upControl->OnOrientationChanged(eOrientation, m_upHarness->Stage());
        EXPECT_EQ(Avatars(), "3 7 -0 -0") << "the page the avatars were just filled on is not reset";
    }
    m_upControl->Show(false);
    // The ids are 0 but the first two have no minus sign: the avatars' own visible flags stay set
    // when the tile is hidden.
    EXPECT_EQ(Avatars(), "0 0 -0 -0") << "hidden: the avatars shown are reset";
}

// The count includes the active identity and is compared with "at least": 5 of 5 and 6 of 5 post
// the alternative, 4 of 5 the normal message. An alternative id of 0 means there is none, so the
// normal message is posted even at the maximum.
TEST_F(DashboardWidgetChangeIdentityTest, AtTheIdentityMaximumTheAlternativeMessageIsPosted)
{
    struct SCase {
        int nIdentities;
        uint32_t uMax;
        int nAlternative;
        int nPosted;
    } const cases[] = {
        {5, 5, IDENTITY_FULL, IDENTITY_FULL},
        {6, 5, IDENTITY_FULL, IDENTITY_FULL},
        {4, 5, IDENTITY_FULL, IDENTITY_CLICK},
        {5, 5, 0, IDENTITY_CLICK},
    };
    for (const SCase& test : cases) {
        Identities(test.nIdentities);
        m_spDatabase->identityToken.uMax = test.uMax;
        ASSERT_TRUE(Widget<CDashboardWidgetChangeIdentity>(
            12, R"({"pageContainerDefPrefix": "id", "clickMessageId": 209310, "clickMessageParam": {"page": "identity"},
                  "clickAlternativeMessageId": )" + std::to_string(test.nAlternative) + "}",
            IDENTITY_PAGE));
        // These are two separate clicks, each with a fresh record, one looked through for each id.
        const auto vecClick = Click("id", IDENTITY_CLICK);
        const auto vecFull = Click("id", IDENTITY_FULL);
        EXPECT_EQ(vecClick.size(), test.nPosted == IDENTITY_CLICK ? 1u : 0u) << test.nIdentities << " " << test.nAlternative;
        EXPECT_EQ(vecFull.size(), test.nPosted == IDENTITY_FULL ? 1u : 0u) << test.nIdentities << " " << test.nAlternative;
        if (!vecFull.empty()) {
            // The configured "clickMessageParam" belongs to the normal message and doesn't travel
            // with the alternative one.
            EXPECT_EQ(vecFull[0].payload.GetSize(), 0u) << "an empty payload";
        }
        m_upHarness->ClearPosted();
        m_upControl.reset();
        m_upHarness->Stage()->Lock();
        m_upHarness->Find("id")->RemoveFromParent(false);
        m_upHarness->Stage()->Unlock();
    }
}

// The link is added to the tag the page definition already has, so "keep" must survive. The root
// is touchable here although the data names no click message.
TEST_F(DashboardWidgetChangeIdentityTest, TheCommunityTileCarriesItsLinkInTheRootsTag)
{
    ASSERT_TRUE(Widget<CDashboardWidgetControlPellorCommunity>(
        13, R"({"pageContainerDefPrefix": "cm", "linkId": "community"})",
        R"({"cmLandscape": {"type": "framelayout", "id": "cm", "width": 400, "height": 300, "tag": {"keep": 1}}})"));
    auto spRoot = m_upHarness->Find("cm");
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(spRoot->GetTag(), "linkId")), "community");
    EXPECT_TRUE(spRoot->GetTag().KeyExists("keep"));
    EXPECT_TRUE(spRoot->GetTouchable()) << "without a click message";
}

TEST_F(DashboardWidgetChangeIdentityTest, TheBonusPointsRefreshOnlyWhileVisible)
{
    // Set before the tile is built, since its first showing already reads the points.
    m_spDatabase->balance.llPoints = 1500;
    auto* pControl = Widget<CDashboardWidgetControlBonusShop>(
        8, R"({"pageContainerDefPrefix": "bs"})",
        R"({"bsLandscape": {"type": "framelayout", "id": "bs", "width": 400, "height": 300, "children": [
            {"type": "text", "id": "bsTextBonusPoints", "width": 200, "height": 30, "text": "-"}]}})");
    ASSERT_TRUE(pControl);
    auto text = [this] {
        return std::string(std::dynamic_pointer_cast<libzarn::CTextField>(m_upHarness->Find("bsTextBonusPoints"))->GetText().c_str());
    };
    const std::string strShown = text();
    EXPECT_NE(strShown, "-");
    // Looks for the leading digit of 1500 alone, so the check doesn't depend on how the locale
    // groups digits.
    EXPECT_NE(strShown.find("1"), std::string::npos) << strShown;
    // The new value reaches the text through the message that follows; the balance itself tells
    // nobody.
    m_spDatabase->balance.llPoints = 2500;
    pControl->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED, CKtvVariant());
    const std::string strChanged = text();
    EXPECT_NE(strChanged, strShown);
    pControl->Show(false);
    // While the tile is hidden the message is ignored, so the text still shows the 2500 points
    // until the next showing reads 3500.
    m_spDatabase->balance.llPoints = 3500;
    pControl->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED, CKtvVariant());
    EXPECT_EQ(text(), strChanged) << "hidden";
    pControl->Show(true);
    EXPECT_NE(text(), strChanged) << "refreshed on the next showing";
}

} // namespace
