#pragma once
// A seated tournament table on a test's stage with the in-the-money animations' configuration, making both as a
// seated table makes them on its layout; with the sandbox tournament that takes it through the bubble to the money.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/stage/CStage.h"

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmAssetsLoader.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

class CItmMttTable : public ktvpokerlib::CMttPokerTableLibBase {
public:
    using Parameters = ktvpokerlib::IKtvPokerTable::CPokerTableParameters;

    CItmMttTable(libzarn::CStage* pStage, Parameters params, const std::string& strConfig,
                 ktvpokerlib::IKtvPokerDBTournamentsDataTable* pTournaments,
                 ktvpokerlib::IKtvPokerDBHandHistoryTable* pHistory, ktvpokerlib::IKtvPokerTokenData* pToken)
    {
        m_pMainStage = pStage;
        m_pTokenData = pToken;
        m_uTableId = params.m_uTableId;
        m_spParameters.Reset(std::move(params));
        m_pTournamentsTable = pTournaments;
        m_pHandHistoryTable = pHistory;
        m_llCoinRainDelayMs = 1000;
        m_objModuleDef.SetParameter(ktvpokerlib::CKtvMttItmAssetsLoader::CONFIGURATION, Json(strConfig.c_str()));
        CreateCurrentTableState();
        CreateItmAnimations(pStage);
    }
    ~CItmMttTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    void ReconfigurePlayers(int32_t) override {}
    TKtvString<char> FormatMoney(int64_t nAmount, ktvpokerlib::eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }
    using CMttPokerTableLibBase::ShowModalMessageBox;
    void ShowModalMessageBox(const Str&, const Str&, int32_t, const SMessageBoxParameters::ResultFunction&,
                             const CKtvVariant::VariantVector&, const Str&, uint32_t) override
    {
    }
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData&) override { return true; }
    void Apply(const CKtvObject& message)
    {
        PushServerMessage(message);
        HandleServerMessages();
    }
    void Setting(const char* pszKey, bool bOn)
    {
        CKtvVariant changes;
        changes.AddToMap(pszKey, bOn);
        OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
    }

    // The layout's two views on the stage: the bubble's container with the skeletons "itmBubble0" and "itmBubble1"
    // and the hidden rain's container with "mttItmCoinRainTableViewSpineAnimation", each made by fnSpine (its id,
    // whether it is a bubble's).
    using SpineMaker = std::function<std::shared_ptr<libzarn::IDisplayObject>(const char*, bool)>;
    static void AddLayoutViews(libzarn::CStage* pStage, const SpineMaker& fnSpine)
    {
        auto spBubble = libzarn::CFrameLayout::Create();
        spBubble->SetID("mttItmBubbleAnimationMainAnimation");
        for (const char* pszId : {"itmBubble0", "itmBubble1"})
            spBubble->AddChild(fnSpine(pszId, true), false);
        pStage->AddChild(spBubble, false);
        auto spRain = libzarn::CFrameLayout::Create();
        spRain->SetID("mttItmCoinRainTableView");
        spRain->SetVisible(false);
        spRain->AddChild(fnSpine("mttItmCoinRainTableViewSpineAnimation", false), false);
        pStage->AddChild(spRain, false);
    }

    // Tournament 9200 + n with its table n ("t<n>@game.localhost/1", hands "mh{hid}@game.localhost/<n>" from
    // n00001, instance "mt00<n>"), n of two digits.
    static uint64_t Tournament(int n) { return 9200u + static_cast<uint64_t>(n); }
    static std::string Instance(int n) { return "mt00" + std::to_string(n); }
    static std::string TableJid(int n) { return "t" + std::to_string(n) + "@game.localhost/1"; }
    static std::string HandJid(int n) { return "mh{hid}@game.localhost/" + std::to_string(n); }
    static Parameters Seated(int n)
    {
        Parameters params;
        params.m_uTournamentId = Tournament(n);
        params.m_uTableId = static_cast<uint32_t>(n);
        params.m_strInstance = Instance(n).c_str();
        params.m_strResumeInstance = Instance(n).c_str();
        params.m_strTableJid = TableJid(n).c_str();
        return params;
    }
    // Three players at table n; the hero folds two hands. The first ends on the bubble, the second in the money.
    static std::string BubbleScript(int n, const std::string& strOwner, const std::string& strHeroJid)
    {
        const std::string strN = std::to_string(n);
        return R"({"owner":")" + strOwner + R"(","script":{"hero":")" + strHeroJid + R"(","kind":"mtt","instance":")" +
               Instance(n) + R"(","seed":5,"tournament":{"id":)" + std::to_string(Tournament(n)) +
               R"(,"name":"Bubble Sunday","buyIn":1000,"seats":3,"startStack":10000,)"
               R"("levels":[[100,200,0,99]],"prizes":["50.00","30.00"]},)"
               R"("table":{"tableId":)" + strN + R"(,"jid":")" + TableJid(n) + R"(","handJid":")" + HandJid(n) +
               R"(","firstHid":)" + strN + R"(00001,"heroSeat":1,"actSec":15},)"
               R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
               R"({"seat":2,"name":"Bruno","avatar":7}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":120000},)"
               R"("hands":[{"dealer":0,"pre":["0:fold","1:hero"],"expectHero":["fold"],"pause":["end"],"tour":[)"
               R"({"at":"end","tags":["inmoneystatus"],"payLoad":{"inthemoney":false,"onthebubble":true}}]},)"
               R"({"dealer":1,"pre":["1:hero","2:fold"],"expectHero":["fold"],"pause":["end"],"tour":[)"
               R"({"at":"end","tags":["inmoneystatus"],"payLoad":{"inthemoney":true,"onthebubble":false}}]}],)"
               R"("afterScript":"end"}})";
    }
};

} // namespace ktvpokertest
