/*
 * Shows one emote of a seat at a time and ends it when its display time runs out. ShowEmotion
 * turns an asset id into a record, loads the image or animation into the display objects of the
 * current stage, then arms the root's timer; hiding undoes these steps through HideNow. Each stage
 * has its own set of display objects, which AssignObjects builds once from the container and the
 * configured child patterns. Create has to succeed first, since it supplies the container, the
 * patterns and the stage. The current record, start time and display time are kept over an
 * orientation change, so the emote can be rebuilt on another stage.
 */
#include "pokerlib/table/emote/CKtvPokerTablePlayerEmotionWidget.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/emote/CKtvPokerTableEmotePayload.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvMemoryMappedFile.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Service = IKtvCachedFilesService;
constexpr int32_t kAnimation = IKtvPokerTableChatService::ASSET_TYPE_PACKED_ANIMATION;
constexpr int32_t kImage = IKtvPokerTableChatService::ASSET_TYPE_IMAGE;
// A display-object timer below this clears instead of arming.
constexpr int64_t kMinTimerMs = 16;

// The service travels as void*, which carries no type, so TService has to be the interface
// registered under pszIID; a mismatch would go unnoticed here.
template <typename TService>
TService* LookUp(const char* pszIID)
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(pszIID, &pService))
        return nullptr;
    return static_cast<TService*>(pService);
}

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// Gives null for a missing root, a missing key or a pattern that is not a string. Children are
// therefore optional, and code that uses one has to test its pointer first.
std::shared_ptr<libzarn::IDisplayObject> ByPattern(libzarn::IDisplayObject* pRoot, const CKtvVariant* pPatterns,
                                                   const char* pszKey)
{
    const CKtvVariant* pPattern = pPatterns ? dbread::Find(*pPatterns, pszKey) : nullptr;
    if (!pRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString());
}

// Without a device, landscape is assumed, so a pattern list can still be chosen.
int CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

void ResetRecord(IKtvPokerTableChatService::SAssetRecord& record)
{
    record = IKtvPokerTableChatService::SAssetRecord();
}

} // namespace

CKtvPokerTablePlayerEmotionWidget::CKtvPokerTablePlayerEmotionWidget()
{
    m_pChatService = LookUp<IKtvPokerTableChatService>(IKtvPokerTableChatService::IID);
    m_pCachedFiles = LookUp<IKtvCachedFilesService>(IKtvCachedFilesService::IID);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
}

CKtvPokerTablePlayerEmotionWidget::~CKtvPokerTablePlayerEmotionWidget()
{
    // First: no answer reaches the members below once this returns.
    m_life.End();
    m_spCallback.reset();
}

bool CKtvPokerTablePlayerEmotionWidget::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                               CKtvObject* pDefinitions)
{
    // ShowImage and LoadAnimation use m_pAssets without a test of their own and rely on this one.
    if (!m_pChatService || !m_pAssets || !spContainer || !spContainer->GetStage())
        return false;
    m_spExpectedContainer = spContainer;
    ReadConfiguration(spContainer, pDefinitions);
    libzarn::IStage* pStage = spContainer->GetStage();
    CKtvStageLock lock(pStage);
    if (!AssignObjects(pStage))
        return false;
    // Set only on success: until then m_pStage is null, AssignObjects refuses it and ShowEmotion
    // returns false.
    m_pStage = pStage;
    return true;
}

void CKtvPokerTablePlayerEmotionWidget::ReadConfiguration(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                          CKtvObject* pDefinitions)
{
    // Cleared first, so that a second Create whose container names no usable definition does not
    // go on with the patterns of the first.
    m_config = CKtvVariant();
    const CKtvVariant* pConfigId = dbread::Find(spContainer->GetTag(), "configDefId");
    if (!pDefinitions || !pConfigId || pConfigId->GetType() != CKtvVariant::Type::STRING)
        return;
    CKtvVariant config;
    if (pDefinitions->GetParameter(pConfigId->AsString(), config) && config.GetType() == CKtvVariant::Type::MAP)
        m_config = config;
}

