// The widget control base: configuration, the page per stage, showing with textures, the click message and the
// refresh on its provider's data report.

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

#include "client/lobby/container/CLobbySDIChildViewTree.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CCachedAssetsLoadingHelper;
using ktvpokerlib::CKtvStageLock;

// Turns a provider's control configuration into a page on a stage and keeps that page in step with
// showing, orientation changes and messages. SetWidgetProvider has to come before Create, and
// Create before Show, because Create needs the provider and stores the stage that Show requires.
// Show and OnOrientationChanged pick the page through AssignObjects, which keeps one object set
// per stage in m_mapSets and points m_pSet at the current one. UpdateWidgetControlUI then fills
// that page, and OnMessage calls it again when the provider's data changes. Subclasses hook into
// these steps through the virtual methods and a derived object set.
CDashboardViewWidgetControlBase::CDashboardViewWidgetControlBase()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pAssetsManager = pBoss->GetSharedAssetsManager();
}

CDashboardViewWidgetControlBase::~CDashboardViewWidgetControlBase() = default;

// Anything but a vector gives an empty list, and without an assets manager no descriptor counts as
// loaded. For example, with the ids "a" (already a texture), "" and "b", only a copy of the "b"
// descriptor is returned.
std::vector<std::shared_ptr<CKtvVariant>>
CDashboardViewWidgetControlBase::CollectTexturesToLoad(const CKtvVariant& textures, const TKtvString<char>& strGroup,
                                                       libzarn::CAssetsManager* pAssets)
{
    std::vector<std::shared_ptr<CKtvVariant>> vecOut;
    if (!dbread::IsVector(&textures))
        return vecOut;
    for (const auto& spDescriptor : textures.AsVector()) {
        const CKtvVariant* pId = spDescriptor ? dbread::Find(*spDescriptor, "id") : nullptr;
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty())
            continue;
        if (pAssets && (pAssets->GetTexture(pId->AsString()) || pAssets->GetTextureAtlas(pId->AsString())))
            continue;
        // The group goes into a new variant, so the caller's descriptor is not the one written to.
        auto spCopy = std::make_shared<CKtvVariant>();
        spCopy->CopyFrom(*spDescriptor);
        if (!strGroup.empty())
            spCopy->AddToMap("group", strGroup);
        vecOut.push_back(std::move(spCopy));
    }
    return vecOut;
}

libzarn::IDevice::eDeviceOrientation CDashboardViewWidgetControlBase::CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

// Gives 0 while no provider is set.
int32_t CDashboardViewWidgetControlBase::GetWidgetProviderId()
{
    return m_pProvider ? m_pProvider->GetWidgetProviderId() : 0;
}

// A null argument leaves the slot open, so a later call can still set the provider.
void CDashboardViewWidgetControlBase::SetWidgetProvider(IKtvPokerDashboardViewServiceWidgetProvider* pProvider)
{
    if (!m_pProvider)
        m_pProvider = pProvider;
}

// The result is untyped: the caller has to cast it to exactly the interface that pszIID names.
void* CDashboardViewWidgetControlBase::QueryProviderInterface(const char* pszIID) const
{
    void* pInterface = nullptr;
    return m_pProvider && m_pProvider->QueryInterface(pszIID, &pInterface) ? pInterface : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> CDashboardViewWidgetControlBase::GetPageRoot() const
{
    return m_pSet ? m_pSet->spRoot : nullptr;
}

// Clears the earlier values first, because Create may call this twice, once for the provider's
// data and once for the named definition. Nothing from a rejected configuration is left to mix
// with the next one. Overrides should call this version first and stop when it returns false.
bool CDashboardViewWidgetControlBase::ReadConfigurationValues(const CKtvVariant& configuration)
{
    m_strPagePrefix.clear();
    m_nClickMessageId = 0;
    m_varClickMessageParam = CKtvVariant();
    m_bPostClickMessageWithOwner = false;
    m_varTextures = CKtvVariant();
    const CKtvVariant* pPrefix = dbread::Find(configuration, PREFIX_KEY);
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().empty())
        return false;
    m_strPagePrefix = pPrefix->AsString();
    if (const CKtvVariant* pId = dbread::Find(configuration, "clickMessageId"); dbread::IsNumber(pId))
        m_nClickMessageId = dbread::Int(pId);
    if (const CKtvVariant* pParam = dbread::Find(configuration, "clickMessageParam"))
        m_varClickMessageParam.CopyFrom(*pParam);
    m_bPostClickMessageWithOwner = dbread::Bool(dbread::Find(configuration, "postClickMessageWithOwner"), false);
    if (const CKtvVariant* pTextures = dbread::Find(configuration, "textures"))
        m_varTextures.CopyFrom(*pTextures);
    return true;
}

