// The identity picker on a harness stage with the real player profile table: which identities the plate and the
// slots show (identities, token limit, slots), the list's animation and the touches it refuses meanwhile, offline
// switching, empty slots, read-only mode and profile updates.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/CProfileDatabase.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokerlib::CPopupAvatarSelector;
using ktvpokertest::Json;

namespace {

constexpr const char* SELECTOR_DEFINITION = R"({
    "type": "group", "id": "sel", "width": 200, "height": 120,
    "tag": {"objPatterns": {"plateTouchObj": "0", "arrowIndicator": "1", "nicknameText": "2",
                            "avatarsContainer": "3", "selectionOfflineMode": true}},
    "children": [
        {"type": "group", "width": 150, "height": 30},
        {"type": "group", "x": 160, "width": 20, "height": 30},
        {"type": "text", "width": 150, "height": 30},
        {"type": "group", "y": 30, "width": 150, "height": 60, "visible": false, "children": [
            {"type": "group", "width": 150, "height": 30, "tag": {"objPatterns": {"nicknameText": "0"}},
             "children": [{"type": "text", "width": 150, "height": 30}]},
            {"type": "group", "y": 30, "width": 150, "height": 30, "tag": {"objPatterns": {"nicknameText": "0"}},
             "children": [{"type": "text", "width": 150, "height": 30}]}]}
    ]
})";

class PopupAvatarSelectorTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spTree = m_upHarness->Build(SELECTOR_DEFINITION);
        ASSERT_NE(m_spTree, nullptr);
    }
    void TearDown() override
    {
        m_spSelector.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    void MakeSelector()
    {
        m_spSelector = std::make_shared<CPopupAvatarSelector>();
        ASSERT_TRUE(m_spSelector->Create(m_upHarness->Find("sel"), nullptr));
        ASSERT_TRUE(m_spSelector->Show(true));
    }
    libzarn::IDisplayObject* Child(const char* pszPath) const
    {
        return libzarn::CDisplayObject::GetChildByIndexPattern(m_spTree.get(), pszPath).get();
    }
    std::string Text(const char* pszPath) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Child(pszPath)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return std::string(pField->GetText().c_str());
    }
    std::vector<std::string> Slots() const
    {
        std::vector<std::string> vec;
        for (const char* pszSlot : {"3/0", "3/1"})
            vec.push_back(Child(pszSlot)->GetVisible() ? Text((std::string(pszSlot) + "/0").c_str()) : "-");
        return vec;
    }
    int Touch(const char* pszPath) { return m_spSelector->OnMessage(Child(pszPath), 514, CKtvVariant()); }
    // The list's animation runs on the window's render thread; waits (generously) for it to complete.
    bool WaitForTween()
    {
        for (int i = 0; i < 2000; ++i) {
            {
                ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
                if (!m_spSelector->IsAnimating())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::shared_ptr<ktvpokertest::CProfileDatabase> m_spDatabase = std::make_shared<ktvpokertest::CProfileDatabase>();
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spTree;
    std::shared_ptr<CPopupAvatarSelector> m_spSelector;
};

TEST_F(PopupAvatarSelectorTest, PlateAndSlotsFollowIdentitiesTokenLimitAndSlots)
{
    struct SCase {
        const char* pszWhat;
        const char* pszCurrent;
        std::vector<const char*> vecAliases;
        uint32_t nMax;
        std::vector<std::string> vecSlots;
        bool bTouchable;
    } const cases[] = {
        {"two others", "ann", {"ann", "bob", "cat"}, 3, {"bob", "cat"}, true},
        {"token allows two", "ann", {"ann", "bob", "cat"}, 2, {"bob", "-"}, true},
        {"token allows one: nothing listed, yet touchable", "ann", {"ann", "bob", "cat"}, 1, {"-", "-"}, true},
        {"more others than slots", "ann", {"ann", "bob", "cat", "dan"}, 10, {"bob", "cat"}, true},
        {"current matches no alias", "zed", {"ann", "bob"}, 10, {"ann", "bob"}, true},
        {"one identity", "ann", {"ann"}, 10, {"-", "-"}, false},
        {"no identity", "ann", {}, 10, {"-", "-"}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_spDatabase->m_token.m_nMax = c.nMax;
        m_spDatabase->m_profile.Update(ktvpokertest::ProfilePayload(c.pszCurrent, c.vecAliases), "getplayerprofile");
        MakeSelector();
        EXPECT_EQ(Text("2"), c.pszCurrent);
        EXPECT_EQ(Slots(), c.vecSlots);
        EXPECT_EQ(Child("0")->GetTouchable(), c.bTouchable);
        EXPECT_EQ(Child("1")->GetVisible(), c.bTouchable);
        m_spSelector.reset();
    }
}

TEST_F(PopupAvatarSelectorTest, TheListAnimatesAndAnOfflineSelectionSwapsIdentities)
{
    m_spDatabase->m_profile.Update(ktvpokertest::ProfilePayload("ann", {"ann", "bob", "cat"}), "getplayerprofile");
    MakeSelector();
    EXPECT_EQ(Touch("0"), 0);
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        EXPECT_TRUE(m_spSelector->IsAvatarsListOpened());
    }
    // During the animation a slot touch is not taken (it may have completed already on a fast render thread).
    ASSERT_TRUE(WaitForTween());
    EXPECT_TRUE(Child("3")->GetVisible());
    EXPECT_FLOAT_EQ(Child("1")->GetRotation(), 180.0f);
    EXPECT_EQ(Touch("3/1"), 0);
    EXPECT_EQ(Text("2"), "cat") << "offline: taken at once";
    EXPECT_EQ(Slots(), (std::vector<std::string>{"ann", "bob"})) << "the former identity listed in profile order";
    ASSERT_TRUE(WaitForTween());
    EXPECT_FALSE(Child("3")->GetVisible()) << "a selection closes the list";
    EXPECT_FLOAT_EQ(Child("1")->GetRotation(), 0.0f);
}

TEST_F(PopupAvatarSelectorTest, AnEmptySlotIsNoChoice)
{
    m_spDatabase->m_token.m_nMax = 2;
    m_spDatabase->m_profile.Update(ktvpokertest::ProfilePayload("ann", {"ann", "bob", "cat"}), "getplayerprofile");
    MakeSelector();
    ASSERT_EQ(Slots(), (std::vector<std::string>{"bob", "-"}));
    EXPECT_EQ(Touch("3/1"), 0);
    EXPECT_EQ(m_spSelector->GetSelectedNickname(), "ann") << "an empty slot never makes the identity empty";
}

TEST_F(PopupAvatarSelectorTest, ReadOnlyShowsAFixedIdentityAndRefusesTouches)
{
    m_spDatabase->m_profile.Update(ktvpokertest::ProfilePayload("ann", {"ann", "bob"}), "getplayerprofile");
    MakeSelector();
    m_spSelector->SetReadOnly(true);
    EXPECT_FALSE(Child("0")->GetTouchable());
    EXPECT_FALSE(Child("1")->GetVisible());
    EXPECT_EQ(Touch("0"), -1);
    EXPECT_EQ(Touch("3/0"), -1);
    m_spSelector->SetReadOnlyModeIdentity("zed", 0);
    EXPECT_EQ(Text("2"), "ann") << "an avatar id of 0 is ignored";
    m_spDatabase->m_profile.Update(ktvpokertest::ProfilePayload("bob", {"ann", "bob"}), "getplayerprofile");
    EXPECT_EQ(m_spSelector->OnMessage(nullptr, CPopupAvatarSelector::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED,
                                      CKtvVariant()),
              -1);
    EXPECT_EQ(m_spSelector->GetSelectedNickname(), "ann") << "read-only reloads nothing";
    // Back to normal: the profile's identity again.
    m_spSelector->SetReadOnly(false);
    m_spSelector->OnMessage(nullptr, CPopupAvatarSelector::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED, CKtvVariant());
    EXPECT_EQ(Text("2"), "bob");
    EXPECT_EQ(Slots(), (std::vector<std::string>{"ann", "-"}));
    EXPECT_TRUE(Child("0")->GetTouchable());
}

TEST_F(PopupAvatarSelectorTest, CreateNeedsAContainerOnAStageWithAnId)
{
    CPopupAvatarSelector selector;
    EXPECT_FALSE(selector.Create(nullptr, nullptr));
    EXPECT_FALSE(selector.Create(m_upHarness->Build(R"({"type": "group"})"), nullptr));
    EXPECT_FALSE(selector.Show(true));
    EXPECT_EQ(selector.OnMessage(nullptr, 514, CKtvVariant()), -1);
}

} // namespace
