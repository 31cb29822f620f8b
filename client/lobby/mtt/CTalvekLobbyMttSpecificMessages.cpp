// The tournament lobby view's messages, its orientation changes and the tournament picture: the debounced
// refresh, the record changes handled at once, the next-blinds tick and the picture's download and release.

#include <cstdio>
#include <functional>

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificBlindsListDataProvider.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsView.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/files/KtvPathFunctions.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;

namespace {

// Zero stands for consumed, so neither code can be tested as a boolean. OnMessage compares the
// visited view's result with this zero, which means that view's own code for a consumed message
// has to stay equal to it.
constexpr int LOBBY_VIEW_CONSUMED = 0;
constexpr int LOBBY_VIEW_PASSED_ON = -1;

// Takes null so that callers can hand over the result of Object() unchecked. They still have to
// test what comes back, since a stage may have no such object.
libzarn::IImage* AsImage(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

} // namespace

// The gate comes first and also covers the nested visited view, which gets nothing while the lobby
// is hidden. After it the visited view has the first say: a message it consumes never reaches the
// lobby's own handling.
int CTalvekLobbyMttSpecific::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pStage || !m_pCurrentSet)
        return LOBBY_VIEW_PASSED_ON;
    if (m_upVisitedView && m_upVisitedView->OnMessage(pSender, nId, payload) == LOBBY_VIEW_CONSUMED)
        return LOBBY_VIEW_CONSUMED;
    // The payload is the address of the helper that finished, compared with the lobby's own loader
    // so that another helper's download is not taken for this one. The message is passed on even
    // on a match.
    if (nId == ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE) {
        if (m_upPictureLoader && payload.GetType() == CKtvVariant::Type::VOID_P &&
            payload.AsVoidP() == static_cast<void*>(m_upPictureLoader.get()))
            OnPictureCompleted();
        return LOBBY_VIEW_PASSED_ON;
    }
    // The debounce timer in OnTargeted ends here: it posts this message instead of refreshing by
    // itself.
    if (nId == GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED) {
        OnRefresh();
        return LOBBY_VIEW_CONSUMED;
    }
    // The visited view posts this event once its list has run empty, and the whole lobby closes
    // with it.
    if (nId == GM_KTVPOKER_VISITED_TOURNAMENTS_EVENT) {
        Show(false);
        return LOBBY_VIEW_PASSED_ON;
    }
    // A message with a sender never gets to OnBroadcast, so a case added there runs for senderless
    // messages only.
    if (pSender)
        return OnTargeted(pSender, nId, payload);
    return OnBroadcast(nId, payload);
}

int CTalvekLobbyMttSpecific::OnTargeted(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (nId != ZRM_TIMER)
        return OnInput(pSender, nId, payload);
    // The flag falls before the refresh is posted, so a hero update that arrives from now on opens
    // a new window and is not lost.
    if (pSender == Object(OBJ_ROOT)) {
        m_bRefreshPending = false;
        Post(GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED);
        return LOBBY_VIEW_CONSUMED;
    }
    if (pSender == Object(OBJ_NEXT_BLINDS)) {
        CKtvStageLock lock(m_pStage);
        UpdateNextBlindsUI();
        return LOBBY_VIEW_CONSUMED;
    }
    return LOBBY_VIEW_PASSED_ON;
}