// The container id, stage, definitions and created flag are stored only after every check has
// passed, so a failed call can be repeated.
bool CDashboardViewWidgetControlBase::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                             CKtvObject* pDefinitions)
{
    if (!m_pProvider || !spContainer || m_bCreated)
        return false;
    const char* pszId = spContainer->GetID();
    libzarn::IStage* pStage = spContainer->GetStage();
    if (!pszId || !*pszId || !pStage)
        return false;
    const CKtvVariant& data = m_pProvider->GetWidgetControlData();
    // A page prefix directly in the provider's data wins. Only without one is "configurationId"
    // looked up in the definitions, and that configuration must then name a prefix itself.
    if (!ReadConfigurationValues(data)) {
        const CKtvVariant* pConfigurationId = dbread::Find(data, "configurationId");
        if (!pConfigurationId || pConfigurationId->GetType() != CKtvVariant::Type::STRING ||
            pConfigurationId->AsString().empty() || !pDefinitions)
            return false;
        CKtvVariant configuration;
        if (!pDefinitions->GetParameter(pConfigurationId->AsString().c_str(), configuration) ||
            !ReadConfigurationValues(configuration))
            return false;
    }
    // ReadConfigurationValues is virtual, so an override could return true without a prefix;
    // AssignObjects cannot name a page without it.
    if (m_strPagePrefix.empty())
        return false;
    m_strContainerId = pszId;
    // Kept as a plain pointer and read each time a page is built, so the definitions must outlive
    // this control. It may be null when the provider's data held the prefix; AssignObjects then
    // builds no page.
    m_pDefinitions = pDefinitions;
    m_pStage = pStage;
    m_bCreated = true;
    return true;
}

// Overrides return their own derived set here; the subclasses' static_casts of the set rely on it.
std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardViewWidgetControlBase::CreateDisplayObjectsSet()
{
    return std::make_unique<SDisplayObjectsSet>();
}

// Makes the page for pStage current and builds it on first use. A stage that already has a page
// gets the same one back, so eOrientation matters only for the first build on that stage.
void CDashboardViewWidgetControlBase::AssignObjects(libzarn::IStage* pStage,
                                                    libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pSet = it->second.get();
        return;
    }
    // Cleared before building, so that a failure leaves no page current instead of the page of the
    // previous stage. The other methods check m_pSet for this reason.
    m_pSet = nullptr;
    if (!m_pDefinitions)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = CLobbySDIChildViewTree::Build(
        pStage, *m_pDefinitions, m_strPagePrefix.c_str(), m_strContainerId.c_str(), eOrientation, m_strWidgetId);
    // A failed build is not stored in the map, so the next call for this stage tries again.
    if (!spRoot)
        return;
    std::unique_ptr<SDisplayObjectsSet> upSet = CreateDisplayObjectsSet();
    upSet->spRoot = std::move(spRoot);
    SDisplayObjectsSet* pSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
    // Must be set before AssignAdditionalObjects, since FindBelowRoot searches below m_pSet's
    // root. The map owns the set; m_pSet only points into it.
    m_pSet = pSet;
    AssignAdditionalObjects(pStage, eOrientation, *pSet);
}

void CDashboardViewWidgetControlBase::AssignAdditionalObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation,
                                                              SDisplayObjectsSet&)
{
}

// Searches on m_pStage, so the current set has to belong to that stage. With a widget id of "W"
// and the suffix "Avatar0", the name looked for is "WAvatar0".
std::shared_ptr<libzarn::IDisplayObject> CDashboardViewWidgetControlBase::FindBelowRoot(const char* pszSuffix) const
{
    if (!m_pSet || !m_pSet->spRoot || !m_pStage)
        return nullptr;
    return m_pStage->GetDisplayObjectPtr(m_strWidgetId + pszSuffix, m_pSet->spRoot.get());
}

std::shared_ptr<libzarn::CTextField> CDashboardViewWidgetControlBase::FindTextBelowRoot(const char* pszSuffix) const
{
    return std::dynamic_pointer_cast<libzarn::CTextField>(FindBelowRoot(pszSuffix));
}

void CDashboardViewWidgetControlBase::SetTextOf(const std::shared_ptr<libzarn::CTextField>& spText,
                                                const TKtvString<char>& strText)
{
    if (spText)
        spText->SetText(strText);
}

void CDashboardViewWidgetControlBase::SetVisibleOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject,
                                                   bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// The page takes touches only when there is a message to post for a click. Overrides call this
// first and then fill their own objects.
void CDashboardViewWidgetControlBase::UpdateWidgetControlUI()
{
    if (m_pSet && m_pSet->spRoot)
        m_pSet->spRoot->SetTouchable(m_nClickMessageId > 0);
}

// Returns true even when no page could be built, since the state has changed all the same.
bool CDashboardViewWidgetControlBase::Show(bool bVisible)
{
    if (bVisible == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bVisible) {
        // The order matters: the page must be assigned before the hook and the UI update use it,
        // and it is made visible only after it has been filled.
        LoadTextures();
        AssignObjects(m_pStage, CurrentOrientation());
        OnWidgetBecomingVisible();
        UpdateWidgetControlUI();
        if (m_pProvider)
            m_pProvider->NotifyWidgetBecomesVisibile();
    } else {
        // The hook runs while the page is still current and visible, so subclasses can still reach
        // its objects.
        OnWidgetBecomingHidden();
        if (m_pProvider)
            m_pProvider->NotifyWidgetBecomesHidden();
    }
    if (m_pSet && m_pSet->spRoot)
        m_pSet->spRoot->SetVisible(bVisible);
    // Set last, so the hooks above still see the old state, and OnMessage ignores messages until a
    // showing is complete.
    m_bVisible = bVisible;
    return true;
}

