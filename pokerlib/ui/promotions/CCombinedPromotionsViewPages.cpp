// The promotions window's page factory and cache, the showing of one item, the header state, the custom header
// button and the banner (image by orientation or banner page by id).

#include <algorithm>
#include <cstring>
#include <functional>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/pages/IZarneloPageControl.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/navigation/CProgressPageIndicator.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CZentrix21BannerPage.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewPage.h"
#include "pokerlib/ui/promotions/bonustime/CBonusTimePromoViewPage.h"
#include "pokerlib/ui/promotions/frenchCup/CFrenchCupPromoViewPage.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewPages.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewPages.h"
#include "pokerlib/ui/promotions/pages/CGenericPromoGamesPromoViewPages.h"
#include "pokerlib/ui/promotions/pages/CHighHandPromoViewPages.h"
#include "pokerlib/ui/promotions/pages/CZentrixBoostPromoViewPages.h"
#include "pokerlib/ui/promotions/pages/CZentrix21PromoViewPage.h"
#include "pokerlib/ui/promotions/prizedrop/CPrizeDropPromoViewPages.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoViewPage.h"
#include "pokerlib/ui/promotions/teamCollector/CTeamCollectorPromoViewPage.h"
#include "pokerlib/ui/promotions/zentrixpromo/CZentrixLaunchPromoViewPages.h"
// The calendars.
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoViewPage.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfPromoViewPage.h"

namespace ktvpokerlib {

namespace {

using PageCreator = std::function<std::shared_ptr<IPromotionPagesView>()>;

// One row of the page factory: the item ids it serves and the page class it makes. The first matching row wins;
// an id no row serves goes to the application.
struct SPageFactoryRow {
    // Bare pointers, not copies: the strings must live as long as the table, which literals and
    // static constants do.
    std::vector<const char*> vecIds;
    PageCreator create;
};

// Built on the first call and never changed afterwards, so pointers to its rows stay valid for the
// whole run. The initialisation of a local static is thread safe. A new promotion page is added
// here as a row.
const std::vector<SPageFactoryRow>& PageFactoryRows()
{
    static const std::vector<SPageFactoryRow> rows = {
        {{"zentrixpromo"}, [] { return std::make_shared<CZentrixLaunchPromoViewPages>(); }},
        {{"besthands"}, [] { return std::make_shared<CHighHandPromoViewPages>(); }},
        {{"prizedrop"}, [] { return std::make_shared<CPrizeDropPromoViewPages>(); }},
        {{"zentboost"}, [] { return std::make_shared<CZentrixBoostPromoViewPages>(); }},
        {{"leaderboard"}, [] { return std::make_shared<CLeaderboardsPromoViewPages>(); }},
        {{"tumblo", "vortanflips", "penalty", "ragstoriches", "mysteryspin"},
         [] { return std::make_shared<CGenericPromoGamesPromoViewPages>(); }},
        {{"zentrix21"}, [] { return std::make_shared<CZentrix21PromoViewPage>(); }},
        {{"frenchcup"}, [] { return std::make_shared<CFrenchCupPromoViewPage>(); }},
        {{"sportspredictor"}, [] { return std::make_shared<CSportsPredictorPromoViewPage>(); }},
        {{"bonustime"}, [] { return std::make_shared<CBonusTimePromoViewPage>(); }},
        // The calendars.
        {{"daysOfChristmas", "daysOfChristmasFr"}, [] { return std::make_shared<CDaysOfChristmasPromoViewPage>(); }},
        {{"daysofpromo"}, [] { return std::make_shared<CDaysOfPromoViewPage>(); }},
        {{CBingoPromoViewPage::PROVIDER_ID}, [] { return std::make_shared<CBingoPromoViewPage>(); }},
        {{CTeamCollectorPromoViewPage::PROVIDER_ID}, [] { return std::make_shared<CTeamCollectorPromoViewPage>(); }},
    };
    return rows;
}

// Compares whole ids, not prefixes. Null is a normal answer: MakePageForId then tries the missions
// prefix, and CreatePromotionView uses it to tell a missions page from a page with its own row.
const SPageFactoryRow* FindRow(const TKtvString<char>& strId)
{
    for (const SPageFactoryRow& row : PageFactoryRows())
        for (const char* pszId : row.vecIds)
            if (strId == pszId)
                return &row;
    return nullptr;
}

// The one banner id for which ShowBannerPage makes a page; it is compared with the "bannerId" of
// the definition.
constexpr int BANNER_PAGE_MULTIPLIER = 1;

libzarn::IImage* ImageOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

libzarn::IZarneloPageControl* PageControlOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IZarneloPageControl*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PAGE_CONTROL))
                   : nullptr;
}

