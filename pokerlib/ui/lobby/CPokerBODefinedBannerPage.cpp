// The back-office banner page: its settings, the image address per orientation and its texture id, the texts and
// the click link, showing under the stage lock and the loader's notices.

#include "pokerlib/ui/lobby/CPokerBODefinedBannerPage.h"

#include <algorithm>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/files/CKtvPathResolver.h"

namespace ktvpokerlib {

namespace {

// Shows a banner whose picture comes from an https address and whose texts and click link come
// from the show parameters. Show and OnOrientationChanged both go through ShowOnStage under the
// stage lock, which picks the objects for the orientation, sets the background and then fills in
// texts and link. A picture is described for loading only while the image holds no texture, so
// hiding the page and the step before a turn both clear it. m_bVisible stays true during a turn,
// which tells the page to show itself again afterwards.
bool StartsWith(const TKtvString<char>& strText, const char* pszPrefix)
{
    // A string shorter than the prefix compares unequal, so no separate length test is needed.
    return strText.compare(0, std::char_traits<char>::length(pszPrefix), pszPrefix) == 0;
}

} // namespace

// A query part stays in the id, and an address that ends in the delimiter gives the bare prefix
// "bobanner-".
TKtvString<char> CPokerBODefinedBannerPage::TextureIdForUrl(const TKtvString<char>& strUrl)
{
    const size_t nDelimiter = strUrl.rfind(CKtvPathResolver::GetPathDelimiter());
    return TKtvString<char>(TEXTURE_ID_PREFIX) +
           (nDelimiter == TKtvString<char>::npos ? strUrl : TKtvString<char>(strUrl.substr(nDelimiter + 1)));
}

// The characters are compared as unsigned because char may be signed: a UTF-8 byte such as 0xC3
// would then be negative and count as a control character.
bool CPokerBODefinedBannerPage::IsDownloadableUrl(const TKtvString<char>& strUrl)
{
    static constexpr const char* kScheme = "https://";
    const size_t nLength = std::char_traits<char>::length(kScheme);
    // The length test must come before the index. The scheme has 8 characters, so the bare scheme
    // is refused and strUrl[8] exists after it; a slash there would mean an empty host. The match
    // is case-sensitive, so an upper-case scheme is refused as well.
    if (!StartsWith(strUrl, kScheme) || strUrl.size() <= nLength || strUrl[nLength] == '/')
        return false;
    // No blank, control character or NUL: what is checked here is what the download uses.
    return std::none_of(strUrl.begin(), strUrl.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

bool CPokerBODefinedBannerPage::ReadKindSettings()
{
    m_strTextureGroupName = dbread::String(dbread::Find(m_varCreationParams, "textureGroupName"));
    m_bLandscapeUsePortrait = dbread::Bool(dbread::Find(m_varCreationParams, "landscapeUsePortrait"));
    m_bPortraitUseLandscape = dbread::Bool(dbread::Find(m_varCreationParams, "portraitUseLandscape"));
    return true;
}

std::vector<const char*> CPokerBODefinedBannerPage::ChildSuffixes() const
{
    return {SUFFIX_BACKGROUND, SUFFIX_TITLE, SUFFIX_DESCRIPTION, SUFFIX_TERMS};
}

void CPokerBODefinedBannerPage::OnRootBuilt(const std::shared_ptr<libzarn::IDisplayObject>& spRoot)
{
    // The listener is attached when the root is built; later link changes only replace the root's
    // tag and touchability.
    if (std::shared_ptr<libzarn::CEventListener> spListener =
            CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
        spRoot->AddEventListener(spListener);
}

// Returns null when there is nothing to load: no parameters, no image object, an image that still
// has its texture, or an address that IsDownloadableUrl refuses.
std::shared_ptr<const CKtvVariant> CPokerBODefinedBannerPage::BackgroundDescriptor(int nOrientation)
{
    libzarn::IImage* pImage = BackgroundImage();
    if (!dbread::IsMap(&m_varShowParams) || m_varShowParams.AsMap().empty() || !pImage || pImage->GetTexture())
        return nullptr;
    bool bLandscape = nOrientation == static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    // Each flag affects its own orientation only. With landscapeUsePortrait set, a landscape stage
    // reads "imgurl_portrait", while a portrait stage still reads its own address unless
    // portraitUseLandscape is set too.
    if (bLandscape ? m_bLandscapeUsePortrait : m_bPortraitUseLandscape)
        bLandscape = !bLandscape;
    const CKtvVariant* pUrl = dbread::Find(m_varShowParams, bLandscape ? "imgurl_landscape" : "imgurl_portrait");
    if (!pUrl || pUrl->GetType() != CKtvVariant::Type::STRING || !IsDownloadableUrl(pUrl->AsString()))
        return nullptr;
    const TKtvString<char>& strUrl = pUrl->AsString();
    auto spDescriptor = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap());
    spDescriptor->AddToMap("id", TextureIdForUrl(strUrl));
    spDescriptor->AddToMap("file", strUrl);
    spDescriptor->AddToMap("smoothing", true);
    spDescriptor->AddToMap("duplicate", true);
    spDescriptor->AddToMap("mipmaps", true);
    if (!m_strTextureGroupName.empty())
        spDescriptor->AddToMap("group", m_strTextureGroupName);
    return spDescriptor;
}

libzarn::ITextField* CPokerBODefinedBannerPage::Text(const char* pszSuffix) const
{
    std::shared_ptr<libzarn::IDisplayObject> spChild = Child(pszSuffix);
    return spChild ? static_cast<libzarn::ITextField*>(spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

void CPokerBODefinedBannerPage::ShowText(const char* pszSuffix, const char* pszKey) const
{
    // Text returns a bare pointer that keeps nothing alive, so the child is held here for as long
    // as its text field is used.
    std::shared_ptr<libzarn::IDisplayObject> spField = Child(pszSuffix);
    libzarn::ITextField* pText = Text(pszSuffix);
    if (!spField || !pText)
        return;
    const CKtvVariant* pValue = dbread::IsMap(&m_varShowParams) ? dbread::Find(m_varShowParams, pszKey) : nullptr;
    // A missing key hides the field and leaves its old text in place, while an empty value is
    // written first and then hides the field.
    if (!pValue) {
        spField->SetVisible(false);
        return;
    }
    const TKtvString<char> strText = dbread::String(pValue);
    pText->SetText(strText);
    spField->SetVisible(!strText.empty());
}

void CPokerBODefinedBannerPage::UpdateUIWithShowParams()
{
    ShowText(SUFFIX_TITLE, "subject");
    ShowText(SUFFIX_DESCRIPTION, "textline1");
    ShowText(SUFFIX_TERMS, "tctext");
    if (!m_pRecord || !m_pRecord->spRoot)
        return;
    const CKtvVariant* pLink = dbread::IsMap(&m_varShowParams) ? dbread::Find(m_varShowParams, "clickurl") : nullptr;
    const TKtvString<char> strLink = pLink && pLink->GetType() == CKtvVariant::Type::STRING ? pLink->AsString()
                                                                                            : TKtvString<char>();
    // The tag rule holds for any address; the link opener opens https only. An address with a NUL byte in it is no
    // address: whoever reads the tag as a C string would see another one.
    if (strLink.empty() || strLink.find('\0') != TKtvString<char>::npos) {
        // The tag keeps its earlier value here; switching touch off is what disables the link.
        m_pRecord->spRoot->SetTouchable(false);
        return;
    }
    CKtvVariant tag{CKtvVariant::VariantMap()};
    tag.AddToMap("link", strLink);
    m_pRecord->spRoot->SetTag(tag);
    m_pRecord->spRoot->SetTouchable(true);
}

void CPokerBODefinedBannerPage::ClearBackground() const
{
    if (libzarn::IImage* pImage = BackgroundImage())
        pImage->ClearTexture();
}

void CPokerBODefinedBannerPage::ShowOnStage(int nOrientation)
{
    // The objects come first because the image, the texts and the link are all applied to the
    // record of this orientation. The root is shown last, so it does not appear with the texts of
    // an earlier showing.
    AssignObjects(m_pStage, nOrientation);
    SetBannerBackgroundImage();
    UpdateUIWithShowParams();
    if (m_pRecord && m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(true);
}

// Returns false when nothing was done, either because the page is already in the wanted state or
// because it has no stage yet.
bool CPokerBODefinedBannerPage::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        ShowOnStage(DeviceOrientation());
    } else if (m_pRecord) {
        if (m_pRecord->spRoot)
            m_pRecord->spRoot->SetVisible(false);
        // Without this the image would keep its texture, and BackgroundDescriptor would return
        // null at the next showing even if the address had changed.
        ClearBackground();
    }
    m_bVisible = bShow;
    return true;
}

// Works on the record of the old orientation, before OnOrientationChanged assigns the new one.
// m_bVisible is left alone on purpose of that later call, which returns early for a hidden page.
void CPokerBODefinedBannerPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pRecord)
        return;
    ClearBackground();
    if (m_pRecord->spRoot)
        m_pRecord->spRoot->SetVisible(false);
}

void CPokerBODefinedBannerPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                     libzarn::IStage* pStage)
{
    // A hidden page takes over the stage too, so that a later Show uses the current one.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    ShowOnStage(static_cast<int>(eOrientation));
}

int CPokerBODefinedBannerPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // A new session may find again what a dead address did not give.
    if (!pSender && nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        // The attempts are counted by the showing, which the page switch may ask for on the render thread.
        CKtvStageLock lock(m_pStage);
        m_mapLoadAttempts.clear();
    }
    // The lock above ends with its block, so the loader's notice is handled without it. The
    // disconnect message passes through here like any other.
    return HandleLoaderNotice(pSender, nMessageId, payload) ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
