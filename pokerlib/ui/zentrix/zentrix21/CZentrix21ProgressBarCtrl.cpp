// The progress bar's creator, configuration, showing, static display, update queue and messages.

#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// A function-local static is built on first use, so the creator can be installed during static
// initialization of another source file.
std::mutex& CreatorMutex()
{
    static std::mutex mutex;
    return mutex;
}

CZentrix21ProgressBarCtrl::Creator& InstalledCreator()
{
    static CZentrix21ProgressBarCtrl::Creator creator = [] { return std::make_unique<CZentrix21ProgressBarCtrl>(); };
    return creator;
}

// These are the keys inside childrenPatterns, and AssignObjects assigns the results by position,
// so a change of order here must be matched there.
constexpr const char* CHILD_NAMES[] = {"progressFill",     "imgProgressBar",  "imageThumb",
                                       "textThumbMultiplierValue", "bustProgressFill", "bustImageThumb",
                                       "bustTextMultiplierValue"};

} // namespace

std::unique_ptr<CZentrix21ProgressBarCtrl> CZentrix21ProgressBarCtrl::Make()
{
    Creator fnCreator;
    {
        std::lock_guard<std::mutex> lock(CreatorMutex());
        // The creator is copied under the lock and called after its release. A creator that itself
        // calls Make or SetCreator would otherwise block on this non-recursive mutex.
        fnCreator = InstalledCreator();
    }
    return fnCreator ? fnCreator() : nullptr;
}

void CZentrix21ProgressBarCtrl::SetCreator(Creator fnCreator)
{
    std::lock_guard<std::mutex> lock(CreatorMutex());
    InstalledCreator() = std::move(fnCreator);
}

int CZentrix21ProgressBarCtrl::HotThresholdFromConfiguration(int64_t nWholeMultipliers)
{
    // 15 gives 1500 and 20 gives 2000, while 21 or more falls back to 1700. Zero or less gives 0,
    // which makes the bar hot from the value 0 on.
    if (nWholeMultipliers <= 0)
        return 0;
    if (nWholeMultipliers <= 20)
        return static_cast<int>(nWholeMultipliers) * 100;
    return DEFAULT_HOT_THRESHOLD;
}

float CZentrix21ProgressBarCtrl::FillRatioLimitFromConfiguration(double dLimit)
{
    // NaN fails both comparisons and so ends up as 1 too.
    return dLimit >= 0.0 && dLimit <= 1.0 ? static_cast<float>(dLimit) : 1.0f;
}

TKtvString<char> CZentrix21ProgressBarCtrl::MultiplierValueText(int64_t nValue, bool bWholeOnly)
{
    char szText[48] = "";
    // Whole-only text is left empty for values that have a fraction or reach 100.00: 1700 gives
    // "17", 1750 and 10000 give "".
    if (bWholeOnly) {
        if (nValue % 100 == 0 && nValue < 10000)
            std::snprintf(szText, sizeof(szText), "%lld", static_cast<long long>(nValue / 100));
    } else if (nValue % 100 != 0) {
        // One decimal, rounded: 1750 gives "17.5" and 1299 gives "13.0".
        std::snprintf(szText, sizeof(szText), "%.1f", static_cast<double>(nValue) / 100.0);
    } else {
        std::snprintf(szText, sizeof(szText), "%lld", static_cast<long long>(nValue / 100));
    }
    return szText;
}

float CZentrix21ProgressBarCtrl::FillRatio(int64_t nValue) const
{
    // The limit scales the whole bar instead of cutting it off: with a limit of 0.9, 1050 gives
    // 0.45 and 2100 gives 0.9.
    const double dRatio = static_cast<double>(nValue) / FULL_BAR_VALUE * m_fFillRatioLimit;
    if (!(dRatio > 0.0))
        return 0.0f;
    return dRatio >= 1.0 ? 1.0f : static_cast<float>(dRatio);
}