// Tells a usable definition from an empty one. Scalars, strings and empty containers all count as
// not filled, and callers then fall back to their next source.
bool IsFilled(const CKtvVariant& value)
{
    return (value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty()) ||
           (value.GetType() == CKtvVariant::Type::VECTOR && !value.AsVector().empty());
}

} // namespace

// The last resort for an id that neither a row nor the missions prefix serves. The null makes
// CreatePromotionView return without caching anything, so the same id is tried afresh the next
// time its tab is shown.
std::shared_ptr<IPromotionPagesView> CCombinedPromotionsView::CreateUnknownPromotionViewInstance(const char*,
                                                                                                 IPromotionProviderItem*)
{
    return nullptr;
}

// Returns a shared pointer made under the lock, so the page stays alive for the caller even if the
// map changes afterwards. An unknown id gives null and creates nothing.
std::shared_ptr<IPromotionPagesView> CCombinedPromotionsView::FindCachedPage(const TKtvString<char>& strId) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPages);
    const auto it = m_mapPages.find(strId);
    return it == m_mapPages.end() ? nullptr : it->second;
}

// Chooses a page in a fixed order: factory row, missions prefix, unknown. The page returned is not
// yet set up, except when bShared is true: then it is the missions page already in use, and the
// caller must not call Create on it again.
CCombinedPromotionsView::PagePtr CCombinedPromotionsView::MakePageForId(const TKtvString<char>& strId,
                                                                        IPromotionProviderItem* pItem, bool& bShared)
{
    bShared = false;
    if (const SPageFactoryRow* pRow = FindRow(strId))
        return pRow->create();
    // A prefix test without a substring copy; an id shorter than the prefix compares unequal. Rows
    // are searched first, so an id that starts with the prefix but has a row of its own gets that
    // row's page.
    if (strId.compare(0, std::strlen(MISSIONS_PREFIX), MISSIONS_PREFIX) == 0) {
        if (m_spSharedMissionsPages) {
            bShared = true;
            return m_spSharedMissionsPages;
        }
        if (PagePtr spMissions = CreateMissionsPagesInstance())
            return spMissions;
    }
    return CreateUnknownPromotionViewInstance(strId.c_str(), pItem);
}

// Makes the page but does not remember it. CreatePromotionView stores it as the shared one after
// its Create has succeeded.
std::shared_ptr<IPromotionPagesView> CCombinedPromotionsView::CreateMissionsPagesInstance()
{
    return std::make_shared<CGenericMissionsPromoViewPages>();
}

// Returns the cached page for the item's id or makes, sets up and caches a new one. Null means
// that the item has no id, that no page exists for it or that its Create failed; ShowPromotionView
// copes with all three.
std::shared_ptr<IPromotionPagesView> CCombinedPromotionsView::CreatePromotionView(IPromotionProviderItem* pItem,
                                                                                  CKtvObject* pDefinitions)
{
    TKtvString<char> strId;
    if (!pItem || !pItem->GetPromotionProviderItemId(strId))
        return nullptr;
    // Held from the search to the insertion, so two threads cannot make two pages for one id. The
    // mutex is recursive, so code called by Create on this thread may take it again.
    std::lock_guard<std::recursive_mutex> lock(m_mutexPages);
    if (const auto it = m_mapPages.find(strId); it != m_mapPages.end())
        return it->second;
    bool bShared = false;
    PagePtr spPage = MakePageForId(strId, pItem, bShared);
    if (!spPage)
        return nullptr;
    if (!bShared) {
        const std::shared_ptr<libzarn::IDisplayObject> spContainer = Obj(&__SDisplayObjectsSet__::wpPagesContainer);
        // A page that fails here is dropped and not cached, so a later request starts over with a
        // new one.
        if (!spPage->Create(pItem, spContainer, pDefinitions))
            return nullptr;
        // The first missions page that was set up becomes the shared one. The row check keeps out
        // a page that merely has an id with the same prefix.
        if (strId.compare(0, std::strlen(MISSIONS_PREFIX), MISSIONS_PREFIX) == 0 && !FindRow(strId))
            m_spSharedMissionsPages = spPage;
    }
    // Shared pages are entered once per item id, so several keys can hold the same pointer;
    // DistinctPages removes these repeats.
    m_mapPages[strId] = spPage;
    return spPage;
}

