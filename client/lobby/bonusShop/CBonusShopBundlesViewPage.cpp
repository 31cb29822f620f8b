/*
 * Runs the life of a bundle page: creation, show and hide, orientation change and the rebuilding
 * of its items. Create checks the parameters and prepares the provider, but the display objects
 * are first built by AssignObjects when the page is shown, one set per stage. UpdateBundlesData
 * turns the handed list into sorted items, which the provider reads while the list draws. The
 * items, the points and the provider's state are therefore changed under the stage lock. Create
 * has to succeed before Show can do anything, because Show needs the stage that Create stores.
 */
#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"

#include <algorithm>
#include <tuple>

#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"
#include "client/lobby/bonusShop/CBonusShopBundlesRecordReader.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CBonusShopBundlesViewPage;
using ktvpokerlib::CKtvStageLock;

Page::CBonusShopBundlesViewPage()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    m_pBalanceTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBBalanceTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
}

Page::~CBonusShopBundlesViewPage()
{
    // A list still drawing lets go of the provider before the items it reads go.
    if (m_spProvider) {
        // A hidden page has already detached its provider, so just a visible one has to take the
        // stage and clear the list.
        CKtvStageLock lock(m_bVisible ? GetStage() : nullptr);
        if (m_bVisible && m_pCurrentSet && m_pCurrentSet->pBundlesList)
            m_pCurrentSet->pBundlesList->SetDataProvider(nullptr);
        // The provider is shared and may outlive the page, so its bare back pointer has to be
        // cleared here.
        m_spProvider->ForgetPage();
    }
}

libzarn::IDevice::eDeviceOrientation Page::DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

void Page::LockBundlesData()
{
    if (libzarn::IStage* pStage = GetStage())
        pStage->Lock();
}

void Page::UnlockBundlesData()
{
    if (libzarn::IStage* pStage = GetStage())
        pStage->Unlock();
}

libzarn::IDisplayObject* Page::GetPageContainerDispObject()
{
    return m_pCurrentSet ? m_pCurrentSet->pPageContainer : nullptr;
}

// Returns false when a parameter the page kind needs is absent, which makes Create fail. The
// definition prefix must be non-empty, while the provider prefix is merely checked for presence
// here and then judged by the provider's Initialize.
bool Page::ReadCreationParams()
{
    const CKtvVariant& params = m_varCreationParams;
    if (RequiresBundleType()) {
        m_strBundleType = dbread::String(dbread::Find(params, "bundleType"));
        if (m_strBundleType.empty())
            return false;
    }
    // With rule 1 a missing tag array is accepted and the tags stay empty; with rule 2 a missing
    // or empty array rejects the page.
    if (const int nRule = InclusiveTagsRule(); nRule != 0) {
        const CKtvVariant* pTags = dbread::Find(params, "bundlesInclusiveTags");
        if (nRule == 2 && dbread::VectorSize(pTags) == 0)
            return false;
        if (dbread::IsVector(pTags))
            m_vecInclusiveTags = CKtvVariant().CopyFrom(pTags->AsVector()).AsVector();
    }
    m_strPageDefinitionPrefix = dbread::String(dbread::Find(params, "pageContainerDefPrefix"));
    return !m_strPageDefinitionPrefix.empty() && dbread::Find(params, "bundlesListDataProviderPrefix") != nullptr;
}

bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    // A stage that is already set means the page was created before, so a second call is refused.
    if (!spContainer || !pDefinitions || GetStage() || !m_pBalanceTable)
        return false;
    m_strContainerId = spContainer->GetID() ? spContainer->GetID() : "";
    if (m_strContainerId.empty() || !ReadCreationParams())
        return false;
    m_spProvider = CreateProvider();
    if (!m_spProvider ||
        !m_spProvider->Initialize(pDefinitions,
                                  dbread::String(dbread::Find(m_varCreationParams, "bundlesListDataProviderPrefix")))) {
        // Dropping the rejected provider keeps the other methods, which test this pointer, from
        // using one that is half set up.
        m_spProvider.reset();
        return false;
    }
    if (HasPredefinedFilters())
        if (const CKtvVariant* pItems = dbread::Find(m_varCreationParams, "bundlesFilterItems"); dbread::IsVector(pItems))
            m_vecFilterItems = CKtvVariant().CopyFrom(pItems->AsVector()).AsVector();
    // The stage is stored after every check has passed. Until then GetStage returns null and Show
    // refuses to run.
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    return GetStage() != nullptr;
}

