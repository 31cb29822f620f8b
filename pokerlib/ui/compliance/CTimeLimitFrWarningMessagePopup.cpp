/*
 * Create only records the stage, the id and the settings; the display objects are bound by
 * AssignObjects when the popup is first shown on a stage. From then on a repeating timer on the
 * countdown text drives everything: its messages reach OnMessage, which runs OnTimerTick, and a
 * tick that finds zero goes through ActivateCountdownTimer to Show(false). A rotation stops the
 * timer on the old stage and restarts it on the new one from the remaining count. Stage locks are
 * nested along these paths, so the lock has to be re-entrant on one thread.
 */
#include "pokerlib/ui/compliance/CTimeLimitFrWarningMessagePopup.h"

#include <cstdio>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/compliance/OrientationLayout.h"
#include "pokerlib/ui/compliance/RealityCheckFigures.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// m_uCountdown counts seconds and drops by one per tick, so another interval would make the
// displayed number wrong.
constexpr long long kTickMs = 1000;

} // namespace

CTimeLimitFrWarningMessagePopup::~CTimeLimitFrWarningMessagePopup()
{
    // Neither the remembered stage nor the sets' objects are touched: they may have gone before the popup.
    for (const auto& [pSetStage, upSet] : m_mapDisplayObjects) {
        // The strong reference keeps the text alive until its timer has been stopped, even if its
        // stage lets go of it meanwhile.
        const std::shared_ptr<libzarn::IDisplayObject> spText = upSet ? upSet->wpTextCountdown.lock() : nullptr;
        libzarn::IStage* pTextStage = spText ? spText->GetStage() : nullptr;
        if (!pTextStage)
            continue;
        CKtvStageLock lock(pTextStage);
        spText->SetTimer(0, false);
    }
}

bool CTimeLimitFrWarningMessagePopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                             CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    // The id is required because AssignObjects finds the container by it and uses it as the prefix
    // of the child ids.
    if (!pStage || !pDefinitions || !container->GetID() || !*container->GetID())
        return false;
    const CKtvVariant& tag = container->GetTag();
    const CKtvVariant* pPrefix = dbread::IsMap(&tag) ? dbread::Find(tag, "viewLayoutCreateDefIdPrefix") : nullptr;
    // The presence of the key decides, not its value: a key with an empty or non-text value still
    // switches the layout replacement on.
    m_bHasLayoutDefIdPrefix = pPrefix != nullptr;
    m_strLayoutDefIdPrefix = dbread::String(pPrefix);
    CKtvVariant configuration;
    if (pDefinitions->GetParameter(CONFIGURATION_PARAMETER, configuration) && dbread::IsMap(&configuration)) {
        if (const CKtvVariant* pTime = dbread::Find(configuration, "timeVisible"); dbread::IsNumber(pTime))
            m_uTimeVisible = dbread::UInt(pTime, m_uTimeVisible);
    }
    m_strContainerId = container->GetID();
    m_pDefinitions = pDefinitions;
    m_pStage = pStage;
    return true;
}

bool CTimeLimitFrWarningMessagePopup::Show(bool bShow)
{
    // A call that changes nothing returns false before any message is posted, so SHOWN and HIDDEN
    // go out once per real change.
    if (!m_pStage || m_bVisible == bShow)
        return false;
    libzarn::IStage* pStage = m_pStage;
    {
        CKtvStageLock lock(pStage);
        // Visible first: a zero countdown hides again at once, and the hide must find the popup shown.
        m_bVisible = bShow;
        if (bShow) {
            AssignObjects(pStage);
            if (m_pDisplayObjects && m_pDisplayObjects->pContainer)
                m_pDisplayObjects->pContainer->SetVisible(true);
            pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TIME_LIMIT_FR_WARNING_POPUP_SHOWN, CKtvVariant());
            // With 5 seconds the text shows 5 at once, then 4, 3, 2 and 1 at one-second steps; the
            // next tick finds zero and hides the popup, about 5 seconds after it appeared.
            ActivateCountdownTimer(m_uTimeVisible);
            return true;
        }
        StopTimer();
        m_uCountdown = 0;
        if (m_pDisplayObjects && m_pDisplayObjects->pContainer)
            m_pDisplayObjects->pContainer->SetVisible(false);
    }
    // Posted after this function's own lock has ended, unlike SHOWN, which goes out under it.
    pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TIME_LIMIT_FR_WARNING_POPUP_HIDDEN, CKtvVariant());
    return true;
}

void CTimeLimitFrWarningMessagePopup::StopTimer()
{
    if (m_pDisplayObjects && m_pDisplayObjects->pTextCountdown)
        m_pDisplayObjects->pTextCountdown->SetTimer(0, false);
}

