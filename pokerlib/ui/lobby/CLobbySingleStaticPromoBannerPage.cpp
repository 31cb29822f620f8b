// The static banner page: its configuration, the theme's replacement images, showing under the stage lock and the
// loader's and the theme's notices.

#include "pokerlib/ui/lobby/CLobbySingleStaticPromoBannerPage.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Picks and shows the background image of a static banner, one per orientation. ReadConfiguration
// stores the configured textures and the theme property's name; BackgroundDescriptor later chooses
// between the theme's list and the stored one each time it is asked, so a theme change needs no
// new configuration. Showing, rotating and theme notices all set the image again through the base
// class, and m_bVisible decides whether a rotation or notice touches the display objects.
IKtvAppGlobalThemeService* ThemeService()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvAppGlobalThemeService::IID, &pService))
        return nullptr;
    return static_cast<IKtvAppGlobalThemeService*>(pService);
}

} // namespace

bool CLobbySingleStaticPromoBannerPage::ReadKindSettings()
{
    const CKtvVariant* pConfiguration = dbread::Find(m_varCreationParams, "configuration");
    return pConfiguration && ReadConfiguration(*pConfiguration);
}

bool CLobbySingleStaticPromoBannerPage::ReadConfiguration(const CKtvVariant& configuration)
{
    if (configuration.GetType() != CKtvVariant::Type::MAP)
        return false;
    // A missing or non-vector list is no failure: the method still returns true and the theme may
    // supply the images.
    if (const CKtvVariant* pTextures = dbread::Find(configuration, "backgroundTexture"); dbread::IsVector(pTextures))
        m_vecBackgroundTextures = pTextures->AsVector();
    if (const CKtvVariant* pName = dbread::Find(configuration, "themePropertyName"); pName)
        m_strThemePropertyName = dbread::String(pName, DEFAULT_THEME_PROPERTY);
    return true;
}

std::shared_ptr<const CKtvVariant> CLobbySingleStaticPromoBannerPage::BackgroundDescriptor(int nOrientation)
{
    const std::vector<std::shared_ptr<CKtvVariant>>* pTextures = &m_vecBackgroundTextures;
    CKtvVariant* pThemed = nullptr;
    // The theme replaces the configured list only as a whole and only with a non-empty vector;
    // otherwise the page's own textures stay in use.
    if (IKtvAppGlobalThemeService* pTheme = ThemeService();
        pTheme && pTheme->GetActiveThemeCustomProperty(m_strThemePropertyName, pThemed) && dbread::IsVector(pThemed) &&
        !pThemed->AsVector().empty())
        pTextures = &pThemed->AsVector();
    const std::vector<std::shared_ptr<CKtvVariant>>& vecTextures = *pTextures;
    if (vecTextures.empty())
        return nullptr;
    // Orientations count from 1 and entries from 0: orientation 2 takes entry 1. Orientation 3
    // with two entries falls back to entry 0, as does any value below 1.
    const size_t nWanted = nOrientation >= 1 ? static_cast<size_t>(nOrientation - 1) : 0;
    const std::shared_ptr<CKtvVariant>& spEntry = nWanted < vecTextures.size() ? vecTextures[nWanted] : vecTextures[0];
    // An entry without an "id" gives no descriptor; the other entries are not tried in its place.
    if (!spEntry || !dbread::IsMap(spEntry.get()) || !dbread::Find(*spEntry, "id"))
        return nullptr;
    return spEntry;
}

bool CLobbySingleStaticPromoBannerPage::Show(bool bShow)
{
    // False means nothing was done: the state already matches, or there is no stage to lock.
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    m_bVisible = bShow;
    if (bShow) {
        const int nOrientation = DeviceOrientation();
        AssignObjects(m_pStage, nOrientation);
        SetBackgroundImageFor(nOrientation);
    }
    if (m_pRecord && m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(bShow);
    return true;
}

void CLobbySingleStaticPromoBannerPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // Only the root is hidden; m_bVisible stays true so that OnOrientationChanged shows the page
    // again.
    if (m_bVisible && m_pRecord && m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(false);
}

void CLobbySingleStaticPromoBannerPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                             libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // Uses the orientation passed in, where Show asks DeviceOrientation().
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    SetBannerBackgroundImage();
    if (m_pRecord && m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(true);
}

int CLobbySingleStaticPromoBannerPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                 const CKtvVariant& payload)
{
    if (HandleLoaderNotice(pSender, nMessageId, payload))
        return MESSAGE_CONSUMED;
    // The page's state is shared with its showing, which the page switch may ask for on the render thread under
    // the stage's lock.
    CKtvStageLock lock(m_pStage);
    // Theme notices come without a sender. A hidden page can ignore them, as Show sets the
    // background again.
    if (!m_bVisible || !m_pRecord || pSender)
        return MESSAGE_PASSED_ON;
    if (nMessageId == IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED ||
        nMessageId == IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_RESTARTED)
        SetBannerBackgroundImage();
    // Passed on even when handled, because the carousel stops at the first page that consumes a
    // message and other pages need the theme notice too.
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