// Nearly every case passes its message on, because such broadcasts may concern other listeners
// too. Only the end of the lobby's own picture transaction is consumed.
int CTalvekLobbyMttSpecific::OnBroadcast(int nId, const CKtvVariant& payload)
{
    switch (nId) {
    // Completed and cancelled loads share one path, since OnPictureCompleted judges the outcome by
    // whether the texture can be found. The number check keeps a payload of another type from
    // being compared with the transaction id.
    case ZRM_ASSETS_LOAD_COMPLETED:
    case ZRM_ASSETS_LOAD_CANCELED:
        if (m_upPictureLoader && dbread::IsNumber(&payload) &&
            dbread::Int64(&payload) == m_upPictureLoader->GetTransactionId()) {
            OnPictureCompleted();
            return LOBBY_VIEW_CONSUMED;
        }
        return LOBBY_VIEW_PASSED_ON;
    case ZRM_LANGUAGE_CHANGED: {
        CKtvStageLock lock(m_pStage);
        // The cache is renewed ahead of the other updates, so that any of them that reads it gets
        // the texts of the new language.
        UpdateLocalizedCache();
        UpdateStaticUI();
        UpdateDynamicUI();
        UpdateActionButtons();
        UpdatePlayerHeroModeUI();
        if (m_spBlindsProvider)
            m_spBlindsProvider->NotifyObserversOnChanged();
        return LOBBY_VIEW_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        if (const CKtvVariant* pOffset = dbread::Find(payload, "timeZoneOffset")) {
            // The setting is stored multiplied by 60: a value of 120 becomes 7200. A payload
            // without the key leaves the former offset and the display alone.
            m_nTimeZoneOffset = dbread::Int(pOffset) * 60;
            CKtvStageLock lock(m_pStage);
            UpdateDynamicUI();
        }
        return LOBBY_VIEW_PASSED_ON;
    // These payloads are maps with the id under "trid", while the hero update below carries the id
    // as the payload itself.
    case ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED:
    case ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVED:
    case ZRM_KTVPOKERLIB_TOURNAMENT_CANCELLED:
        if (dbread::UInt64(dbread::Find(payload, "trid")) == m_nTournamentId)
            OnRecordChanged();
        return LOBBY_VIEW_PASSED_ON;
    case ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED:
        // The first update opens a window that later ones join: a steady stream still refreshes.
        if (dbread::IsNumber(&payload) && dbread::UInt64(&payload) == m_nTournamentId && !m_bRefreshPending) {
            // The flag is raised only once a timer really runs, because that timer is what lowers
            // it again. Raised without a root object, it would block each later hero update.
            if (libzarn::IDisplayObject* pRoot = Object(OBJ_ROOT)) {
                pRoot->SetTimer(REFRESH_DEBOUNCE_MS, false);
                m_bRefreshPending = true;
            }
        }
        return LOBBY_VIEW_PASSED_ON;
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        Show(false);
        return LOBBY_VIEW_PASSED_ON;
    case ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED: {
        CKtvStageLock lock(m_pStage);
        RefreshPlayersListData();
        return LOBBY_VIEW_PASSED_ON;
    }
    default:
        return LOBBY_VIEW_PASSED_ON;
    }
}

// Runs while the current set still belongs to the old stage, and takes providers, texture and
// timers off its objects before OnOrientationChanged switches to another set. m_bVisible stays as
// it is, which is how the second half knows that it has to build the view again.
void CTalvekLobbyMttSpecific::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_upVisitedView)
        m_upVisitedView->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    AttachLists(false, 0);
    HideCurrentSortIndicator();
    StartNextBlindsTimer(false);
    if (libzarn::IImage* pImage = AsImage(Object(OBJ_PICTURE)))
        pImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
    if (libzarn::IDisplayObject* pRoot = Object(OBJ_ROOT)) {
        pRoot->SetTimer(0, false);
        pRoot->SetVisible(false);
    }
    // The root timer has just been stopped and can't lower the flag any more; left raised, it
    // would shut out later hero updates. The refresh dropped here is covered by the full update
    // after the change.
    m_bRefreshPending = false;
    // Avatars are kept through the change only if they weren't kept already. The second flag
    // records that the switch was made here, so a setting that was on before is not turned off
    // afterwards.
    if (m_pTextureServices && !m_pTextureServices->GetKeepNonUsedAvatarsFlagValue()) {
        m_pTextureServices->SetKeepNonUsedAvatars(true);
        m_bRestoreAvatarKeeping = true;
    }
    ResetBountiesTabItemsUI();
}

