// The first-login registration view in the view harness: the avatar choice and its fallbacks, the alias's byte
// minimum, submission by button and Enter, the server's refusals with suggestions, the time-out box and its
// result, and an orientation change that shows the error again.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/game/CKtvModalResultHandoff.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyFirstLoginView.h"

using View = ktvpokerlib::CKtvPokerLobbyFirstLoginView;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// Id of the stage group that SetUp builds and that Make binds the view into.
constexpr const char* CONTAINER = "lobbyFullAreaViewsContainer";
// Prefix of each id in Tree. Obj puts it before a suffix, so Obj("") finds the root of the view's
// own tree and Obj("AliasInput") its edit box.
constexpr const char* P = "lobbyFirstLoginView";

// Returns the JSON of one layout, with suggestion items numbered from 0. Both orientations are
// built from it and so share their ids, which lets the tests look an object up the same way before
// and after an orientation change. With bTextOfItem2 false, item 2 alone lacks its text object.
std::string Tree(int nSuggestionItems, bool bTextOfItem2 = true)
{
    std::string strItems;
    for (int i = 0; i < nSuggestionItems; ++i) {
        const std::string n = std::to_string(i);
        // The comma goes before each item but the first, because JSON allows none after the last.
        strItems += std::string(i ? "," : "") + R"({"type": "group", "id": ")" + P + "AliasSuggestionItemContainer" + n +
                    R"(", "children": [{"type": "group", "id": ")" + P + "AliasSuggestionItemTouchContainer" + n +
                    R"(", "touchable": true})";
        // The fragment brings its own leading comma, so leaving it out still gives a valid
        // children list holding only the touch container.
        if (i != 2 || bTextOfItem2)
            strItems += R"(, {"type": "text", "id": ")" + std::string(P) + "AliasSuggestionItemText" + n +
                        R"(", "width": 100, "height": 10})";
        strItems += "]}";
    }
    // The root starts invisible, so a test that finds it visible knows that showing the view did
    // it. The two colours in the edit box's tag are decimal ARGB: 4294967295 is 0xFFFFFFFF and
    // 4294901760 is 0xFFFF0000, the values the tests compare the text colour with.
    return std::string(R"({"type": "group", "id": ")") + P + R"(", "width": 320, "height": 240, "touchable": true,
        "visible": false, "children": [
        {"type": "text", "id": ")" + P + R"(NormalWelcomeText", "width": 100, "height": 10},
        {"type": "group", "id": ")" + P + R"(ErroInfoContainer", "children": [
            {"type": "text", "id": ")" + P + R"(ErrorText", "width": 300, "height": 10}]},
        {"type": "group", "id": ")" + P + R"(AliasSuggestionContainer", "children": [)" + strItems + R"(]},
        {"type": "ktvpokeravatar", "id": ")" + P + R"(Avatar", "width": 40, "height": 40},
        {"type": "editbox", "id": ")" + P + R"(AliasInput", "width": 100, "height": 20,
         "tag": {"normal_color": 4294967295, "error_color": 4294901760}},
        {"type": "group", "id": ")" + P + R"(SubmitButton", "width": 40, "height": 20, "touchable": true}]})";
}

// Returns the whole definitions map as JSON. pszPreferred is spliced in as raw JSON, such as
// "[502]", and null leaves its key out. bPortrait false gives a map with the landscape layout
// only, which Create has to refuse.
std::string Definitions(const char* pszPreferred = nullptr, bool bPortrait = true, int nItems = 5,
                        bool bTextOfItem2 = true)
{
    std::string str = R"({"defLobbyFirstLoginViewLandscape": )" + Tree(nItems, bTextOfItem2);
    if (bPortrait)
        str += R"(, "defLobbyFirstLoginViewPortrait": )" + Tree(nItems, bTextOfItem2);
    if (pszPreferred)
        str += std::string(R"(, "defLobbyFirstLoginViewAvailableAvatars": )") + pszPreferred;
    return str + "}";
}

