// The browser client's life span, the owner's operations and the page calls.

#include "webengine/platform/CKetraCEFBrowserClientImpl.h"

#include <algorithm>

#include "shared/text/KtvStringUtils.h"
#include "webengine/bindings/CKetraCEFResponseBuilder.h"
#include "webengine/platform/KetraCEFExtension.h"

namespace KetraGaming::CEFBrowser {

CKetraCEFBrowserClientImpl::CKetraCEFBrowserClientImpl(IKetraCEFBrowserListener* pListener, int nWidth, int nHeight)
    : m_nWidth(nWidth), m_nHeight(nHeight), m_pListener(pListener)
{
}

CKetraCEFBrowserClientImpl::~CKetraCEFBrowserClientImpl() = default;

bool CKetraCEFBrowserClientImpl::IsOwnBrowser(CefBrowser* pBrowser) const
{
    // The same object needs no question to the framework (which takes a reference of its own for it).
    return m_spBrowser && pBrowser && (m_spBrowser.get() == pBrowser || m_spBrowser->IsSame(pBrowser));
}

bool CKetraCEFBrowserClientImpl::IsOwnBrowserFromAnyThread(const CefRefPtr<CefBrowser>& spBrowser) const
{
    const int nId = m_nBrowserId.load(std::memory_order_acquire);
    return nId >= 0 && spBrowser && spBrowser->GetIdentifier() == nId;
}

bool CKetraCEFBrowserClientImpl::HasValidBrowser() const
{
    return static_cast<bool>(m_spBrowser);
}

bool CKetraCEFBrowserClientImpl::HasDestroyedBrowser() const
{
    return m_bBrowserCreated && !m_spBrowser;
}

void CKetraCEFBrowserClientImpl::OnAfterCreated(CefRefPtr<CefBrowser> spBrowser)
{
    if (m_spBrowser || !spBrowser)
        return;
    m_spBrowser = spBrowser;
    m_nBrowserId.store(spBrowser->GetIdentifier(), std::memory_order_release);
    m_bBrowserCreated = true;
    if (m_pListener)
        m_pListener->OnBrowserClientCreated(this);
}

bool CKetraCEFBrowserClientImpl::DoClose(CefRefPtr<CefBrowser>)
{
    return false;
}

void CKetraCEFBrowserClientImpl::OnBeforeClose(CefRefPtr<CefBrowser> spBrowser)
{
    if (!IsOwnBrowser(spBrowser))
        return;
    CefRefPtr<CKetraCEFBrowserClientImpl> spSelf(this);
    m_spBrowser = nullptr;
    m_nBrowserId.store(-1, std::memory_order_release);
    DropHeldReplies();
    {
        // A handler may be closing its own browser: it and its neighbours live until the dispatch returns.
        std::lock_guard lock(m_mtxCallbacks);
        m_vecRetiredCallbacks.push_back(std::move(m_mapCallbacks));
        m_mapCallbacks.clear();
        if (m_nDispatchDepth == 0)
            m_vecRetiredCallbacks.clear();
    }
    if (IKetraCEFBrowserListener* pListener = std::exchange(m_pListener, nullptr))
        pListener->OnBrowserClientDestroyed();
}

void CKetraCEFBrowserClientImpl::Destroy()
{
    m_pListener = nullptr;
    if (!m_spBrowser)
        return;
    FlushHeldReplies();
    m_bCloseRequested = true;
    if (CefRefPtr<CefCookieManager> spCookies = CefCookieManager::GetGlobalManager(nullptr))
        spCookies->FlushStore(nullptr);
    CefRefPtr<CefBrowser> spBrowser = m_spBrowser;
    spBrowser->GetHost()->CloseBrowser(true);
}

void CKetraCEFBrowserClientImpl::SetFocus(bool bFocus)
{
    if (m_spBrowser)
        m_spBrowser->GetHost()->SetFocus(bFocus);
}

void CKetraCEFBrowserClientImpl::InterceptURLRequests(bool bIntercept)
{
    m_bInterceptURLRequests = bIntercept;
}

bool CKetraCEFBrowserClientImpl::ShouldInterceptURLRequests() const
{
    return m_bInterceptURLRequests;
}

void CKetraCEFBrowserClientImpl::AllowSystemContextMenu(bool bAllow)
{
    m_bAllowSystemContextMenu = bAllow;
}

void CKetraCEFBrowserClientImpl::Load(const char* pszUrl)
{
    if (!pszUrl || !*pszUrl || !m_spBrowser)
        return;
    FlushHeldReplies();
    m_spBrowser->GetMainFrame()->LoadURL(pszUrl);
}

void CKetraCEFBrowserClientImpl::Reload(bool bIgnoreCache)
{
    if (!m_spBrowser)
        return;
    FlushHeldReplies();
    if (bIgnoreCache)
        m_spBrowser->ReloadIgnoreCache();
    else
        m_spBrowser->Reload();
}

int CKetraCEFBrowserClientImpl::GetWidth() const
{
    std::lock_guard lock(m_mtxViewSize);
    return m_nWidth;
}

int CKetraCEFBrowserClientImpl::GetHeight() const
{
    std::lock_guard lock(m_mtxViewSize);
    return m_nHeight;
}

void CKetraCEFBrowserClientImpl::Resize(int nWidth, int nHeight)
{
    {
        std::lock_guard lock(m_mtxViewSize);
        if (nWidth == m_nWidth && nHeight == m_nHeight)
            return;
        m_nWidth = nWidth;
        m_nHeight = nHeight;
    }
    if (m_spBrowser)
        m_spBrowser->GetHost()->WasResized();
}

void CKetraCEFBrowserClientImpl::ExecuteJavaScript(const char* pszScript)
{
    if (!m_spBrowser || m_bCloseRequested)
        return;
    FlushHeldReplies();
    if (CefRefPtr<CefFrame> spMain = m_spBrowser->GetMainFrame())
        spMain->ExecuteJavaScript(pszScript ? pszScript : "", CefString(), 0);
}

void CKetraCEFBrowserClientImpl::TriggerEvent(const char* pszEventName)
{
    TriggerEvent(pszEventName, nullptr);
}

void CKetraCEFBrowserClientImpl::TriggerEvent(const char* pszEventName, const char* pszData)
{
    if (!m_spBrowser)
        return;
    CKetraCEFResponseBuilder builder;
    if (builder.BuildTriggerEventScript(pszEventName, pszData))
        ExecuteJavaScript(builder.GetScript().c_str());
}

void CKetraCEFBrowserClientImpl::BindCall(const char* pszName, ICallbackHandler* pHandler)
{
    std::unique_ptr<ICallbackHandler> spHandler(pHandler);
    if (!pszName || !spHandler)
        return;
    std::u16string strKey = CefString(pszName).ToString16();
    std::lock_guard lock(m_mtxCallbacks);
    m_mapCallbacks.try_emplace(std::move(strKey), std::move(spHandler));
}

bool CKetraCEFBrowserClientImpl::OnProcessMessageReceived(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                                                          CefProcessId eSource, CefRefPtr<CefProcessMessage> spMessage)
{
    return ReceiveMessage(spBrowser.get(), spFrame.get(), eSource, spMessage.get());
}

bool CKetraCEFBrowserClientImpl::OnProcessMessageReceived(CefBrowser& browser, CefFrame& frame, CefProcessId eSource,
                                                          CefProcessMessage& message)
{
    return ReceiveMessage(&browser, &frame, eSource, &message);
}

bool CKetraCEFBrowserClientImpl::ReceiveMessage(CefBrowser* pBrowser, CefFrame* pFrame, CefProcessId eSource,
                                                CefProcessMessage* pMessage)
{
    if (eSource != PID_RENDERER || !pMessage || !IsOwnBrowser(pBrowser))
        return false;
    // The protocol's names in the framework's text form, made once: a message's name is compared as it comes.
    static const CefString s_strBindingsReady(CEFEngine::kKetraCEFBindingsReady);
    static const CefString s_strSendMessage(CEFEngine::kKetraCEFSendMessage);
    const CefString& strName = pMessage->GetName();
    CefRefPtr<CefListValue> spArgs = pMessage->GetArgumentList();
    if (strName == s_strBindingsReady) {
        if (spArgs)
            OnBindingsReady(*pBrowser, *spArgs);
        return true;
    }
    if (strName == s_strSendMessage) {
        if (spArgs)
            OnPageCall(pFrame, *spArgs);
        return true;
    }
    return false;
}

void CKetraCEFBrowserClientImpl::OnBindingsReady(CefBrowser& browser, const CefListValue& args)
{
    if (!m_pListener || args.GetType(0) != VTYPE_STRING)
        return;
    const CefString strId = args.GetString(0);
    CefRefPtr<CefFrame> spFrame = browser.GetFrameByIdentifier(strId);
    if (!spFrame)
        return;
    m_pListener->OnReadyForBindings(strId.ToString(), spFrame->GetURL().ToWString().c_str(), spFrame->IsMain());
}

void CKetraCEFBrowserClientImpl::OnPageCall(CefFrame* pFrame, CefListValue& args)
{
    if (args.GetSize() < 4 || args.GetType(2) != VTYPE_STRING)
        return;
    // Bound functions belong to the page the program shows, not to the frames it embeds.
    if (!pFrame || !pFrame->IsMain()) {
        const std::string strFrame = pFrame ? pFrame->GetIdentifier().ToString() : std::string();
        if (m_setRefusedFrames.insert(strFrame).second)
            KtvLogDebug("browser: page calls from sub-frame '%s' are refused", strFrame.c_str());
        return;
    }
    CefRefPtr<CKetraCEFBrowserClientImpl> spSelf(this);
    const CefString& strFunction = args.GetString(2);
    std::lock_guard lock(m_mtxCallbacks);
    const auto it = m_mapCallbacks.find(strFunction.ToString16());
    if (it == m_mapCallbacks.end())
        return;
    // Still under the callbacks' lock: callbacks retired by the call go once no dispatch runs, also when the
    // handler throws.
    struct SDispatchDepth {
        CKetraCEFBrowserClientImpl& client;
        explicit SDispatchDepth(CKetraCEFBrowserClientImpl& c) : client(c) { ++client.m_nDispatchDepth; }
        ~SDispatchDepth()
        {
            if (--client.m_nDispatchDepth == 0)
                client.m_vecRetiredCallbacks.clear();
        }
    } depth(*this);
    DispatchPageCall(*it->second, args);
}

void CKetraCEFBrowserClientImpl::DispatchPageCall(ICallbackHandler& handler, CefListValue& args)
{
    if (m_bHoldReplies && m_nHeldReplies > 0 && !m_bJoiningReply && m_spBrowser && !m_bCloseRequested) {
        DispatchIntoHeldReplies(handler, args);
        return;
    }
    // The reply is written into the storage the last one left behind.
    CKetraCEFResponseBuilder builder(&args, std::move(m_strReplyBuffer));
    if (builder.StartResponseScript()) {
        handler.Invoke(&builder);
        if (builder.FinishResponseScript()) {
            if (!m_bHoldReplies)
                ExecuteAsciiScript(builder.GetScript());
            else if (m_spBrowser && !m_bCloseRequested) // a closing browser's reply is dropped now, as it would be
                HoldReply(builder.GetScript());
        }
    }
    m_strReplyBuffer = builder.TakeScript();
}

void CKetraCEFBrowserClientImpl::DispatchIntoHeldReplies(ICallbackHandler& handler, CefListValue& args)
{
    // The reply is written at the end of the joined ones. Whatever runs or drops them during the call takes only
    // those before it (m_nJoiningFrom), so the reply is left alone at the start.
    if (m_nHeldReplies == 1) {
        m_strHeldReplies.assign(kJoinedHead);
        AppendJoinedReply(m_strHeldReplies, m_strFirstHeldReply);
    }
    m_nJoiningFrom = m_strHeldReplies.size();
    m_bJoiningReply = true;
    // A handler that throws loses its own reply, as on the plain path, and leaves the others as they were.
    struct SUnwind {
        CKetraCEFBrowserClientImpl& client;
        bool bDone = false;
        ~SUnwind()
        {
            if (bDone)
                return;
            client.m_strHeldReplies.resize(client.m_nJoiningFrom);
            client.m_bJoiningReply = false;
        }
    } unwind{*this};
    bool bWritten = false;
    {
        CKetraCEFResponseBuilder builder(&args, &m_strHeldReplies);
        if (builder.StartResponseScript()) {
            handler.Invoke(&builder);
            bWritten = builder.FinishResponseScript();
        }
    }
    unwind.bDone = true;
    m_bJoiningReply = false;
    const bool bKeep = bWritten && m_spBrowser && !m_bCloseRequested;
    if (m_nJoiningFrom > 0) {
        if (bKeep)
            ++m_nHeldReplies;
        else
            m_strHeldReplies.resize(m_nJoiningFrom);
        return;
    }
    // Those before it went during the call: the reply goes on alone, as the plain path writes it.
    std::string strReply = std::move(m_strHeldReplies);
    m_strHeldReplies.clear();
    if (!bKeep)
        return;
    static constexpr std::string_view kListOpen = "[";
    static constexpr std::string_view kListClose = "],";
    std::string strScript = "engine._trigger(";
    const size_t nInner = strReply.size() - kListOpen.size() - kListClose.size();
    strScript += std::string_view(strReply).substr(kListOpen.size(), nInner);
    strScript += ");";
    if (m_bHoldReplies)
        HoldReply(strScript);
    else
        ExecuteAsciiScript(strScript);
}

void CKetraCEFBrowserClientImpl::HoldReplies()
{
    m_bHoldReplies = true;
}

void CKetraCEFBrowserClientImpl::RunHeldReplies()
{
    FlushHeldReplies();
    m_bHoldReplies = false;
}

void CKetraCEFBrowserClientImpl::HoldReply(std::string_view strReply)
{
    // A reply of a call made while another is written into the joined ones runs before it, at once.
    if (m_bJoiningReply) {
        FlushHeldReplies();
        ExecuteAsciiScript(std::string(strReply));
        return;
    }
    // The first waits as itself, which it runs as while alone; from the second on they are joined.
    if (m_nHeldReplies == 0) {
        m_strFirstHeldReply.assign(strReply);
    } else {
        if (m_nHeldReplies == 1) {
            m_strHeldReplies.assign(kJoinedHead);
            AppendJoinedReply(m_strHeldReplies, m_strFirstHeldReply);
        }
        AppendJoinedReply(m_strHeldReplies, strReply);
    }
    ++m_nHeldReplies;
}

void CKetraCEFBrowserClientImpl::DropHeldReplies()
{
    m_nHeldReplies = 0;
    m_strFirstHeldReply.clear();
    if (m_bJoiningReply)
        TakeJoinedReplies();
    else
        m_strHeldReplies.clear();
}

std::string CKetraCEFBrowserClientImpl::TakeJoinedReplies()
{
    if (!m_bJoiningReply)
        return std::move(m_strHeldReplies);
    // The reply being written stays, alone.
    std::string strJoined = m_strHeldReplies.substr(0, m_nJoiningFrom);
    m_strHeldReplies.erase(0, m_nJoiningFrom);
    m_nJoiningFrom = 0;
    return strJoined;
}

void CKetraCEFBrowserClientImpl::FlushHeldReplies()
{
    if (m_nHeldReplies == 0)
        return;
    std::string strScript;
    if (m_nHeldReplies == 1) {
        strScript = std::move(m_strFirstHeldReply);
    } else {
        strScript = TakeJoinedReplies();
        strScript += kJoinedTail;
    }
    DropHeldReplies();
    ExecuteAsciiScript(strScript);
}

void CKetraCEFBrowserClientImpl::AppendJoinedReply(std::string& strScript, std::string_view strReply)
{
    // A reply as the builder writes it (one call, its texts escaped) goes as the list of its arguments, which the
    // loop hands to engine._trigger as the reply itself would; any other script goes as a function of its own.
    static constexpr std::string_view kReplyOpen = "engine._trigger(";
    static constexpr std::string_view kResultOpen = "engine._trigger(\"_Result\",";
    static constexpr std::string_view kReplyClose = ");";
    if (strReply.starts_with(kResultOpen) && strReply.ends_with(kReplyClose)) {
        strScript += '[';
        strScript += strReply.substr(kReplyOpen.size(), strReply.size() - kReplyOpen.size() - kReplyClose.size());
        strScript += "],";
        return;
    }
    strScript += "function(){";
    strScript += strReply;
    strScript += "\n},";
}

std::string CKetraCEFBrowserClientImpl::JoinReplies(const std::vector<std::string>& vecReplies)
{
    std::string strScript(kJoinedHead);
    for (const std::string& strReply : vecReplies)
        AppendJoinedReply(strScript, strReply);
    return strScript += kJoinedTail;
}

void CKetraCEFBrowserClientImpl::ExecuteAsciiScript(const std::string& strScript)
{
    if (!m_spBrowser || m_bCloseRequested)
        return;
    CefRefPtr<CefFrame> spMain = m_spBrowser->GetMainFrame();
    if (!spMain)
        return;
    // Printable ASCII is its own UTF-16, unit for byte; any other text takes the full conversion.
    const bool bAscii = std::all_of(strScript.begin(), strScript.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    spMain->ExecuteJavaScript(bAscii ? CefString(std::u16string(strScript.begin(), strScript.end()))
                                     : CefString(strScript),
                              CefString(), 0);
}

} // namespace KetraGaming::CEFBrowser
