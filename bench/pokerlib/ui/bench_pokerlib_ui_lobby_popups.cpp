// The sit-and-go buy-in popup against a bare baseline in the same run:
// - a refresh of the count buttons (a table module ready) with a specific tables limit of 10,000 of which three
//   tables fit, against the same refresh with a specific limit of 4 (goal 2x: the limit is a server number and
//   the refresh asks the tables manager at most once per count button).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/SngBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using ktvpokerlib::CKtvPokerSngBuyInPopup;

CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// A window that drops what the popup posts, so that long runs do not grow a record.
class CQuietWindow : public ktvtest::CRecordingWindow {
public:
    CQuietWindow() : CRecordingWindow(libzarn::TSize<int>(320, 240)) {}
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
};

// An open popup of a nine-player queue paid with cash, over the fake tables manager.
struct SPopup {
    std::shared_ptr<ktvpokertest::CSngBuyInDatabase> spDatabase =
        std::make_shared<ktvpokertest::CSngBuyInDatabase>();
    ktvpokertest::CFakeTablesManager manager;
    CQuietWindow window;
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    std::unique_ptr<CKtvPokerSngBuyInPopup> upPopup;

    SPopup()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CCheckBox2::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, ktvpokerlib::CCheckBox2::CreateWithInit);
        spDatabase->m_queues.Update(Json(R"({"sngid":31,"rules":{"buyIn":1100,"rake":100,"stack":1500,
            "levelLength":300,"minimumPlayers":9,"type":"NL","tournamentTags":["sng9"]}})"),
                                    "rules");
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerTablesManager::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&manager);
            return true;
        });
        manager.m_nSpecificFits = 3;
        spStage->SetSize(320, 240);
        auto spContainer = pCreator->CreateDisplayObjectFromDefWithChildren(Json(ktvpokertest::SngBuyInDefinition("sng")));
        spStage->AddChild(spContainer, true);
        upPopup = std::make_unique<CKtvPokerSngBuyInPopup>();
        upPopup->Create(spContainer, nullptr);
        upPopup->Open(31, CKtvPokerSngBuyInPopup::POPUP_LAYOUT_LOBBY);
    }
    ~SPopup()
    {
        upPopup.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    void Refresh(int32_t nSpecificLimit)
    {
        manager.m_nSpecificLimit = nSpecificLimit;
        for (int i = 0; i < 100; ++i)
            upPopup->OnMessage(nullptr, CKtvPokerSngBuyInPopup::ZRM_KTVPOKERLIB_TABLE_MODULE_READY, CKtvVariant());
    }
};

void BM_CountButtonsLargeSpecificLimit(benchmark::State& state)
{
    SPopup popup;
    ktvbench::RunPaired(state, [&] { popup.Refresh(10000); }, [&] { popup.Refresh(4); });
}
BENCHMARK(BM_CountButtonsLargeSpecificLimit)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_CountButtonsLargeSpecificLimit", 2.0}});
}
