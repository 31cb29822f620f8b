// The settings popup: configuration, available pages and their filters, the page choice of a showing, page
// switching by tab, title and listed messages, and the frame across orientation changes. Display objects change
// under the stage lock.

#include "client/ui/settings/tabbed/CSettingsTabbedView.h"

#include <algorithm>
#include <utility>

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBackgrounds.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBetting.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageCards.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageGeneral.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageLangTimeZone.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageMedia.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewTabCtrlDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;

namespace {

// Show asks for the orientation here, while the orientation callbacks are handed theirs. Without a
// device the enum's zero value is used.
libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::eDeviceOrientation{};
}

// Whether the vector under the key holds the number.
bool ListHolds(const CKtvVariant& filter, const char* pszKey, int nValue)
{
    const CKtvVariant* pList = dbread::Find(filter, pszKey);
    // A missing list holds nothing, so a filter without the key excludes no page.
    if (!dbread::IsVector(pList))
        return false;
    return std::any_of(pList->AsVector().begin(), pList->AsVector().end(), [nValue](const auto& spElement) {
        return dbread::IsNumber(spElement.get()) && dbread::Int64(spElement.get(), -1) == nValue;
    });
}

// A missing value becomes an empty variant, so a page record can be filled without checking each
// optional key.
CKtvVariant CopyOf(const CKtvVariant* pValue)
{
    return pValue ? CKtvVariant().CopyFrom(*pValue) : CKtvVariant();
}

} // namespace

// Without the application object the localizer stays null, and page titles then show their
// language keys.
CSettingsTabbedView::CSettingsTabbedView()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

// The tab provider was built with a pointer to this view, so the tab strip has to let go of it
// before the view is gone.
CSettingsTabbedView::~CSettingsTabbedView()
{
    DetachProvider();
    m_mapCreatedPages.clear();
}

bool CSettingsTabbedView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                 CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || !spContainer->GetID() || !*spContainer->GetID() ||
        !spContainer->GetStage())
        return false;
    // The container picks its own configuration: its tag names the definitions entry, and anything
    // but a string there refuses the view.
    const CKtvVariant* pConfigurationId = dbread::Find(spContainer->GetTag(), "configurationId");
    if (!pConfigurationId || pConfigurationId->GetType() != CKtvVariant::Type::STRING)
        return false;
    return BindConfiguration(spContainer->GetID(), pDefinitions, pConfigurationId->AsString(),
                             spContainer->GetStage());
}

// The base id and the definitions are stored first because ReadConfigurationData reads the
// definitions from the member. The stage is stored only on success, and Show refuses without one,
// so a first binding that fails leaves a view that cannot open. The definitions are kept as a raw
// pointer and used again whenever a page is created, so they must outlive the view.
bool CSettingsTabbedView::BindConfiguration(const TKtvString<char>& strBaseId, CKtvObject* pDefinitions,
                                            const TKtvString<char>& strConfigurationId, libzarn::IStage* pStage)
{
    if (strBaseId.empty() || !pDefinitions || !pStage)
        return false;
    m_strBaseId = strBaseId;
    m_pDefinitions = pDefinitions;
    if (!ReadConfigurationData(strConfigurationId))
        return false;
    m_pStage = pStage;
    BuildMessagesToShow();
    return true;
}

bool CSettingsTabbedView::ReadConfigurationData(const TKtvString<char>& strId)
{
    if (strId.empty() || !m_pDefinitions)
        return false;
    CKtvVariant entry;
    if (!m_pDefinitions->GetParameter(strId, entry) || entry.GetType() != CKtvVariant::Type::MAP)
        return false;
    const CKtvVariant* pTabConfiguration = dbread::Find(entry, "tabCtrlConfiguration");
    if (!pTabConfiguration)
        return false;
    m_spTabProvider = std::make_shared<CSettingsTabbedViewTabCtrlDataProvider>(this);
    // A provider that could not be created is dropped at once, since AttachProvider takes a
    // non-null provider as ready for use.
    if (!m_spTabProvider->Create(pTabConfiguration, m_pDefinitions)) {
        m_spTabProvider.reset();
        return false;
    }
    m_varConfigurationEntry = CKtvVariant().CopyFrom(entry);
    const CKtvVariant* pPages = dbread::Find(m_varConfigurationEntry, "supportedPages");
    // Points into the kept copy and not into the local entry, which ends with this call. Whoever
    // assigns m_varConfigurationEntry again must also set this pointer again.
    m_pSupportedPages = dbread::IsVector(pPages) ? &pPages->AsVector() : nullptr;
    return ReadAdditionalConfigurationData(m_varConfigurationEntry);
}