// The container counts only for a stage that has no set yet, because AssignObjects takes it as the
// root when it builds one. It has to be given before that; a set already built keeps its root.
// Null is ignored and leaves the earlier container in place.
void CKtvPokerTablePlayerEmotionWidget::SetExpectedContainerObject(
    const std::shared_ptr<libzarn::IDisplayObject>& spContainer)
{
    if (spContainer)
        m_spExpectedContainer = spContainer;
}

bool CKtvPokerTablePlayerEmotionWidget::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return false;
    // Callers dereference m_sets.Current() right after a successful AssignObjects, so the
    // selection has to happen even when the set is already filled.
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    // A root marks the set as built. The patterns are looked up once for each stage, and later
    // changes to the configuration or the container do not reach this set.
    if (set.spRoot)
        return true;
    if (!m_spExpectedContainer)
        return false;
    set.spRoot = m_spExpectedContainer;
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    const CKtvVariant* pAll = dbread::Find(m_config, "childrenPatterns");
    // The pattern lists are stored from index 0 while orientations count from 1: orientation 2
    // reads the entry at index 1. Orientation 0 gives -1 and thus no patterns, which leaves a set
    // with nothing but its root.
    const int nIndex = CurrentOrientation() - 1;
    const CKtvVariant* pPatterns = nIndex >= 0 && pAll ? dbread::At(*pAll, static_cast<size_t>(nIndex)) : nullptr;
    set.spContainerItems = ByPattern(pRoot, pPatterns, "containerItems");
    set.spBackground = std::dynamic_pointer_cast<libzarn::CImage>(ByPattern(pRoot, pPatterns, "imageBackground"));
    set.spBackgroundObject = set.spBackground ? std::static_pointer_cast<libzarn::IDisplayObject>(set.spBackground)
                                              : set.spRoot;
    // The cast also gives null when the pattern finds an object of another class; ShowImage then
    // fails instead of using it.
    set.spImage = std::dynamic_pointer_cast<libzarn::CImage>(ByPattern(pRoot, pPatterns, "emotionItemImage"));
    set.spAnimation =
        std::dynamic_pointer_cast<libzarn::CPackedFrameAnimation>(ByPattern(pRoot, pPatterns, "emotionItemAnimation"));
    set.spTextContainer = ByPattern(pRoot, pPatterns, "emotionItemTextContainer");
    set.spText = std::dynamic_pointer_cast<libzarn::CTextField>(ByPattern(pRoot, pPatterns, "emotionItemText"));
    set.spTextBackground =
        std::dynamic_pointer_cast<libzarn::CImage>(ByPattern(pRoot, pPatterns, "emotionItemTextImageBack"));
    return true;
}

