/*
 * Builds tournament seats that tests can drive without a running table. MakeMttSeat() extends a
 * seat tree with the knockout children, creates the container on it and enters player and seat
 * into a fake table, which answers lookups by seat or alias from those entries. Tree and common
 * configuration are tied by child index, so the order of the children must follow the configured
 * paths. The seats point back to the fixture's table and are released before the base fixture is
 * torn down.
 */
#pragma once
// Tournament seats of a progressive-knockout table on a stage: a table whose players (by client seat), seats and
// game stage the test sets, seat trees with the knockout bounty container, the two level Spines (the test
// skeleton of assets/spine/jppko) and the eliminated group, and the common configuration naming them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace ktvpokertest {

class CJpPkoTableState : public CSeatsTableState {
public:
    SeatPtr GetPlayerData(int32_t nClientSeat) override
    {
        // Uses find so that asking for an empty seat returns null and adds no entry to the map.
        auto it = m_mapPlayers.find(nClientSeat);
        return it == m_mapPlayers.end() ? nullptr : it->second;
    }
    std::map<int32_t, SeatPtr> m_mapPlayers;
};

class CJpPkoTable : public CSeatsTable {
public:
    bool IsMttJpPkoTable() override { return m_bJpPko; }
    // Hands out the state with the player map, so a player a test enters there is what the code
    // asking the table sees.
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_jpPkoState; }
    bool GetPlayerContainer(int nSeat, std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>& spOut) override
    {
        // The sign is checked before the cast, since a negative seat would turn into a huge index.
        // An index past the end and an unfilled slot both give false and leave spOut untouched.
        if (nSeat < 0 || static_cast<size_t>(nSeat) >= m_vecSeats.size() || !m_vecSeats[static_cast<size_t>(nSeat)])
            return false;
        spOut = m_vecSeats[static_cast<size_t>(nSeat)];
        return true;
    }
    bool GetPlayerContainer(const TKtvString<char>& strAlias,
                            std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>& spOut) override
    {
        // An empty alias matches no seat, not even one without a player. With the same alias on
        // two seats the lower index wins.
        for (const auto& spSeat : m_vecSeats)
            if (spSeat && !strAlias.empty() && spSeat->GetPlayerAlias() == strAlias) {
                spOut = spSeat;
                return true;
            }
        return false;
    }
    libzarn::CStage* GetTableGameStage() override { return m_pGameStage; }
    bool m_bJpPko = true;

    CJpPkoTableState m_jpPkoState;
    // May contain null slots, because MakeMttSeat() enlarges it up to the requested seat.
    std::vector<std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>> m_vecSeats;
    libzarn::CStage* m_pGameStage = nullptr;
};

class CJpPkoTableFixture : public CSeatsStageFixture {
protected:
    using MttSeat = ktvpokerlib::CMttTablePlayerContainer;
    using Spine = ktvpokerlib::CSpineAnimation;