// Accepts any entry here; a false result would make the whole binding fail.
bool CSettingsTabbedView::ReadAdditionalConfigurationData(const CKtvVariant&)
{
    return true;
}

bool CSettingsTabbedView::IsValidPageType(int nType) const
{
    return nType >= MIN_PAGE_TYPE && nType <= MAX_PAGE_TYPE;
}

// An entry without a filter map passes. A parent table type of -1 means that the table list is not
// applied: with 2 in "excludedTableTypes", type 2 is refused, while -1 passes.
bool CSettingsTabbedView::PassesFilter(const CKtvVariant& entry) const
{
    const CKtvVariant* pFilter = dbread::Find(entry, "filter");
    if (!dbread::IsMap(pFilter))
        return true;
    if (ListHolds(*pFilter, "excludedLayoutTypes", m_nLayoutType))
        return false;
    return m_nParentTableType == -1 || !ListHolds(*pFilter, "excludedTableTypes", m_nParentTableType);
}

// A filled list is left alone, because the current page's record points into it. Show(false)
// empties it, so the next opening judges the filters again with the layout and table type of that
// moment.
void CSettingsTabbedView::SetupAvailablePages()
{
    if (!m_vecAvailablePages.empty() || !m_pSupportedPages || m_pSupportedPages->empty())
        return;
    for (size_t i = 0; i < m_pSupportedPages->size(); ++i) {
        const CKtvVariant* pEntry = (*m_pSupportedPages)[i].get();
        const CKtvVariant* pType = pEntry ? dbread::Find(*pEntry, "pageType") : nullptr;
        // A null entry leaves the type null as well, so the number test has to stop it before
        // PassesFilter dereferences the entry.
        if (!dbread::IsNumber(pType) || !IsValidPageType(dbread::Int(pType, -1)) || !PassesFilter(*pEntry))
            continue;
        __SSupportedPageData__ record;
        // This is the position in the configuration, not the tab position: when the first entry is
        // filtered out, the second has index 1 but stands on tab 0.
        record.index = static_cast<int32_t>(i);
        record.type = dbread::Int(pType, -1);
        record.titleKey = dbread::String(dbread::Find(*pEntry, "pageTitleLangId"));
        record.icon = dbread::String(dbread::Find(*pEntry, "icon"));
        record.creationData = CopyOf(dbread::Find(*pEntry, "pageCreationData"));
        record.showData = CopyOf(dbread::Find(*pEntry, "pageShowData"));
        m_vecAvailablePages.push_back(std::move(record));
    }
}

// Kept from creation on, so that a listed message opens the popup while it is closed.
void CSettingsTabbedView::BuildMessagesToShow()
{
    m_mapMessagesToShow.clear();
    if (!m_pSupportedPages)
        return;
    for (const CKtvVariant::VariantPtr& spEntry : *m_pSupportedPages) {
        const CKtvVariant* pType = spEntry ? dbread::Find(*spEntry, "pageType") : nullptr;
        if (!dbread::IsNumber(pType) || !IsValidPageType(dbread::Int(pType, -1)) || !PassesFilter(*spEntry))
            continue;
        const CKtvVariant* pIds = dbread::Find(*spEntry, "messagesToShow");
        if (!dbread::IsVector(pIds))
            continue;
        for (const CKtvVariant::VariantPtr& spId : pIds->AsVector())
            if (dbread::IsNumber(spId.get()))
                m_mapMessagesToShow[dbread::Int(spId.get())] = dbread::Int(pType, -1);
    }
}