using Function = ktvpokerlib::IKtvPokerAppOneWindowModeManager::ModalResultFunction;

// The harness module, taking the message boxes the view asks for (and their result functions) as the game
// module's queue would.
class CBoxTakingHarness : public CViewHarnessModule {
public:
    // Handles the box message here and passes the others on to the base. Take yields a raw pointer
    // that goes straight into a unique_ptr, so the harness owns the function from then on. A box
    // without a function, or one whose function Take doesn't yield, adds nothing to the list.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        if (nId != View::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX)
            return CViewHarnessModule::OnMessage(pSender, nId, payload);
        if (const CKtvVariant* pFunc = ktvpokerlib::dbread::Find(payload, "resultFunc"))
            if (Function* pTaken = ktvpokerlib::CKtvModalResultHandoff::Take(*pFunc))
                m_vecFunctions.emplace_back(pTaken);
        return 0;
    }
    // Owned here and not by the view, so a test can call a result function after the view has been
    // destroyed.
    std::vector<std::unique_ptr<Function>> m_vecFunctions;
};

class FirstLoginViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the CBoss singleton, so the type may already be registered when a
        // further test runs SetUp.
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
        // Each label has its own text, so the shown notice tells which key the view picked. Error
        // codes without a label of their own here, such as ALIAS_BANNED, exercise the fallback.
        m_localizer.Labels({{"identityCreation.aliasNotAvailableNotice", "Alias taken"},
                            {"identityCreation.invalidAliasNotice", "Invalid alias"},
                            {"lobby.firstLoginView.error.DAILY_LIMIT_REACHED", "Come back tomorrow"},
                            {"lobby.firstLoginView.error.REGISTRATION_TIMEOUT", "Too slow"}});
        m_upHarness = std::make_unique<CBoxTakingHarness>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(std::string(R"({"type": "group", "id": ")") + CONTAINER +
                                     R"(", "width": 320, "height": 240})"),
                  nullptr);
    }
    void TearDown() override
    {
        // The view goes before the harness because it is bound to display objects in the harness's
        // tree.
        m_spView.reset();
        m_upHarness.reset();
    }
    // Binds a fresh view to the container. The definitions are passed by address and so live in a
    // member that outlasts this call. A test that calls Make again resets m_spView first, so no
    // older view is around when the definitions are replaced. A failed ASSERT in this and the
    // other helpers leaves only the helper, and the test body runs on.
    void Make(const std::string& strDefinitions = Definitions())
    {
        m_definitions = CViewHarnessModule::Definitions(strDefinitions);
        m_spView = std::make_shared<View>();
        ASSERT_TRUE(m_upHarness->Bind(m_spView, CONTAINER, &m_definitions));
    }
    // The default answer offers 503 alone, so without a preferred list the chosen avatar is
    // certain to be 503, as in "anna/503". The data is set before the view is shown. Clearing at
    // the end keeps messages posted while opening out of the later counts.
    void Open(const char* pszAnswer = R"({"errorcode":"REGISTRATION_NEEDED","details":{"availableavatars":[503]}})")
    {
        m_spView->SetRegistrationInitialData(Json(pszAnswer));
        ASSERT_TRUE(m_spView->Show(true));
        Pump();
        m_upHarness->ClearPosted();
    }
    void Pump() { ASSERT_TRUE(m_upHarness->Pump()); }
    // The raw pointer is meant for immediate use: the tree owns the object, and tests look it up
    // again after each step.
    libzarn::IDisplayObject* Obj(const std::string& strSuffix) const { return m_upHarness->Find(P + strSuffix).get(); }
    libzarn::IEditBox* Input() const
    {
        return static_cast<libzarn::IEditBox*>(Obj("AliasInput")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
    }
    std::string Text(const std::string& strSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Obj(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    void Type(const char* pszText)
    {
        // Sets the text and then posts the change notification itself, so the view's reaction
        // doesn't hang on SetText sending one.
        Input()->SetText(pszText);
        m_upHarness->Post(std::string(P) + "AliasInput", libzarn::ZRM_EN_CHANGE);
        Pump();
    }
    // Posts and pumps at once, so the next assertion sees the handled state. An empty suffix posts
    // with an empty sender id and not with the root's id, which is how Refuse delivers the
    // server's answer.
    void Post(const std::string& strSuffix, int nId, const CKtvVariant& data = CKtvVariant())
    {
        m_upHarness->Post(strSuffix.empty() ? "" : P + strSuffix, nId, data);
        Pump();
    }
    // Turns each relogin message posted since the last ClearPosted into "alias/avatarid", for
    // example "anna/503", so one comparison covers the count, the alias and the avatar.
    std::vector<std::string> Submitted() const
    {
        std::vector<std::string> vec;
        for (const auto& posted : m_upHarness->Posted(View::ZRM_KTVPOKERLIB_RELOGIN_WITH_TOKEN))
            vec.push_back(std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(posted.payload, "alias")).c_str()) +
                          "/" + std::to_string(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(posted.payload, "avatarid"))));
        return vec;
    }
    void Refuse(const char* pszAnswer) { Post("", View::ZRM_KTVPOKERLIB_REGISTRATION_ERROR, Json(pszAnswer)); }

    // Members are destroyed in reverse order: the view first, then its definitions and the
    // harness, and the localizer and texture services last. Keep these two above the harness.
    ktvpokertest::CFakeTextureServices m_services;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CBoxTakingHarness> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<View> m_spView;
};