// Delivers the stored messages in the order they were added. The answers are ignored, as nobody is
// left to pass a message on to.
void CCombinedPromotionsView::ReplayPendingMessages(IPromotionPagesView* pPage)
{
    while (!m_queuePending.empty()) {
        // Taken off the queue before the call, so a handler that adds a message does not disturb
        // this one. Such an addition is delivered by the same loop.
        libzarn::CFrameworkMessage message = std::move(m_queuePending.front());
        m_queuePending.pop_front();
        // Keeps the target alive during the call. If it no longer exists, the page receives the
        // message with a null sender.
        const std::shared_ptr<libzarn::IDisplayObject> spTarget = message.LockTarget();
        pPage->OnMessage(spTarget.get(), message.GetID(), message.GetData());
    }
}

// Stores a message until ShowPromotionView next shows a page; that page alone gets it. Without a
// page the queue is kept for a later one.
void CCombinedPromotionsView::AddPendingMessage(const std::shared_ptr<libzarn::IDisplayObject>& spTarget, int nId,
                                                const CKtvVariant& data)
{
    m_queuePending.emplace_back(spTarget, nId, data);
}

// Makes the item's page the current one. The new page gets its item, is shown and receives the
// waiting messages; then the header is filled, the previous page hidden, and indicators and banner
// brought up to date. If no page can be made, the title still changes and m_pCurrentPage becomes
// null.
void CCombinedPromotionsView::ShowPromotionView(IPromotionProviderItem* pItem)
{
    if (!pItem)
        return;
    CKtvStageLock lock(m_pStage);
    // Remembered because m_pCurrentPage is replaced below, while the old page is hidden only after
    // the new one is up, which avoids an empty area in between.
    IPromotionPagesView* pPrevious = m_pCurrentPage;
    TKtvString<char> strId;
    if (pItem->GetPromotionProviderItemId(strId))
        m_strRequestedItem = strId;
    const PagePtr spPage = CreatePromotionView(pItem, m_pDefinitions);
    if (spPage) {
        // Set on every showing, not just at creation: the shared missions page serves several
        // items and must learn which one is meant now.
        spPage->SetPromotionProviderItem(pItem);
        spPage->Show(true);
        ReplayPendingMessages(spPage.get());
    }
    if (m_records.Current()) {
        TKtvString<char> strTitle;
        pItem->GetPromotionProviderItemTitle(strTitle);
        if (libzarn::ITextField* pTitle = TextOf(Obj(&__SDisplayObjectsSet__::wpTitle).get()))
            pTitle->SetText(strTitle);
        TKtvString<char> strSubTitle;
        const bool bSubTitle = pItem->GetPromotionProviderItemSubTitle(strSubTitle);
        if (const auto spSubTitle = Obj(&__SDisplayObjectsSet__::wpSubTitle)) {
            // An item without a subtitle empties the field as well as hiding it, so the text of
            // the previous item cannot reappear.
            if (libzarn::ITextField* pSubTitle = TextOf(spSubTitle.get()))
                pSubTitle->SetText(bSubTitle ? strSubTitle : TKtvString<char>());
            spSubTitle->SetVisible(bSubTitle);
        }
        ShowUIElementsByPromotionsDynamicActivationStatus(pItem);
    }
    // A plain pointer without ownership; the page is kept alive by its entry in m_mapPages.
    m_pCurrentPage = spPage.get();
    // Two missions can share one page. The previous page is then also the current one, and hiding
    // it would blank what was just shown.
    if (pPrevious && pPrevious != m_pCurrentPage)
        pPrevious->Show(false);
    // This call and the next read m_pCurrentPage, so they have to follow the assignment above.
    UpdateContextViewIndicatorState();
    SetupCurrentPromotionPageBannerImage();
}

// Sets up one indicator and shows or hides it. A hidden one keeps its old count and selection,
// which are written again before it is next shown.
void CCombinedPromotionsView::ApplyPageIndicator(libzarn::IDisplayObject* pIndicator, bool bVisible, int nCount,
                                                 int nSelected)
{
    if (!pIndicator)
        return;
    if (bVisible)
        if (libzarn::IZarneloPageControl* pControl = PageControlOf(pIndicator)) {
            // The count goes first, so that the selected page already lies within the range when
            // it is set.
            pControl->SetPageCount(nCount);
            pControl->SetSelectedPage(nSelected);
        }
    pIndicator->SetVisible(bVisible);
}

