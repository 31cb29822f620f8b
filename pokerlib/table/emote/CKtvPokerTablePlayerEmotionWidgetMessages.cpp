// The emote widget's messages, its downloads through the file cache, orientation changes and mirroring.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/emote/CKtvPokerTablePlayerEmotionWidget.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/files/CKtvBlob.h"

namespace ktvpokerlib {

namespace {

using Service = IKtvCachedFilesService;
constexpr int32_t kAnimation = IKtvPokerTableChatService::ASSET_TYPE_PACKED_ANIMATION;
constexpr int32_t kImage = IKtvPokerTableChatService::ASSET_TYPE_IMAGE;

} // namespace

// A download's answer is handled before the test for a shown emote, so its stored data is taken
// out of the list even when the emote has gone.
int CKtvPokerTablePlayerEmotionWidget::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (nId == ZRM_KTVPOKERLIB_EMOTE_INTERNAL_FILE_READY) {
        bool bOwn = false;
        // Roots of all stages count, not just the current one: the request posts to the root it
        // was made with, and the orientation may have changed since.
        m_sets.ForEach([&](SDisplayObjectsSet& set) { bOwn = bOwn || (pSender && set.spRoot.get() == pSender); });
        if (!bOwn)
            return MESSAGE_PASSED_ON;
        OnCachedFileDataResponse(data.AsUInt64());
        return MESSAGE_CONSUMED;
    }
    SDisplayObjectsSet* pSet = m_sets.Current();
    if (!m_bShown || !pSet)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_STAGE_TIMER && pSender && pSender == pSet->spRoot.get()) {
        Show(false);
        return MESSAGE_CONSUMED;
    }
    // A click on the emote reaches the object under the pointer: the root or one of the emote's own objects.
    const bool bOwnObject = pSender && (pSender == pSet->spRoot.get() || pSender == pSet->spContainerItems.get() ||
                                        pSender == pSet->spBackgroundObject.get() ||
                                        pSender == pSet->spImage.get() || pSender == pSet->spAnimation.get());
    if (nId == libzarn::ZRM_LCLICK_END && bOwnObject) {
        Show(false);
        return MESSAGE_CONSUMED;
    }
    if (nId == libzarn::ZRM_ANIMATION_STOPPED && pSender && pSender == pSet->spAnimation.get()) {
        // Replacing an animation stops it too: only the end of the one playing for the current emote counts.
        const bool bStale = m_record.nType != kAnimation || m_uPendingSerial != 0 || pSet->spAnimation->IsPlaying();
        if (!bStale && !m_record.bKeepVisible)
            Show(false);
        return MESSAGE_CONSUMED;
    }
    // Only a message without sender that carries the boolean false hides the emote. It is passed
    // on even then, so other receivers can still act on it.
    if (nId == IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_STATE_CHANGED && !pSender &&
        data.GetType() == CKtvVariant::Type::BOOL && !data.AsBool()) {
        Show(false);
        return MESSAGE_PASSED_ON;
    }
    return MESSAGE_PASSED_ON;
}