CZentrix21ProgressBarCtrl::CZentrix21ProgressBarCtrl()
    : m_pPromotions(CKtvPokerLibHelpersCollection::GetPromotionsHelperService())
{
}

CZentrix21ProgressBarCtrl::~CZentrix21ProgressBarCtrl() = default;

bool CZentrix21ProgressBarCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                       CKtvObject* pDefinitions)
{
    // m_pStage is set as the last step of a successful Create, so a second call is refused while a
    // failed one can be repeated.
    if (!spContainer || !pDefinitions || m_pStage || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    // Hidden before the configuration is checked, so a container with a missing or malformed
    // configuration stays out of sight.
    spContainer->SetVisible(false);
    m_bVisible = false;
    // The container's tag holds the name of the configuration, and the definitions hold the map
    // under that name.
    const TKtvString<char> strConfigurationId = dbread::String(dbread::Find(spContainer->GetTag(), "configurationDefId"));
    CKtvVariant configuration;
    if (strConfigurationId.empty() || !pDefinitions->GetParameter(strConfigurationId, configuration) ||
        configuration.GetType() != CKtvVariant::Type::MAP)
        return false;
    m_configuration = configuration;
    // A missing or non-numeric entry leaves the default threshold of 1700 in place.
    if (const CKtvVariant* pThreshold = dbread::Find(m_configuration, "hotModeMultiplierThreshold");
        dbread::IsNumber(pThreshold))
        m_nHotThreshold = HotThresholdFromConfiguration(dbread::Int64(pThreshold));
    if (const CKtvVariant* pLimit = dbread::Find(m_configuration, "limitProgressBarFillRatio"); dbread::IsNumber(pLimit))
        m_fFillRatioLimit = FillRatioLimitFromConfiguration(dbread::Double(pLimit));
    m_pStage = spContainer->GetStage();
    return true;
}

void CZentrix21ProgressBarCtrl::SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spParent)
{
    m_wpParent = spParent;
}

void CZentrix21ProgressBarCtrl::SetTableInstance(const TKtvString<char>& strInstance)
{
    m_strTableInstance = strInstance;
}

uint64_t CZentrix21ProgressBarCtrl::GetCurrentUpdateId() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_ullCurrentUpdateId;
}

size_t CZentrix21ProgressBarCtrl::GetQueuedUpdatesCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_dqPending.size();
}

bool CZentrix21ProgressBarCtrl::IsPlaying() const
{
    // Id 0 means that no step is running, which is why StartProgressUpdate does not accept 0 as an
    // update.
    return GetCurrentUpdateId() != 0;
}

bool CZentrix21ProgressBarCtrl::IsOwnTable() const
{
    // The empty check keeps a control without a table from matching a record whose table is empty
    // as well.
    return !m_strTableInstance.empty() && m_strTableInstance == m_record.m_strTableInstance;
}