// Derives the header controls from the current page. With 3 details pages, the plain or the
// progressive indicator is visible, never both, along with the next button, while the custom
// button is hidden. With a single page both indicators and the next button are hidden, and the
// custom button appears if the page has a message id for it.
void CCombinedPromotionsView::UpdateContextViewIndicatorState()
{
    const auto spSelector = Obj(&__SDisplayObjectsSet__::wpContextSelector);
    const auto spIndicator = Obj(&__SDisplayObjectsSet__::wpContextIndicator);
    const auto spCustom = Obj(&__SDisplayObjectsSet__::wpCustomButton);
    IPromotionPagesView* pPage = m_pCurrentPage;
    bool bSwitchable = false;
    if (!pPage) {
        if (spCustom)
            spCustom->SetVisible(false);
    } else {
        // The selector works as a switch only while the context view exists and is not already on
        // screen.
        bSwitchable = pPage->HasContextView() && !pPage->IsContextViewVisible();
        const int n = pPage->GetViewPagesCount();
        const bool bProgressive = pPage->HasProgressiveDetailsPages();
        const int nCurrent = pPage->GetCurrentDetailsPage();
        ApplyPageIndicator(Obj(&__SDisplayObjectsSet__::wpPageIndicator).get(), n > 1 && !bProgressive, n, nCurrent);
        const auto spProgress = Obj(&__SDisplayObjectsSet__::wpProgressPageIndicator);
        const bool bProgressVisible = bProgressive && n > 1;
        ApplyPageIndicator(spProgress.get(), bProgressVisible, n, nCurrent);
        if (auto* pProgress = dynamic_cast<CProgressPageIndicator*>(spProgress.get()); pProgress && bProgressVisible) {
            // -2 means every page is completed; the indicator reads any negative value as none completed.
            const int nCompleted = pPage->GetCompletedProgressItemNo();
            // With 5 pages, -2 becomes 4, the index of the last page. Any other value, -1
            // included, goes through unchanged.
            pProgress->SetCompletedProgressValue(nCompleted == -2 ? n - 1 : nCompleted);
            std::vector<TKtvString<char>> vecAbbreviations;
            if (pPage->GetProgressiveDetailPagesAbbreviations(vecAbbreviations))
                pProgress->SetPagesAbbreviations(vecAbbreviations);
        }
        if (const auto spNext = Obj(&__SDisplayObjectsSet__::wpNextDetailsButton))
            spNext->SetVisible(n > 1);
        if (spCustom) {
            // Needs n <= 1, the opposite of the next button's condition, so the two are not
            // visible together.
            const bool bCustom = n <= 1 && pPage->GetCustomButtonMessageId() >= 1;
            if (bCustom) {
                if (libzarn::ITextField* pLabel = TextOf(spCustom.get()))
                    pLabel->SetText(pPage->GetCustomButtonLabelText());
                SetCustomButtonProperties(pPage->GetCustomButtonProperties());
            }
            // Text and properties are applied first, so the button does not appear with the look
            // of another page.
            spCustom->SetVisible(bCustom);
        }
    }
    // Hand cursor and touch go together: where there is nothing to switch to, the area neither
    // reacts nor looks as if it would.
    if (spSelector) {
        spSelector->SetTouchable(bSwitchable);
        spSelector->SetCursorType(bSwitchable ? libzarn::APP_CURSOR_HAND : libzarn::APP_CURSOR_ARROW);
    }
    if (spIndicator)
        spIndicator->SetVisible(bSwitchable);
}

// The value stays the same; what counts is the setter's call, made after new properties have been
// put on the button.
void CCombinedPromotionsView::ApplySelectedStateAgain(libzarn::IDisplayObject* pButton)
{
    pButton->SetSelectedState(pButton->GetSelectedState());
}