// The result is the tab position, since the strip's selection indexes the same list; -1 means that
// the type is not on offer. The record handed out points into the list and is valid only until
// Show(false) clears it.
int CSettingsTabbedView::IsAvailablePageType(int nType, const __SSupportedPageData__** ppRecord) const
{
    for (size_t i = 0; i < m_vecAvailablePages.size(); ++i) {
        if (m_vecAvailablePages[i].type != nType)
            continue;
        if (ppRecord)
            *ppRecord = &m_vecAvailablePages[i];
        return static_cast<int>(i);
    }
    if (ppRecord)
        *ppRecord = nullptr;
    return -1;
}

// Only looks up and never creates. The map keeps ownership of the page.
CSettingsTabbedViewPageBase* CSettingsTabbedView::GetCreatedPage(int nType) const
{
    const auto it = m_mapCreatedPages.find(nType);
    return it == m_mapCreatedPages.end() ? nullptr : it->second.get();
}

// Each stage keeps its set, so going back to an earlier stage finds its objects again. The set
// becomes current even when its root is not found afterwards.
CSettingsTabbedView::__SDisplayObjectsSet__& CSettingsTabbedView::SelectSet(libzarn::IStage* pStage)
{
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    m_pCurrentSet = upSet.get();
    return *upSet;
}

void CSettingsTabbedView::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = SelectSet(pStage);
    // A known root means that this stage's lookup is done, so children missing then are not
    // searched again. A root that was not found is tried again at the next call.
    if (set.spRoot)
        return;
    set.spRoot = pStage->GetDisplayObjectPtr(std::string(m_strBaseId.c_str()));
    if (set.spRoot)
        AssignViewContainerObjects(pStage, set);
}

// Objects that are missing stay null, and their users check for that. A tab strip of another class
// also ends as null, through the cast.
void CSettingsTabbedView::AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    if (!pStage || m_strBaseId.empty())
        return;
    const std::string strBase(m_strBaseId.c_str());
    set.spOuterQuad = pStage->GetDisplayObjectPtr(strBase + OUTER_QUAD_SUFFIX);
    set.spCloseButton = pStage->GetDisplayObjectPtr(strBase + CLOSE_BUTTON_SUFFIX);
    set.spTabCtrl =
        std::dynamic_pointer_cast<ktvpokerlib::CPromoViewTabControl>(pStage->GetDisplayObjectPtr(strBase + TAB_CTRL_SUFFIX));
    std::shared_ptr<libzarn::IDisplayObject> spTitle = pStage->GetDisplayObjectPtr(strBase + PAGE_TITLE_SUFFIX);
    // Only a title with the text interface is kept, because UpdateCurrentPageTitle writes through
    // that interface.
    set.spPageTitle = spTitle && spTitle->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD) ? spTitle : nullptr;
    set.spPagesContainer = pStage->GetDisplayObjectPtr(strBase + PAGES_CONTAINER_SUFFIX);
}

// An explicit request comes first, then the "showPage" parameter, then the page shown last, then
// the first one available. Closing resets the request and the parameters but not the last page, so
// a popup closed on the cards page opens there again. The type is not checked here; ShowPage looks
// it up in the list.
int CSettingsTabbedView::ChoosePageType() const
{
    if (m_nRequestedPageType != -1)
        return m_nRequestedPageType;
    const TKtvString<char> strShowPage = dbread::String(dbread::Find(m_varShowParams, "showPage"));
    if (strShowPage == "backgrounds")
        return SETTINGS_PAGE_BACKGROUNDS;
    if (strShowPage == "cards")
        return SETTINGS_PAGE_CARDS;
    if (m_nCurrentPageType != -1)
        return m_nCurrentPageType;
    return m_vecAvailablePages.empty() ? -1 : m_vecAvailablePages.front().type;
}

void CSettingsTabbedView::AttachProvider(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_spTabProvider)
        return;
    // The provider learns the orientation before the strip gets it, so the strip never starts with
    // the tabs of the old orientation.
    m_spTabProvider->NotifyOrientationChanged(eOrientation);
    if (m_pCurrentSet && m_pCurrentSet->spTabCtrl)
        m_pCurrentSet->spTabCtrl->SetDataProvider(m_spTabProvider);
}

