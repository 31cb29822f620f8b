// The Game Lab view's page directory: the internal id of a location, the page class that serves it, the page's
// creation parameters completed from its section, and the cache of pages made once per location.

#include <iterator>
#include <map>
#include <mutex>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPageFactory.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPageFactory.h"
#include "client/lobby/playerProfile/gameLab/mtt/CGameLabSectionMttPage.h"
#include "client/lobby/playerProfile/gameLab/vortan20/CGameLabVortan20Level1Page.h"
#include "client/lobby/playerProfile/gameLab/vortan20/CGameLabVortan20Level2Page.h"
#include "client/lobby/playerProfile/gameLab/zentrix/CGameLabSectionZentrixPage.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionTexasLevel2Page.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionTexasLevel4Page.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;
using View = CLobbyPlayerProfileGameLabView;

namespace {

// Overrides for the built-in pages, shared by all views in the process. Read or change the map
// only while holding the mutex; RegisterPageFactory and MakePage both do so.
struct SPageFactories {
    std::mutex mutex;
    std::map<View::ePageClass, View::PageFactory> map;
};

// A function-local static is built on first use, and its initialisation is thread-safe, so a
// factory can be registered even from another file's static initialiser without depending on
// initialisation order.
SPageFactories& PageFactories()
{
    static SPageFactories factories;
    return factories;
}

// Section numbers as they arrive in nSection. PageClassForLocation switches on them, and a number
// not listed here ends up with the plain section page.
enum eSection : int32_t {
    SECTION_SCHOOL = 1,
    SECTION_ACHIEVEMENTS = 2,
    SECTION_HALL_OF_FAME = 3,
    SECTION_ZENTRIX = 4,
    SECTION_MTT = 5,
    SECTION_VORTAN20 = 6,
};

// Stores a fresh copy of the value under the key and replaces an entry already there. Callers that
// only want to fill a gap must therefore test for the key first, as PageCreationParams does.
void AddText(CKtvVariant& map, const char* pszKey, const CKtvVariant& value)
{
    map.AsMap()[pszKey] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(value));
}

} // namespace

// Packs a location into one number: section in the top byte, then subsection, then page, with the
// low byte left 0. Section 1, subsection 1, page 2 gives 0x01010200. Comparing ids thus orders
// pages by section, subsection and page. Each part has eight bits, so ids stay distinct only for
// values from 0 to 255.
uint32_t View::BuildPageInternalId(int32_t nSection, int32_t nSubSection, int32_t nPageIndex) const
{
    return (static_cast<uint32_t>(nSection) << 24) | ((static_cast<uint32_t>(nSubSection) & 0xFF) << 16) |
           ((static_cast<uint32_t>(nPageIndex) & 0xFF) << 8);
}

View::ePageClass View::PageClassForLocation(int32_t nSection, int32_t nSubSection, int32_t nPageIndex)
{
    // The unsigned view turns a negative index into a huge one, -1 into 4294967295, so a single
    // upper-bound test such as p <= 6 rejects it as well.
    const uint32_t p = static_cast<uint32_t>(nPageIndex);
    switch (nSection) {
    case SECTION_SCHOOL:
        // The two Texas pages must be tested before the range below, since index 1 also satisfies
        // p <= 2 and would otherwise get the general school page. Subsection 0 thus serves indexes
        // 0 to 3, with 1 and 3 special.
        if (nSubSection == 0 && p == 1)
            return ePageClass::SchoolSectionTexasLevel2Page;
        if (nSubSection == 0 && p == 3)
            return ePageClass::SchoolSectionTexasLevel4Page;
        if ((nSubSection == 0 && p <= 2) || (nSubSection == 1 && p <= 3))
            return ePageClass::SchoolSectionPageBase;
        return ePageClass::SectionPageBase;
    case SECTION_ACHIEVEMENTS:
        return p <= 6 ? ePageClass::AchievementsLevelPage : ePageClass::SectionPageBase;
    case SECTION_HALL_OF_FAME:
        return p <= 6 ? ePageClass::HoFLevelPage : ePageClass::SectionPageBase;
    case SECTION_ZENTRIX:
        // This section and the next have one page class for every index. The index is still
        // checked against the configured list in PageCreationParams before GetPageInstance makes a
        // page.
        return ePageClass::SectionZentrixPage;
    case SECTION_MTT:
        return ePageClass::SectionMttPage;
    case SECTION_VORTAN20:
        if (p == 0)
            return ePageClass::Vortan20Level1Page;
        return p == 1 ? ePageClass::Vortan20Level2Page : ePageClass::SectionPageBase;
    default:
        return ePageClass::SectionPageBase;
    }
}