// Filled properties are applied on every call. Empty ones mean that the page has no wishes, and
// the button returns to its defaults, which are applied once and then skipped until a page sets
// its own properties again.
void CCombinedPromotionsView::SetCustomButtonProperties(const CKtvVariant& properties)
{
    const auto spButton = Obj(&__SDisplayObjectsSet__::wpCustomButton);
    if (!spButton)
        return;
    if (IsFilled(properties)) {
        spButton->SetPropertiesAsVariant(properties);
        // Marks the defaults as overwritten. Without this, the next page without properties would
        // keep the look of this one.
        m_bDefaultPropertiesApplied = false;
        ApplySelectedStateAgain(spButton.get());
        return;
    }
    // Nothing to do if the defaults are already on the button, or if they were never recorded.
    if (m_bDefaultPropertiesApplied || !m_bCustomButtonDefaultsKnown)
        return;
    // Orientation 1 uses slot 0, any other value slot 1.
    const CKtvVariant& defaults = m_varCustomButtonDefaults[DeviceOrientation() == 1 ? 0 : 1];
    if (!IsFilled(defaults))
        return;
    spButton->SetPropertiesAsVariant(defaults);
    m_bDefaultPropertiesApplied = true;
    ApplySelectedStateAgain(spButton.get());
}

// Looks for a banner in three places, and the first filled one wins: the current page, the active
// theme, then the window's default. False means that none has a usable definition, and the
// definition is then empty.
bool CCombinedPromotionsView::ReadBannerDefinition(CKtvVariant& definition)
{
    if (m_pCurrentPage && m_pCurrentPage->GetPageBannerDefinition(definition) && IsFilled(definition))
        return true;
    // The page may have written something that was not accepted, so it is wiped before the other
    // sources are tried.
    definition = CKtvVariant();
    CKtvVariant* pData = nullptr;
    if (m_pTheme && m_pTheme->GetActiveThemeCustomProperty("combinedPromotionsViewData", pData) && pData)
        if (const CKtvVariant* pTextures = dbread::Find(*pData, "cpViewBannerTextures"); pTextures && IsFilled(*pTextures)) {
            definition = *pTextures;
            return true;
        }
    if (IsFilled(m_varDefaultBanner)) {
        definition = m_varDefaultBanner;
        return true;
    }
    return false;
}

// Puts a texture on the banner image and makes the image, not a banner page, the visible banner.
// The texture may not be at hand yet, so a callback goes with the request;
// DelayedBannerTextureLoadReady runs the whole banner setup again.
void CCombinedPromotionsView::ShowBannerImage(const CKtvVariant& element, libzarn::IDisplayObject* pImageObject)
{
    libzarn::IImage* pImage = ImageOf(pImageObject);
    const CKtvVariant* pId = dbread::Find(element, "id");
    if (pImage && pId && pId->GetType() == CKtvVariant::Type::STRING && m_pTextures) {
        const IKtvPokerTextureServices::TexturePtr spTexture =
            m_pTextures->RequestUserTexture(pId->AsString(), element, m_spBannerCallback, m_llBannerSubscriberId);
        // A null texture clears the image, so the previous promotion's banner is not shown under
        // the new one.
        if (spTexture)
            pImage->SetTexture(spTexture);
        else
            pImage->ClearTexture();
    }
    pImageObject->SetVisible(true);
    HideActiveBannerPage();
}

// Shows the banner as a page of its own in place of an image. Pages are kept by id in
// m_mapBannerPages, so a second showing reuses the first one's object.
void CCombinedPromotionsView::ShowBannerPage(const CKtvVariant& map,
                                             const std::shared_ptr<libzarn::IDisplayObject>& spBannerContainer,
                                             libzarn::IDisplayObject* pImageObject)
{
    HideActiveBannerPage();
    const CKtvVariant* pBannerId = dbread::Find(map, "bannerId");
    // Zero, negative and too large ids are refused here, before the cast to int below could alter
    // them.
    if (!dbread::IsNumber(pBannerId) || dbread::Int64(pBannerId) <= 0 || dbread::Int64(pBannerId) > INT32_MAX)
        return;
    const int nBannerId = static_cast<int>(dbread::Int64(pBannerId));
    BannerPtr spBanner;
    {
        // Held just for the search. Creating and showing the page happen outside it.
        std::lock_guard<std::recursive_mutex> lock(m_mutexPages);
        if (const auto it = m_mapBannerPages.find(nBannerId); it != m_mapBannerPages.end())
            spBanner = it->second;
    }
    if (!spBanner && nBannerId == BANNER_PAGE_MULTIPLIER) {
        auto spNew = std::make_shared<CZentrix21BannerPage>();
        spNew->SetCreationParams(CKtvVariant(nBannerId));
        spNew->SetParentContainer(spBannerContainer);
        const CKtvVariant* pCreation = dbread::Find(map, "pageCreationData");
        // Definitions without "pageCreationData" hand over the whole map, so the page finds its
        // values there instead.
        spNew->SetCreationParams(pCreation ? *pCreation : map);
        // Cached only after Create succeeds; after a failure the next setup tries again with a new
        // object.
        if (spNew->Create(spBannerContainer, m_pDefinitions)) {
            std::lock_guard<std::recursive_mutex> lock(m_mutexPages);
            m_mapBannerPages[nBannerId] = spNew;
            spBanner = spNew;
        }
    }
    if (!spBanner)
        return;
    // Repeated for a cached page, which may have been made for a different container than the one
    // now in use.
    spBanner->SetParentContainer(spBannerContainer);
    spBanner->Show(true);
    // Not an owner: the entry in m_mapBannerPages keeps the page alive.
    m_pActiveBannerPage = spBanner.get();
    pImageObject->SetVisible(false);
}

