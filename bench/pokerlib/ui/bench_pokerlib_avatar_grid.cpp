// The identity creation view's avatar grid provider refilling recycled rows, against a bare loop in the same run.
// One turn refills 64 rows (256 avatars) of four cells with all five patterns (frame, avatar, "new", "locked",
// selected frame) through GetDisplayObject with the row recycled; the bare loop does the same index-path lookups
// in each cell (four: the normal frame is not looked up beside a selected one) and the same setters on the same
// row objects with the records at hand (goal 1.3x).
// A list view of three visible rows scrolls the 64 rows one row (40 pixels) per frame, down to the end and back;
// its baseline is the same list over a provider that hands the recycled row back unchanged (goal 1.3x a frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateViewListViewDataProvider.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Provider = ktvpokerlib::CKtvPokerLobbyIdentityCreateViewListViewDataProvider;
using Record = ktvpokerlib::_SAvatarDataRecord_;
constexpr int ROWS = 64;

CKtvVariant Json(const std::string& strText)
{
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

std::string Row()
{
    const std::string strCell = R"({"type": "group", "children": [{"type": "quad"}, {"type": "ktvpokeravatar"},
        {"type": "group"}, {"type": "group"}, {"type": "group"}]})";
    return R"({"type": "group", "itemChildrenPatters": {"avatarFrameNormal": "0", "avatar": "1", "labelNew": "2",
        "labelLocked": "3", "avatarFrameSelected": "4"}, "children": [)" +
           strCell + "," + strCell + "," + strCell + "," + strCell + "]}";
}

// The boss's display-object creator with the avatar type, in place before the provider takes it.
struct SCreator {
    SCreator()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
    }
};

struct SGrid {
    SCreator creator;
    Provider provider;
    std::vector<Record> records;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> rows;
    const TKtvString<char> patterns[5] = {"0", "1", "2", "3", "4"};

    SGrid()
    {
        const CKtvVariant definitions = Json(R"({"defCreateIdentityViewListItemLandscape": )" + Row() + "}");
        provider.Initialize(CKtvObject(&definitions.AsMap()));
        for (int n = 0; n < ROWS * 4; ++n)
            records.push_back({501 + n % 24, n % 5 == 0, n % 7 == 0});
        provider.SetAvatarsList(&records);
        provider.SetCurrentAvatarId(503);
        for (int n = 0; n < ROWS; ++n)
            rows.push_back(provider.GetDisplayObject(n, nullptr));
    }
    void Provided()
    {
        for (int n = 0; n < ROWS; ++n)
            benchmark::DoNotOptimize(provider.GetDisplayObject(n, rows[static_cast<size_t>(n)]));
    }
    void Bare()
    {
        for (int n = 0; n < ROWS; ++n) {
            libzarn::IDisplayObject* pRow = rows[static_cast<size_t>(n)].get();
            for (int c = 0; c < 4; ++c) {
                const Record& record = records[static_cast<size_t>(n * 4 + c)];
                const std::shared_ptr<libzarn::IDisplayObject> spCell = pRow->GetChildAt(c);
                std::shared_ptr<libzarn::IDisplayObject> aParts[5];
                // The normal frame is not looked up while a selected frame exists.
                for (int p = 1; p < 5; ++p)
                    aParts[p] = libzarn::CDisplayObject::GetChildByIndexPattern(spCell.get(), patterns[p]);
                if (auto* pAvatar = dynamic_cast<ktvpokerlib::CKtvPokerAvatar*>(aParts[1].get()))
                    pAvatar->SetAvatarId(record.nAvatarId);
                aParts[2]->SetVisible(record.bNew);
                aParts[3]->SetVisible(record.bLocked);
                aParts[4]->SetVisible(record.nAvatarId == 503);
                spCell->SetVisible(true);
            }
            pRow->SetVisible(true);
        }
    }
};

// The grid's provider that hands a recycled row back as it is: the list's own cost of a scrolled frame.
class CUnchangedRowsProvider : public Provider {
public:
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override
    {
        return recycled ? recycled : Provider::GetDisplayObject(nPosition, recycled);
    }
};

// A list of three visible rows over a provider of the 256 avatars.
template <typename TProvider>
struct SScrolledList {
    SCreator creator;
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(400, 300)};
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    std::shared_ptr<libzarn::CListView> list = libzarn::CListView::Create();
    std::shared_ptr<TProvider> provider = std::make_shared<TProvider>();
    std::vector<Record> records;
    int nRow = 0;
    int nDirection = 1;

    SScrolledList()
    {
        const CKtvVariant definitions =
            Json(R"({"defCreateIdentityViewListItemLandscape": {"type": "group", "width": 200, "height": 40,
                "layout_size": [200, 40], )" + Row().substr(std::string(R"({"type": "group", )").size()) + "}");
        provider->Initialize(CKtvObject(&definitions.AsMap()));
        for (int n = 0; n < ROWS * 4; ++n)
            records.push_back({501 + n % 24, n % 5 == 0, n % 7 == 0});
        provider->SetAvatarsList(&records);
        provider->SetCurrentAvatarId(503);
        stage->SetSize(400, 300);
        stage->AddChild(list, false);
        list->SetDataProvider(provider);
        using MC = libzarn::CMeasureConstraint;
        list->Measure(MC::Make(200, MC::EXACTLY), MC::Make(120, MC::EXACTLY));
        list->Layout(0, 0, 200, 120);
        list->UpdateFrame(16);
    }
    // One frame: a row further, turning at either end.
    void Frame()
    {
        if (nRow + nDirection < 0 || nRow + nDirection > ROWS - 3)
            nDirection = -nDirection;
        nRow += nDirection;
        list->ScrollListViewItemsBy(-40 * nDirection, false, true);
        list->UpdateFrame(16);
    }
};

void avatar_grid_list_scroll(benchmark::State& state)
{
    SScrolledList<Provider> grid;
    SScrolledList<CUnchangedRowsProvider> unchanged;
    ktvbench::RunPaired(state, [&] { grid.Frame(); }, [&] { unchanged.Frame(); });
}
BENCHMARK(avatar_grid_list_scroll)->UseManualTime();

void avatar_grid_recycled_rows(benchmark::State& state)
{
    SGrid grid;
    ktvbench::RunPaired(state, [&] { grid.Provided(); }, [&] { grid.Bare(); });
}
BENCHMARK(avatar_grid_recycled_rows)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"avatar_grid_recycled_rows", 1.3}, {"avatar_grid_list_scroll", 1.3}});
}
