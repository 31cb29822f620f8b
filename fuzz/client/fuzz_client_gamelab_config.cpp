// The Game Lab's configurations over outside input. "configuration": the view's configuration of any shape
// (sections, sub-sections, pages, scales, intervals, settings keys of any kind) with a stored location of any kind
// ("stored": the three settings keys' values, read back by the readers with "readers"), through Create, Show, the page directory for locations of any
// value ("locations"), the section, sub-section and open requests and hiding. "pageParams", "baseConfiguration",
// "pageConfiguration": a page's creation parameters and its two configurations (ratio ranges, patterns, trigger
// ids of any kind) into a page's Create, then page changes at any progress ("progress"). Never a crash or undefined
// behaviour; every kept ratio range lies within [0, 1] and is not empty; no page is made for a position outside
// its section's "pages"; the current sub-section and the accordion's page stay within the open section.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/CGameLabSectionWidgetCtrl.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewDefinitions.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using View = CLobbyPlayerProfileGameLabView;
using Page = CGameLabSectionPageBase;

namespace {

// Takes one JSON text as the source of definitions, stored settings and a script of steps, and
// plays it first on a whole Game Lab view and then on a single page. Each run builds its own
// environment, window, stage and definitions; the parsed defaults and the display object creator
// stay for the process. The host must be on the stage before either Create, and the stored
// settings go in before the view is shown. Input that does not parse to a map is ignored, and a
// refused Create ends that half of the run.
constexpr CFuzzCheck Check("fuzz_client_gamelab_config");
// The four kinds of step take turns, so 48 locations give at most 12 rounds of them.
constexpr size_t MAX_LOCATIONS = 48;
// A page change spans eight steps, so 64 values give at most 8 complete changes.
constexpr size_t MAX_PROGRESS = 64;

CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        // A new empty variant is returned rather than the local one, which the parser may have
        // partly filled before it threw.
        return CKtvVariant();
    }
    return value;
}

// The default definitions with the input's blocks in place of theirs.
CKtvVariant Definitions(const CKtvVariant& input)
{
    // Parsed on the first call and kept; each call works on a copy because entries are replaced
    // below.
    static const CKtvVariant s_defaults = ParseText(
        "{" + ktvclienttest::gamelab::ViewDefinitions(R"([{"type": 2, "pages": [{"level": 1}, {"level": 2}]}])") + "}");
    CKtvVariant definitions;
    definitions.CopyFrom(s_defaults);
    // Pairs the name of a block in the input with its name in the definitions. An input that has
    // just "configuration" replaces "glConfiguration" and keeps the other two defaults.
    for (auto [pszInput, pszEntry] : {std::pair{"configuration", "glConfiguration"}, std::pair{"baseConfiguration", "gpbConfiguration"},
                                      std::pair{"pageConfiguration", "gpcConfiguration"}}) {
        // The kind of the block is not looked at, so a number or a string can take the place of a
        // whole configuration.
        if (const CKtvVariant* pBlock = dbread::Find(input, pszInput))
            definitions.AsMap()[pszEntry] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pBlock));
    }
    return definitions;
}

// The length of the "pages" list that serves (section, sub-section) as the directory reads it; -1 for none.
long long PagesOf(const CKtvVariant& configuration, int32_t nSection, int32_t nSubSection)
{
    // Works out the answer from the configuration itself, apart from the view, so that it can
    // serve as the expected value for the pages the view hands out.
    const CKtvVariant* pSections = dbread::Find(configuration, "sections");
    const CKtvVariant* pSection = nullptr;
    // There is no break, so of several sections with the same type the last one counts.
    for (size_t n = 0; n < dbread::VectorSize(pSections); ++n) {
        const CKtvVariant* pEntry = dbread::At(*pSections, n);
        const CKtvVariant* pType = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "type") : nullptr;
        if (dbread::IsNumber(pType) && dbread::Int(pType) == nSection)
            pSection = pEntry;
    }
    if (!pSection)
        return -1;
    const CKtvVariant* pPages = dbread::Find(*pSection, "pages");
    // A "pages" entry on the section itself wins over its sub-sections, even when it is not a
    // list; in that case the result is -1.
    const CKtvVariant* pSubSections = pPages ? nullptr : dbread::Find(*pSection, "subSections");
    // Unlike the sections, the first match that has "pages" ends the search. A match without
    // "pages" lets a later sub-section of the same type serve.
    for (size_t n = 0; n < dbread::VectorSize(pSubSections) && !pPages; ++n) {
        const CKtvVariant* pEntry = dbread::At(*pSubSections, n);
        const CKtvVariant* pType = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "type") : nullptr;
        if (dbread::IsNumber(pType) && dbread::Int(pType) == nSubSection)
            pPages = dbread::Find(*pEntry, "pages");
    }
    // An empty list gives 0 and a missing one -1; both leave no valid position, since a page must
    // be at least 0 and below this number.
    return dbread::IsVector(pPages) ? static_cast<long long>(dbread::VectorSize(pPages)) : -1;
}

