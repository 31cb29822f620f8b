/*
 * Runs real seat objects against a real stage and juggler, with only the table and window replaced
 * by fakes. A test creates a seat through MakeSeat, which builds the display tree and binds the
 * seat to it, then feeds it records from Record or Update and moves time on with Step. Messages
 * the code posts wait in the window until the test calls Deliver, so nothing is dispatched behind
 * its back. The settings, state and flags in m_table are read at the moment the seat asks, so a
 * test changes them before the call that should notice.
 */
#pragma once
// A seat of a table on a stage of a window whose juggler the test steps: the seat's tree (fadeable group, plate,
// avatar, texts, sit-out icon) with its children patterns, an equity box beside it, a fake table whose settings,
// street and board the test sets, seat records built from common data, and the posted messages with their targets.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/state/support/SeatRecords.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

namespace ktvpokertest {

// A table state whose street and "all actions finished" the test sets.
class CSeatsTableState : public ktvpokerlib::CKtvPokerDataTableState {
public:
    int32_t GetStreet() const override { return m_nStreet; }
    bool IsAllPlayersActionsForHandFinished() const override { return m_bFinished; }
    // Read afresh on each call, so a test may change it between two updates of the same seat.
    int32_t m_nStreet = 0;
    bool m_bFinished = true;
};

// A table whose settings, kind, street and dealt board the test sets; amounts are formatted as "$<n>".
class CSeatsTable : public CFakeTableModule {
public:
    CSeatsTable() : CFakeTableModule("seats-table") {}
    ktvpokerlib::CKtvPokerTableSettingsCache* GetCachedSettings() override { return &m_settings; }
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    TKtvString<char> GetTableInstance() const override { return "seats-instance"; }
    bool IsReplayerTable() override { return m_bReplayer; }
    bool IsAvatarVisible() override { return m_bAvatars; }
    // The three answers build on one another: with m_nDealt at 2 the flop and turn count as dealt
    // and the river does not.
    bool IsFlopCardsDealt() override { return m_nDealt >= 1; }
    bool IsTurnCardDealt() override { return m_nDealt >= 2; }
    bool IsRiverCardDealt() override { return m_nDealt >= 3; }
    TKtvString<char> FormatMoney(int64_t amount, ktvpokerlib::eMoneyFormat, eSpecialChipsFormat) override
    {
        // The format arguments are ignored, so 5000 reads "$5000" and -5 reads "$-5", without
        // separators or decimals.
        return TKtvString<char>("$" + std::to_string(amount));
    }
    // Sends the change as a one-entry map through the cache's own Update, the way a group of
    // changed settings would arrive, instead of writing to the cache directly.
    void Set(const char* key, bool on)
    {
        CKtvVariant changes;
        changes.Reset(CKtvVariant::Type::MAP);
        changes.AddToMap(key, CKtvVariant(on));
        m_settings.Update(&changes);
    }

    ktvpokerlib::CKtvPokerTableSettingsCache m_settings;
    CSeatsTableState m_state;
    bool m_bReplayer = false;
    bool m_bAvatars = true;
    // Counts dealt streets, not cards: 0 is before the flop, 1 the flop, 2 the turn, 3 the river.
    int m_nDealt = 0;
};

// Records every posted message with its target, and lends its juggler to the stage.
class CSeatsWindow : public CPayloadRecordingWindow {
public:
    using CPayloadRecordingWindow::CPayloadRecordingWindow;
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        {
            // The lock covers only the list and is released before the base class is called, so
            // the two never hold their locks nested here.
            std::lock_guard<std::mutex> lock(m_targetsMutex);
            m_vecPosted.emplace_back(target, id, payload);
        }
        // The base class still sees each message, so its own recording keeps working beside the
        // list with targets.
        CPayloadRecordingWindow::PostDisplayObjectMessage(target, id, payload);
    }
    // Hands the messages posted so far to the callback, as the window's message thread would.
    void Deliver(libzarn::IWindowMessageCallback& callback)
    {
        // The shared pointers keep each target alive until its message is handled, even if it has
        // left the stage by then.
        std::vector<std::tuple<std::shared_ptr<libzarn::IDisplayObject>, int, CKtvVariant>> posted;
        {
            std::lock_guard<std::mutex> lock(m_targetsMutex);
            // Taking the whole list at once lets the callback post again without blocking on the
            // mutex. Messages posted during delivery wait for the next Deliver.
            posted.swap(m_vecPosted);
        }
        for (auto& [target, id, payload] : posted)
            callback.OnMessage(target.get(), id, payload);
    }