    // Entry 1 (landscape) of the seats' common configuration, with the knockout paths and masks.
    static constexpr const char* MTT_COMMON_CONFIG = R"([{}, {"childrenPatterns": {
        "fadeableGroup": "0", "playerPlateImage": "0/0", "avatar": "0/1", "playerDataContainer": "0/2",
        "aliasText": "0/2/0", "balanceText": "0/2/1", "actionText": "0/3", "handStrengthText": "0/4",
        "sitoutIndicatorImage": "0/5", "statusIndicatorsContainer": "0/6", "eliminatedGroup": "4",
        "jppkoBountyContainer": "1", "jppkoAvatarLevelDownAnimation": "2", "jppkoAvatarLevelUpAnimation": "3"},
        "mttJpPkoAnimationAvatarLevelDowndIdMask": "avatar_level_down_%d",
        "mttJpPkoAnimationAvatarLevelUpdIdMask": "avatar_level_up_%d"}])";

    void SetUp() override
    {
        // The base comes first, as the next line takes the stage from it.
        CSeatsStageFixture::SetUp();
        m_jpPkoTable.m_pGameStage = m_spStage.get();
        // Both colour lists go by level, starting at level 1. The third child of the bounty
        // container has no name here: the text is child 3, not 2.
        m_definitions.SetParameter("defMttJpPkoBountyBadgeConfig", Json(R"({
            "childrenPatterns": [{"imgBackground": "0", "imgBountyIcon": "1", "imgBountyText": "3"}],
            "colorBackgroundLevels": {"default": [4278190335, 4278255360, 4294901760]},
            "colorElementsLevels": {"default": [4278190081, 4278190082, 4278190083]}})"));
    }
    void TearDown() override
    {
        // The seats go before the base clears up the stage on which their trees stand.
        m_jpPkoTable.m_vecSeats.clear();
        CSeatsStageFixture::TearDown();
    }

    // The reference directory is a macro that the build has to supply.
    static std::string SpineDir() { return std::string(KTV_POKERLIB_REFERENCE_DIR) + "/../../../assets/spine/jppko/"; }
    static std::shared_ptr<Spine> MakeSpine()
    {
        const std::string definition = R"({"atlas": ")" + SpineDir() + R"(jppko.atlas", "dataFile": ")" + SpineDir() +
                                       R"(jppko.json"})";
        return std::dynamic_pointer_cast<Spine>(Spine::CreateWithInit(Json(definition.c_str())));
    }

    // Seat n's tree with the knockout children (bounty container at (30, 8), anchor (0.2, 0), four children;
    // level-down and level-up Spines; eliminated group), its player named and seated.
    std::shared_ptr<MttSeat> MakeMttSeat(int n, const char* name = "ann", bool bSpines = true,
                                         libzarn::TPoint<int> pos = {100, 100})
    {
        // The tree from AddSeatTree() already holds child 0. Added to it are the bounty container
        // as 1, the level-down and level-up Spines as 2 and 3, and the eliminated group as 4, as
        // MTT_COMMON_CONFIG expects.
        auto root = AddSeatTree(n, pos);
        auto container = libzarn::CFrameLayout::Create();
        // The mirroring test relies on this x and on the anchor below: it expects 260 and 0.8 on a
        // plate 300 wide.
        container->SetPos(40, 8);
        container->SetAnchorPoint(libzarn::TPoint<float>(0.2f, 0.0f));
        container->SetSize(50, 20);
        for (int i = 0; i < 3; ++i)
            container->AddChild(libzarn::CImage::Create(), false);
        container->AddChild(libzarn::CImage::Create(), false);
        root->AddChild(container, false);
        for (int i = 0; i < 2; ++i) {
            // Without Spines a plain layout fills the slot, which leaves the indices of the later
            // children unchanged.
            std::shared_ptr<libzarn::IDisplayObject> spine = bSpines ? std::static_pointer_cast<libzarn::IDisplayObject>(MakeSpine())
                                                                     : libzarn::CFrameLayout::Create();
            spine->SetVisible(false);
            root->AddChild(spine, false);
        }
        auto eliminated = libzarn::CFrameLayout::Create();
        eliminated->SetVisible(false);
        root->AddChild(eliminated, false);
        auto seat = std::make_shared<MttSeat>(&m_jpPkoTable);
        // Set before Create(), which needs the child paths to find the objects in the tree.
        seat->SetCommonConfig(Json(MTT_COMMON_CONFIG));
        // A non-fatal check, because a fatal one cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(seat->Create(root, &m_definitions));
        seat->SetLocalIndex(n);
        // The player is entered into the table's state before the seat is notified, so that both
        // agree when the seat handles the change. A null name skips this and leaves the seat
        // empty.
        if (name) {
            auto player = Record(n, 1, name);
            m_jpPkoTable.m_jpPkoState.m_mapPlayers[n] = player;
            seat->OnPlayerDataChangedNotify(player);
        }
        // The vector only grows: seat 2 in an empty one makes three slots, with 0 and 1 null.
        // Making the same seat again replaces the entry.
        if (m_jpPkoTable.m_vecSeats.size() <= static_cast<size_t>(n))
            m_jpPkoTable.m_vecSeats.resize(static_cast<size_t>(n) + 1);
        m_jpPkoTable.m_vecSeats[static_cast<size_t>(n)] = seat;
        return seat;
    }
    // Only level and average vary; min and max are fixed at 10 and 900.
    static CKtvVariant Bounty(int level, long long avg = 100)
    {
        return Json(("{\"level\": " + std::to_string(level) + ", \"min\": 10, \"avg\": " + std::to_string(avg) +
                     ", \"max\": 900}").c_str());
    }

    CJpPkoTable m_jpPkoTable;
};

} // namespace ktvpokertest