// Called after the view is first shown and again after each location, because any of those steps
// may move the current position.
void CheckCurrent(const View& view)
{
    // Reads as a condition: once the section is above 0, the sub-section must not be negative.
    Check(view.GetCurrentSubSection() >= 0 || view.GetCurrentSection() <= 0, "an open section's sub-section is a position");
    // With one sub-section or none the position is not held against the count.
    if (view.GetCurrentSection() > 0 && view.GetSubSectionsCount() > 1)
        Check(view.GetCurrentSubSection() < view.GetSubSectionsCount(), "the sub-section lies in the list");
    const View::__SDisplayObjectsSet__* pSet = view.GetCurrentSet();
    // Without pages no index could satisfy the check, so it is made just when the section has at
    // least one and the accordion has its adapter.
    if (pSet && pSet->spAccordion && pSet->spAccordion->GetPagesAdapter() && view.GetPagesCount() > 0) {
        const int nPage = pSet->spAccordion->GetCurrentPageIndex();
        Check(nPage >= 0 && nPage < view.GetPagesCount(), "the accordion's page lies in the section");
    }
}

void Store(ktvclienttest::gamelab::CGameLabEnvironment& env, const CKtvVariant& input)
{
    const CKtvVariant* pStored = dbread::Find(input, "stored");
    // Anything but a map stores nothing, and the view then meets the settings as the environment
    // made them.
    if (!dbread::IsMap(pStored))
        return;
    for (const auto& [strKey, spValue] : pStored->AsMap()) {
        // Settings keys are C strings: a key with a NUL inside would land under its first part only.
        if (spValue && std::string_view(strKey).find('\0') == std::string_view::npos)
            env.m_spDatabase->m_settings.Set(strKey.c_str(), *spValue);
    }
}

// "readers": the stored location read back whatever kind of value lies under the keys: a section key without a
// number reads as the main view, and the view opens on the main view or on a section whose tile is shown.
void CheckStoredLocation(const View& view, const CKtvVariant& configuration, const CKtvVariant& input)
{
    // Must run right after the first Show, before the locations move the view away from the
    // section it opened on.
    const int32_t nSection = view.GetCurrentSection();
    const bool bShownTile = std::any_of(view.GetSectionWidgets().begin(), view.GetSectionWidgets().end(),
                                        [nSection](const auto& upTile) {
                                            return upTile->GetVisible() && upTile->GetSectionType() == nSection;
                                        });
    Check(nSection == -1 || bShownTile, "a stored section without a shown tile opens the main view");
    const CKtvVariant* pKey = dbread::Find(configuration, "settingsKeyLastVisibleSection");
    const CKtvVariant* pStored = dbread::Find(input, "stored");
    // The key's name comes from the input's own configuration, so its kind is tested before it is
    // read as a string.
    if (!pKey || pKey->GetType() != CKtvVariant::Type::STRING || pKey->AsString().empty() || !dbread::IsMap(pStored))
        return;
    const CKtvVariant* pValue = dbread::Find(*pStored, pKey->AsString().c_str());
    // A key that is missing from the stored values counts as no number as well, and must also read
    // as -1.
    if (!dbread::IsNumber(pValue))
        Check(view.GetLastVisitedSectionIndexFromSettings() == -1, "a stored value that is no number reads as -1");
    // Called for the reads alone, with -1 as section and sub-section; the results are not checked.
    view.GetLastVisitedSubSectionIndexFromSettings(-1);
    view.GetLastVisitedPageIndexFromSettings(-1, -1);
}