// Only the current set's strip is released, so this has to run before SelectSet moves on to
// another stage.
void CSettingsTabbedView::DetachProvider()
{
    if (m_pCurrentSet && m_pCurrentSet->spTabCtrl)
        m_pCurrentSet->spTabCtrl->SetDataProvider(nullptr);
}

void CSettingsTabbedView::SetFrameVisible(bool bVisible)
{
    if (!m_pCurrentSet)
        return;
    if (m_pCurrentSet->spPagesContainer)
        m_pCurrentSet->spPagesContainer->SetVisible(bVisible);
    if (m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(bVisible);
    // The strip was given its tabs while the frame was hidden, when no layout pass reaches it.
    if (bVisible && m_pCurrentSet->spTabCtrl)
        m_pCurrentSet->spTabCtrl->RequestLayout();
}

// The work is done under the lock, and the shown or hidden message is posted after the lock is
// released. A call that asks for the present state returns false and posts nothing.
bool CSettingsTabbedView::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || m_bVisible == bShow)
        return false;
    {
        CKtvStageLock lock(pStage);
        if (bShow) {
            const libzarn::IDevice::eDeviceOrientation eOrientation = CurrentOrientation();
            // The order matters. The objects come first, because new pages are built into the
            // container and the provider needs the strip. The list comes before the choice, which
            // may fall back to its first page. The provider is attached before ShowPage selects a
            // tab on the strip.
            AssignObjects(pStage, eOrientation);
            SetupAvailablePages();
            const int nType = ChoosePageType();
            AttachProvider(eOrientation);
            ShowPage(nType, true);
        } else {
            DetachProvider();
            // Must run before the list is cleared, since the current record points into it.
            HideCurrentPage();
            m_nRequestedPageType = -1;
            m_vecAvailablePages.clear();
            m_varShowParams = CKtvVariant();
        }
        SetFrameVisible(bShow);
        m_bVisible = bShow;
    }
    pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN
                                       : ZRM_KTVPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN,
                                 CKtvVariant());
    return true;
}

// The page object stays in the map for the next showing, and m_nCurrentPageType is left alone so
// that ChoosePageType can return to it.
void CSettingsTabbedView::HideCurrentPage()
{
    if (m_pCurrentPage)
        m_pCurrentPage->Show(false);
    m_pCurrentPage = nullptr;
    m_pCurrentPageRecord = nullptr;
}

// The caller takes ownership of the returned page; ShowPage puts it into the map at once. An
// unknown type gives null.
CSettingsTabbedViewPageBase* CSettingsTabbedView::CreateNewPageInstance(const __SSupportedPageData__& record)
{
    std::unique_ptr<CSettingsTabbedViewPageBase> upPage;
    switch (record.type) {
    case SETTINGS_PAGE_BETTING:
        upPage = std::make_unique<CSettingsTabbedViewPageBetting>();
        break;
    case SETTINGS_PAGE_CARDS:
        upPage = std::make_unique<CSettingsTabbedViewPageCards>();
        break;
    case SETTINGS_PAGE_BACKGROUNDS:
        upPage = std::make_unique<CSettingsTabbedViewPageBackgrounds>();
        break;
    case SETTINGS_PAGE_MEDIA:
        upPage = std::make_unique<CSettingsTabbedViewPageMedia>();
        break;
    case SETTINGS_PAGE_LANG_TIME_ZONE:
        upPage = std::make_unique<CSettingsTabbedViewPageLangTimeZone>();
        break;
    case SETTINGS_PAGE_GENERAL:
        upPage = std::make_unique<CSettingsTabbedViewPageGeneral>();
        break;
    default:
        return nullptr;
    }
    std::shared_ptr<libzarn::IDisplayObject> spContainer;
    // Without a separate pages container the page is built into the popup's root.
    if (m_pCurrentSet)
        spContainer = m_pCurrentSet->spPagesContainer ? m_pCurrentSet->spPagesContainer : m_pCurrentSet->spRoot;
    // The parameters and the layout type are set first, so that they are in place when Create
    // builds the page.
    upPage->SetCreationParams(record.creationData);
    upPage->SetPopupLayoutType(static_cast<eSettingsPopupLayoutType>(m_nLayoutType));
    // The page that failed is destroyed here with its unique_ptr.
    if (!upPage->Create(spContainer, m_pDefinitions))
        return nullptr;
    return upPage.release();
}