const char* View::PageClassName(ePageClass eClass)
{
    switch (eClass) {
    case ePageClass::SchoolSectionPageBase:
        return "CGameLabSchoolSectionPageBase";
    case ePageClass::SchoolSectionTexasLevel2Page:
        return "CGameLabSchoolSectionTexasLevel2Page";
    case ePageClass::SchoolSectionTexasLevel4Page:
        return "CGameLabSchoolSectionTexasLevel4Page";
    case ePageClass::AchievementsLevelPage:
        return "CGameLabAchievementsLevelPage";
    case ePageClass::HoFLevelPage:
        return "CGameLabHoFLevelPage";
    case ePageClass::SectionZentrixPage:
        return "CGameLabSectionZentrixPage";
    case ePageClass::SectionMttPage:
        return "CGameLabSectionMttPage";
    case ePageClass::Vortan20Level1Page:
        return "CGameLabVortan20Level1Page";
    case ePageClass::Vortan20Level2Page:
        return "CGameLabVortan20Level2Page";
    case ePageClass::SectionPageBase:
    default:
        return "CGameLabSectionPageBase";
    }
}

// A non-empty factory replaces the one held for the class; an empty one removes it, which brings
// back the built-in page. Pages already cached by a view are not remade.
void View::RegisterPageFactory(ePageClass eClass, PageFactory fnFactory)
{
    SPageFactories& factories = PageFactories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    if (fnFactory)
        factories.map[eClass] = std::move(fnFactory);
    else
        factories.map.erase(eClass);
}

// Tries the registered factory first, then the built-in class, then the plain section page. The
// result is therefore never null, and GetPageInstance relies on that when it uses the page without
// a test.
std::unique_ptr<IGameLabSectionPage> View::MakePage(int32_t nSection, int32_t nSubSection, int32_t nPageIndex) const
{
    PageFactory fnFactory;
    const ePageClass eClass = PageClassForLocation(nSection, nSubSection, nPageIndex);
    {
        // The factory is copied out and the lock released before the call. The mutex is not
        // recursive, so a factory that itself registered a page or made one would deadlock if it
        // ran under the lock.
        SPageFactories& factories = PageFactories();
        std::lock_guard<std::mutex> lock(factories.mutex);
        auto it = factories.map.find(eClass);
        if (it != factories.map.end())
            fnFactory = it->second;
    }
    std::unique_ptr<IGameLabSectionPage> upPage = fnFactory ? fnFactory(nPageIndex) : nullptr;
    // A factory may decline an index by returning null; the built-in page for the class is then
    // made instead.
    if (upPage)
        return upPage;
    switch (eClass) {
    case ePageClass::SchoolSectionPageBase:
        return std::make_unique<CGameLabSchoolSectionPageBase>();
    case ePageClass::SchoolSectionTexasLevel2Page:
        return std::make_unique<CGameLabSchoolSectionTexasLevel2Page>();
    case ePageClass::SchoolSectionTexasLevel4Page:
        return std::make_unique<CGameLabSchoolSectionTexasLevel4Page>();
    case ePageClass::AchievementsLevelPage:
        if (auto upAchievements = CGameLabAchievementsPageFactory::MakePage(nPageIndex))
            return upAchievements;
        break;
    case ePageClass::HoFLevelPage:
        if (auto upHoF = CGameLabHoFPageFactory::MakePage(nPageIndex))
            return upHoF;
        break;
    case ePageClass::SectionZentrixPage:
        return std::make_unique<CGameLabSectionZentrixPage>();
    case ePageClass::SectionMttPage:
        return std::make_unique<CGameLabSectionMttPage>();
    case ePageClass::Vortan20Level1Page:
        return std::make_unique<CGameLabVortan20Level1Page>();
    case ePageClass::Vortan20Level2Page:
        return std::make_unique<CGameLabVortan20Level2Page>();
    default:
        break;
    }
    return std::make_unique<CGameLabSectionPageBase>();
}