void RunView(libzarn::CStage& stage, CKtvObject& definitions, const CKtvVariant& input,
             ktvclienttest::gamelab::CGameLabEnvironment& env)
{
    View view;
    view.SetCreationParams(ParseText(R"({"pageContainerDefPrefix": "gl"})"));
    // The definitions come from the input, so a refusal is an accepted outcome and not a failure.
    if (!view.Create(stage.GetDisplayObjectPtr("host"), &definitions))
        return;
    CKtvVariant configuration;
    definitions.GetParameter("glConfiguration", configuration);
    // Has to come before Show, since the "readers" check takes the section the view opens on to be
    // the one from the settings.
    Store(env, input);
    view.Show(true);
    CheckCurrent(view);
    if (dbread::Bool(dbread::Find(input, "readers")))
        CheckStoredLocation(view, configuration, input);
    const CKtvVariant* pLocations = dbread::Find(input, "locations");
    for (size_t n = 0; n < std::min(MAX_LOCATIONS, dbread::VectorSize(pLocations)); ++n) {
        const CKtvVariant* pLocation = dbread::At(*pLocations, n);
        // A location is a list of section, sub-section and page, such as [2, 0, 1]. An entry that
        // is missing altogether passes null to the reader.
        const auto nSection = dbread::Int(pLocation ? dbread::At(*pLocation, 0) : nullptr);
        const auto nSub = dbread::Int(pLocation ? dbread::At(*pLocation, 1) : nullptr);
        const auto nPage = dbread::Int(pLocation ? dbread::At(*pLocation, 2) : nullptr);
        // The place in the list decides what is done with a location: the first asks for a page,
        // the second selects, the third sends requests, the fourth clicks, and the fifth asks for
        // a page again.
        switch (n % 4) {
        case 0: {
            const bool bPage = view.GetPageInstance(nSection, nSub, nPage) != nullptr;
            const long long llPages = PagesOf(configuration, nSection, nSub);
            // Holds in one direction: with two pages, position 2 must give no page, but position 1
            // is free to give none either.
            Check(!bPage || (nPage >= 0 && nPage < llPages), "a page only for a position of its section's pages");
            break;
        }
        case 1:
            view.ShowOrSelectSpecificSectionAndPage(nSection, nSub, nPage);
            break;
        case 2:
            // The location is sent as it came, not as the three numbers read above, so the
            // handlers also meet payloads of the wrong kind.
            view.OnMessage(stage.GetDisplayObject("glSectionWidget0"), View::GM_KTVPOKER_GAME_LAB_SECTION_SELECTED,
                           pLocation ? *pLocation : CKtvVariant());
            view.OnMessage(nullptr, View::ZRM_KTVPOKERLIB_OPEN_GAME_LAB, pLocation ? *pLocation : CKtvVariant());
            break;
        default:
            view.OnMessage(stage.GetDisplayObject("glSubSectionsList"), libzarn::ZRM_ITEM_SELECTED_CLICKED,
                           pLocation ? *pLocation : CKtvVariant());
            view.OnMessage(stage.GetDisplayObject("glButtonNextPage"), libzarn::ZRM_LCLICK_END, CKtvVariant());
            // Close comes last, so that the next location follows a request to close the section.
            view.OnMessage(stage.GetDisplayObject("glSectionViewButtonClose"), libzarn::ZRM_LCLICK_END, CKtvVariant());
            break;
        }
        CheckCurrent(view);
    }
    view.Show(false);
}

// Holds the check on the ranges a page keeps, going through each list below LIST_COUNT and each
// record in it.
class CCheckedPage : public Page {
public:
    void CheckRanges() const
    {
        for (int nList = 0; nList < LIST_COUNT; ++nList) {
            for (const auto& records : GetRatioRanges(static_cast<eRangeList>(nList))) {
                for (const __SAnimationRatioRangeRecord__& r : records) {
                    Check(r.nChannel >= 0, "a kept range has a channel");
                    // The start must be strictly below the end: 0.2 to 0.5 passes and 0.5 to 0.5
                    // fails. A NaN fails too, as its comparisons are false.
                    Check(r.fRangeStart >= 0.0f && r.fRangeStart < r.fRangeEnd && r.fRangeEnd <= 1.0f,
                          "a kept range lies within [0, 1]");
                    Check(r.fRangeLength > 0.0f && static_cast<bool>(r.fnTransition), "a kept range is not empty");
                }
            }
        }
    }
};

