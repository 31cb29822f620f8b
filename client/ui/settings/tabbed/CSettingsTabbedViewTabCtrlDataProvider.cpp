// The settings popup's tab items: item and navigation definitions by orientation, the children patterns (an empty
// one copies the other), the configured or default colours and the weakly held observers.

#include "client/ui/settings/tabbed/CSettingsTabbedViewTabCtrlDataProvider.h"

#include <algorithm>

#include "client/ui/settings/tabbed/CSettingsTabbedView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// An empty map counts as absent, which is how a pattern list can hold {} for an orientation that
// is to copy the other.
bool IsFilledMap(const CKtvVariant* pValue)
{
    return dbread::IsMap(pValue) && !pValue->AsMap().empty();
}

// A missing key or a value that is not a number leaves the colour as it was, so the defaults from
// the header survive. The number is read as unsigned 64 bit before narrowing because colours such
// as 0x80222222 (2149720610) are above the signed 32-bit range.
void ReadColor(const CKtvVariant& configuration, const char* pszKey, libzarn::SColor& out)
{
    const CKtvVariant* pValue = dbread::Find(configuration, pszKey);
    if (dbread::IsNumber(pValue))
        out = libzarn::SColor(static_cast<uint32_t>(dbread::UInt64(pValue)));
}

// The definition of that name when it is a non-empty map.
bool ReadDefinition(CKtvObject& definitions, const TKtvString<char>& strName, CKtvVariant& out)
{
    // The value is read into a local first, so out is written only after both checks have passed.
    CKtvVariant value;
    if (!definitions.GetParameter(strName, value) || !IsFilledMap(&value))
        return false;
    out = value;
    return true;
}

// Null for a missing root or an empty path; callers take that as "this part does not exist" and
// skip painting it.
std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strPath)
{
    return pRoot && !strPath.empty() ? libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, strPath) : nullptr;
}

} // namespace

// The creator is looked up once, here. If there is no CBoss instance yet it stays null and the
// provider hands out no display objects, although GetCount still reports the owner's pages.
CSettingsTabbedViewTabCtrlDataProvider::CSettingsTabbedViewTabCtrlDataProvider(CSettingsTabbedView* pOwner)
    : m_pOwner(pOwner)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pCreator = pBoss->GetDisplayObjectsCreator();
}

void CSettingsTabbedViewTabCtrlDataProvider::RegisterDataSetObserver(
    const std::shared_ptr<libzarn::IDataObserver>& spObserver)
{
    if (!spObserver)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A second registration of the same observer is ignored, so one refresh does not call it
    // twice.
    const bool bKnown = std::any_of(m_vecObservers.begin(), m_vecObservers.end(),
                                    [&](const auto& wpObserver) { return wpObserver.lock() == spObserver; });
    if (!bKnown)
        m_vecObservers.push_back(spObserver);
}

void CSettingsTabbedViewTabCtrlDataProvider::UnregisterDataSetObserver(
    const std::shared_ptr<libzarn::IDataObserver>& spObserver)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Removal also sweeps out observers that have since been destroyed. With a null argument the
    // expired entries are the ones that go.
    m_vecObservers.erase(std::remove_if(m_vecObservers.begin(), m_vecObservers.end(),
                                        [&](const auto& wpObserver) {
                                            const auto sp = wpObserver.lock();
                                            return !sp || sp == spObserver;
                                        }),
                         m_vecObservers.end());
}

void CSettingsTabbedViewTabCtrlDataProvider::RefreshProviderData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The loop runs over a copy because OnChanged may register or unregister observers, which
    // would invalidate iterators into the member. The mutex stays held during the calls, so such a
    // call from the same thread relies on it being recursive. An observer unregistered midway is
    // still called in this pass if it is alive.
    const std::vector<std::weak_ptr<libzarn::IDataObserver>> vecObservers = m_vecObservers;
    for (const auto& wpObserver : vecObservers)
        if (const auto spObserver = wpObserver.lock())
            spObserver->OnChanged();
}