void CTimeLimitFrWarningMessagePopup::ActivateCountdownTimer(uint32_t uSeconds)
{
    // Without a countdown text there is nothing to carry the timer, so the popup stays until it is
    // hidden from elsewhere.
    if (!m_pDisplayObjects || !m_pDisplayObjects->pTextCountdown)
        return;
    m_uCountdown = uSeconds;
    if (uSeconds == 0) {
        // A "timeVisible" of 0 means no countdown: the popup stays until something hides it.
        if (m_bVisible && m_uTimeVisible != 0)
            Show(false);
        return;
    }
    CKtvStageLock lock(m_pStage);
    m_pDisplayObjects->pTextCountdown->SetTimer(kTickMs, true);
    // The first tick is run by hand because the timer fires only after a full interval; the number
    // would otherwise appear a second late.
    OnTimerTick();
}

void CTimeLimitFrWarningMessagePopup::OnTimerTick()
{
    if (!m_pDisplayObjects || !m_pDisplayObjects->pTextCountdown)
        return;
    // The text is read once and kept, even when it came back empty.
    if (!m_bCountdownTextRead) {
        m_strCountdownText = realitycheck::Localized(COUNTDOWN_TEXT_ID);
        m_bCountdownTextRead = true;
    }
    if (m_uCountdown == 0) {
        // Reached one tick after the 1 was displayed, so the last number also stays for its full
        // second.
        ActivateCountdownTimer(0);
        return;
    }
    // An empty text leaves the label alone, but the count below still runs and the popup still
    // closes on time.
    if (!m_strCountdownText.empty()) {
        char szSeconds[16];
        std::snprintf(szSeconds, sizeof(szSeconds), "%d", static_cast<int>(m_uCountdown));
        m_pDisplayObjects->pTextCountdown->SetText(FormatStringWithTags(m_strCountdownText.c_str(), szSeconds));
    }
    --m_uCountdown;
}

int CTimeLimitFrWarningMessagePopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    // Comparing the sender with the current set drops ticks from the text of another stage. The
    // result is -1 for a message that is not handled here and 0 for a handled tick.
    if (nId != ZRM_TIMER || !pSender || !m_pStage || !m_pDisplayObjects || !m_bVisible ||
        pSender != m_pDisplayObjects->pTextCountdown)
        return -1;
    CKtvStageLock lock(m_pStage);
    OnTimerTick();
    return 0;
}

void CTimeLimitFrWarningMessagePopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pDisplayObjects)
        return;
    CKtvStageLock lock(m_pStage);
    if (m_pDisplayObjects->pContainer)
        m_pDisplayObjects->pContainer->SetVisible(false);
    // m_uCountdown is left as it is, so OnOrientationChanged can resume from it.
    StopTimer();
}

void CTimeLimitFrWarningMessagePopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                           libzarn::IStage* pStage)
{
    // Stored even while hidden, so that the next Show binds to the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    if (m_pDisplayObjects && m_pDisplayObjects->pContainer)
        m_pDisplayObjects->pContainer->SetVisible(true);
    // Starts with the number that was due next: if 4 was on display, m_uCountdown is 3 and the new
    // stage shows 3 at once. If 1 was on display, the count is already 0 and the popup closes.
    ActivateCountdownTimer(m_uCountdown);
}

void CTimeLimitFrWarningMessagePopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    auto it = m_mapDisplayObjects.find(pStage);
    if (it == m_mapDisplayObjects.end()) {
        // The layout is replaced only before a set exists for this stage; replacing it later would
        // leave the set's raw pointers aimed at removed objects. A failed replacement records no
        // set, so a later call tries again.
        if (m_bHasLayoutDefIdPrefix &&
            !compliance::ReplaceWithOrientationLayout(*pStage, m_strContainerId, m_strLayoutDefIdPrefix, m_pDefinitions))
            return;
        it = m_mapDisplayObjects.emplace(pStage, std::make_unique<__SDisplayObjectsSet__>()).first;
    }
    __SDisplayObjectsSet__& set = *it->second;
    // A set whose container was not found is searched again on the next call; a bound one is
    // reused as it is.
    if (!set.pContainer) {
        set.pContainer = pStage->GetDisplayObject(std::string(m_strContainerId.c_str()));
        if (set.pContainer) {
            set.pContainerWarning = pStage->GetDisplayObject(m_strContainerId + "ContainerWarning", set.pContainer);
            set.pTextCountdown = dynamic_cast<libzarn::CTextField*>(
                pStage->GetDisplayObject(m_strContainerId + "TextCountdown", set.pContainer));
            if (set.pTextCountdown)
                set.wpTextCountdown = set.pTextCountdown->GetSelfDisplayObjectPtr();
            // This runs only while the container is being bound, so showing the popup again does
            // not add the listener twice.
            if (set.pContainerWarning) {
                if (auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
                    set.pContainerWarning->AddEventListener(spListener);
            }
        }
    }
    m_pDisplayObjects = &set;
}

} // namespace ktvpokerlib