bool CZentrix21ProgressBarCtrl::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // Hiding drops the item through ResetData, so each showing may have to ask for it again.
        // If the service has none, the bar stays hidden and Show returns false.
        if (!m_pItem && m_pPromotions) {
            void* pItem = nullptr;
            if (!m_pPromotions->QueryProviderItem(IPromotionProviderItemZentrix21::IID, false, &pItem) || !pItem)
                return false;
            // The stage lock is already held here, and the queue's lock comes second. Taking them
            // in the opposite order elsewhere could deadlock.
            std::lock_guard<std::recursive_mutex> guard(m_mutex);
            m_pItem = static_cast<IPromotionProviderItemZentrix21*>(pItem);
        }
        AssignObjects(m_pStage);
        UpdateUIByStaticData(false);
    } else {
        // Clearing the current id also means that a fill stopping afterwards is not treated as a
        // finished step and is not reported to the item.
        ResetData();
    }
    if (m_pSet && m_pSet->spRoot)
        m_pSet->spRoot->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CZentrix21ProgressBarCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // One set is kept per stage, so returning to an earlier stage reuses the objects found there.
    std::unique_ptr<SDisplayObjectsSet>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<SDisplayObjectsSet>();
    SDisplayObjectsSet& set = *upSet;
    m_pSet = &set;
    // The root alone decides whether the search is done; children that were not found with it are
    // not looked for again.
    if (set.spRoot)
        return;
    // The search is limited by the parent while that still exists, and otherwise goes by the id
    // across the stage.
    const std::shared_ptr<libzarn::IDisplayObject> spParent = m_wpParent.lock();
    set.spRoot = spParent ? pStage->GetDisplayObjectPtr(m_strContainerId, spParent.get())
                          : pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    const CKtvVariant* pPatterns = dbread::Find(m_configuration, "childrenPatterns");
    if (!set.spRoot || !dbread::IsMap(pPatterns))
        return;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the landscape patterns are used.
    const bool bLandscape =
        !pDevice || pDevice->GetDeviceOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    const CKtvVariant* pOriented = dbread::Find(*pPatterns, bLandscape ? "landscape" : "portrait");
    if (!dbread::IsMap(pOriented))
        return;
    std::shared_ptr<libzarn::IDisplayObject> spChildren[7];
    // A child without a string pattern stays null, and the drawing code skips the parts that are
    // null.
    for (size_t n = 0; n < 7; ++n) {
        const CKtvVariant* pPattern = dbread::Find(*pOriented, CHILD_NAMES[n]);
        if (pPattern && pPattern->GetType() == CKtvVariant::Type::STRING)
            spChildren[n] = libzarn::CDisplayObject::GetChildByIndexPattern(set.spRoot.get(), pPattern->AsString());
    }
    set.fill = spChildren[0];
    // The cast gives null for a missing child or one that is not an image, and ApplyBarProperties
    // then does nothing. The raw pointer does not keep the image alive by itself.
    set.pBarImage = dynamic_cast<libzarn::CImage*>(spChildren[1].get());
    set.thumb = spChildren[2];
    set.thumbText = spChildren[3];
    set.bustFill = spChildren[4];
    set.bustThumb = spChildren[5];
    set.bustText = spChildren[6];
}

namespace {

void SetAlpha(libzarn::IDisplayObject* pObject, float fAlpha)
{
    if (pObject)
        pObject->SetAlpha(fAlpha);
}

std::shared_ptr<libzarn::IDisplayObject> FirstChild(libzarn::IDisplayObject* pObject)
{
    return pObject && pObject->GetChildrenCount() > 0 ? pObject->GetChildAt(0) : nullptr;
}

} // namespace

void CZentrix21ProgressBarCtrl::SetLeftMarginFraction(libzarn::IDisplayObject* pObject, float fFraction)
{
    if (!pObject || !pObject->GetLayoutParams())
        return;
    // Works on a copy of the present parameters, so the other margins and sizes survive the
    // change.
    libzarn::CLayoutParams params(*pObject->GetLayoutParams());
    params.m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT;
    params.m_fMarginValueLeft = fFraction;
    pObject->SetLayoutParams(params);
    pObject->RequestLayout();
}

void CZentrix21ProgressBarCtrl::SetClipRightInset(libzarn::IDisplayObject* pObject, float fInset)
{
    if (!pObject)
        return;
    // The other three edges of the clip area are kept. The inset counts from the right, so 0 shows
    // the full width and 1 hides the fill.
    libzarn::TRect<float> area = pObject->GetClipRectArea();
    area.right = std::clamp(fInset, 0.0f, 1.0f);
    pObject->SetClipRectArea(area);
}

