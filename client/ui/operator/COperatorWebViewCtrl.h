#pragma once
// The web view that shows an operator's page ("operatorwebviewctrl") with its page functions: balance refresh,
// whitelisted framework messages, the post-message return code and, on login pages, the ticket and stored data.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvCommonDBUserLocalSettingsTable;
} // namespace ktvpokerlib

class COperatorWebViewCtrl : public ktvpokerlib::CPokerWebView {
public:
    enum eViewType : int32_t {
        VIEW_TYPE_OPERATOR_PAGE = 0,
        VIEW_TYPE_LOGIN_PAGE = 1,
    };

    static constexpr const char* TYPE_NAME = "operatorwebviewctrl";
    static constexpr int ZRM_KTVPOKERLIB_LOGIN_TICKET = 109000;
    static constexpr int ZRM_KTVPOKERLIB_STORE_LOGIN_CREDENTIALS = 109005;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_REFRESH_REQUEST = 109105;
    static constexpr int ZRM_KTVPOKERLIB_ACTIVATE_BIOMETRIC_AUTH = 111202;
    static constexpr int ZRM_KTVPOKERLIB_WEB_VIEW_POST_MESSAGE_RETURN_CODE = 113194;
    static constexpr int ZRM_KTVPOKERLIB_WEB_VIEW_POST_MESSAGE_RESULT = 113195;
    static constexpr const char* AUTO_LOGIN_EVENT = "ketraPokerAutoLoginFromBiometric";
    // Stored page data lives under this prefix followed by the page's key, in the keychain and the local settings.
    static constexpr const char* STORED_DATA_PREFIX = "webPageUserData-";
    static constexpr size_t MAX_STORED_KEY_LENGTH = 64;
    static constexpr size_t MAX_STORED_VALUE_BYTES = 64 * 1024;
    // Balance refreshes asked by pages closer together than this are one refresh.
    static constexpr std::chrono::milliseconds BALANCE_REFRESH_INTERVAL{1000};
    // The template PostMessageToJS fills with the id, the JSON text and the id again.
    static const TKtvString<char> ms_strMessagingSystemJSCode;

    // Where stored page data goes: the keychain by default; tests and fuzz targets put a store of their own.
    struct SSecureStorage {
        std::function<bool()> fnAvailable;
        std::function<bool(const TKtvString<char>& strKey, std::string& strOut)> fnGet;
        std::function<bool(const TKtvString<char>& strKey, const std::string& strBlob)> fnStore;
    };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static std::shared_ptr<libzarn::IDisplayObject> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& properties);

    ~COperatorWebViewCtrl() override;

    // The web view keys, then "allowedJSMessagesToHandle" {"<id>": flags}: 1 to the own window, 2 broadcast.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void OnJSCloseWebView() override;
    void OnBrowserClientLoadFinished(const std::string& strFrameId, const wchar_t* pszUrl, bool bMainFrame,
                                     int nHttpStatus) override;
    void BindJSCallbacks(bool isMainFrame) override;

    virtual eViewType GetViewType() const { return m_eViewType; }
    virtual void SetViewType(eViewType eType) { m_eViewType = eType; }
    virtual TKtvString<char>& GetLastLoadedPageURL() { return m_strLastLoadedPageUrl; }
    virtual void OnJSCallbackUpdateBalanceNotify();
    virtual void OnJSCallbackKetraPokerLoginWithTicket(std::string strTicket);
    virtual void OnJSCallbackKetraPokerStoreDataForBiometric(std::string strJson);
    virtual void OnJSCallbackActivateBioAuthentication(bool bActivate);
    virtual std::string OnJSCallbackKetraPokerGetStoredData(std::string strKey);
    virtual void OnJSCallbackKetraPokerSetStoredData(std::string strKey, std::string strValue);
    virtual void ActivateAutoLoginFromBiometric(std::string strData, std::string strExtra);
    virtual bool IsBioAuthActivatesByOperator() const { return m_bBioAuthActivatedByOperator; }
    virtual bool SetCookie(const TKtvString<char>& strUrl, const TKtvString<char>& strCookie);
    virtual bool DeleteCookie(const TKtvString<char>& strUrl, const TKtvString<char>& strName);
    virtual void ExecuteJavaScript(const TKtvString<char>& strScript);
    virtual void PostMessageToJS(int nId, const CKtvVariant& data);
    virtual void OnJSCallbackKetraPokerPostMessageRequestReturnCodeHandler(int nId, int nCode);
    virtual void OnJSCallbackKetraPokerHandleJSMessage(int nId, std::string strJson);
    virtual void OnAppResumeEventHandler(libzarn::IEvent* /*pEvent*/) {}

    // Sets the cookie in the browser and then lets the browser go, in that order, so the cookie reaches the
    // engine's store before the browser closes (the sign-out cookie of a view that goes away).
    void SetCookieThenDestroyView(const TKtvString<char>& strUrl, const TKtvString<char>& strCookie);

    // The script PostMessageToJS runs for the message (empty for an id of 0 or less).
    static TKtvString<char> MakePostMessageScript(int nId, const CKtvVariant& data);
    // Whether a page's key may name stored data: 1 to 64 of [A-Za-z0-9._-].
    static bool IsStoredDataKey(const std::string& strKey);
    const std::map<int32_t, int32_t>& GetAllowedMessages() const { return m_mapAllowedMessages; }
    const TKtvString<char>& GetPendingBiometricData() const { return m_strPendingBiometricData; }
    void SetSecureStorage(SSecureStorage storage) { m_storage = std::move(storage); }
    void SetLocalSettingsTable(ktvpokerlib::IKtvCommonDBUserLocalSettingsTable* pTable) { m_pLocalSettings = pTable; }
    void SetClock(Clock fnNow) { m_fnNow = std::move(fnNow); }

protected:
    COperatorWebViewCtrl();

private:
    void ReadAllowedMessages(const CKtvVariant& definition);
    void AllowOperatorHosts();
    void RequestBalanceRefresh();
    void PostToOwnWindow(int nId, const CKtvVariant& payload);
    bool ReadFallbackData(const TKtvString<char>& strName, std::string& strOut) const;
    void StoreFallbackData(const TKtvString<char>& strName, const std::string& strBlob) const;

    TKtvString<char> m_strPendingBiometricData;
    TKtvString<char> m_strLastLoadedPageUrl;
    eViewType m_eViewType = VIEW_TYPE_OPERATOR_PAGE;
    bool m_bBioAuthActivatedByOperator = false;
    ktvpokerlib::IKtvCommonDBUserLocalSettingsTable* m_pLocalSettings = nullptr;
    std::map<int32_t, int32_t> m_mapAllowedMessages;
    SSecureStorage m_storage;
    Clock m_fnNow;
    bool m_bBalanceRefreshed = false;
    std::chrono::steady_clock::time_point m_tpLastBalanceRefresh{};
};