void CTalvekLobbyMttSpecific::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                  libzarn::IStage* pStage)
{
    // Stored even when the lobby is hidden or the stage is null: later calls work with the new
    // stage, and OnMessage turns messages away while there is none.
    m_pStage = pStage;
    if (m_pStage && m_bVisible) {
        CKtvStageLock lock(m_pStage);
        const int nOrientation = static_cast<int>(eOrientation);
        // Has to come before the updates, as they look up their objects in the set chosen here.
        AssignObjects(m_pStage, nOrientation);
        UpdateTournamentDataStore();
        UpdateStaticUI();
        SetupJpPkoAvatarTextures();
        // The keeping of avatars ends only after the avatar textures have been set up on the new
        // objects, so they are not given up while nothing shows them.
        if (m_bRestoreAvatarKeeping && m_pTextureServices) {
            m_pTextureServices->SetKeepNonUsedAvatars(false);
            m_bRestoreAvatarKeeping = false;
        }
        UpdateDynamicUI();
        UpdateActionButtons();
        UpdateTournamentImage();
        StartNextBlindsTimer(true);
        AttachLists(true, nOrientation);
        // If the sort column can't be set up in the new layout, the provider gets the stored sort
        // value and direction directly, and the order of the players survives the change.
        if (!SetupSortByColumn(GetSortByColumnIndexByInternalValue(m_nSortValue)) && m_spPlayersProvider)
            m_spPlayersProvider->SetSortParameters(m_nSortValue, m_bAscending);
        if (m_spPlayersProvider)
            m_spPlayersProvider->NotifyOrientationChanged(nOrientation);
        // Attached after sorting and orientation are settled, so the list starts out with both
        // right. The cast yields null for a missing object.
        if (auto* pPlayers = dynamic_cast<libzarn::IListView*>(Object(OBJ_LIST_PLAYERS)))
            pPlayers->SetDataProvider(m_spPlayersProvider);
        UpdatePlayerHeroModeUI();
        SelectTabPage(m_nCurrentTab);
        RefreshBlindsListData();
        RefreshPlayersListData();
        UpdateBountiesTabUI();
        // Shown last, so the root hidden before the change does not reappear half filled.
        SetShown(OBJ_ROOT, true);
    }
    if (m_upVisitedView)
        m_upVisitedView->OnOrientationChanged(eOrientation, pStage);
}

// The hash keeps apart two addresses that end in the same file name, such as a/logo.png and
// b/logo.png. Sixteen hex digits, the underscore and the terminator take 18 of the 24 bytes.
// std::hash promises equal results only within one run of the program, so the id must not be
// stored for a later one.
std::string CTalvekLobbyMttSpecific::PictureTextureId(const std::string& strUrl)
{
    char szHash[24];
    std::snprintf(szHash, sizeof(szHash), "%016llx_",
                  static_cast<unsigned long long>(std::hash<std::string>{}(strUrl)));
    return szHash + std::string(KtvExtractFilename(strUrl.c_str()).c_str());
}

