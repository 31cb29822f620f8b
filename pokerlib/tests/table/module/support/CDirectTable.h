#pragma once
// A table module driven directly by a test on a stage of a window with a juggler the test steps: its data state's
// hand record, pots, bets and flags scripted (the seats' records come from real messages), its pots, seats, board
// and message box made by the test, and what it posted to itself handed back to it on the test's thread.

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokertest {

class CJugglerWindow : public CPayloadRecordingWindow {
public:
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& spTarget, int nId,
                                  const CKtvVariant& payload) override
    {
        CPayloadRecordingWindow::PostDisplayObjectMessage(spTarget, nId, payload);
        std::lock_guard<std::mutex> lock(m_mutexPending);
        m_vecPending.emplace_back(nId, payload);
        m_vecPosted.push_back({spTarget, nId, payload});
    }
    // A message as its display object posted it.
    struct SPosted {
        std::weak_ptr<libzarn::IDisplayObject> wpSender;
        int nId;
        CKtvVariant payload;
    };
    // The messages posted since the last call, with their senders, in order (kept apart from TakeMessages).
    std::vector<SPosted> TakePosted()
    {
        std::lock_guard<std::mutex> lock(m_mutexPending);
        return std::exchange(m_vecPosted, {});
    }
    // The messages posted since the last call, in order.
    std::vector<std::pair<int, CKtvVariant>> TakeMessages()
    {
        std::lock_guard<std::mutex> lock(m_mutexPending);
        return std::exchange(m_vecPending, {});
    }

    bool SetTitle(const char* pszTitle) override
    {
        m_strTitle = pszTitle;
        return true;
    }

    mutable libzarn::CJuggler m_juggler;
    std::string m_strTitle;

private:
    std::mutex m_mutexPending;
    std::vector<std::pair<int, CKtvVariant>> m_vecPending;
    std::vector<SPosted> m_vecPosted;
};

// The hand record, pots, bets and flags a test gives; the seats' records are the real state's.
class CScriptedTableState : public ktvpokerlib::CKtvPokerDataTableState {
public:
    TagPtr GetTagData() const override { return m_spTag; }
    const CKtvVariant::VariantVector& GetPots() const override { return m_vecScriptedPots; }
    int64_t GetTotalMot() const override { return m_nScriptedTotalMot; }
    int32_t GetGameVariant() const override { return m_nScriptedVariant; }
    int32_t GetTableType() const override { return m_nScriptedTableType; }
    bool ShouldPlayVortanSoundOnAllIn() const override { return m_bScriptedVortan; }
    bool IsAllPlayersActionsForHandFinished() const override { return m_bScriptedAllActed; }
    int32_t GetMTTBackgroundId() const override { return m_nScriptedMttBackground; }

    // A hand record of the kind from its data array (JSON), with the hero at server seat 1.
    void SetTag(const std::string& strKind, const char* pszData)
    {
        m_spTag = std::make_shared<ktvpokerlib::CKtvPokerTableTagData>(strKind.c_str(), Parse(pszData).AsVector(), 1);
    }
    void SetPots(const char* pszPots) { m_vecScriptedPots = Parse(pszPots).AsVector(); }

    static CKtvVariant Parse(const char* pszJson)
    {
        CKtvVariant value;
        ktvdefparser::CKtvDefinitionParser2 parser(pszJson, static_cast<int>(std::strlen(pszJson)), {}, {});
        parser.ParseJson(value);
        return value;
    }

    TagPtr m_spTag;
    CKtvVariant::VariantVector m_vecScriptedPots;
    int64_t m_nScriptedTotalMot = 0;
    int32_t m_nScriptedVariant = 0;
    int32_t m_nScriptedTableType = 0;
    bool m_bScriptedVortan = false;
    bool m_bScriptedAllActed = false;
    int32_t m_nScriptedMttBackground = 0;
};

class CDirectTable : public ktvpokerlib::CKtvPokerTableBase {
public:
    using Base = ktvpokerlib::CKtvPokerTableBase;