void CDashboardViewWidgetControlBase::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_bVisible || !m_pSet || !m_pSet->spRoot)
        return;
    OnBeforeOrientationStarstToChangeOnVisibleWidget(eOrientation);
    // Hidden now because OnOrientationChanged may point m_pSet at another stage's page, after
    // which this root is no longer reached. m_bVisible stays true, which is how
    // OnOrientationChanged knows to show a page again.
    m_pSet->spRoot->SetVisible(false);
}

void CDashboardViewWidgetControlBase::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                           libzarn::IStage* pStage)
{
    // Taken over even while hidden, so that a later Show builds its page on the new stage.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    AssignObjects(m_pStage, eOrientation);
    UpdateWidgetControlUI();
    if (m_pSet && m_pSet->spRoot)
        m_pSet->spRoot->SetVisible(true);
    // Runs last, when the new page is current and filled, so an override can compare it with what
    // it saved before the change.
    OnOrientationChangedOnVisibleWidget(eOrientation);
}

// Returns 0 whether or not a message was posted.
int CDashboardViewWidgetControlBase::OnWidgetClickMessageHandler(const CKtvVariant&)
{
    if (m_nClickMessageId != 0)
        PostFrameworkClickMessage(m_nClickMessageId, m_varClickMessageParam);
    return 0;
}

bool CDashboardViewWidgetControlBase::PostFrameworkClickMessage(int32_t nId, const CKtvVariant& payload)
{
    if (nId <= 0)
        return false;
    // With this flag set there is no fallback to the root window: without a stage nothing is
    // posted.
    if (m_bPostClickMessageWithOwner) {
        if (!m_pStage)
            return false;
        m_pStage->PostFrameworkMessage(nId, payload);
        return true;
    }
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss)
        return false;
    pBoss->PostMessageRootWindow(nullptr, nId, payload);
    return true;
}

void CDashboardViewWidgetControlBase::LoadTextures()
{
    std::vector<std::shared_ptr<CKtvVariant>> vecList =
        CollectTexturesToLoad(m_varTextures, TKtvString<char>(), m_pAssetsManager);
    // When every texture is present, no loader is created or started.
    if (vecList.empty())
        return;
    // A loader still in place is reused and keeps its first stage as message owner. m_pLoaderStage
    // remembers that stage, because m_pStage may have changed by the time the notice arrives.
    if (!m_upLoader) {
        m_upLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        m_pLoaderStage = m_pStage;
        m_upLoader->SetMessageOwnerObject(m_pStage);
    }
    m_upLoader->SetTexturesList(std::move(vecList));
    m_upLoader->StartEnqueueAssetsByCachedFileService();
}

// The two members belong together: m_pLoaderStage has a meaning only while m_upLoader exists.
void CDashboardViewWidgetControlBase::DestroyAssetsLoaderHelper()
{
    m_upLoader.reset();
    m_pLoaderStage = nullptr;
}

// Accepts two forms of notice. One with a sender must come from the loader's stage and carry the
// loader's own address, which is only compared. One without a sender must carry the loader's
// transaction id as a number. Notices for other widgets' loaders fail these tests.
bool CDashboardViewWidgetControlBase::IsOwnLoaderNotice(libzarn::IDisplayObject* pSender, int nId,
                                                        const CKtvVariant& payload) const
{
    if (!m_upLoader)
        return false;
    if (pSender) {
        return nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE &&
               (pSender == m_pLoaderStage || pSender->GetStage() == m_pLoaderStage) &&
               payload.GetType() == CKtvVariant::Type::VOID_P && payload.AsVoidP() == m_upLoader.get();
    }
    return (nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED) &&
           dbread::IsNumber(&payload) && dbread::Int64(&payload) == m_upLoader->GetTransactionId();
}

int CDashboardViewWidgetControlBase::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pSet)
        return -1;
    if (IsOwnLoaderNotice(pSender, nId, payload)) {
        DestroyAssetsLoaderHelper();
        return 0;
    }
    if (pSender) {
        // Only a click sent by the page root itself counts; one sent by a child object gives -1.
        if (nId == libzarn::ZRM_LCLICK_END && m_pSet->spRoot && pSender == m_pSet->spRoot.get())
            return OnWidgetClickMessageHandler(payload);
        return -1;
    }
    if (nId == dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED && m_pProvider) {
        const CKtvVariant* pId = dbread::Find(payload, "id");
        // With provider id 7, a report for id 7 refreshes the page and one for id 8 does nothing.
        // The virtual call also reaches the subclass's update, and the result stays -1 in both
        // cases.
        if (dbread::IsNumber(pId) && dbread::Int64(pId) == m_pProvider->GetWidgetProviderId()) {
            CKtvStageLock lock(m_pStage);
            UpdateWidgetControlUI();
        }
    }
    return -1;
}
