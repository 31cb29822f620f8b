// The identity creation view's avatar grid provider refilling recycled rows, against a bare loop in the same run.
// One turn refills 64 rows (256 avatars) of four cells with all five patterns (frame, avatar, "new", "locked",
// selected frame) through GetDisplayObject with the row recycled; the bare loop does the same index-path lookups
// in each cell (four: the normal frame is not looked up beside a selected one) and the same setters on the same
// row objects with the records at hand (goal 1.3x).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/displayobject/CKtvPokerAvatar.h"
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

void avatar_grid_recycled_rows(benchmark::State& state)
{
    SGrid grid;
    ktvbench::RunPaired(state, [&] { grid.Provided(); }, [&] { grid.Bare(); });
}
BENCHMARK(avatar_grid_recycled_rows)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"avatar_grid_recycled_rows", 1.3}});
}