    CDirectTable(libzarn::CStage* pStage, Parameters params = {})
    {
        m_pMainStage = pStage;
        m_uTableId = params.m_uTableId;
        m_spParameters.Reset(std::move(params));
    }
    ~CDirectTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }

    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    bool IsReplayerTable() override { return m_bReplayer; }
    void ShowSNGBuyInPopup(bool bShow) override { m_vecBuyInPopups.push_back(bShow); }
    void ReconfigurePlayers(int32_t nSeatsCount) override { m_vecReconfigured.push_back(nSeatsCount); }
    // Amounts as "$<n>", the formats asked recorded.
    TKtvString<char> FormatMoney(int64_t nAmount, ktvpokerlib::eMoneyFormat eFormat, eSpecialChipsFormat eSpecial) override
    {
        m_vecMoneyFormats.emplace_back(static_cast<int>(eFormat), static_cast<int>(eSpecial));
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }

    void Setting(const char* pszKey, const CKtvVariant& value)
    {
        CKtvVariant changes;
        changes.Reset(CKtvVariant::Type::MAP);
        changes.AddToMap(pszKey, value);
        m_settingsCache.Update(&changes);
    }
    ktvpokerlib::CKtvPokerTableChipStackPotBase& AddPot()
    {
        m_vecPots.push_back(std::make_shared<ktvpokerlib::CKtvPokerTableChipStackPotBase>());
        return *m_vecPots.back();
    }
    void AddSeat(const std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>& spSeat)
    {
        m_vecPlayerContainers.push_back(spSeat);
    }
    void SetBoard(const std::shared_ptr<ktvpokerlib::CKtvPokerTableCardsContainer>& spBoard) { m_spBoardCards = spBoard; }
    void SetTotalPotLabel(const std::shared_ptr<libzarn::IDisplayObject>& spLabel)
    {
        m_spTotalPotLabel = spLabel;
        m_pTotalPotText = spLabel ? static_cast<libzarn::ITextField*>(
                                        spLabel->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                  : nullptr;
    }
    void MakeMsgBox(libzarn::CStage* pStage)
    {
        pStage->Lock();
        CreateModalMsgBoxUIObject(pStage, nullptr);
        pStage->Unlock();
    }
    ktvpokerlib::CKtvFullScreenMsgBox* Box() const { return m_spFullScreenMsgBox.get(); }

    CScriptedTableState m_state;
    bool m_bReplayer = false;
    std::vector<bool> m_vecBuyInPopups;
    std::vector<int32_t> m_vecReconfigured;
    std::vector<std::pair<int, int>> m_vecMoneyFormats;
    using Base::HandleTableEvent;
    using Base::m_bLeftServer;
    using Base::m_bPlayVortanAllInSound;
    using Base::m_nHeroFaceDownMode;
    using Base::m_nRabbitHuntDisplayMs;
    using Base::m_nWinningsDelayMs;
    using Base::m_spBackgroundCtrl;
    using Base::m_spOneWindowModeManager;
    using Base::m_uSavedHandId;
    using Base::m_uTableId;
    using Base::m_uTimeLimitWarningThreshold;
    using Base::m_bRabbitHuntDisabled;
};

// A window, a stage on it and the display-object creator, for one test.
class CDirectTableStage {
public:
    // Under a running framework its own creator is used (bOwnCreator false).
    explicit CDirectTableStage(bool bOwnCreator = true) : m_bOwnCreator(bOwnCreator)
    {
        if (m_bOwnCreator)
            libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1000, 600);
    }
    ~CDirectTableStage()
    {
        m_spStage.reset();
        if (m_bOwnCreator)
            libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }
    CDirectTableStage(const CDirectTableStage&) = delete;
    CDirectTableStage& operator=(const CDirectTableStage&) = delete;

    libzarn::CStage* Stage() const { return m_spStage.get(); }
    std::shared_ptr<libzarn::IDisplayObject> Add(const char* pszJson)
    {
        auto spObject = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            CScriptedTableState::Parse(pszJson));
        if (spObject)
            m_spStage->AddChild(spObject, false);
        return spObject;
    }
    // Hands every message the table posted since the last call back to it, in order; answers the ids handed.
    std::vector<int> Deliver(ktvpokerlib::CKtvPokerTableBase& table)
    {
        std::vector<int> vecIds;
        for (auto& [nId, payload] : m_window.TakeMessages()) {
            vecIds.push_back(nId);
            table.OnMessage(m_spStage.get(), nId, payload);
        }
        return vecIds;
    }
    void Advance(long long llMs) { m_window.m_juggler.AdvanceTime(llMs); }
    // Runs one frame of the stage, then hands the table every message its objects posted, each from its sender
    // (timers and clicks as the window would deliver them); answers the ids handed.
    std::vector<int> RunFrame(ktvpokerlib::CKtvPokerTableBase& table)
    {
        m_spStage->UpdateFrame(16);
        std::vector<int> vecIds;
        for (auto& posted : m_window.TakePosted())
            if (const auto spSender = posted.wpSender.lock()) {
                vecIds.push_back(posted.nId);
                table.OnMessage(spSender.get(), posted.nId, posted.payload);
            }
        return vecIds;
    }

    CJugglerWindow m_window;

private:
    const bool m_bOwnCreator;
    std::shared_ptr<libzarn::CStage> m_spStage;
};

} // namespace ktvpokertest