// Selects the display objects for a stage, building them on the first visit. If building fails,
// the current set stays null and the callers skip their work on the page's objects.
void Page::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // The set is found by stage alone, so the orientation matters just for the first build on that
    // stage.
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    m_pCurrentSet = nullptr;
    // A prefix "Abc" gives "AbcLandscape" for landscape and "AbcPortrait" for any other
    // orientation.
    const TKtvString<char> strName = m_strPageDefinitionPrefix +
        (eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait");
    CKtvVariant definition;
    if (!m_pDefinitions || !m_pDefinitions->GetParameter(strName, definition) || !dbread::IsMap(&definition) ||
        definition.AsMap().empty())
        return;
    libzarn::IDisplayObject* pContainer = pStage->GetDisplayObject(std::string(m_strContainerId.c_str()));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pContainer || !pCreator)
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // The root id comes from the first set built and is reused for later ones. With the id "Root"
    // the list is looked up as "RootBundlesListView", so the child ids of each orientation's
    // definition must start with that same id.
    if (m_strPageRootId.empty())
        m_strPageRootId = spRoot->GetID() ? spRoot->GetID() : "";
    // The root is added hidden; Show or OnOrientationChanged reveals it once the data and the
    // provider are in place.
    spRoot->SetVisible(false);
    pContainer->AddChild(spRoot, true);
    // The set keeps bare pointers and does not own the objects, so it relies on the container to
    // keep the new root alive.
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->pPageContainer = spRoot.get();
    upSet->pBundlesList =
        dynamic_cast<libzarn::CListView*>(pStage->GetDisplayObject(m_strPageRootId + "BundlesListView", spRoot.get()));
    if (FindsBonusPointsText())
        upSet->pTextBonusPoints = dynamic_cast<libzarn::CTextField*>(
            pStage->GetDisplayObject(m_strPageRootId + "TextBonusPointsValue", spRoot.get()));
    if (FindsCloseButton())
        upSet->pButtonClose = pStage->GetDisplayObject(m_strPageRootId + "ButtonClose", spRoot.get());
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

void Page::AttachProvider(bool bAttach)
{
    if (m_pCurrentSet && m_pCurrentSet->pBundlesList)
        m_pCurrentSet->pBundlesList->SetDataProvider(bAttach ? m_spProvider : nullptr);
}

void Page::ShowAttached(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_pCurrentSet || !m_pCurrentSet->pBundlesList || !m_spProvider)
        return;
    // The orientation is set before attaching, because it decides how many bundles the provider
    // puts in a row.
    m_spProvider->NotifyOrientationChanged(eOrientation);
    AttachProvider(true);
}

// Switches the page on or off and returns false when nothing changes or no stage is set. When
// showing, the objects come first, then filters, items and points, then the provider, and last the
// visible container, so the page does not appear with old contents.
bool Page::Show(bool bShow)
{
    libzarn::IStage* pStage = GetStage();
    if (bShow == m_bVisible || !pStage)
        return false;
    CKtvStageLock lock(pStage);
    if (bShow) {
        const libzarn::IDevice::eDeviceOrientation eOrientation = DeviceOrientation();
        AssignObjects(pStage, eOrientation);
        if (HasPredefinedFilters())
            SetupPredefinedFilters();
        UpdateBundlesData();
        UpdateBonusPointsBalance();
        if (m_pCurrentSet && m_pCurrentSet->pBundlesList)
            BeforeProviderAttached();
        ShowAttached(eOrientation);
    } else if (ForgetsSourceOnHide()) {
        // Forgetting the source also means that the same list of the same generation is accepted
        // again by ShowBundles, even by a page that keeps its source. Without a new list the next
        // Show leaves the old items as they are.
        AttachProvider(false);
        m_pBundlesSource = nullptr;
    }
    if (m_pCurrentSet && m_pCurrentSet->pPageContainer)
        m_pCurrentSet->pPageContainer->SetVisible(bShow);
    m_bVisible = bShow;
    // Pages that keep their source detach here, after the container is hidden; the others have
    // done so above.
    if (!bShow && !ForgetsSourceOnHide())
        AttachProvider(false);
    return true;
}

// First half of an orientation change: the old set is hidden and loses the provider. m_bVisible
// stays true, which tells OnOrientationChanged to bring the page back.
void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    CKtvStageLock lock(GetStage());
    if (m_pCurrentSet->pPageContainer)
        m_pCurrentSet->pPageContainer->SetVisible(false);
    AttachProvider(false);
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Every page does this under the stage lock: the provider's orientation is read by the render thread.
    m_pStage = pStage;
    // A hidden page just remembers the new stage, and its next Show builds or picks the set for
    // it.
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    UpdateBonusPointsBalance();
    ShowAttached(eOrientation);
    if (m_pCurrentSet && m_pCurrentSet->pPageContainer)
        m_pCurrentSet->pPageContainer->SetVisible(true);
}

