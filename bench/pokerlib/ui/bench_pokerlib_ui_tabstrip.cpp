// The tables tab strip on its hot paths, each against a bare loop in the same run. First: the table state of one
// of four table tabs changes (a four-card hand, the hero in play), so its tab is looked up by instance and its
// four card images get their textures; the bare loop reads the hero's four cards from the table's state and sets
// the textures they name on the same images (goal 3x). A tab shows the hand the table holds now, so the cards are
// read from the state on each change: a bare loop with the names made beforehand would leave that out. Second:
// all eight tabs (home and seven tables) are redrawn, against eight colour and visibility sets on the slot objects
// and, on the seven table tabs, the four card images given the texture of their card unless they show it already
// (goal 3x): the strip redraws its tabs when a card deck arrives, so the cards are part of the redraw a bare loop
// has to match.

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableCommonData.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/ui/tabs/CAdvTablesTabControl.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

class CDealtSeat : public ktvpokerlib::CKtvPokerTablePlayerContainer {
public:
    bool IsPreFlopCardsDealt() const override { return true; }
};

class CState : public ktvpokerlib::CKtvPokerDataTableState {
public:
    SeatPtr GetLocalPlayerData() const override { return m_spHero; }
    int32_t GetHandCardsCount() const override { return 4; }
    SeatPtr m_spHero;
};

class CTable : public ktvpokertest::CFakeTableModule {
public:
    explicit CTable(const std::string& strInstance) : CFakeTableModule("ktvPokerCashTable")
    {
        Parameters params;
        params.m_strInstance = strInstance.c_str();
        params.m_nCashGameId = 12;
        Initialize(nullptr, &params);
        m_state.m_spHero = std::make_shared<ktvpokerlib::CKtvPokerTableDataPlayerState>(0);
        ktvpokerlib::CKtvPokerTableCommonData data;
        data.AssignFromArray(
            Json(R"(["a|b|c",[1,1,1],[1,1,1],[0,0,0],[],"","","",0,1,0,0,0,1,[3,4,5],20,0,10,0])").AsVector());
        m_state.m_spHero->UpdateCommonData("deal", data, 1, "b", true);
        m_state.m_spHero->UpdateCards({"As", "Kd", "Qh", "Jc"});
    }
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    bool GetPlayerContainer(int nSeat, std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>& spOut) override
    {
        spOut = nSeat == 0 ? m_spSeat : nullptr;
        return spOut != nullptr;
    }
    CState m_state;
    std::shared_ptr<CDealtSeat> m_spSeat = std::make_shared<CDealtSeat>();
};

class CTables : public ktvpokertest::CFakeTablesManager {
public:
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const TKtvString<char>& strInstance) override
    {
        for (const auto& spTable : m_vecTables) {
            if (spTable->GetTableInstance() == strInstance)
                return spTable;
        }
        return nullptr;
    }
    std::vector<std::shared_ptr<CTable>> m_vecTables;
};

std::string Layout()
{
    std::string strSlots;
    for (int n = 0; n < 8; ++n) {
        const std::string strId = "tabsItem" + std::to_string(n);
        std::string strCards;
        for (int c = 0; c < 5; ++c)
            strCards += std::string(c ? "," : "") + R"({"type": "image", "id": ")" + strId + "Card" +
                        std::to_string(c) + R"(", "width": 10, "height": 14})";
        strSlots += std::string(n ? "," : "") + R"({"type": "quad", "id": ")" + strId +
                    R"(", "width": 50, "height": 50, "children": [
            {"type": "animation", "width": 50, "height": 50, "delays": [50, 50],
             "children": [{"type": "quad", "width": 50, "height": 50}, {"type": "quad", "width": 50, "height": 50}]},
            {"type": "image", "width": 20, "height": 20},
            {"type": "group", "width": 50, "height": 20, "children": [)" +
                    strCards + R"(]}, {"type": "quad", "width": 20, "height": 10}]})";
    }
    return R"({"type": "group", "id": "tabs", "width": 100, "height": 600, "tag": {"tabSizeNormal": {"width": 50},
        "cardsLeftMarginsOmaha": [{"x": 1}, {"x": 2}, {"x": 3}, {"x": 4}]}, "children": [)" +
           strSlots + "]}";
}

