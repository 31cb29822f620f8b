// The playthrough-bonus page's messages, orientation, centring of the current step and the cancel request.

#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPage.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPageListDataProvider.h"
#include "client/log/CClientLog.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/controls/CButton.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/game/CKtvModalResultHandoff.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CPlaythroughBonusViewPage;

namespace {

// The cancel service's address below the configured base: empty unless the base is a secured address (the body
// carries the player's password), with the one "/" between them that a base without a trailing one lacks.
std::string CancelUrl(const TKtvString<char>& strBase)
{
    std::string strUrl(strBase.c_str());
    std::string strScheme = strUrl.substr(0, 8);
    std::transform(strScheme.begin(), strScheme.end(), strScheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (strScheme != "https://" || strUrl.size() <= 8)
        return {};
    if (strUrl.back() != '/')
        strUrl += '/';
    return strUrl + "poker/bonus/cancel";
}

// Runs the function with the page while it lives: its stage's lock first, then the lifeline.
template <typename TFunction>
void WithPage(const std::shared_ptr<Page::SLifeline>& spLifeline, TFunction&& fn)
{
    std::shared_ptr<libzarn::IStage> spStage;
    {
        std::lock_guard<std::mutex> guard(spLifeline->mutex);
        spStage = spLifeline->wpStage.lock();
    }
    if (!spStage)
        return;
    ktvpokerlib::CKtvStageLock lock(spStage.get());
    std::lock_guard<std::mutex> guard(spLifeline->mutex);
    if (spLifeline->pPage)
        fn(*spLifeline->pPage);
}

} // namespace

TKtvString<char> Page::LoggableText(const TKtvString<char>& strText)
{
    std::string str;
    for (const char c : std::string(strText.c_str(), strText.size())) {
        const auto u = static_cast<unsigned char>(c);
        const std::string strPiece = u < 0x20 || u == 0x7F ? std::string(KtvFormatString("\\x%02X", u).c_str())
                                                           : std::string(1, c);
        // Only whole pieces: an escape is never cut, and the cap holds.
        if (str.size() + strPiece.size() > LOGGED_ERROR_CODE_CAP)
            break;
        str += strPiece;
    }
    return TKtvString<char>(str.c_str());
}

int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& /*payload*/)
{
    if (m_pStage) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        m_spRetiredLayoutListener.reset();
    }
    if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        ClearBonuses();
        return -1;
    }
    if (!m_bVisible || !m_pStage || !m_pCurrentSet)
        return -1;
    if (!pSender) {
        if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            UpdateLanguage(true);
            UpdatePageUI();
        } else if (nMessageId == ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED) {
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            UpdateBonusRecord();
            UpdatePageUI();
        }
        return -1;
    }
    if (nMessageId != libzarn::ZRM_LCLICK_END)
        return -1;
    if (pSender == m_pCurrentSet->pButtonClose) {
        m_pStage->PostFrameworkMessage(GM_KTVPOKER_PLAYTHROUGH_BONUS_EVENT, CKtvVariant::ms_varEmpty);
        return 0;
    }
    libzarn::CButton* pCancel = m_pCurrentSet->pButtonCancelBonus;
    if (!pCancel || pSender != static_cast<libzarn::IDisplayObject*>(pCancel))
        return -1;
    if (!pCancel->GetEnabled())
        return 0;
    const std::shared_ptr<SLifeline> spLifeline = m_spLifeline;
    PostBox(Localised("myProfile.playBonus.confirmDialogue.cancelBonus"), 2,
            ktvpokerlib::CKtvModalResultHandoff::Wrap([spLifeline](int nResult, const CKtvVariant& userParam) {
                WithPage(spLifeline, [&](Page& page) { page.OnCancelBonusMessageBoxConfirmation(nResult, userParam); });
            }));
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_bConfirming = true;
    SetCancelButtonEnabled(false);
    return 0;
}

void Page::PostBox(const TKtvString<char>& strText, unsigned int uButtons, const CKtvVariant& resultFunc)
{
    if (!m_pStage)
        return;
    CKtvVariant payload;
    payload.AddToMap("text", strText);
    payload.AddToMap("buttons", uButtons);
    if (resultFunc.GetType() != CKtvVariant::Type::NONE)
        payload.AddToMap("resultFunc", resultFunc);
    m_pStage->PostFrameworkMessage(ktvpokerlib::CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX, payload);
}