// The list is kept by address and read again on later rebuilds, so it must stay alive while it is
// the source. A hidden page stores it and leaves the rebuild to Show.
void Page::ShowBundles(const Bundles* pBundles, uint64_t uGeneration)
{
    // The address alone is not enough: a list refilled in place keeps its address, but going from
    // generation 4 to 5 still causes a rebuild.
    if (KeepsSameSource() && pBundles == m_pBundlesSource && uGeneration == m_uSourceGeneration)
        return;
    m_pBundlesSource = pBundles;
    m_uSourceGeneration = uGeneration;
    if (m_bVisible)
        UpdateBundlesData();
}

void Page::UpdateBonusPointsBalance()
{
    if (!m_pBalanceTable)
        return;
    const int64_t llPoints = m_pBalanceTable->GetBonusPoints();
    // The points are stored under the lock because the cells compare them with prices while
    // drawing.
    CKtvStageLock lock(GetStage());
    m_llBonusPoints = llPoints;
    if (FindsBonusPointsText() && m_pCurrentSet && m_pCurrentSet->pTextBonusPoints && m_spFormatter)
        m_pCurrentSet->pTextBonusPoints->SetText(
            m_spFormatter->FormatCredits(llPoints, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED));
}

bool Page::CompleteItem(const CKtvVariant& /*bundle*/, const CKtvVariant* /*pFirstItem*/, __SBundleItemData__& /*item*/)
{
    return true;
}

void Page::SortItems(std::vector<__SBundleItemData__>& vecItems) const
{
    // The pairs (500, 20), (500, 10) and (100, 50) come out as (100, 50), (500, 10), (500, 20).
    OrderItems(vecItems, [](const __SBundleItemData__& item) { return std::make_pair(item.llPrice, item.llValue); });
}

void Page::NotifyProviderOfNewItems()
{
    if (m_spProvider)
        m_spProvider->NotifyObserversOnChanged();
}

// Rebuilds the items from the source list; with no source the present items stay. Records are read
// into a local vector first, so a reader of the items sees either the old set or the new one.
void Page::UpdateBundlesData()
{
    if (!m_pBundlesSource)
        return;
    std::vector<__SBundleItemData__> vecItems;
    vecItems.reserve(m_pBundlesSource->size());
    for (const CKtvVariant* pBundle : *m_pBundlesSource) {
        __SBundleItemData__ item;
        const CKtvVariant* pFirst = nullptr;
        // CompleteItem runs last and can count on the common fields being filled. A skipped bundle
        // leaves no gap, so positions in the items do not match those in the source list.
        if (!pBundle || !bundlerecord::ReadCommon(*pBundle, item, pFirst) || !CompleteItem(*pBundle, pFirst, item))
            continue;
        vecItems.push_back(std::move(item));
    }
    SortItems(vecItems);
    // Show already holds the stage lock when it gets here, so this lock nests. The swap leaves the
    // old items in vecItems, which is destroyed after the unlock.
    LockBundlesData();
    m_vecBundleItems.swap(vecItems);
    NotifyProviderOfNewItems();
    UnlockBundlesData();
}

// Builds the filter list once and keeps it until the ready flag is cleared. An entry without
// "internalValue" is skipped, one without "availabilityFilter" is kept, and one without "langId"
// gets an empty name.
void Page::SetupPredefinedFilters()
{
    if (m_bPredefinedFiltersReady)
        return;
    LockBundlesData();
    m_vecPredefinedFilters.clear();
    for (const auto& spEntry : m_vecFilterItems) {
        const CKtvVariant* pValue = spEntry ? dbread::Find(*spEntry, "internalValue") : nullptr;
        if (!pValue)
            continue;
        if (const CKtvVariant* pFilter = dbread::Find(*spEntry, "availabilityFilter"))
            if (!ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
                continue;
        __SFilterItemData__ filter;
        filter.uMask = dbread::UInt(pValue);
        if (const CKtvVariant* pLangId = dbread::Find(*spEntry, "langId"); pLangId && m_pLocalizer)
            filter.strName = m_pLocalizer->GetText(dbread::String(pLangId), false);
        m_vecPredefinedFilters.push_back(std::move(filter));
    }
    UnlockBundlesData();
    m_bPredefinedFiltersReady = true;
}