void CTalvekLobbyMttSpecific::UpdateTournamentImage()
{
    libzarn::IImage* pImage = AsImage(Object(OBJ_PICTURE));
    // An image that already has a texture ends the call, so repeated refreshes cost little; a
    // different picture can only come in after ReleasePicture has emptied the image.
    if (m_nTournamentId == 0 || !pImage || m_dataStore.GetType() != CKtvVariant::Type::MAP ||
        m_dataStore.AsMap().empty() || pImage->GetTexture())
        return;
    const CKtvVariant* pUrl = dbread::Find(m_dataStore, "image");
    if (!pUrl || pUrl->GetType() != CKtvVariant::Type::STRING || m_bPictureLoading)
        return;
    const std::string strUrl = dbread::String(pUrl).c_str();
    if (strUrl.size() < MIN_PICTURE_URL_LENGTH)
        return;
    // Set before the lookup because SetupTournamentSpecificTexture reads it. A texture already
    // held under this id is shown without a download.
    m_strPictureTextureId = PictureTextureId(strUrl);
    // A picture that did not arrive is not asked for again on every refresh while the tournament shows.
    if (SetupTournamentSpecificTexture() || strUrl == m_strFailedPictureUrl)
        return;
    if (!m_upPictureLoader) {
        m_upPictureLoader = std::make_unique<ktvpokerlib::CCachedAssetsLoadingHelper>();
        m_upPictureLoader->SetMessageOwnerObject(Object(OBJ_ROOT));
    }
    auto spDescriptor = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{});
    spDescriptor->AddToMap("smoothing", CKtvVariant(true));
    spDescriptor->AddToMap("mipmaps", CKtvVariant(true));
    spDescriptor->AddToMap("duplicate", CKtvVariant(true));
    // The same id is used later to find the loaded texture, so the two must match.
    spDescriptor->AddToMap("id", CKtvVariant(m_strPictureTextureId.c_str()));
    spDescriptor->AddToMap("file", CKtvVariant(strUrl.c_str()));
    m_upPictureLoader->SetTexturesList(ktvpokerlib::CCachedAssetsLoadingHelper::AssetList{spDescriptor});
    // Raised before the start, so that a completion reported during the call is not overwritten
    // afterwards. A start that fails lowers it without marking the address as failed, and the next
    // update tries again.
    m_bPictureLoading = true;
    m_strRequestedPictureUrl = strUrl;
    if (!m_upPictureLoader->StartEnqueueAssetsByCachedFileService())
        m_bPictureLoading = false;
}

// True means that the texture was found and is now on the image. It serves both as the check
// before a download and as the test of success after one.
bool CTalvekLobbyMttSpecific::SetupTournamentSpecificTexture()
{
    libzarn::IImage* pImage = AsImage(Object(OBJ_PICTURE));
    if (m_strPictureTextureId.empty() || !m_pAssetsManager || !pImage)
        return false;
    std::shared_ptr<libzarn::ITexture> spTexture = m_pAssetsManager->GetTexture(m_strPictureTextureId.c_str());
    if (!spTexture)
        return false;
    CKtvStageLock lock(m_pStage);
    Object(OBJ_PICTURE)->SetVisible(true);
    pImage->SetTexture(spTexture);
    return true;
}

void CTalvekLobbyMttSpecific::OnPictureCompleted()
{
    m_bPictureLoading = false;
    // Success clears the failed address; otherwise the requested one is remembered and
    // UpdateTournamentImage skips it until ReleasePicture forgets it.
    m_strFailedPictureUrl = SetupTournamentSpecificTexture() ? std::string() : m_strRequestedPictureUrl;
}

// Takes the picture off the screen but leaves the texture with the assets manager. The caller
// receives its id, which RemoveTexture accepts once the image no longer uses it.
void CTalvekLobbyMttSpecific::ReleasePicture(std::string& strRemovedOut)
{
    m_bPictureLoading = false;
    if (m_upPictureLoader)
        m_upPictureLoader->AbortLoadingProcess();
    libzarn::IImage* pImage = AsImage(Object(OBJ_PICTURE));
    SetShown(OBJ_PICTURE, false);
    if (pImage && pImage->GetTexture())
        pImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
    // Copied out before the member is cleared. The addresses are forgotten too, so a picture that
    // failed earlier may be requested again.
    strRemovedOut = m_strPictureTextureId;
    m_strPictureTextureId.clear();
    m_strRequestedPictureUrl.clear();
    m_strFailedPictureUrl.clear();
}

// An empty id is what ReleasePicture hands out when no picture id had been set, and it is ignored.
void CTalvekLobbyMttSpecific::RemoveTexture(const std::string& strTextureId)
{
    if (!strTextureId.empty() && m_pAssetsManager)
        m_pAssetsManager->RemoveTexture(strTextureId.c_str(), false);
}