void CZentrix21ProgressBarCtrl::UpdateUIByStaticData(bool bForce)
{
    // An unforced refresh is skipped while a step plays, since it would overwrite the properties
    // being animated.
    if (!m_pItem || !m_pSet || (!bForce && IsPlaying()))
        return;
    const int32_t nValue = m_pItem->GetCollectedMultiplierValue();
    const float fRatio = FillRatio(nValue);
    SDisplayObjectsSet& set = *m_pSet;
    // Opacity is written for the normal and the bust parts alike, so the result does not depend on
    // what an earlier step left behind.
    SetAlpha(set.thumbText.pTextField, 1.0f);
    SetMultiplierValueText(set.thumbText.pTextField, nValue, false);
    SetAlpha(set.thumb.pImage, 1.0f);
    SetLeftMarginFraction(set.thumb.pImage, fRatio);
    // The threshold itself is already hot: with 1700, a value of 1699 is normal and 1700 is hot.
    ApplyBarProperties(nValue < m_nHotThreshold ? "normal" : "hot");
    if (const std::shared_ptr<libzarn::IDisplayObject> spFill = FirstChild(set.fill.pObject)) {
        spFill->SetAlpha(1.0f);
        // A value of 1575 with a limit of 1 gives the ratio 0.75, so the right quarter is clipped
        // and the thumb's left margin is 0.75 of the parent.
        SetClipRightInset(spFill.get(), 1.0f - fRatio);
    }
    if (const std::shared_ptr<libzarn::IDisplayObject> spBustFill = FirstChild(set.bustFill.pObject))
        spBustFill->SetAlpha(0.0f);
    SetAlpha(set.bustThumb.pImage, 0.0f);
    SetAlpha(set.bustText.pTextField, 0.0f);
    if (set.spRoot)
        set.spRoot->RequestLayout();
}

void CZentrix21ProgressBarCtrl::ApplyBarProperties(const char* pszKind)
{
    if (!m_pSet || !m_pSet->pBarImage)
        return;
    // If the configuration lacks this kind, the image keeps its present look.
    const CKtvVariant* pProps = dbread::Find(m_configuration, "propsProgressFill");
    const CKtvVariant* pKind = dbread::IsMap(pProps) ? dbread::Find(*pProps, pszKind) : nullptr;
    if (dbread::IsMap(pKind))
        m_pSet->pBarImage->SetPropertiesAsVariant(*pKind);
}

const CKtvVariant* CZentrix21ProgressBarCtrl::TweenSet(const char* pszKind) const
{
    const CKtvVariant* pTweens = dbread::Find(m_configuration, "tweensDef");
    const CKtvVariant* pSet = dbread::IsMap(pTweens) ? dbread::Find(*pTweens, pszKind) : nullptr;
    return dbread::IsMap(pSet) ? pSet : nullptr;
}

void CZentrix21ProgressBarCtrl::SetMultiplierValueText(libzarn::ITextField* pTextField, int64_t nValue, bool bWholeOnly)
{
    if (pTextField)
        pTextField->SetText(MultiplierValueText(nValue, bWholeOnly));
}

void CZentrix21ProgressBarCtrl::ResetData()
{
    // The item, the running id and the queue are cleared together, so no other thread holding this
    // lock sees an id or queued updates without their item.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pItem = nullptr;
    m_ullCurrentUpdateId = 0;
    m_dqPending.clear();
}

void CZentrix21ProgressBarCtrl::QueueUpdate(uint64_t ullId)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_pItem)
            return;
        m_dqPending.push_back(ullId);
        // The running update has already left the queue and does not count here. A 65th waiting id
        // pushes out the oldest.
        while (m_dqPending.size() > MAX_QUEUED_UPDATES)
            m_dqPending.pop_front();
    }
    // Called after the lock is released, because starting a step takes the stage lock.
    StartProgressUpdate();
}