void RunPage(libzarn::CStage& stage, CKtvObject& definitions, const CKtvVariant& input)
{
    const CKtvVariant* pParams = dbread::Find(input, "pageParams");
    // The page half is optional: without "pageParams" the input exercises the view alone.
    if (!pParams)
        return;
    CCheckedPage page;
    page.SetCreationParams(*pParams);
    if (!page.Create(stage.GetDisplayObjectPtr("host"), &definitions))
        return;
    // The ranges are checked before any progress is played, in the state that Create left them.
    page.CheckRanges();
    page.Show(true);
    const CKtvVariant* pProgress = dbread::Find(input, "progress");
    for (size_t n = 0; n < std::min(MAX_PROGRESS, dbread::VectorSize(pProgress)); ++n) {
        // Each value serves twice, as the progress here and as a message id at the end of the
        // step.
        const auto fProgress = static_cast<float>(dbread::Double(dbread::At(*pProgress, n)));
        // The low three bits of the step supply the flags, so eight steps go through all
        // combinations. Step 5, binary 101, is visible, not forward, with the third flag set.
        const bool bVisible = (n & 1) != 0;
        const bool bForward = (n & 2) != 0;
        // A change starts at the first of eight steps and finishes at the last. With 10 values the
        // second change is started and never finished, so the page is hidden in the middle of it.
        if (n % 8 == 0) {
            page.OnAnimationStartedPageChangeByBookmarkTouch(bVisible, bForward);
            page.OnAnimationStartedPageChangeBySwipe(bVisible, bForward);
        }
        page.OnAnimationProgressPageChangeByBookmarkTouch(bVisible, bForward, (n & 4) != 0, fProgress);
        page.OnAnimationProgressPageChangeBySwipe(bVisible, bForward, fProgress);
        if (n % 8 == 7) {
            page.OnAnimationFinishedPageChangeByBookmarkTouch(bVisible, bForward);
            page.OnAnimationFinishedPageChangeBySwipe(bVisible, bForward);
        }
        page.OnMessage(nullptr, static_cast<int>(dbread::Int64(dbread::At(*pProgress, n))), CKtvVariant(static_cast<int>(n)));
    }
    page.Show(false);
}

void Run(const CKtvVariant& input)
{
    ktvclienttest::gamelab::CGameLabEnvironment env;
    ktvclienttest::gamelab::CGameLabEnvironment* pEnv = &env;
    // Declared before the stage, which takes its address; locals are destroyed in reverse order,
    // so the stage's pointer goes first.
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(800, 600));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // Both halves of the run look this object up by its id "host" and use it as the parent.
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})")),
                      true);
    CKtvVariant definitionsValue = Definitions(input);
    // Built on the address of the map, so the variant has to stay alive and in place for as long
    // as the definitions are used.
    CKtvObject definitions(&definitionsValue.AsMap());
    // Zero and negative levels are let through on purpose of the range, down to -5, while 99
    // becomes 20. Without a number the environment's own answer stands.
    if (const CKtvVariant* pLevel = dbread::Find(input, "level"); dbread::IsNumber(pLevel))
        pEnv->m_table.AnswerLevel(std::clamp(dbread::Int(pLevel), -5, 20));
    // The view is local to this call, so it is gone before the page is created under the same
    // host.
    RunView(*spStage, definitions, input, *pEnv);
    RunPage(*spStage, definitions, input);
    pEnv->m_table.TakeAsked();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // A creator that is already set is kept; otherwise one is installed here, because Run uses it
    // without a null test.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    ktvclienttest::gamelab::RegisterGameLabTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The upper limit of 64 KiB bounds the work that one input can cause.
    if (nSize < 1 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData), nSize));
    if (dbread::IsMap(&input))
        Run(input);
    return 0;
}