int CSettingsTabbedViewTabCtrlDataProvider::GetCount()
{
    // The owner's page list is asked on every call and not cached, so a changed set of pages needs
    // no update here, just a refresh of the observers.
    return m_pOwner ? static_cast<int>(m_pOwner->GetAvailablePages().size()) : 0;
}

bool CSettingsTabbedViewTabCtrlDataProvider::Create(const CKtvVariant* pConfiguration, CKtvObject* pDefinitions)
{
    if (!SetupDefinitionData(pConfiguration, pDefinitions))
        return false;
    // The orientation is taken after the definitions have been accepted; without a device the
    // strip is laid out as landscape.
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_nOrientation = pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : ORIENTATION_LANDSCAPE;
    return true;
}

// The landscape item and navigation definitions are required, the portrait ones optional. Members
// are filled as the checks proceed, so after a false return some of them may already hold new
// values; for example a pattern list of the wrong size is noticed after the four definitions are
// stored.
bool CSettingsTabbedViewTabCtrlDataProvider::SetupDefinitionData(const CKtvVariant* pConfiguration,
                                                                 CKtvObject* pDefinitions)
{
    if (!pConfiguration || !pDefinitions)
        return false;
    const CKtvVariant* pPrefix = dbread::Find(*pConfiguration, "prefixDef");
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING)
        return false;
    // The prefix is joined with fixed endings: "Tab" would look up "TabItemLandscape",
    // "TabNavigationItemLandscape" and their portrait counterparts.
    const TKtvString<char> strPrefix = pPrefix->AsString();
    if (!ReadDefinition(*pDefinitions, strPrefix + "ItemLandscape", m_varItemLandscape) ||
        !ReadDefinition(*pDefinitions, strPrefix + "NavigationItemLandscape", m_varNavigationLandscape))
        return false;
    // The fallback goes one way here, from landscape to portrait, and separately for item and
    // navigation item.
    if (!ReadDefinition(*pDefinitions, strPrefix + "ItemPortrait", m_varItemPortrait))
        m_varItemPortrait = m_varItemLandscape;
    if (!ReadDefinition(*pDefinitions, strPrefix + "NavigationItemPortrait", m_varNavigationPortrait))
        m_varNavigationPortrait = m_varNavigationLandscape;
    const CKtvVariant* pPatterns = dbread::Find(*pConfiguration, "childrenPatterns");
    // The list is positional, portrait at 0 and landscape at 1, so both entries must be present
    // even if one is empty. With [{}, {...}] the landscape paths are read and then copied to
    // portrait.
    if (dbread::VectorSize(pPatterns) != 2)
        return false;
    const CKtvVariant* pPortrait = dbread::At(*pPatterns, 0);
    const CKtvVariant* pLandscape = dbread::At(*pPatterns, 1);
    const bool bPortrait = IsFilledMap(pPortrait);
    const bool bLandscape = IsFilledMap(pLandscape);
    if (!bPortrait && !bLandscape)
        return false;
    if (bPortrait)
        FillTabItemRenderData(*pPortrait, m_portrait);
    if (bLandscape)
        FillTabItemRenderData(*pLandscape, m_landscape);
    // The copies come after both fills, so the source is complete. At most one of them runs, since
    // two empty patterns have already returned false.
    if (!bPortrait)
        m_portrait = m_landscape;
    if (!bLandscape)
        m_landscape = m_portrait;
    ReadColor(*pConfiguration, "colorItemBackgroundNormal", m_clrBackNormal);
    ReadColor(*pConfiguration, "colorItemBackgroundSelected", m_clrBackSelected);
    ReadColor(*pConfiguration, "colorItemIconNormal", m_clrIconNormal);
    ReadColor(*pConfiguration, "colorItemIconSelected", m_clrIconSelected);
    return true;
}