    // Mutable because GetJuggler is const but hands out a pointer through which the juggler is
    // changed.
    mutable libzarn::CJuggler m_juggler;

private:
    std::mutex m_targetsMutex;
    std::vector<std::tuple<std::shared_ptr<libzarn::IDisplayObject>, int, CKtvVariant>> m_vecPosted;
};

// Tests derive from this and hold their seats as locals, so a seat is gone before TearDown
// releases the stage and before m_table, which it points to, is destroyed.
class CSeatsStageFixture : public ::testing::Test {
protected:
    using Seat = ktvpokerlib::CKtvPokerTablePlayerContainer;
    using Player = ktvpokerlib::CKtvPokerTableDataPlayerState;

    // The common configuration every seat test uses: landscape children patterns, plate heights, action colours.
    static constexpr const char* COMMON_CONFIG = R"([{}, {"childrenPatterns": {
        "fadeableGroup": "0", "playerPlateImage": "0/0", "avatar": "0/1", "playerDataContainer": "0/2",
        "aliasText": "0/2/0", "balanceText": "0/2/1", "actionText": "0/3", "handStrengthText": "0/4",
        "sitoutIndicatorImage": "0/5", "statusIndicatorsContainer": "0/6"},
        "playerPlateHeightNormal": 40, "playerPlateHeightExtended": 60,
        "action_colors": {"0": 4278190335, "default": 16711935}}])";

    void SetUp() override
    {
        // The creator is set on a process-wide instance, so it has to be in place before a test
        // builds anything and be removed again in TearDown.
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1000, 600);
        m_localizer.Labels({{"table.player.sittingIn", "Sitting in"},
                            {"table.player.waitingForBB", "Waiting for BB"},
                            {"table.player.actions.fold", "Fold"},
                            {"table.player.actions.call", "Call"}});
        // Set before any test body runs, because MakeSeat passes these definitions to Create.
        m_definitions.SetParameter("defEquityBoxConfig",
                                   Json(R"({"childrenPatterns": {"Landscape": {"equityImage": "0", "equityText": "1"}},
                                            "colors": {"1": 11141120, "2": 2164195328}})"));
    }
    void TearDown() override
    {
        // The stage, with the objects it holds, is released first, while the creator and the
        // window it was built on still exist.
        m_spStage.reset();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }

    static CKtvVariant Json(const char* text) { return ParseTableJson(text); }

    // The seat's root "seat<n>" with its tree, and its equity box "seat<n>EquityBox" (background, label).
    std::shared_ptr<libzarn::IDisplayObject> AddSeatTree(int n, libzarn::TPoint<int> pos = {100, 100})
    {
        return AddSeatTreeTo(*m_spStage, n, pos);
    }
    // Static and given its parent, so a test can also build a seat tree under an object other than
    // the fixture's stage.
    static std::shared_ptr<libzarn::IDisplayObject> AddSeatTreeTo(libzarn::IDisplayObject& stage, int n,
                                                                  libzarn::TPoint<int> pos = {100, 100})
    {
        auto root = libzarn::CFrameLayout::Create();
        root->SetID(("seat" + std::to_string(n)).c_str());
        root->SetPos(pos.x, pos.y);
        auto group = libzarn::CFrameLayout::Create();
        auto plate = libzarn::CImage::Create();
        plate->SetSize(120, 40);
        // The order of AddChild calls is the contract with COMMON_CONFIG, whose patterns are child
        // indexes from the root. The balance text, for example, is "0/2/1": group 0, then data 2,
        // then its second child. Inserting a child in the middle shifts the paths after it.
        group->AddChild(plate, false);
        auto avatar = ktvpokerlib::CKtvPokerAvatar::Create();
        avatar->SetAlpha(0.9f);
        avatar->SetPos(10, 4);
        group->AddChild(avatar, false);
        auto data = libzarn::CFrameLayout::Create();
        auto alias = libzarn::CTextField::Create();
        alias->SetAlign(libzarn::ITextField::ALIGN_LEFT | libzarn::ITextField::ALIGN_VCENTER);
        data->AddChild(alias, false);
        auto balance = libzarn::CTextField::Create();
        balance->SetAlign(libzarn::ITextField::ALIGN_HCENTER);
        data->AddChild(balance, false);
        group->AddChild(data, false);
        auto action = libzarn::CTextField::Create();
        action->SetAlign(libzarn::ITextField::ALIGN_RIGHT | libzarn::ITextField::ALIGN_TOP);
        group->AddChild(action, false);
        auto strength = libzarn::CTextField::Create();
        // Hidden from the start, like the sit-out icon and the equity box below, so finding one
        // visible later means something showed it.
        strength->SetVisible(false);
        group->AddChild(strength, false);
        auto sitout = libzarn::CImage::Create();
        sitout->SetVisible(false);
        group->AddChild(sitout, false);
        auto status = libzarn::CFrameLayout::Create();
        status->SetPos(90, 5);
        group->AddChild(status, false);
        root->AddChild(group, false);
        stage.AddChild(root, false);

        auto box = libzarn::CFrameLayout::Create();
        // The box is a sibling of the seat's root, not a child, so its id must carry the same
        // number for the two to belong together.
        box->SetID(("seat" + std::to_string(n) + "EquityBox").c_str());
        box->SetVisible(false);
        box->AddChild(libzarn::CImage::Create(), false);
        // Added second because the "equityText" pattern is "1"; the image before it is "0".
        auto label = libzarn::CTextField::Create();
        label->SetFontSize(static_cast<unsigned short>(20));
        CKtvVariant tag;
        tag.Reset(CKtvVariant::Type::MAP);
        tag.AddToMap("resizeFactor", CKtvVariant(0.5f));
        label->SetTag(tag);
        box->AddChild(label, false);
        stage.AddChild(box, false);
        return root;
    }
    std::unique_ptr<Seat> MakeSeat(int n = 0, const char* common = COMMON_CONFIG)
    {
        // The common configuration goes in before Create, which needs the patterns to find the
        // objects in the tree.
        auto seat = std::make_unique<Seat>(&m_table);
        seat->SetCommonConfig(Json(common));
        // EXPECT and not ASSERT, since a fatal assertion cannot return from a function with a
        // result. After a failure the seat is still handed back. Each call adds a new tree, so
        // repeating n puts two roots with the same id on the stage.
        EXPECT_TRUE(seat->Create(AddSeatTree(n), &m_definitions));
        seat->SetLocalIndex(n);
        return seat;
    }

    // A record of client seat n (server seat n) with the status, balance and mot, in a one-seat common block.
    std::shared_ptr<Player> Record(int n, int status, const char* name = "ann", int64_t balance = 5000,
                                   int64_t mot = 0, bool hero = false)
    {
        // The index is fixed here; later changes to the same player go through Update, which keeps
        // the object a seat may already hold.
        auto player = std::make_shared<Player>(n);
        Update(*player, status, name, balance, mot, hero);
        return player;
    }
    void Update(Player& player, int status, const char* name = "ann", int64_t balance = 5000, int64_t mot = 0,
                bool hero = false)
    {
        UpdateSeatRecord(player, status, name, balance, mot, hero);
    }

    // Steps the juggler (and the stage's frame updates) in slices, as the render thread does.
    void Step(long long ms, long long slice = 50)
    {
        // Time advances in whole slices, so Step(120) runs three slices of 50 and covers 150 ms. A
        // slice has to be above 0 or the loop would not end, and ms of 0 does nothing.
        for (long long done = 0; done < ms; done += slice) {
            // Animations move first, so the frame update that follows works on their new values.
            m_window.m_juggler.AdvanceTime(slice);
            m_spStage->Lock();
            m_spStage->UpdateFrame(slice);
            m_spStage->Unlock();
        }
    }

    static std::shared_ptr<libzarn::IDisplayObject> FadeableGroup(const Seat& seat) { return seat.GetFadeableGroupObj(); }
    static std::shared_ptr<libzarn::CTextField> ActionText(const Seat& seat)
    {
        // Reads through the seat's current set of objects, so the seat must have been created
        // first.
        return seat.GetCurrentObjectsSet()->m_spActionText;
    }

    // Declared before the stage, which holds its address, so it is destroyed after it.
    CSeatsWindow m_window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> m_spStage;
    CSeatsTable m_table;
    CScopedDefaultLocalizer m_localizer;
    CKtvObject m_definitions;
};

} // namespace ktvpokertest