struct SStrip {
    ktvpokertest::CPayloadRecordingWindow window;
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    CTables tables;
    std::shared_ptr<ktvpokerlib::CAdvTablesTabControl> strip;
    std::vector<libzarn::CImage*> cards;
    std::vector<libzarn::CImage*> tableCards;
    std::vector<libzarn::IDisplayObject*> slots;

    SStrip()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerTablesManager::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&tables);
            return true;
        });
        stage->SetSize(1280, 720);
        stage->AddChild(pBoss->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(Json(Layout())),
                        false);
        strip = std::make_shared<ktvpokerlib::CAdvTablesTabControl>();
        strip->Create(stage->GetDisplayObjectPtr("tabs"), nullptr);
        for (int n = 1; n < 8; ++n) {
            tables.m_vecTables.push_back(std::make_shared<CTable>("t" + std::to_string(n)));
            strip->AddPokerTableItem(tables.m_vecTables.back().get(), n == 1, false);
        }
        for (int n = 0; n < 8; ++n)
            slots.push_back(stage->GetDisplayObject("tabsItem" + std::to_string(n)));
        for (int c = 0; c < 4; ++c)
            cards.push_back(dynamic_cast<libzarn::CImage*>(stage->GetDisplayObject("tabsItem2Card" + std::to_string(c))));
        for (int n = 1; n < 8; ++n) {
            for (int c = 0; c < 4; ++c)
                tableCards.push_back(dynamic_cast<libzarn::CImage*>(
                    stage->GetDisplayObject("tabsItem" + std::to_string(n) + "Card" + std::to_string(c))));
        }
    }
    ~SStrip() { CKtvPokerLibApplicationFactory::SetServiceQuery({}); }
};

void TableStateChanged(benchmark::State& state)
{
    SStrip s;
    const TKtvString<char> strInstance = "t2";
    const ktvpokerlib::CKtvPokerDataTableState::SeatPtr spHero = s.tables.m_vecTables[1]->m_state.m_spHero;
    std::string strName;
    ktvbench::RunPaired(
        state, [&] { s.strip->NotifyItemTableStateChanged(strInstance); },
        [&] {
            s.stage->Lock();
            for (size_t c = 0; c < 4; ++c) {
                strName.assign("d1/card-").append(spHero->GetHandCardAt(c).c_str());
                s.cards[c]->SetTexture(strName);
            }
            s.stage->Unlock();
        },
        [] {});
}

void SetupAllTabs(benchmark::State& state)
{
    SStrip s;
    const CKtvVariant none;
    bool bFlip = false;
    // The names the strip gave the card images: the bare loop keeps them.
    s.strip->OnMessage(nullptr, ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED, none);
    std::vector<std::string> vecNames(s.tableCards.size());
    for (size_t n = 0; n < s.tableCards.size(); ++n)
        s.tableCards[n]->GetTextureName(vecNames[n]);
    std::string strCurrent;
    ktvbench::RunPaired(
        state, [&] { s.strip->OnMessage(nullptr, ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED, none); },
        [&] {
            s.stage->Lock();
            bFlip = !bFlip;
            for (libzarn::IDisplayObject* pSlot : s.slots) {
                pSlot->SetColor(libzarn::SColor(bFlip ? 0xCC333333u : 0xCC777777u));
                pSlot->SetVisible(true);
            }
            for (size_t n = 0; n < s.tableCards.size(); ++n) {
                libzarn::CImage* pCard = s.tableCards[n];
                pCard->GetTextureName(strCurrent);
                if (strCurrent != vecNames[n])
                    pCard->SetTexture(vecNames[n]);
            }
            s.stage->Unlock();
        },
        [] {});
}

} // namespace

BENCHMARK(TableStateChanged)->Name("tabstrip_table_state_changed_4_cards")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SetupAllTabs)->Name("tabstrip_setup_items_8_tabs")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv,
                                  {{"tabstrip_table_state_changed_4_cards", 3.0}, {"tabstrip_setup_items_8_tabs", 3.0}});
}