// Pages are created at their first showing and then reused. True means that the page changed;
// false covers both a page already shown and one that cannot be shown.
bool CSettingsTabbedView::ShowPage(int nType, bool bSelectTab)
{
    if (m_pCurrentPageRecord && m_pCurrentPageRecord->type == nType)
        return false;
    const __SSupportedPageData__* pRecord = nullptr;
    const int nTab = IsAvailablePageType(nType, &pRecord);
    CSettingsTabbedViewPageBase* pPage = pRecord ? GetCreatedPage(nType) : nullptr;
    if (!pPage && pRecord) {
        pPage = CreateNewPageInstance(*pRecord);
        // Only a page that was created is stored, so a failed creation is tried again at the next
        // request.
        if (pPage)
            m_mapCreatedPages[nType].reset(pPage);
    }
    if (!pPage) {
        // With nothing shown there is nothing to take back. Otherwise the old page is hidden, the
        // title emptied and the remembered type dropped, so that the next opening does not return
        // to it.
        if (!m_pCurrentPage && !m_pCurrentPageRecord)
            return false;
        HideCurrentPage();
        m_nCurrentPageType = -1;
        UpdateCurrentPageTitle(nullptr);
        return false;
    }
    if (m_pCurrentPage)
        m_pCurrentPage->Show(false);
    m_pCurrentPage = pPage;
    // Set before the strip is touched: if selecting the tab brings a selection message for the
    // same page, the check at the top ends that call.
    m_pCurrentPageRecord = pRecord;
    m_nCurrentPageType = nType;
    pPage->Show(true);
    UpdateCurrentPageTitle(pRecord);
    // Skipped when the choice came from the strip itself, which already has the tab selected.
    if (bSelectTab && m_pCurrentSet && m_pCurrentSet->spTabCtrl)
        m_pCurrentSet->spTabCtrl->SetSelectedItemPosition(nTab);
    return true;
}

void CSettingsTabbedView::ShowOrSelectPageByType(int nType)
{
    SetupAvailablePages();
    // A type that is filtered out or not configured neither opens the popup nor changes the page.
    if (IsAvailablePageType(nType, nullptr) < 0)
        return;
    if (m_bVisible) {
        ShowPage(nType, true);
        return;
    }
    // The closed popup gets the type through this member, which ChoosePageType puts before
    // everything else; Show(false) resets it.
    m_nRequestedPageType = nType;
    Show(true);
}

void CSettingsTabbedView::UpdateCurrentPageTitle(const __SSupportedPageData__* pRecord)
{
    if (!m_pCurrentSet || !m_pCurrentSet->spPageTitle)
        return;
    auto* pField = static_cast<libzarn::ITextField*>(
        m_pCurrentSet->spPageTitle->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    if (!pField)
        return;
    // No record means no page, so the old title must not stay on screen.
    if (!pRecord) {
        pField->SetText(TKtvString<char>());
        return;
    }
    // Titles are cached by configuration index, which stays the same when filters change the tabs
    // between openings. OnMessage empties the cache when the language changes.
    auto it = m_mapPageTitles.find(pRecord->index);
    if (it == m_mapPageTitles.end()) {
        TKtvString<char> strTitle = m_pLocalizer ? m_pLocalizer->GetText(pRecord->titleKey, true) : pRecord->titleKey;
        it = m_mapPageTitles.emplace(pRecord->index, std::move(strTitle)).first;
    }
    pField->SetText(it->second);
}

// Here both kinds of closing do the same; the flag is not used.
void CSettingsTabbedView::HideView(bool)
{
    Show(false);
}

// Needs a current set, which OnMessage checks before the call. True means that the message is
// consumed and does not reach the pages.
bool CSettingsTabbedView::HandleOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                           const CKtvVariant& payload)
{
    if (nMessageId == ZRM_ITEM_SELECTED && pSender && pSender == m_pCurrentSet->spTabCtrl.get()) {
        const int nSelection = dbread::Int(dbread::Find(payload, "selection"), -1);
        // A position outside the list is consumed without changing the page.
        if (nSelection < 0 || nSelection >= static_cast<int>(m_vecAvailablePages.size()))
            return true;
        // OnMessage already holds this lock, so the code relies on the stage lock nesting within
        // one thread.
        CKtvStageLock lock(m_pStage);
        ShowPage(m_vecAvailablePages[static_cast<size_t>(nSelection)].type, false);
        return true;
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END && pSender &&
        (pSender == m_pCurrentSet->spCloseButton.get() || pSender == m_pCurrentSet->spOuterQuad.get())) {
        HideView(true);
        return true;
    }
    // The cache was emptied just before, so this reads the title in the new language. The message
    // still goes on, because the pages have texts of their own to refresh.
    if (nMessageId == ZRM_LANGUAGE_CHANGED && !pSender)
        UpdateCurrentPageTitle(m_pCurrentPageRecord);
    return false;
}

