// Fuzzes what reaches the loyalty views and the casino tile from the server: the first byte chooses the input, the
// rest is JSON.
//   0  loyalty records: {"records": loyalty maps}, each fed to the real loyalty table (the badge recomputes its
//      progress from it) and straight into the brief-info popup
//   1  playthrough bonuses: {"bonuses": entries as "getbonuses" and "bonusupdate" carry them}, fed to the real
//      playthrough-bonus table and rendered by the popup
//   2  casino game ids: {"ids": texts}, each set on an open casino tile
// Checks: no abort or undefined behaviour; every progress, bar width and marker position is finite in [0, 1]; an
// icon file lies directly in "cache:app:/assets/table/cip/" and never names "..".

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/ui/loyalty/support/BriefInfoPopupLayout.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltyTestDatabase.h"
#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"
#include "pokerlib/ui/loyalty/CKtvLoyaltyProgress.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup;
using ktvpokerlib::CKtvPokerTableCIPWidgetCtrl;

// The run functions and helpers below report through this one object: a condition that must hold,
// then the text that names the rule.
const CFuzzCheck Check("ui loyalty widgets");
// Doubles as the id of the popup's root and as the prefix of its children's ids, so CheckPopup
// looks up "loyaltyBriefInfoPopup" + "CurrentProgressBar" and so on.
constexpr const char* POPUP = "loyaltyBriefInfoPopup";
// The trailing slash belongs to the rule: RunCasinoIds tests for this prefix and then looks for a
// further '/' from its length on.
constexpr const char* FOLDER = "cache:app:/assets/table/cip/";

// Keeps what is posted, so that the views' own messages are handed back to them.
class CQueueWindow : public ktvtest::CRecordingWindow {
public:
    CQueueWindow() : CRecordingWindow(libzarn::TSize<int>(320, 240)) {}
    // The empty body drops a posted message, so RunLoyalty calls OnMessage itself for the updates
    // the popup has to handle.
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    // Mutable because the const GetJuggler hands out a non-const pointer to it.
    mutable libzarn::CJuggler m_juggler;
};

// Returns a reference into the input, or to the shared empty vector when the key is missing or
// holds another type, so callers can loop without a test. The input must outlive the reference.
const CKtvVariant::VariantVector& Vector(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(input, pszKey);
    return dbread::IsVector(pValue) ? pValue->AsVector() : CKtvVariant::ms_vecEmpty;
}

// Turns a JSON text into display objects and puts them on the stage, where callers then find them
// by id. It needs the objects creator that LLVMFuzzerInitialize sets, and returns null when the
// creator builds nothing.
std::shared_ptr<libzarn::IDisplayObject> AddTree(libzarn::CStage& stage, const std::string& strDefinition)
{
    const CKtvVariant definition =
        CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strDefinition.data()), strDefinition.size());
    std::shared_ptr<libzarn::IDisplayObject> spTree =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(definition);
    if (spTree)
        stage.AddChild(spTree, true);
    return spTree;
}

// Both ends are allowed: 0 and 1 pass, 1.01 fails. NaN and the infinities fail at isfinite, before
// the comparisons.
bool InUnitRange(float fValue)
{
    return std::isfinite(fValue) && fValue >= 0.0f && fValue <= 1.0f;
}

// Reads the width fraction when bWidth is set, otherwise the left margin that positions a marker.
// An id that is not on the stage, or an object without layout parameters, is passed over without a
// report, so a misspelled id would switch its check off silently.
void CheckFraction(libzarn::CStage& stage, const std::string& strId, bool bWidth)
{
    libzarn::IDisplayObject* pObject = stage.GetDisplayObject(strId);
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (pParams)
        Check(InUnitRange(bWidth ? pParams->m_fWidthFraction : pParams->m_fMarginValueLeft), strId.c_str());
}