void CSettingsTabbedViewTabCtrlDataProvider::FillTabItemRenderData(const CKtvVariant& pattern,
                                                                   __STabItemRenderData__& record)
{
    record.itemBackground = dbread::String(dbread::Find(pattern, "itemBackground"));
    record.itemIcon = dbread::String(dbread::Find(pattern, "itemIcon"));
    record.navigationItemImage = dbread::String(dbread::Find(pattern, "navigationItemImage"));
    // Both rotations are kept because the two navigation arrows share one definition and differ
    // just in this value.
    record.prevPageNavigationItemRotation =
        static_cast<float>(dbread::Double(dbread::Find(pattern, "prevPageNavigationItemRotation")));
    record.nextPageNavigationItemRotation =
        static_cast<float>(dbread::Double(dbread::Find(pattern, "nextPageNavigationItemRotation")));
}

bool CSettingsTabbedViewTabCtrlDataProvider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // An unchanged orientation triggers no refresh; the return value tells the caller whether the
    // strip had to change.
    if (static_cast<int>(eOrientation) == m_nOrientation)
        return false;
    // The new value must be stored before the refresh: observers may ask for items from within
    // OnChanged, and definition and child paths are picked by this member.
    m_nOrientation = static_cast<int>(eOrientation);
    RefreshProviderData();
    return true;
}

std::shared_ptr<libzarn::IDisplayObject> CSettingsTabbedViewTabCtrlDataProvider::MakeFrom(
    const CKtvVariant& definition) const
{
    return m_pCreator ? m_pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
}

// Expects a valid index and a non-null owner, both checked by GetItemDisplayObject. The background
// is coloured first, so an item without a usable icon still shows its selection.
void CSettingsTabbedViewTabCtrlDataProvider::PaintItem(libzarn::IDisplayObject* pItem, int nIndex,
                                                      bool bSelected) const
{
    const __STabItemRenderData__& record = GetRenderData(IsLandscape());
    if (const auto spBackground = ChildAt(pItem, record.itemBackground))
        spBackground->SetColor(GetBackgroundColor(bSelected));
    const auto spIcon = ChildAt(pItem, record.itemIcon);
    // The raw image pointer is an interface of the object that spIcon keeps alive, so it must not
    // be kept beyond this call.
    auto* pImage = spIcon ? static_cast<libzarn::IImage*>(spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                          : nullptr;
    if (!pImage)
        return;
    const TKtvString<char>& strIcon = m_pOwner->GetAvailablePages()[static_cast<size_t>(nIndex)].icon;
    // A page without an icon name leaves the texture the item already has; the colour below is
    // applied either way.
    if (!strIcon.empty())
        pImage->SetTexture(std::string(strIcon.c_str()));
    spIcon->SetColor(GetIconColor(bSelected));
}

std::shared_ptr<libzarn::IDisplayObject> CSettingsTabbedViewTabCtrlDataProvider::GetItemDisplayObject(
    int nIndex, bool bSelected, std::shared_ptr<libzarn::IDisplayObject> spReuse)
{
    // PaintItem indexes the page list unchecked, so this test guards it. With three pages, 0 to 2
    // pass and 3 gives null.
    if (!m_pCreator || !m_pOwner || nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    // A reused item is repainted, not rebuilt. PaintItem applies the current orientation's child
    // paths to it, so it has to have that orientation's layout.
    std::shared_ptr<libzarn::IDisplayObject> spItem =
        spReuse ? spReuse : MakeFrom(IsLandscape() ? m_varItemLandscape : m_varItemPortrait);
    if (!spItem)
        return nullptr;
    PaintItem(spItem.get(), nIndex, bSelected);
    return spItem;
}

// Builds a new object on each call. Previous and next come from the same definition and are told
// apart by the image's rotation; if the image path leads nowhere the item is returned unrotated.
std::shared_ptr<libzarn::IDisplayObject> CSettingsTabbedViewTabCtrlDataProvider::GetNavigationItemDisplayObject(bool bNext)
{
    std::shared_ptr<libzarn::IDisplayObject> spItem =
        MakeFrom(IsLandscape() ? m_varNavigationLandscape : m_varNavigationPortrait);
    if (!spItem)
        return nullptr;
    const __STabItemRenderData__& record = GetRenderData(IsLandscape());
    if (const auto spImage = ChildAt(spItem.get(), record.navigationItemImage))
        spImage->SetRotation(bNext ? record.nextPageNavigationItemRotation : record.prevPageNavigationItemRotation);
    return spItem;
}
