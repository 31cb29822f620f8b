/*
 * Keeps one record provider for both orientations' list views and moves it between them. Create
 * makes the sets and the provider, the configuration goes on to the provider, and each read
 * refills the record source before the provider refreshes its texts and tells its observers. Show
 * and the orientation callbacks attach or detach the provider on the current set's list.
 */
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7Page.h"

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7ListDataProvider.h"
#include "framework/displayobj/lists/CListView.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabAchievementsLevel7Page;

Page::CGameLabAchievementsLevel7Page() = default;

Page::~CGameLabAchievementsLevel7Page()
{
    // A list view that outlives the page keeps no rows of it.
    for (const auto& upSet : m_sets) {
        // Both sets are visited, as either list may hold the provider, which keeps a plain pointer
        // to this page.
        if (upSet && upSet->pListViewRecords)
            upSet->pListViewRecords->SetDataProvider(nullptr);
    }
}

bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    // Made before the base Create, because AssignInjectableObjects skips an orientation whose set
    // is null.
    m_sets = {std::make_unique<__SDisplayObjectsSet__>(), std::make_unique<__SDisplayObjectsSet__>()};
    m_pCurrentSet = nullptr;
    m_spProvider = std::make_shared<CGameLabAchievementsLevel7ListDataProvider>(this);
    if (!m_spProvider->Initialize(pDefinitions, ROW_DEFINITION_NAME))
        return false;
    return CGameLabSectionPageBase::Create(container, pDefinitions);
}

bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    if (m_spProvider)
        m_spProvider->ReadAdditionalSetupData(configuration, m_pagePatterns);
    return true;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns)
{
    set.pListViewRecords = Role<libzarn::CListView>(set.pRoot, patterns, "listViewRecords");
}

void Page::ReadPageValues()
{
    // Without a table the records of the last read stay; with one, a missing or non-list
    // "maximumDays" empties them.
    if (!m_pGameLabTable)
        return;
    const std::shared_ptr<CKtvVariant> spData = PageData();
    m_vecRecordSource.clear();
    if (const CKtvVariant* pDays = spData ? dbread::Find(*spData, "maximumDays") : nullptr; dbread::IsVector(pDays))
        m_vecRecordSource = pDays->AsVector();
    if (!m_spProvider)
        return;
    // The texts are renewed before the observers hear of it, so a list that rebuilds its rows at
    // once reads the new ones.
    m_spProvider->UpdatePageData();
    m_spProvider->NotifyObserversOnChanged();
}

void Page::AttachProvider(bool bAttach)
{
    if (m_pCurrentSet && m_pCurrentSet->pListViewRecords)
        m_pCurrentSet->pListViewRecords->SetDataProvider(bAttach ? m_spProvider : nullptr);
}

bool Page::Show(bool bShow)
{
    // Calls the section base directly: the template's Show would read the page values a second
    // time.
    if (!CGameLabSectionPageBase::Show(bShow))
        return false;
    if (bShow) {
        UpdatePageContentUI();
        if (m_spProvider) {
            // The orientation is set before the list gets the provider, so its first rows use the
            // right definition.
            m_spProvider->NotifyOrientationChanged(DeviceOrientation());
            AttachProvider(true);
        }
    } else {
        AttachProvider(false);
    }
    return true;
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CGameLabSectionPageBase::OnBeforeOrientationChanged(eOrientation);
    // Detaches while m_pCurrentSet still names the old list; AttachProvider reaches no other.
    if (m_bVisible)
        AttachProvider(false);
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    CGameLabSectionPageBase::OnOrientationChanged(eOrientation, pStage);
    if (!m_spProvider)
        return;
    m_spProvider->NotifyOrientationChanged(static_cast<int>(eOrientation));
    AttachProvider(true);
}

void Page::OnAppLanguageChanged()
{
    CGameLabSectionPageBase::OnAppLanguageChanged();
    if (m_spProvider)
        m_spProvider->NotifyObserversOnChanged();
}

void Page::ShowPageLockedState(bool bLocked)
{
    CGameLabSectionPageBase::ShowPageLockedState(bLocked);
    ShowLockObject(m_pCurrentSet ? m_pCurrentSet->pRoot : nullptr, bLocked);
}