void Page::SetCancelButtonEnabled(bool bEnabled)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (m_pCurrentSet && m_pCurrentSet->pButtonCancelBonus)
        m_pCurrentSet->pButtonCancelBonus->SetEnabled(bEnabled);
}

void Page::OnCancelFailed()
{
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        SetCancelButtonEnabled(true);
        m_uCancellingBonusId = 0;
    }
    ShowErrorMessageBox();
    // Counted last: whoever sees the answer handled finds the button back and the error box posted.
    ++m_uCancelAnswers;
}

void Page::OnCancelBonusMessageBoxConfirmation(int nResult, const CKtvVariant& /*userParam*/)
{
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        m_bConfirming = false;
    }
    if (nResult != 0) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        SetCancelButtonEnabled(true);
        m_uCancellingBonusId = 0;
        return;
    }
    if (!StartCancelRequest()) {
        ShowErrorMessageBox();
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        SetCancelButtonEnabled(true);
        m_uCancellingBonusId = 0;
    }
}

bool Page::StartCancelRequest()
{
    CKtvVariant base;
    if (!m_pAppConfig || !m_pAppConfig->GetValue("pokercapi", base) || base.GetType() != CKtvVariant::Type::STRING)
        return false;
    const std::string strUrl = CancelUrl(base.AsString());
    if (strUrl.empty())
        return false;
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IHttpListenerPoolService::IID, &pService) ||
        !pService)
        return false;
    // A listener kept from an answered request goes back to the pool first.
    m_spCancelListener.reset();
    std::shared_ptr<CKtvHttpListener2> spListener =
        static_cast<ktvpokerlib::IHttpListenerPoolService*>(pService)->GetHttpListener();
    if (!spListener)
        return false;
    const std::shared_ptr<SLifeline> spLifeline = m_spLifeline;
    spListener->SetHttpRequestCompleteCallback([spLifeline](CKtvHttpListener2* pListener, int nCode) {
        WithPage(spLifeline, [&](Page& page) { page.OnHttpOperationCompleted(pListener, nCode); });
    });
    spListener->SetHttpRequestErrorCallback([spLifeline](CKtvHttpListener2* pListener, int nTransfer, int nCode) {
        WithPage(spLifeline, [&](Page& page) { page.OnHttpOperationError(pListener, nTransfer, nCode); });
    });
    CKtvObject body;
    const TKtvString<char> strPlayer = m_pTokenData ? m_pTokenData->GetPlayerID() : TKtvString<char>();
    const TKtvString<char> strPassword = m_pTokenData ? m_pTokenData->GetPassword() : TKtvString<char>();
    uint32_t uBonusId = 0;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        uBonusId = m_activeBonus.m_uId;
        // Before the request: an answer as fast as the worker can give sees the request pending.
        m_uCancellingBonusId = uBonusId;
    }
    if (!strPlayer.empty() && !strPassword.empty()) {
        body.SetParameter("playerid", CKtvVariant(strPlayer));
        body.SetParameter("ketratoken", CKtvVariant(strPassword));
        body.SetParameter("bonusid", CKtvVariant(uBonusId));
    }
    // Every status reaches the answer handler, which tells success from failure itself.
    spListener->SetFailOnError(false);
    m_spCancelListener = spListener;
    if (!spListener->HttpPost(strUrl.c_str(), KtvJsonStringify(body, false),
                              &ktvpokerlib::g_vecHttpHeaderContentTypeAppJson)) {
        m_spCancelListener.reset();
        return false;
    }
    return true;
}

void Page::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode)
{
    if (nHttpCode == 200 && pListener) {
        CKtvVariant answer;
        const std::vector<unsigned char>& vecBody = pListener->GetResponseData();
        if (!vecBody.empty())
            dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(vecBody.data()), vecBody.size()), answer);
        const CKtvVariant* pStatus = dbread::IsMap(&answer) ? dbread::Find(answer, "status") : nullptr;
        if (pStatus && pStatus->GetType() == CKtvVariant::Type::STRING && pStatus->AsString() == "ok") {
            ++m_uCancelAnswers;
            return;
        }
        if (const CKtvVariant* pError = dbread::IsMap(&answer) ? dbread::Find(answer, "errorcode") : nullptr) {
            const TKtvString<char> strLine = KtvFormatString("[CPlaythroughBonusViewPage] Cancel bonus error %s",
                                                             LoggableText(dbread::String(pError)).c_str());
            KtvLogDebug("%s", strLine.c_str());
            CClientLog::GetInstance().Write(strLine);
        }
    }
    OnCancelFailed();
}