// Runs after each record, because a bad value may come from the mix of the new record with what
// earlier ones left in the popup. The suffixes have to match the definition's ids letter for
// letter.
void CheckPopup(libzarn::CStage& stage, CKtvPokerLoyaltyBriefInfoPopup& popup)
{
    const std::string strId(POPUP);
    CheckFraction(stage, strId + "CurrentProgressBar", true);
    CheckFraction(stage, strId + "CurrentPointsProgressIndicator", false);
    CheckFraction(stage, strId + "PlaythoughBonusProgress", true);
    for (int i = 0; i < 4; ++i)
        CheckFraction(stage, strId + "ContainerStepPrize" + std::to_string(i), false);
    // Either widget may be absent, which is accepted here. Progress has both bounds, while the
    // level is only held to be not negative.
    for (ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl* pWidget : {popup.GetCurrentLevelWidget(), popup.GetNextLevelWidget()})
        if (pWidget)
            Check(InUnitRange(pWidget->GetProgress()) && pWidget->GetLevel() >= 0, "embedded widget out of range");
}

void RunLoyalty(libzarn::CStage& stage, const CKtvVariant& input, bool bBonuses)
{
    // Declared outside the inner block so that the popup, its definitions and the tree reference
    // are gone before the environment with its database is torn down.
    ktvpokertest::CLoyaltyEnvironment env;
    {
        const auto spTree = AddTree(stage, ktvpokertest::BriefInfoPopupDefinition(R"([{"available": true}])"));
        CKtvObject definitions;
        CKtvVariant configuration;
        // The input picks the flag, so the same records can be run under both values. It has to be
        // in the definitions before Create receives them.
        configuration.AddToMap("useLoyalty2026", dbread::Bool(dbread::Find(input, "newer")));
        definitions.SetParameter("defLoyalty2026BriefInfoPopupConfiguration", configuration);
        CKtvPokerLoyaltyBriefInfoPopup popup;
        // The popup's definition is fixed and only the flag above varies, so a refusal here counts
        // as a failure and not as a rejected input.
        Check(popup.Create(stage.GetDisplayObjectPtr(std::string(POPUP)), &definitions), "Create refused");
        popup.Show(true);
        ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl* pBadge = popup.GetCurrentLevelWidget();
        Check(pBadge != nullptr, "no current-level widget");
        // Tested again after the Check, so that the calls below do not depend on what Check does
        // with a failure.
        if (pBadge) {
            pBadge->SetProgressVisibility(true);
            pBadge->SetAutomaticProgressUpdate(true);
            pBadge->SetAutomaticLevelUpdate(true);
        }
        for (const std::shared_ptr<CKtvVariant>& spRecord : Vector(input, bBonuses ? "bonuses" : "records")) {
            // List entries are shared pointers and are dereferenced below, so an empty one is
            // skipped.
            if (!spRecord)
                continue;
            if (bBonuses) {
                CKtvVariant payload;
                // Wraps a single entry in a list of its own. Three bonuses thus give three
                // updates, three messages and three passes of CheckPopup, and a failure points at
                // one entry.
                payload.AddToMap("bonuses", CKtvVariant(CKtvVariant::VariantVector{spRecord}));
                env.m_db.m_bonuses.Update(payload, dbread::Bool(dbread::Find(input, "push")));
                // The message carries no data, so the table has to be updated first: the popup can
                // take the new bonus only from there.
                popup.OnMessage(nullptr, CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED,
                                CKtvVariant());
            } else {
                // No value is a valid answer for a record without usable progress; a value that is
                // given must lie in [0, 1]. This tests the calculation alone, before the record
                // reaches the table or a view.
                const std::optional<float> progress = ktvpokerlib::CKtvLoyaltyProgress::WidgetProgress(*spRecord);
                Check(!progress || InUnitRange(*progress), "widget progress out of range");
                // The record goes in by two routes: through the table and an update message
                // without data, then directly through ShowLoyaltyData, which receives it as it
                // came from the input.
                env.Loyalty().Update(*spRecord);
                popup.OnMessage(nullptr, CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOYALTY_UPDATED,
                                CKtvVariant());
                popup.ShowLoyaltyData(*spRecord);
            }
            CheckPopup(stage, popup);
        }
        popup.Show(false);
    }
}