// A copy of the page's entry completed from its section; bHas is false when the section has no such entry.
CKtvVariant View::PageCreationParams(int32_t nSection, int32_t nSubSection, int32_t nPageIndex, bool& bHas) const
{
    // Cleared first, so that each early return below reports a missing entry; it turns true only
    // once the parameters are complete.
    bHas = false;
    const CKtvVariant* pSection = GetSectionConfiguration(nSection);
    if (!pSection)
        return {};
    // A list directly on the section wins, whatever the subsection. Only without one are the
    // subsections searched for an entry whose numeric type equals nSubSection, and the search goes
    // on past a match that has no pages of its own.
    const CKtvVariant* pPages = dbread::Find(*pSection, "pages");
    if (!pPages) {
        const CKtvVariant* pSubSections = dbread::Find(*pSection, "subSections");
        for (size_t n = 0; n < dbread::VectorSize(pSubSections) && !pPages; ++n) {
            const CKtvVariant* pEntry = dbread::At(*pSubSections, n);
            const CKtvVariant* pType = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "type") : nullptr;
            if (dbread::IsNumber(pType) && dbread::Int(pType) == nSubSection)
                pPages = dbread::Find(*pEntry, "pages");
        }
    }
    // Only positions of the list: an index beyond it makes no page.
    if (!dbread::IsVector(pPages) || nPageIndex < 0 || static_cast<size_t>(nPageIndex) >= dbread::VectorSize(pPages))
        return {};
    const CKtvVariant* pEntry = dbread::At(*pPages, static_cast<size_t>(nPageIndex));
    if (!dbread::IsMap(pEntry))
        return {};
    CKtvVariant params;
    params.CopyFrom(*pEntry);
    // The page's own name comes first, then the section's name meant for pages, then its general
    // name. If none exists the key stays absent.
    if (!dbread::Find(params, "sectionNameLangId")) {
        const CKtvVariant* pName = dbread::Find(*pSection, "sectionNamePageLangId");
        if (!pName)
            pName = dbread::Find(*pSection, "sectionNameLangId");
        if (pName)
            AddText(params, "sectionNameLangId", *pName);
    }
    // The view's prefixes are only defaults: an entry that names its own prefix keeps it.
    if (!dbread::Find(params, "prefixPageBaseDefId"))
        AddText(params, "prefixPageBaseDefId", CKtvVariant(m_strPageBasePrefix));
    if (!dbread::Find(params, "prefixPageBookmarkDefId"))
        AddText(params, "prefixPageBookmarkDefId", CKtvVariant(m_strPageBookmarkPrefix));
    // Unlike the values above, these two are written unconditionally, so the page is told the
    // location it was requested for even if its entry says otherwise.
    params.AsMap()["sectionType"] = std::make_shared<CKtvVariant>(static_cast<int>(nSection));
    params.AsMap()["sectionSubType"] = std::make_shared<CKtvVariant>(static_cast<int>(nSubSection));
    bHas = true;
    return params;
}

// Returns the cached page or makes, creates and caches it. Null means that the section lists no
// such page or that Create failed; a failed page is not cached, so the next call tries again. The
// view keeps ownership, so the caller must not delete the result.
IGameLabSectionPage* View::GetPageInstance(int32_t nSection, int32_t nSubSection, int32_t nPageIndex)
{
    // Held until return, so the lookup, the creation and both insertions happen under one hold of
    // the stage lock.
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const uint32_t nId = BuildPageInternalId(nSection, nSubSection, nPageIndex);
    if (auto it = m_pages.find(nId); it != m_pages.end())
        return it->second.get();
    bool bHas = false;
    const CKtvVariant params = PageCreationParams(nSection, nSubSection, nPageIndex, bHas);
    // A location outside its section's pages gets no page: the page cache holds only pages the section lists.
    if (!bHas)
        return nullptr;
    std::unique_ptr<IGameLabSectionPage> upPage = MakePage(nSection, nSubSection, nPageIndex);
    // The parameters are handed over before Create runs, so they are already in place while the
    // page builds itself.
    upPage->SetCreationParams(params);
    // Without a current display set the container is null, and Create is still called with it.
    std::shared_ptr<libzarn::IDisplayObject> spContainer = m_pCurrentSet ? m_pCurrentSet->spAccordion : nullptr;
    if (!upPage->Create(spContainer, m_pDefinitions))
        return nullptr;
    // The raw pointer is taken before ownership moves into m_pages; moving the smart pointer
    // leaves the page at the same address.
    IGameLabSectionPage* pPage = upPage.get();
    auto it = m_pages.emplace(nId, std::move(upPage)).first;
    // Puts the pointer at the position its entry has in m_pages, so both run in the same order.
    // With pages 0 and 2 of a section cached and ids iterated in ascending order, page 1 lands
    // between them. The vector does not own its pages, so an entry removed from m_pages must leave
    // it too.
    m_vecPagesInOrder.insert(m_vecPagesInOrder.begin() + std::distance(m_pages.begin(), it), pPage);
    return pPage;
}