// The kind of definition decides the kind of banner: a vector holds one image per orientation, a
// map describes a banner page. Runs again after each change of page, theme or texture, so it must
// give the same result when repeated.
void CCombinedPromotionsView::SetupCurrentPromotionPageBannerImage()
{
    const auto spImage = Obj(&__SDisplayObjectsSet__::wpBannerImage);
    const auto spContainer = Obj(&__SDisplayObjectsSet__::wpBannerContainer);
    if (!spImage || !spContainer)
        return;
    CKtvVariant definition;
    ReadBannerDefinition(definition);
    if (definition.GetType() == CKtvVariant::Type::VECTOR && !definition.AsVector().empty()) {
        // Orientations count from 1, vector elements from 0: orientation 2 takes element 1. An
        // orientation of 0 or less is raised to 1, and a vector with fewer elements than the
        // orientation number falls back to element 0, so a single image serves all orientations.
        const size_t nOrientation = static_cast<size_t>(std::max(DeviceOrientation(), 1));
        const size_t nIndex = definition.AsVector().size() < nOrientation ? 0 : nOrientation - 1;
        if (const CKtvVariant* pElement = dbread::At(definition, nIndex); dbread::IsMap(pElement))
            ShowBannerImage(*pElement, spImage.get());
    } else if (definition.GetType() == CKtvVariant::Type::MAP && !definition.AsMap().empty()) {
        ShowBannerPage(definition, spContainer, spImage.get());
    } else {
        // A page without a banner shows none: the previous page's banner page goes, so the banner area is empty.
        HideActiveBannerPage();
    }
    spContainer->SetVisible(true);
}

// The delivered textures are not used directly. The setup asks for the texture again, so if the
// user has changed tabs since the request, the banner of the page now shown is chosen and not the
// late one.
void CCombinedPromotionsView::DelayedBannerTextureLoadReady(const std::vector<IKtvPokerTextureServices::TexturePtr>&)
{
    CKtvStageLock lock(m_pStage);
    SetupCurrentPromotionPageBannerImage();
}

// Lists each page once, although missions enter one page under several ids; otherwise OfferToPages
// would hand it the same message repeatedly. The copy lets the caller work without holding
// m_mutexPages.
std::vector<CCombinedPromotionsView::PagePtr> CCombinedPromotionsView::DistinctPages() const
{
    std::vector<PagePtr> vecPages;
    std::lock_guard<std::recursive_mutex> lock(m_mutexPages);
    for (const auto& [strId, spPage] : m_mapPages)
        if (spPage && std::find(vecPages.begin(), vecPages.end(), spPage) == vecPages.end())
            vecPages.push_back(spPage);
    return vecPages;
}

// Needs no search for repeats, unlike DistinctPages, because ShowBannerPage enters a new object
// under one id only.
std::vector<CCombinedPromotionsView::BannerPtr> CCombinedPromotionsView::BannerPagesCopy() const
{
    std::vector<BannerPtr> vecBanners;
    std::lock_guard<std::recursive_mutex> lock(m_mutexPages);
    for (const auto& [nId, spBanner] : m_mapBannerPages)
        if (spBanner)
            vecBanners.push_back(spBanner);
    return vecBanners;
}

} // namespace ktvpokerlib