TEST_F(FirstLoginViewTest, TheChosenAvatarIsAPositiveIdTheServerOffers)
{
    struct SCase {
        const char* pszWhat;
        const char* pszPreferred;
        const char* pszAnswer;
        int32_t nChosen;
    } const cases[] = {
        {"preferred and offered", "[502]", R"({"details":{"availableavatars":[501,502,503]}})", 502},
        {"preferred not offered", "[509]", R"({"details":{"availableavatars":[503]}})", 503},
        {"no preferred list", nullptr, R"({"details":{"availableavatars":[504]}})", 504},
        {"no server list keeps the choice", "[502]", R"({"details":{}})", 501},
        {"empty server list", "[502]", R"({"details":{"availableavatars":[]}})", 501},
        {"server list of other kinds", nullptr, R"({"details":{"availableavatars":["x",-4,0,2.5,{}]}})", 501},
        {"bad entries skipped", nullptr, R"({"details":{"availableavatars":["x",-4,505]}})", 505},
        {"server list not a list", nullptr, R"({"details":{"availableavatars":"502"}})", 501},
        {"no details", "[502]", R"({"errorcode":"REGISTRATION_NEEDED"})", 501},
        {"not a map", "[502]", "[502]", 501},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Each case needs a new view, since the choice carries over from one answer to the next.
        // It is released before the harness it is bound to is replaced.
        m_spView.reset();
        m_upHarness = std::make_unique<CBoxTakingHarness>();
        ASSERT_NE(m_upHarness->Build(std::string(R"({"type": "group", "id": ")") + CONTAINER + R"("})"), nullptr);
        Make(Definitions(c.pszPreferred));
        m_spView->SetRegistrationInitialData(Json(c.pszAnswer));
        EXPECT_EQ(m_spView->GetChosenAvatarId(), c.nChosen);
    }
    // Runs on the view of the last case: the first answer moves its choice from 501 to 503, and
    // the second must not put it back.
    m_spView->SetRegistrationInitialData(Json(R"({"details":{"availableavatars":[503]}})"));
    m_spView->SetRegistrationInitialData(Json(R"({"details":{"aliassuggestions":[]}})"));
    EXPECT_EQ(m_spView->GetChosenAvatarId(), 503) << "an answer without a list keeps the choice";
}

// The minimum is two bytes, not two characters: "a" is too short, while "\xC3\xA9" is one
// character in two bytes of UTF-8 and passes, as does the three-byte "\xE2\x82\xAC".
TEST_F(FirstLoginViewTest, TheAliasMinimumCountsBytes)
{
    Make();
    Open();
    struct SCase {
        const char* pszAlias;
        bool bEnabled;
    } const cases[] = {{"", false}, {"a", false}, {"\xC3\xA9", true}, {"ab", true}, {"\xE2\x82\xAC", true}};
    EXPECT_FALSE(Obj("SubmitButton")->GetEnabled()) << "empty when shown";
    for (const SCase& c : cases) {
        Type(c.pszAlias);
        EXPECT_EQ(Obj("SubmitButton")->GetEnabled(), c.bEnabled) << c.pszAlias;
    }
}

TEST_F(FirstLoginViewTest, EnterAndTheSubmitButtonSubmitOnceWithTheChosenAvatar)
{
    Make();
    Open();
    // Enter is tried as well as the button, because disabling the button alone wouldn't stop a
    // submission from the edit box.
    Type("a");
    Post("AliasInput", libzarn::ZRM_EN_ENTER);
    Post("SubmitButton", libzarn::ZRM_LCLICK_END);
    EXPECT_TRUE(Submitted().empty()) << "below the minimum";
    Type("anna");
    Post("AliasInput", libzarn::ZRM_EN_ENTER);
    EXPECT_EQ(Submitted(), std::vector<std::string>{"anna/503"});
    EXPECT_TRUE(m_spView->IsRequestPending());
    EXPECT_FALSE(Obj("AliasInput")->GetEnabled());
    EXPECT_FALSE(Obj("SubmitButton")->GetEnabled());
    // The messages are posted although both controls are disabled, so the count stays at one only
    // if neither path submits while a request is pending.
    Post("SubmitButton", libzarn::ZRM_LCLICK_END);
    Post("AliasInput", libzarn::ZRM_EN_ENTER);
    EXPECT_EQ(Submitted().size(), 1u) << "a second submission waits for the answer";
}

// Five items take at most five suggestions: three give SSSHH, and of seven the last two are
// dropped.
TEST_F(FirstLoginViewTest, SuggestionsFillTheItemsThereAreAndATouchTakesOne)
{
    struct SCase {
        const char* pszSuggestions;
        const char* pszShown; // per item: S shown, H hidden
    } const cases[] = {
        {R"(["taken1","taken_2","taken77"])", "SSSHH"},
        {R"(["s0","s1","s2","s3","s4","s5","s6"])", "SSSSS"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszSuggestions);
        m_spView.reset();
        Make();
        Open();
        // A real submission comes first, so that the refusal has a pending request to end.
        Type("taken");
        Post("SubmitButton", libzarn::ZRM_LCLICK_END);
        // The temporary string lives until the end of the full expression, so its c_str() stays
        // valid for the whole Refuse call.
        Refuse((std::string(R"({"errorcode":"ALIAS_RESERVED","details":{"aliassuggestions":)") + c.pszSuggestions +
                "}}").c_str());
        EXPECT_FALSE(m_spView->IsRequestPending());
        EXPECT_TRUE(Obj("ErroInfoContainer")->GetVisible());
        EXPECT_EQ(Text("ErrorText"), "Alias taken");
        EXPECT_FALSE(Obj("NormalWelcomeText")->GetVisible());
        EXPECT_TRUE(Obj("AliasSuggestionContainer")->GetVisible());
        EXPECT_TRUE(Obj("AliasInput")->GetEnabled());
        EXPECT_EQ(Input()->GeTextColor().m_uARGB, 0xFFFF0000u);
        // The refused alias is still in the input, and sending it again unchanged would be
        // pointless.
        EXPECT_FALSE(Obj("SubmitButton")->GetEnabled()) << "until the text changes";
        std::string strShown;
        for (int i = 0; i < 5; ++i)
            strShown += Obj("AliasSuggestionItemContainer" + std::to_string(i))->GetVisible() ? 'S' : 'H';
        EXPECT_EQ(strShown, c.pszShown);
        // Item 1 holds the second suggestion: "taken_2" in the first case, "s1" in the second.
        EXPECT_EQ(Text("AliasSuggestionItemText1"), std::string(c.pszSuggestions).find("taken_2") != std::string::npos
                                                         ? "taken_2"
                                                         : "s1");

        // Taking a suggestion counts as changing the text: the error and the suggestions
        // disappear, the normal colour returns and the button is enabled again.
        Post("AliasSuggestionItemTouchContainer1", libzarn::ZRM_LCLICK_END);
        EXPECT_EQ(std::string(Input()->GetText().c_str()), Text("AliasSuggestionItemText1"));
        EXPECT_FALSE(Obj("ErroInfoContainer")->GetVisible());
        EXPECT_FALSE(Obj("AliasSuggestionContainer")->GetVisible());
        EXPECT_TRUE(Obj("SubmitButton")->GetEnabled());
        EXPECT_EQ(Input()->GeTextColor().m_uARGB, 0xFFFFFFFFu);
        // Drops the submission of "taken", so the one counted below is that of the suggestion.
        m_upHarness->ClearPosted();
        Post("SubmitButton", libzarn::ZRM_LCLICK_END);
        EXPECT_EQ(Submitted().size(), 1u);
    }
}

// Four suggestions meet five items, with no text object in item 2. That item is hidden without
// stopping the loop, so item 3 is still shown, and item 4 is hidden for want of a suggestion:
// SSHSH.
TEST_F(FirstLoginViewTest, ASuggestionItemWithoutItsTextStaysHidden)
{
    Make(Definitions(nullptr, true, 5, false));
    Open();
    Type("taken");
    Post("SubmitButton", libzarn::ZRM_LCLICK_END);
    Refuse(R"({"errorcode":"ALIAS_RESERVED","details":{"aliassuggestions":["a1","a2","a3","a4"]}})");
    std::string strShown;
    for (int i = 0; i < 5; ++i)
        strShown += Obj("AliasSuggestionItemContainer" + std::to_string(i))->GetVisible() ? 'S' : 'H';
    EXPECT_EQ(strShown, "SSHSH");
}

// ALIAS_RESERVED without suggestions reads "Invalid alias", not "Alias taken". The reserved and
// invalid codes keep the button disabled until the text changes, while the other string codes let
// the same alias be sent again. An error code that is a number or absent shows no notice and
// leaves the button disabled.
TEST_F(FirstLoginViewTest, RefusalsShowTheirNotice)
{
    struct SCase {
        const char* pszAnswer;
        std::optional<std::string> notice; // none: nothing shown
        bool bSuggestions;
        bool bSubmitEnabled;
    } const cases[] = {
        {R"({"errorcode":"ALIAS_RESERVED"})", "Invalid alias", false, false},
        {R"({"errorcode":"ALIAS_RESERVED","details":{"aliassuggestions":[]}})", "Invalid alias", false, false},
        {R"({"errorcode":"INVALID_ALIAS"})", "Invalid alias", false, false},
        {R"({"errorcode":"DAILY_LIMIT_REACHED"})", "Come back tomorrow", false, true},
        {R"({"errorcode":"ALIAS_BANNED"})", "Invalid alias", false, true},
        {R"({"errorcode":"INVALID_AVATARID"})", "Invalid alias", false, true},
        {R"({"errorcode":7})", std::nullopt, false, false},
        {R"({"status":"error"})", std::nullopt, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszAnswer);
        m_spView.reset();
        Make();
        Open();
        Type("bad!");
        Post("SubmitButton", libzarn::ZRM_LCLICK_END);
        Refuse(c.pszAnswer);
        EXPECT_EQ(Obj("ErroInfoContainer")->GetVisible(), c.notice.has_value());
        // Without a notice the text of the error field means nothing, so it is read only when one
        // is expected.
        if (c.notice) {
            EXPECT_EQ(Text("ErrorText"), *c.notice);
            EXPECT_TRUE(Obj("AliasInput")->GetEnabled());
        }
        EXPECT_EQ(Obj("AliasSuggestionContainer")->GetVisible(), c.bSuggestions);
        EXPECT_EQ(Obj("SubmitButton")->GetEnabled(), c.bSubmitEnabled);
    }
}

// The box's result function can outlive the view. Called while the view lives, it leads to one
// request for the login view; called afterwards, it must post nothing.
TEST_F(FirstLoginViewTest, TheTimeoutBoxAsksForTheLoginViewWhileTheViewLives)
{
    for (const bool bViewGone : {false, true}) {
        SCOPED_TRACE(bViewGone);
        m_spView.reset();
        m_upHarness->ClearPosted();
        Make();
        Open();
        Type("slow");
        Post("SubmitButton", libzarn::ZRM_LCLICK_END);
        Refuse(R"({"errorcode":"REGISTRATION_TIMEOUT"})");
        const auto boxes = m_upHarness->Posted(View::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX);
        // An ASSERT, because boxes[0] is read right after it.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(boxes[0].payload, "text")).c_str()),
                  "Too slow");
        EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(boxes[0].payload, "buttons")), 1);
        ASSERT_EQ(m_upHarness->m_vecFunctions.size(), 1u);
        if (bViewGone)
            m_spView.reset();
        (*m_upHarness->m_vecFunctions[0])(0, CKtvVariant());
        // The harness serves both rounds, so a function left here would make the size check of the
        // second round fail.
        m_upHarness->m_vecFunctions.clear();
        Pump();
        EXPECT_EQ(m_upHarness->Posted(View::ZRM_KTVPOKERLIB_LOBBY_LOGIN_VIEW_REQUEST).size(), bViewGone ? 0u : 1u);
    }
}