// Makes this the only request whose answer counts. A true result means it was accepted, not that
// the file exists; the outcome comes later through OnCachedFileDataResponse.
bool CKtvPokerTablePlayerEmotionWidget::RequestDownload(const SDisplayObjectsSet& set, const SAssetRecord& record)
{
    if (!m_pCachedFiles || !set.spRoot)
        return false;
    CancelDownload();
    // Counting starts at 1, which keeps 0 free to mean that nothing is pending.
    const uint64_t uSerial = ++m_uLastSerial;
    // Held weakly, so a slow request does not keep the display objects alive.
    std::weak_ptr<libzarn::IDisplayObject> wpRoot = set.spRoot;
    CKtvLifeToken::Weak life = m_life.GetWeak();
    // On the file cache's thread: the answer is copied and handed to the stage, never applied here.
    auto spCallback = std::make_shared<Service::RequestedCachedFileCallback>(
        [this, life, wpRoot, uSerial](Service::__SRequestedCachedFileDataResponse__* pResponse) {
            if (!pResponse)
                return;
            // A path is preferred, then a non-empty blob, then the raw bytes. They are copied
            // because the message is handled after this call may have returned. An answer with
            // none of them is still handed on and ends the emote.
            SDownloaded answer;
            answer.strPath = pResponse->strFile;
            if (answer.strPath.empty() && pResponse->pDataBlob && !pResponse->pDataBlob->IsEmpty())
                answer.vecData = pResponse->pDataBlob->GetVector();
            else if (answer.strPath.empty() && pResponse->pData && pResponse->nDataSize > 0)
                answer.vecData.assign(pResponse->pData, pResponse->pData + pResponse->nDataSize);
            // Members are touched only in here, since the widget may be destroyed while the cache
            // is still working.
            life.RunIfAlive([&] {
                {
                    // The inner scope frees the mutex before the message is posted.
                    // OnCachedFileDataResponse takes the same mutex, which is not recursive, so
                    // holding it while posting could lock up if the message were handled at once.
                    std::lock_guard<std::mutex> lock(m_mutexAnswers);
                    m_vecAnswers.emplace_back(uSerial, std::move(answer));
                }
                if (std::shared_ptr<libzarn::IDisplayObject> spRoot = wpRoot.lock())
                    spRoot->PostFrameworkMessage(ZRM_KTVPOKERLIB_EMOTE_INTERNAL_FILE_READY, CKtvVariant(uSerial));
            });
        });
    // Set before asking: the cache may answer at once, on this thread.
    m_uPendingSerial = uSerial;
    m_pendingRecord = record;
    m_spCallback = spCallback;
    Service::__SRequestedCachedFileDataRequest__ request;
    request.strFile = record.strAnimationFile;
    // The answer is matched by the serial the callback captured, not by this value.
    request.pUserData = reinterpret_cast<void*>(static_cast<uintptr_t>(uSerial));
    if (m_pCachedFiles->RequestFile(request, spCallback))
        return true;
    // Takes back the pending state set above, so a refused request does not count as pending.
    CancelDownload();
    return false;
}

void CKtvPokerTablePlayerEmotionWidget::CancelDownload()
{
    // The cache holds the callback weakly: without it the request is never answered here.
    m_spCallback.reset();
    // A callback already running can still add its answer after the list is cleared. Its serial no
    // longer matches, so it is dropped: with request 4 pending, the answer to 3 is taken out and
    // ignored.
    m_uPendingSerial = 0;
    m_pendingRecord = SAssetRecord();
    // The mutex guards the list alone, the one member that the callback changes on the cache's
    // thread.
    std::lock_guard<std::mutex> lock(m_mutexAnswers);
    m_vecAnswers.clear();
}

bool CKtvPokerTablePlayerEmotionWidget::IsDownloadPending() const
{
    return m_uPendingSerial != 0;
}

void CKtvPokerTablePlayerEmotionWidget::OnCachedFileDataResponse(uint64_t uSerial)
{
    SDownloaded answer;
    bool bFound = false;
    {
        std::lock_guard<std::mutex> lock(m_mutexAnswers);
        for (auto& entry : m_vecAnswers) {
            if (entry.first == uSerial) {
                answer = std::move(entry.second);
                bFound = true;
            }
        }
        // Removed even when the answer is outdated, so that unused data does not pile up.
        std::erase_if(m_vecAnswers, [&](const auto& entry) { return entry.first == uSerial; });
    }
    if (!bFound || uSerial != m_uPendingSerial || !m_bShown)
        return;
    const SAssetRecord record = std::exchange(m_pendingRecord, SAssetRecord());
    // Cleared before the animation starts, because OnMessage treats a stop as outdated while a
    // serial is pending.
    m_uPendingSerial = 0;
    m_spCallback.reset();
    CKtvStageLock lock(m_pStage);
    // The current set is used, which after an orientation change is not the one the request was
    // made from.
    SDisplayObjectsSet* pSet = m_sets.Current();
    libzarn::CPackedFrameAnimation* pAnimation = pSet ? pSet->spAnimation.get() : nullptr;
    bool bLoaded = false;
    if (pAnimation && !answer.strPath.empty())
        bLoaded = pAnimation->SetAnimationFile(answer.strPath);
    else if (pAnimation && !answer.vecData.empty())
        bLoaded = pAnimation->SetAnimationFileData(answer.vecData.data(), answer.vecData.size(), true);
    if (!bLoaded) {
        // Nothing arrived that plays: the emote ends rather than stay shown without anything on screen.
        HideNow();
        return;
    }
    StartAnimation(*pAnimation, record.nRepeat);
    // The display time starts at arrival: an emote of 5 seconds that took 2 to download is still
    // shown for 5.
    StartDisplay(*pSet, m_nDisplayTimeMs, true);
}