void RunCasinoIds(libzarn::CStage& stage, const CKtvVariant& input)
{
    // The services hold a pointer to this fake, so it is declared before them and outlives them.
    // The tile comes last and is destroyed while the services are still installed.
    ktvpokertest::CFakeCIPService cip;
    ktvpokertest::CScopedWidgetServices services(&cip, nullptr);
    // The patterns are index paths into the children: "0" and "1" are the two images, "2" is the
    // group, and "2/0" is the text inside that group. Reordering the children means changing the
    // paths as well.
    const auto spTree = AddTree(stage, R"({"type": "group", "id": "tile", "width": 60, "height": 60,
        "tag": {"childrenPatterns": {"imageGameIcon": "0", "imageNewLabel": "1", "containerFreeSpinsCounter": "2",
          "textFreeSpinsCounter": "2/0"}}, "children": [{"type": "image"}, {"type": "image"},
        {"type": "group", "children": [{"type": "text"}]}]})");
    CKtvPokerTableCIPWidgetCtrl tile;
    Check(tile.Create(stage.GetDisplayObjectPtr(std::string("tile")), nullptr), "Create refused");
    for (const std::shared_ptr<CKtvVariant>& spId : Vector(input, "ids")) {
        if (!spId || spId->GetType() != CKtvVariant::Type::STRING)
            continue;
        const TKtvString<char>& strId = spId->AsString();
        // The id's length supplies the game's other two values, so no extra input fields are
        // needed: "abc" gives false and 3, "ab12" gives true and 4. Passing the size keeps zero
        // bytes inside the id.
        cip.SetGame(std::string(strId.c_str(), strId.size()), strId.size() % 2 == 0, static_cast<uint32_t>(strId.size()));
        // The id is changed while the tile is hidden and the tile is then opened with it, so the
        // textures read below belong to an opening with this id.
        tile.Show(false);
        tile.SetCIPGameId(strId);
        tile.Show(true);
        for (const std::shared_ptr<CKtvVariant>& spDescriptor : tile.GetLastRequestedTextures()) {
            const std::string strFile(dbread::String(dbread::Find(*spDescriptor, "file")).c_str());
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            Check(strFile.rfind(FOLDER, 0) == 0, "an icon file outside its folder");
            // The search starts behind the folder: "cip/a.png" passes, "cip/a/b.png" fails.
            Check(strFile.find('/', std::char_traits<char>::length(FOLDER)) == std::string::npos, "a sub-folder");
            // Stricter than a test for a parent folder, since two dots in a row fail anywhere in
            // the path, even in "a..b.png".
            Check(strFile.find("..") == std::string::npos, "a file naming ..");
        }
    }
}

} // namespace

// libFuzzer calls this once before the first input. The creator and the registered type then serve
// the whole process, while window, stage and views are made anew for each input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // Read again after the block above, so it finds the creator whether that was just set or
    // existed already. Registering the type lets definitions name the circular bar.
    if (libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr)
        pCreator->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME, ktvpokerlib::CCircleProgressBar::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without this, data[0] would be read past the end and size - 1 would wrap around.
    if (size == 0)
        return 0;
    // The digits work as readable selectors: '0' is 48 and 48 % 3 is 0, '1' gives 1 and '2' gives
    // 2.
    const uint8_t nSelector = data[0] % 3;
    const CKtvVariant input = CFuzzJson::Parse(data + 1, size - 1);
    // The stage keeps the window's address, so the window is declared first and destroyed last.
    CQueueWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    if (nSelector == 2)
        RunCasinoIds(*spStage, input);
    else
        RunLoyalty(*spStage, input, nSelector == 1);
    return 0;
}