int CSettingsTabbedView::OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    CKtvStageLock lock(m_pStage);
    const auto itShow = m_mapMessagesToShow.find(nMessageId);
    // The listed page is opened before the message is offered, so a page created by this very
    // message receives it too.
    if (itShow != m_mapMessagesToShow.end())
        ShowOrSelectPageByType(itShow->second);
    // Every created page is asked, hidden ones included, until one consumes the message.
    for (auto& entry : m_mapCreatedPages)
        if (entry.second && entry.second->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    return MESSAGE_PASSED_ON;
}

int CSettingsTabbedView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    {
        // Shown state and pages change under the stage's lock, whichever thread shows or hides the view.
        CKtvStageLock lock(m_pStage);
        // Done even while the popup is closed, or its next opening would show titles in the old
        // language.
        if (nMessageId == ZRM_LANGUAGE_CHANGED && !pSender)
            m_mapPageTitles.clear();
        if (m_bVisible && m_pCurrentSet && HandleOwnMessage(pSender, nMessageId, payload))
            return MESSAGE_CONSUMED;
    }
    // The result is kept and not returned at once, so the logout below is handled even when a page
    // consumes the message.
    const int nResult = m_pStage ? OfferToPages(pSender, nMessageId, payload) : MESSAGE_PASSED_ON;
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        CKtvStageLock lock(m_pStage);
        if (m_bVisible)
            HideView(false);
        // Forgotten on logout even when the popup was closed, so the next opening no longer
        // returns to the page shown last.
        m_nCurrentPageType = -1;
    }
    return nResult;
}

void CSettingsTabbedView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // Pages are told even while the popup is hidden, since created pages live on between showings.
    for (auto& entry : m_mapCreatedPages)
        entry.second->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    // Read while the strip still has its provider and its tabs; -1 stands for no strip. m_bVisible
    // stays true throughout, which tells OnOrientationChanged to show the frame again.
    m_nSavedTabPosition = m_pCurrentSet->spTabCtrl ? m_pCurrentSet->spTabCtrl->GetSelectedItemPosition() : -1;
    DetachProvider();
    if (m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(false);
}

void CSettingsTabbedView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                               libzarn::IStage* pStage)
{
    // A hidden popup takes over the stage as well, since its next Show works on this member.
    m_pStage = pStage;
    if (m_bVisible && pStage) {
        AssignObjects(pStage, eOrientation);
        // The new stage has a title field of its own, so the current title is written again.
        UpdateCurrentPageTitle(m_pCurrentPageRecord);
        AttachProvider(eOrientation);
        // Restored only after the provider is attached, because the position refers to the
        // provider's tabs.
        if (m_nSavedTabPosition >= 0 && m_pCurrentSet && m_pCurrentSet->spTabCtrl)
            m_pCurrentSet->spTabCtrl->SetSelectedItemPosition(m_nSavedTabPosition);
        SetFrameVisible(true);
    }
    // The pages come last, when the new stage's frame is already in place.
    for (auto& entry : m_mapCreatedPages)
        entry.second->OnOrientationChanged(eOrientation, pStage);
}