void CKtvPokerTablePlayerEmotionWidget::OnOrientationChanged(Orientation, libzarn::IStage* pStage)
{
    // Stored even when nothing is shown, so that the next ShowEmotion uses the new stage.
    m_pStage = pStage;
    if (m_bShown)
        RebuildAfterOrientationChange();
}

void CKtvPokerTablePlayerEmotionWidget::RebuildAfterOrientationChange()
{
    CKtvStageLock lock(m_pStage);
    if (!AssignObjects(m_pStage)) {
        HideNow();
        return;
    }
    SDisplayObjectsSet& set = *m_sets.Current();
    // A set built for this stage has not been mirrored yet, so the stored state is applied again.
    SetPlayerHorzMirroredView(m_bMirrored);
    // A download still running shows on the new stage's objects when it arrives.
    if (m_uPendingSerial != 0)
        return;
    const int64_t nElapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - m_startTime)
                                   .count();
    if (m_record.nType == kAnimation) {
        const eLoad load = LoadAnimation(set, m_record);
        // No timer is armed here; the answer starts the display.
        if (load == eLoad::REQUESTED)
            return;
        if (load == eLoad::FAILED) {
            HideNow();
            return;
        }
        libzarn::CPackedFrameAnimation& animation = *set.spAnimation;
        // With a length of 1200 ms and 2 repeats, playing ends after 2400 ms, so a change at 3000
        // ms finds it finished. LoadAnimation has just started it again; if the record stays
        // visible, it is stopped at its last frame, 29 of 30 frames. A repeat count of 0 or less
        // never counts as finished.
        const bool bPlayedThrough =
            m_record.nRepeat > 0 && nElapsedMs >= animation.GetTimeLength() * static_cast<int64_t>(m_record.nRepeat);
        if (bPlayedThrough && m_record.bKeepVisible) {
            animation.Play(false);
            animation.ShowFrame(std::max(animation.GetFrameCount() - 1, 0));
        }
    } else if (m_record.nType == kImage) {
        if (!ShowImage(set, m_record)) {
            HideNow();
            return;
        }
    }
    // Can be negative when the time ran out during the change; StartDisplay raises it to its least
    // timer value.
    StartDisplay(set, static_cast<int64_t>(m_nDisplayTimeMs) - nElapsedMs, false);
}

// Aligns the items with the other side: for a background 200 wide, mirrored means anchor 1 and x
// 200, otherwise both are 0. The state is stored before the set is tested, so it is kept for a
// later rebuild.
void CKtvPokerTablePlayerEmotionWidget::SetPlayerHorzMirroredView(bool bMirrored)
{
    m_bMirrored = bMirrored;
    SDisplayObjectsSet* pSet = m_sets.Current();
    if (!pSet || !pSet->spContainerItems)
        return;
    // RebuildAfterOrientationChange already holds this stage's lock when it calls here, so the two
    // locks nest.
    CKtvStageLock lock(m_pStage);
    pSet->spContainerItems->SetAnchorPointX(bMirrored ? 1.0f : 0.0f);
    libzarn::IDisplayObject* pWidthOf = pSet->spBackgroundObject ? pSet->spBackgroundObject.get() : pSet->spRoot.get();
    pSet->spContainerItems->SetPosX(bMirrored && pWidthOf ? pWidthOf->GetWidth() : 0);
    if (pSet->spBackground)
        pSet->spBackground->SetFlipTextureU(bMirrored);
}

} // namespace ktvpokerlib