// The view hides its tree before the change and shows one again after it. The typed text, the
// error, the suggestions and the error colour all have to carry over, though no new answer arrives
// from the server.
TEST_F(FirstLoginViewTest, AnOrientationChangeKeepsTheTextAndShowsTheErrorAgain)
{
    Make();
    Open();
    Type("taken");
    Post("SubmitButton", libzarn::ZRM_LCLICK_END);
    Refuse(R"({"errorcode":"ALIAS_RESERVED","details":{"aliassuggestions":["taken1"]}})");
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(Obj("")->GetVisible());
    m_spView->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_TRUE(Obj("")->GetVisible());
    EXPECT_EQ(std::string(Input()->GetText().c_str()), "taken");
    EXPECT_TRUE(Obj("ErroInfoContainer")->GetVisible());
    EXPECT_TRUE(Obj("AliasSuggestionContainer")->GetVisible());
    EXPECT_EQ(Input()->GeTextColor().m_uARGB, 0xFFFF0000u);
}

TEST_F(FirstLoginViewTest, CreateNeedsBothOrientationsAndHidingForgetsTheChoice)
{
    m_definitions = CViewHarnessModule::Definitions(Definitions(nullptr, false));
    // Create reports a missing portrait layout, and on the next line null definitions, by
    // returning false.
    EXPECT_FALSE(std::make_shared<View>()->Create(m_upHarness->Find(CONTAINER), &m_definitions));
    EXPECT_FALSE(std::make_shared<View>()->Create(m_upHarness->Find(CONTAINER), nullptr));
    Make();
    Open();
    EXPECT_TRUE(Obj("")->GetVisible());
    EXPECT_EQ(m_spView->GetChosenAvatarId(), 503);
    // Showing a view that is already shown returns false, so Show tells whether anything changed.
    EXPECT_FALSE(m_spView->Show(true));
    ASSERT_TRUE(m_spView->Show(false));
    EXPECT_FALSE(Obj("")->GetVisible());
    // Hiding resets the choice to 0, which is no valid avatar id, so an earlier registration
    // leaves nothing behind.
    EXPECT_EQ(m_spView->GetChosenAvatarId(), 0);
}

} // namespace