bool CKtvPokerTablePlayerEmotionWidget::Show(bool bShow)
{
    if (bShow || !m_bShown || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    HideNow();
    return true;
}

// m_bShown falls first, so a message sent while the objects are being reset finds no shown emote
// and is passed on rather than hiding again. The record is reset last, because
// ResetActiveDisplayObjects reads its type to know which object to clear.
void CKtvPokerTablePlayerEmotionWidget::HideNow()
{
    m_bShown = false;
    CancelDownload();
    ResetActiveDisplayObjects();
    m_startTime = {};
    m_nDisplayTimeMs = 0;
    ResetRecord(m_record);
}

// Touches display objects only. The record, the times and a pending download stay, which lets
// OnBeforeOrientationChanged use it for an emote that goes on afterwards.
void CKtvPokerTablePlayerEmotionWidget::ResetActiveDisplayObjects()
{
    SDisplayObjectsSet* pSet = m_sets.Current();
    if (!pSet || !pSet->spRoot)
        return;
    pSet->spRoot->SetTimer(0, false);
    pSet->spRoot->SetVisible(false);
    HideActiveDisplayObjectsByAssetType(m_record.nType);
}

// Clears the objects of one type in the current set; a type without a matching object changes
// nothing. Since nType is passed in, ShowEmotion can remove the old emote's object while the new
// one's is already filled.
void CKtvPokerTablePlayerEmotionWidget::HideActiveDisplayObjectsByAssetType(int32_t nType)
{
    SDisplayObjectsSet* pSet = m_sets.Current();
    if (!pSet)
        return;
    if (nType == kAnimation && pSet->spAnimation) {
        if (pSet->spAnimation->HasValidAnimation()) {
            pSet->spAnimation->Play(false);
            pSet->spAnimation->SetAnimationFile(TKtvString<char>());
        }
        pSet->spAnimation->SetVisible(false);
    } else if (nType == kImage && pSet->spImage) {
        pSet->spImage->ClearTexture();
        pSet->spImage->SetVisible(false);
    } else if (nType == ASSET_TYPE_TEXT) {
        SetVisible(pSet->spTextContainer, false);
        if (pSet->spText) {
            pSet->spText->SetText(TKtvString<char>());
            pSet->spText->SetVisible(false);
        }
    }
}

// Has to run while the old stage's set is still the current one. m_bShown stays true, which tells
// OnOrientationChanged to rebuild the emote.
void CKtvPokerTablePlayerEmotionWidget::OnBeforeOrientationChanged(Orientation)
{
    if (m_bShown)
        ResetActiveDisplayObjects();
}

bool CKtvPokerTablePlayerEmotionWidget::ShowEmotionFromPayload(const CKtvVariant& payload)
{
    const int32_t nDefault = m_pChatService ? m_pChatService->GetItemVisibilityTime() : 0;
    CKtvPokerTableEmotePayload::SEmote emote;
    // An unreadable payload returns before ShowEmotion is reached, so the current emote stays as
    // it is.
    if (!CKtvPokerTableEmotePayload::Read(payload, nDefault, emote))
        return false;
    return ShowEmotion(emote.nAssetId, emote.nShowSeconds);
}

bool CKtvPokerTablePlayerEmotionWidget::ShowEmotion(int32_t nAssetId, int32_t nSeconds)
{
    if (nAssetId < 1 || nSeconds < 1) {
        Show(false);
        return false;
    }
    SAssetRecord record;
    if (!m_pChatService || !m_pChatService->GetAssetRecord(nAssetId, record))
        return false;
    CKtvStageLock lock(m_pStage);
    if (!AssignObjects(m_pStage))
        return false;
    SDisplayObjectsSet& set = *m_sets.Current();
    bool bVisibleNow = false;
    if (record.nType == kAnimation && !record.strResourceId.empty()) {
        // FAILED returns before m_record is replaced. REQUESTED goes on with bVisibleNow false:
        // the record and time are stored now, and the root is shown when the answer arrives.
        const eLoad load = LoadAnimation(set, record);
        if (load == eLoad::FAILED)
            return false;
        bVisibleNow = load == eLoad::LOADED;
    } else if (record.nType == kImage && !record.strResourceId.empty()) {
        if (!ShowImage(set, record))
            return false;
        bVisibleNow = true;
    } else {
        return false;
    }
    // CancelDownload belongs to this branch alone. For a requested animation, RequestDownload has
    // already dropped the older request, and cancelling here would drop the new one.
    if (bVisibleNow) {
        // A download asked for by an earlier emote no longer shows.
        CancelDownload();
        // m_record still describes the earlier emote here. With equal types the same object
        // already holds the new content, and hiding it would clear what was just loaded; an image
        // followed by an animation needs its texture cleared.
        if (m_record.nType != record.nType)
            HideActiveDisplayObjectsByAssetType(m_record.nType);
    } else if (m_bShown) {
        // The earlier emote goes now: its timer would otherwise end the one still downloading.
        if (m_record.nType != record.nType)
            HideActiveDisplayObjectsByAssetType(m_record.nType);
        set.spRoot->SetTimer(0, false);
        set.spRoot->SetVisible(false);
    }
    m_record = record;
    // The limit is applied before the multiplication, so a huge value cannot overflow: with a
    // maximum of 60, 90 seconds become 60000 ms.
    m_nDisplayTimeMs = std::min(nSeconds, CKtvPokerTableEmotePayload::MAX_SHOW_SECONDS) * 1000;
    if (bVisibleNow)
        StartDisplay(set, m_nDisplayTimeMs, true);
    // Also true while a download is pending. Show(false) can then cancel it, and
    // OnCachedFileDataResponse accepts the answer only while this is set.
    m_bShown = true;
    return true;
}

bool CKtvPokerTablePlayerEmotionWidget::ShowImage(SDisplayObjectsSet& set, const SAssetRecord& record)
{
    std::shared_ptr<libzarn::ITexture> spTexture = m_pAssets->GetTexture(record.strResourceId);
    // Tested before anything changes, so a missing texture leaves the image object as it was.
    if (!spTexture || !set.spImage)
        return false;
    set.spImage->SetTexture(spTexture);
    set.spImage->SetVisible(true);
    return true;
}

// Tries three sources in turn: the assets manager's memory file, a local file, then a download. A
// source that is present but cannot be set ends in FAILED; the next one is not tried.
CKtvPokerTablePlayerEmotionWidget::eLoad CKtvPokerTablePlayerEmotionWidget::LoadAnimation(SDisplayObjectsSet& set,
                                                                                          const SAssetRecord& record)
{
    if (!set.spAnimation)
        return eLoad::FAILED;
    libzarn::CPackedFrameAnimation& animation = *set.spAnimation;
    std::shared_ptr<CKtvMemoryMappedFile> spMemoryFile = m_pAssets->GetMemoryFile(record.strResourceId);
    if (spMemoryFile && spMemoryFile->GetMemoryBuffer() && spMemoryFile->GetSize() > 0) {
        if (animation.IsPlaying())
            animation.Play(false);
        animation.ShowFrame(0);
        if (!animation.SetAnimationFileData(spMemoryFile->GetMemoryBuffer(), spMemoryFile->GetSize(), true))
            return eLoad::FAILED;
        StartAnimation(animation, record.nRepeat);
        return eLoad::LOADED;
    }
    const TKtvString<char>& strFile = record.strAnimationFile;
    // Applies to the local file and the download alike: a name such as "a/../b" is refused for
    // both. The test comes before the animation is touched, so a refused name does not stop one
    // that is playing.
    if (strFile.empty() || std::string(strFile.c_str(), strFile.size()).find("..") != std::string::npos)
        return eLoad::FAILED;
    if (animation.IsPlaying())
        animation.Play(false);
    animation.ShowFrame(0);
    if (CKtvPokerTableEmotePayload::IsAllowedLocalFile(strFile) && KtvFileExists(strFile)) {
        if (!animation.SetAnimationFile(strFile))
            return eLoad::FAILED;
        StartAnimation(animation, record.nRepeat);
        return eLoad::LOADED;
    }
    return RequestDownload(set, record) ? eLoad::REQUESTED : eLoad::FAILED;
}

// Shared by direct loads and downloaded answers, so both start from frame 0 with the record's
// repeat count.
void CKtvPokerTablePlayerEmotionWidget::StartAnimation(libzarn::CPackedFrameAnimation& animation, int32_t nRepeat)
{
    animation.SetRepeat(nRepeat);
    animation.ShowFrame(0);
    animation.Play(true);
    animation.SetVisible(true);
}

void CKtvPokerTablePlayerEmotionWidget::StartDisplay(SDisplayObjectsSet& set, int64_t nTimeLeftMs, bool bNewStart)
{
    // Left alone when an emote is rebuilt, so the time is always counted from the first showing.
    // For 5000 ms, a change after 2000 ms leaves 3000, and another at 3500 ms leaves 1500.
    if (bNewStart)
        m_startTime = std::chrono::steady_clock::now();
    if (!set.spRoot)
        return;
    // A time left below the timer's least value still ends the emote, at the timer's next round.
    set.spRoot->SetTimer(std::max(nTimeLeftMs, kMinTimerMs), false);
    set.spRoot->SetVisible(true);
}

} // namespace ktvpokerlib