void Page::OnHttpOperationError(CKtvHttpListener2* /*pListener*/, int nTransferCode, int nHttpCode)
{
    const TKtvString<char> strLine = KtvFormatString("[CPlaythroughBonusViewPage] HTTP Error %d/%d", nTransferCode, nHttpCode);
    KtvLogDebug("%s", strLine.c_str());
    CClientLog::GetInstance().Write(strLine);
    OnCancelFailed();
}

void Page::ShowErrorMessageBox()
{
    PostBox(m_pLocalizer ? Localised("message.cancelBonus.error") : TKtvString<char>("Technical Error"), 1, CKtvVariant());
}

void Page::DropLayoutListener()
{
    // Kept until the next message: a listener dropping itself inside its own dispatch would end it there.
    if (m_spLayoutListener)
        m_spRetiredLayoutListener = std::move(m_spLayoutListener);
    m_spLayoutListener.reset();
}

void Page::SubscribeToStageLayoutRecalculatedEvent(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(pStage);
    if (!m_spLayoutListener)
        m_spLayoutListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED,
                                                             [this](libzarn::IEvent* pEvent) {
                                                                 OnStageLayoutRecalculatedEvent(pEvent);
                                                             });
    pStage->AddEventListener(m_spLayoutListener);
}

void Page::OnStageLayoutRecalculatedEvent(libzarn::IEvent* /*pEvent*/)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    libzarn::CPagerStrip* pList = m_pCurrentSet ? m_pCurrentSet->pStepsList : nullptr;
    if (pList && m_nCenterIndex != -1) {
        const std::shared_ptr<libzarn::IDisplayObject> spFirst = pList->GetChildAt(0);
        const int nItemWidth = spFirst ? spFirst->GetMeasuredWidth() : 0;
        pList->SetSelectionFromLeft(m_nCenterIndex, pList->GetMeasuredWidth() / 2 - nItemWidth / 2);
        m_nCenterIndex = -1;
    }
    DropLayoutListener();
}

int Page::FindCenterItemIndex()
{
    libzarn::CPagerStrip* pList = m_pCurrentSet ? m_pCurrentSet->pStepsList : nullptr;
    if (!pList || pList->GetChildrenCount() == 0)
        return -1;
    const std::shared_ptr<libzarn::IDisplayObject> spFirst = pList->GetChildAt(0);
    const int nThreshold = pList->GetMeasuredWidth() / 2 - (spFirst ? spFirst->GetMeasuredWidth() : 0);
    for (int i = 0; i < pList->GetChildrenCount(); ++i) {
        const std::shared_ptr<libzarn::IDisplayObject> spChild = pList->GetChildAt(i);
        if (spChild && spChild->GetPosX() > nThreshold)
            return dbread::IsNumber(&spChild->GetTag()) ? static_cast<int>(dbread::Int64(&spChild->GetTag())) : -1;
    }
    return -1;
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    DropLayoutListener();
    m_nCenterIndex = FindCenterItemIndex();
    if (m_pCurrentSet->pRoot)
        m_pCurrentSet->pRoot->SetVisible(false);
    AttachProvider(false);
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (auto* pCStage = dynamic_cast<libzarn::CStage*>(pStage)) {
        std::lock_guard<std::mutex> guard(m_spLifeline->mutex);
        m_spLifeline->wpStage = pCStage->weak_from_this();
    }
    if (!m_bVisible || !pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(pStage);
    SubscribeToStageLayoutRecalculatedEvent(pStage);
    AssignObjects(pStage, eOrientation);
    if (m_spProvider)
        m_spProvider->NotifyOrientationChanged(eOrientation);
    AttachProvider(true);
    UpdatePageUI();
    if (m_pCurrentSet && m_pCurrentSet->pRoot)
        m_pCurrentSet->pRoot->SetVisible(true);
}