void CZentrix21ProgressBarCtrl::StartProgressUpdate()
{
    bool bBust = false;
    bool bTokenWon = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // One step runs at a time; HandleStepEnd calls this again to take the next waiting id.
        if (m_ullCurrentUpdateId != 0 || !m_pItem)
            return;
        // Ids that are 0 or for which the item has no record are dropped. With 0, 7 and 9 waiting
        // and no record for 7, the step for 9 starts and the queue is empty.
        while (m_ullCurrentUpdateId == 0 && !m_dqPending.empty()) {
            const uint64_t ullId = m_dqPending.front();
            m_dqPending.pop_front();
            IPromotionProviderItemZentrix21::SProgressUpdateRecord record;
            if (ullId != 0 && m_pItem->GetProgressUpdateRecord(ullId, record)) {
                m_ullCurrentUpdateId = ullId;
                m_record = record;
            }
        }
        if (m_ullCurrentUpdateId == 0)
            return;
        // Read while the lock is held, so the choice of step below does not have to touch the
        // shared record without it.
        bBust = m_record.m_bBust;
        bTokenWon = TokenWon();
    }
    // The step takes the stage lock, which is never taken while the queue's lock is held.
    if (bBust)
        StartBustAnimation(true);
    else
        StartProgressToAnimation(bTokenWon, true);
}

int CZentrix21ProgressBarCtrl::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Handled ahead of the visibility check, so a hidden control lets go of its item and queue
    // too.
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        ResetData();
        return MESSAGE_PASSED_ON;
    }
    if (!m_bVisible || !m_pSet)
        return MESSAGE_PASSED_ON;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED:
        if (!pSender) {
            CKtvStageLock lock(m_pStage);
            UpdateUIByStaticData(false);
        }
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_UPDATE:
        // The payload is the update's id; a payload that is not a number is ignored.
        if (dbread::IsNumber(&payload))
            QueueUpdate(dbread::UInt64(&payload));
        return MESSAGE_PASSED_ON;
    case libzarn::ZRM_STAGE_TIMER:
        return HandleTimer(pSender, payload);
    case libzarn::ZRM_ANIMATION_STOPPED:
        // The fill alone decides when a step is over; the thumb or text stopping does not end it.
        // IsPlaying filters out a stop that arrives after ResetData.
        if (pSender && pSender == m_pSet->fill.pObject && IsPlaying())
            HandleStepEnd();
        return MESSAGE_PASSED_ON;
    default:
        return MESSAGE_PASSED_ON;
    }
}

// The order matters: pending timers, the hot look and the report all read m_record, so it is
// cleared after them, and the next step starts last, once the current id is 0 again.
void CZentrix21ProgressBarCtrl::HandleStepEnd()
{
    // The step's timers act on its record, which the end drops: under load one frame can end the fill before them.
    FirePendingTimer(m_textTimer, TextTimerObject(), &CZentrix21ProgressBarCtrl::HandleTimerOnTextMultiplierValue);
    FirePendingTimer(m_thumbTimer, ThumbTimerObject(), &CZentrix21ProgressBarCtrl::HandleTimerOnImageThumb);
    // Switches the look only when this step crosses the threshold: with 1700, a step from 1600 to
    // 1750 does, while one from 1700 to 1900 began hot already.
    if (m_record.m_nStartFrom < m_nHotThreshold && m_record.m_nCollectedMultiplier >= m_nHotThreshold) {
        CKtvStageLock lock(m_pStage);
        ApplyBarProperties("hot");
        if (m_pSet->pBarImage)
            m_pSet->pBarImage->RequestLayout();
    }
    uint64_t ullId = 0;
    IPromotionProviderItemZentrix21* pItem = nullptr;
    {
        // The id and the item are copied under the lock so that the report below is made without
        // holding it.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        ullId = m_ullCurrentUpdateId;
        pItem = m_pItem;
    }
    // A step that won a token is reported only by the control of the table in the record; steps
    // without a token are reported regardless of the table.
    if (pItem && (!TokenWon() || IsOwnTable()))
        pItem->ReportProgressUpdateCompleted(ullId);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_ullCurrentUpdateId = 0;
        m_record = IPromotionProviderItemZentrix21::SProgressUpdateRecord();
    }
    StartProgressUpdate();
}

} // namespace ktvpokerlib
