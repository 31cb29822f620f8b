#pragma once
// The embedded-browser stand-in: a small object model with the shape the browser engine calls (reference counting,
// UTF-16 strings, list values, process messages, browsers, frames and their host, the handler callbacks, script
// values and contexts, applications, command lines, extensions, the cookie manager) and a scripted, in-process,
// deterministic backend (namespace standin::cef::scripted) that delivers every handler callback on the calling
// thread and records every host call.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace standin::cef {

// ---------------------------------------------------------------------------------------------------------------
// Reference counting: an atomic count, the object deletes itself at zero.
class CefBaseRefCounted {
public:
    virtual void AddRef() const = 0;
    virtual bool Release() const = 0;
    virtual bool HasOneRef() const = 0;

protected:
    virtual ~CefBaseRefCounted() = default;
};

// Implements the counting of a class that derives from CefBaseRefCounted (once, in the most derived class).
#define STANDIN_CEF_REFCOUNTING(ClassName)                                                                             \
public:                                                                                                                \
    void AddRef() const override { m_nStandinRefs.fetch_add(1, std::memory_order_relaxed); }                           \
    bool Release() const override                                                                                      \
    {                                                                                                                  \
        if (m_nStandinRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {                                             \
            delete static_cast<const ClassName*>(this);                                                                \
            return true;                                                                                               \
        }                                                                                                              \
        return false;                                                                                                  \
    }                                                                                                                  \
    bool HasOneRef() const override { return m_nStandinRefs.load(std::memory_order_acquire) == 1; }                    \
                                                                                                                       \
private:                                                                                                               \
    mutable std::atomic<int> m_nStandinRefs{0};

// A counted reference.
template <typename T>
class CefRefPtr {
public:
    CefRefPtr() = default;
    CefRefPtr(std::nullptr_t) {}
    CefRefPtr(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }
    CefRefPtr(const CefRefPtr& other) : CefRefPtr(other.m_p) {}
    template <typename U>
    CefRefPtr(const CefRefPtr<U>& other) : CefRefPtr(other.get()) {}
    CefRefPtr(CefRefPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~CefRefPtr() { if (m_p) m_p->Release(); }
    CefRefPtr& operator=(CefRefPtr other) noexcept { std::swap(m_p, other.m_p); return *this; }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const CefRefPtr& other) const { return m_p == other.m_p; }

private:
    T* m_p = nullptr;
};

// ---------------------------------------------------------------------------------------------------------------
// Text: UTF-16 inside, converted leniently (a malformed sequence becomes U+FFFD) to and from UTF-8 and wchar_t
// (UTF-32 here: surrogate pairs are combined and split).
class CefString {
public:
    CefString() = default;
    CefString(const char* pszUtf8);
    CefString(const std::string& strUtf8);
    CefString(const wchar_t* pszWide);
    CefString(const std::wstring& strWide);
    CefString(std::u16string str) : m_str(std::move(str)) {}
    std::string ToString() const;
    std::wstring ToWString() const;
    const std::u16string& ToString16() const { return m_str; }
    bool empty() const { return m_str.empty(); }
    size_t length() const { return m_str.size(); }
    bool operator==(const CefString& other) const
    {
        return m_str.size() == other.m_str.size() &&
               std::memcmp(m_str.data(), other.m_str.data(), m_str.size() * sizeof(char16_t)) == 0;
    }
    bool operator<(const CefString& other) const { return m_str < other.m_str; }

private:
    std::u16string m_str;
};

struct CefRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CefRect&) const = default;
};
using RectList = std::vector<CefRect>;

enum CefProcessId { PID_BROWSER, PID_RENDERER };
enum PaintElementType { PET_VIEW, PET_POPUP };
enum cef_value_type_t {
    VTYPE_INVALID, VTYPE_NULL, VTYPE_BOOL, VTYPE_INT, VTYPE_DOUBLE, VTYPE_STRING, VTYPE_BINARY, VTYPE_DICTIONARY,
    VTYPE_LIST
};
// The mouse cursors, numbered as the browser reports them: the first four named, any other value passed on as it
// comes.
enum cef_cursor_type_t : int { CT_POINTER = 0, CT_CROSS = 1, CT_HAND = 2, CT_IBEAM = 3 };
using cef_errorcode_t = int;
constexpr cef_errorcode_t ERR_ABORTED = -3;
using CefCursorHandle = void*;
// The custom cursor image of a cursor change; the client never reads it.
struct CefCursorInfo {};
struct CefAcceleratedPaintInfo {
    void* shared_texture_handle = nullptr;
};
enum cef_key_event_type_t { KEYEVENT_RAWKEYDOWN = 0, KEYEVENT_KEYDOWN, KEYEVENT_KEYUP, KEYEVENT_CHAR };
// Modifier flags of input events.
enum cef_event_flags_t : uint32_t {
    EVENTFLAG_NONE = 0,
    EVENTFLAG_CAPS_LOCK_ON = 1,
    EVENTFLAG_SHIFT_DOWN = 2,
    EVENTFLAG_CONTROL_DOWN = 4,
    EVENTFLAG_ALT_DOWN = 8,
    EVENTFLAG_LEFT_MOUSE_BUTTON = 16,
    EVENTFLAG_MIDDLE_MOUSE_BUTTON = 32,
    EVENTFLAG_RIGHT_MOUSE_BUTTON = 64,
    EVENTFLAG_COMMAND_DOWN = 128,
    EVENTFLAG_NUM_LOCK_ON = 256,
};
// A key event on its way into the page: its kind, modifier flags, key codes and characters.
struct CefKeyEvent {
    cef_key_event_type_t type = KEYEVENT_RAWKEYDOWN;
    uint32_t modifiers = 0;
    int windows_key_code = 0;
    int native_key_code = 0;
    bool is_system_key = false;
    char16_t character = 0;
    char16_t unmodified_character = 0;
    bool focus_on_editable_field = false;
};
// A mouse event: the point in view pixels and the modifier flags.
struct CefMouseEvent {
    int x = 0;
    int y = 0;
    uint32_t modifiers = 0;
};
enum cef_mouse_button_type_t { MBT_LEFT = 0, MBT_MIDDLE, MBT_RIGHT };
enum cef_cookie_same_site_t { CEF_COOKIE_SAME_SITE_UNSPECIFIED = 0, CEF_COOKIE_SAME_SITE_NO_RESTRICTION,
                              CEF_COOKIE_SAME_SITE_LAX_MODE, CEF_COOKIE_SAME_SITE_STRICT_MODE };
enum cef_cookie_priority_t { CEF_COOKIE_PRIORITY_LOW = -1, CEF_COOKIE_PRIORITY_MEDIUM = 0,
                             CEF_COOKIE_PRIORITY_HIGH = 1 };
// A time of the cookie store; zero is "not set".
struct CefBaseTime {
    int64_t val = 0;
};
struct CefCookie;
enum cef_state_t { STATE_DEFAULT = 0, STATE_ENABLED, STATE_DISABLED };
enum cef_runtime_style_t { CEF_RUNTIME_STYLE_DEFAULT = 0, CEF_RUNTIME_STYLE_CHROME, CEF_RUNTIME_STYLE_ALLOY };
using cef_color_t = uint32_t;
using CefEventHandle = void*;
enum TransitionType { TT_LINK = 0, TT_EXPLICIT = 1 };
enum ReturnValue { RV_CANCEL, RV_CONTINUE, RV_CONTINUE_ASYNC };

// ---------------------------------------------------------------------------------------------------------------
// Values.
class CefListValue : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefListValue> Create();
    bool IsValid() const { return true; }
    size_t GetSize() const { return m_vecValues.size(); }
    bool SetSize(size_t nSize);
    bool Clear();
    cef_value_type_t GetType(size_t nIndex) const;
    // Typed reads: a value of another kind (or an index past the end) reads as false, 0, 0.0 or the empty text,
    // except that an int reads as a double too. A text is read in place: it holds while the list lives unchanged.
    bool GetBool(size_t nIndex) const;
    int GetInt(size_t nIndex) const;
    double GetDouble(size_t nIndex) const;
    const CefString& GetString(size_t nIndex) const;
    // Writes grow the list as needed.
    bool SetNull(size_t nIndex);
    bool SetBool(size_t nIndex, bool bValue);
    bool SetInt(size_t nIndex, int nValue);
    bool SetDouble(size_t nIndex, double dValue);
    bool SetString(size_t nIndex, const CefString& strValue);
    // A value the browser carries but the client never reads (binary, dictionary, list).
    bool SetOpaque(size_t nIndex, cef_value_type_t eType);
    CefRefPtr<CefListValue> Copy() const;

private:
    struct SValue {
        cef_value_type_t eType = VTYPE_NULL;
        bool b = false;
        int n = 0;
        double d = 0;
        CefString str;
    };
    SValue& At(size_t nIndex);
    std::vector<SValue> m_vecValues;
    STANDIN_CEF_REFCOUNTING(CefListValue)
};

class CefProcessMessage : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefProcessMessage> Create(const CefString& strName);
    bool IsValid() const { return true; }
    // Read in place: it holds while the message lives.
    const CefString& GetName() const { return m_strName; }
    CefRefPtr<CefListValue> GetArgumentList() const { return m_spArgs; }

private:
    CefString m_strName;
    CefRefPtr<CefListValue> m_spArgs;
    STANDIN_CEF_REFCOUNTING(CefProcessMessage)
};

// ---------------------------------------------------------------------------------------------------------------
// Browsers, frames, requests.
class CefBrowser;
class CefClient;

class CefFrame : public virtual CefBaseRefCounted {
public:
    virtual bool IsValid() = 0;
    virtual bool IsMain() = 0;
    virtual CefString GetIdentifier() = 0;
    virtual CefString GetURL() = 0;
    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
    virtual void LoadURL(const CefString& strUrl) = 0;
    virtual void ExecuteJavaScript(const CefString& strCode, const CefString& strScriptUrl, int nStartLine) = 0;
    virtual void SendProcessMessage(CefProcessId eTarget, CefRefPtr<CefProcessMessage> spMessage) = 0;
    // Edit commands on the frame's focused element.
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void SelectAll() = 0;
};

class CefClient;
class CefDictionaryValue;
class CefRequestContext;
struct CefWindowInfo;
struct CefBrowserSettings;

class CefBrowserHost : public virtual CefBaseRefCounted {
public:
    // Asks for a browser for the client; it exists once the client's OnAfterCreated has run, in a later message
    // loop pass. False when the request was refused.
    static bool CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> spClient, const CefString& strUrl,
                              const CefBrowserSettings& settings, CefRefPtr<CefDictionaryValue> spExtraInfo,
                              CefRefPtr<CefRequestContext> spRequestContext);
    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
    virtual void SendMouseClickEvent(const CefMouseEvent& event, cef_mouse_button_type_t eButton, bool bMouseUp,
                                     int nClickCount) = 0;
    virtual void SendMouseMoveEvent(const CefMouseEvent& event, bool bMouseLeave) = 0;
    virtual void SendMouseWheelEvent(const CefMouseEvent& event, int nDeltaX, int nDeltaY) = 0;
    virtual void SendKeyEvent(const CefKeyEvent& event) = 0;
    virtual void CloseBrowser(bool bForceClose) = 0;
    virtual void SetFocus(bool bFocus) = 0;
    virtual void WasResized() = 0;
    virtual void Invalidate(PaintElementType eType) = 0;
};

class CefBrowser : public virtual CefBaseRefCounted {
public:
    virtual bool IsValid() = 0;
    virtual int GetIdentifier() = 0;
    virtual bool IsSame(CefRefPtr<CefBrowser> spThat) = 0;
    virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
    virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
    // The frame that holds the keyboard focus; null when none does.
    virtual CefRefPtr<CefFrame> GetFocusedFrame() = 0;
    virtual CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString& strIdentifier) = 0;
    virtual void Reload() = 0;
    virtual void ReloadIgnoreCache() = 0;
};

class CefRequest : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefRequest> Create(const CefString& strUrl);
    CefString GetURL() const { return m_strUrl; }

private:
    CefString m_strUrl;
    STANDIN_CEF_REFCOUNTING(CefRequest)
};

class CefResponse : public virtual CefBaseRefCounted {
public:
    using HeaderMap = std::multimap<CefString, CefString, std::less<>>;
    static CefRefPtr<CefResponse> Create(int nStatus, HeaderMap mapHeaders);
    int GetStatus() const { return m_nStatus; }
    void GetHeaderMap(HeaderMap& mapHeaders) const { mapHeaders = m_mapHeaders; }

private:
    int m_nStatus = 0;
    HeaderMap m_mapHeaders;
    STANDIN_CEF_REFCOUNTING(CefResponse)
};

class CefCallback : public virtual CefBaseRefCounted {
public:
    virtual void Continue() = 0;
    virtual void Cancel() = 0;
};

class CefMenuModel : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefMenuModel> Create();
    bool Clear() { m_vecItems.clear(); return true; }
    size_t GetCount() const { return m_vecItems.size(); }
    bool AddItem(int nCommandId, const CefString& strLabel) { m_vecItems.emplace_back(nCommandId, strLabel); return true; }

private:
    std::vector<std::pair<int, CefString>> m_vecItems;
    STANDIN_CEF_REFCOUNTING(CefMenuModel)
};

class CefContextMenuParams : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefContextMenuParams> Create(int nX, int nY);
    int GetXCoord() const { return m_nX; }
    int GetYCoord() const { return m_nY; }

private:
    int m_nX = 0;
    int m_nY = 0;
    STANDIN_CEF_REFCOUNTING(CefContextMenuParams)
};

class CefRunContextMenuCallback : public virtual CefBaseRefCounted {
public:
    virtual void Continue(int nCommandId) = 0;
    virtual void Cancel() = 0;
};

class CefCompletionCallback : public virtual CefBaseRefCounted {
public:
    virtual void OnComplete() = 0;
};

// The cookie store shared by every browser of the process.
class CefCookieManager : public virtual CefBaseRefCounted {
public:
    // The manager of the running backend; null when none runs.
    static CefRefPtr<CefCookieManager> GetGlobalManager(CefRefPtr<CefCompletionCallback> spCallback);
    virtual bool FlushStore(CefRefPtr<CefCompletionCallback> spCallback) = 0;
    // False when the cookie or the URL is refused.
    virtual bool SetCookie(const CefString& strUrl, const CefCookie& cookie, CefRefPtr<CefCompletionCallback> spCallback) = 0;
    virtual bool DeleteCookies(const CefString& strUrl, const CefString& strName,
                               CefRefPtr<CefCompletionCallback> spCallback) = 0;
};

struct CefCookie {
    CefString name;
    CefString value;
    CefString domain;
    CefString path;
    bool secure = false;
    bool httponly = false;
    CefBaseTime creation;
    CefBaseTime last_access;
    bool has_expires = false;
    CefBaseTime expires;
    cef_cookie_same_site_t same_site = CEF_COOKIE_SAME_SITE_UNSPECIFIED;
    cef_cookie_priority_t priority = CEF_COOKIE_PRIORITY_MEDIUM;
};

// A single value of a preference.
class CefValue : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefValue> Create();
    bool SetBool(bool bValue) { m_eType = VTYPE_BOOL; m_bValue = bValue; return true; }
    cef_value_type_t GetType() const { return m_eType; }
    bool GetBool() const { return m_bValue; }

private:
    cef_value_type_t m_eType = VTYPE_NULL;
    bool m_bValue = false;
    STANDIN_CEF_REFCOUNTING(CefValue)
};
class CefDictionaryValue : public virtual CefBaseRefCounted {};

// The browsers' shared profile: its preferences.
class CefRequestContext : public virtual CefBaseRefCounted {
public:
    // The context of the running browser process; null when none runs.
    static CefRefPtr<CefRequestContext> GetGlobalContext();
    // False with an error text when the preference cannot be set.
    virtual bool SetPreference(const CefString& strName, CefRefPtr<CefValue> spValue, CefString& strError) = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Handlers of a browser client. Every operation has the framework's default.
class CefRenderHandler : public virtual CefBaseRefCounted {
public:
    virtual void GetViewRect(CefRefPtr<CefBrowser> spBrowser, CefRect& rect) = 0;
    virtual bool GetScreenPoint(CefRefPtr<CefBrowser>, int, int, int&, int&) { return false; }
    virtual void OnPaint(CefRefPtr<CefBrowser> spBrowser, PaintElementType eType, const RectList& dirtyRects,
                         const void* pBuffer, int nWidth, int nHeight) = 0;
    virtual void OnAcceleratedPaint(CefRefPtr<CefBrowser>, PaintElementType, const RectList&,
                                    const CefAcceleratedPaintInfo&) {}
    virtual void OnPopupShow(CefRefPtr<CefBrowser>, bool) {}
    virtual void OnPopupSize(CefRefPtr<CefBrowser>, const CefRect&) {}
};

class CefLoadHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnLoadingStateChange(CefRefPtr<CefBrowser>, bool, bool, bool) {}
    virtual void OnLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, TransitionType) {}
    virtual void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int) {}
    virtual void OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_errorcode_t, const CefString&,
                             const CefString&) {}
};

class CefLifeSpanHandler : public virtual CefBaseRefCounted {
public:
    // True cancels the new window.
    virtual bool OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int, const CefString&, const CefString&,
                               bool) { return false; }
    virtual void OnAfterCreated(CefRefPtr<CefBrowser>) {}
    virtual bool DoClose(CefRefPtr<CefBrowser>) { return false; }
    virtual void OnBeforeClose(CefRefPtr<CefBrowser>) {}
};

class CefResourceRequestHandler : public virtual CefBaseRefCounted {
public:
    virtual ReturnValue OnBeforeResourceLoad(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>,
                                             CefRefPtr<CefCallback>) { return RV_CONTINUE; }
    virtual bool OnResourceResponse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>,
                                    CefRefPtr<CefResponse>) { return false; }
};

class CefRequestHandler : public virtual CefBaseRefCounted {
public:
    // True cancels the navigation.
    virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>, bool, bool)
    {
        return false;
    }
    virtual CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(CefRefPtr<CefBrowser>,
                                                                           CefRefPtr<CefFrame>, CefRefPtr<CefRequest>,
                                                                           bool, bool, const CefString&, bool&)
    {
        return nullptr;
    }
};

class CefContextMenuHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                     CefRefPtr<CefMenuModel>) {}
    // True: the client shows (or suppresses) the menu itself.
    virtual bool RunContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                CefRefPtr<CefMenuModel>, CefRefPtr<CefRunContextMenuCallback>) { return false; }
};

class CefDisplayHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnTitleChange(CefRefPtr<CefBrowser>, const CefString&) {}
    // True: the client took care of the cursor.
    virtual bool OnCursorChange(CefRefPtr<CefBrowser>, CefCursorHandle, cef_cursor_type_t, const CefCursorInfo&)
    {
        return false;
    }
};

class CefKeyboardHandler : public virtual CefBaseRefCounted {
public:
    virtual bool OnPreKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent&, CefEventHandle, bool*) { return false; }
};

class CefClient : public virtual CefBaseRefCounted {
public:
    virtual CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() { return nullptr; }
    virtual CefRefPtr<CefDisplayHandler> GetDisplayHandler() { return nullptr; }
    virtual CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() { return nullptr; }
    virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() { return nullptr; }
    virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }
    virtual CefRefPtr<CefRenderHandler> GetRenderHandler() { return nullptr; }
    virtual CefRefPtr<CefRequestHandler> GetRequestHandler() { return nullptr; }
    virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefProcessId,
                                          CefRefPtr<CefProcessMessage>) { return false; }
    // The same message with the sender's objects lent for the call (the sender keeps all three alive until it
    // returns), so that no count changes hands per message; by default it is handed to the form above.
    virtual bool OnProcessMessageReceived(CefBrowser& browser, CefFrame& frame, CefProcessId eSource,
                                          CefProcessMessage& message)
    {
        return OnProcessMessageReceived(CefRefPtr<CefBrowser>(&browser), CefRefPtr<CefFrame>(&frame), eSource,
                                        CefRefPtr<CefProcessMessage>(&message));
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Script values, contexts and native functions of the render process.
class CefV8Value;
using CefV8ValueList = std::vector<CefRefPtr<CefV8Value>>;

class CefV8Value : public virtual CefBaseRefCounted {
public:
    enum class EKind { Undefined, Null, Bool, Number, String, Object, Array, Function, Date };
    static CefRefPtr<CefV8Value> CreateUndefined();
    static CefRefPtr<CefV8Value> CreateNull();
    static CefRefPtr<CefV8Value> CreateBool(bool bValue);
    static CefRefPtr<CefV8Value> CreateInt(int32_t nValue);
    static CefRefPtr<CefV8Value> CreateDouble(double dValue);
    static CefRefPtr<CefV8Value> CreateString(const CefString& strValue);
    static CefRefPtr<CefV8Value> CreateObject();
    static CefRefPtr<CefV8Value> CreateArray(int nLength);
    static CefRefPtr<CefV8Value> CreateFunction(const CefString& strName);
    static CefRefPtr<CefV8Value> CreateDate(double dTime);
    bool IsUndefined() const { return m_eKind == EKind::Undefined; }
    bool IsNull() const { return m_eKind == EKind::Null; }
    bool IsBool() const { return m_eKind == EKind::Bool; }
    // A number with an integral value in the 32-bit range.
    bool IsInt() const;
    bool IsDouble() const { return m_eKind == EKind::Number; }
    bool IsString() const { return m_eKind == EKind::String; }
    bool IsObject() const;
    bool IsArray() const { return m_eKind == EKind::Array; }
    bool IsFunction() const { return m_eKind == EKind::Function; }
    bool IsDate() const { return m_eKind == EKind::Date; }
    bool GetBoolValue() const { return m_bValue; }
    int32_t GetIntValue() const;
    double GetDoubleValue() const { return m_dValue; }
    CefString GetStringValue() const { return m_strValue; }

private:
    explicit CefV8Value(EKind eKind) : m_eKind(eKind) {}
    EKind m_eKind;
    bool m_bValue = false;
    double m_dValue = 0;
    CefString m_strValue;
    STANDIN_CEF_REFCOUNTING(CefV8Value)
};

class CefV8Context : public virtual CefBaseRefCounted {
public:
    // The context of the script that called the running native function; null outside one.
    static CefRefPtr<CefV8Context> GetCurrentContext();
    virtual CefRefPtr<CefFrame> GetFrame() = 0;
    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
};

class CefV8Handler : public virtual CefBaseRefCounted {
public:
    virtual bool Execute(const CefString& strName, CefRefPtr<CefV8Value> spObject, const CefV8ValueList& arguments,
                         CefRefPtr<CefV8Value>& spRetval, CefString& strException) = 0;
};

// Registers a script extension in the render process being initialised; false outside one.
bool CefRegisterExtension(const CefString& strName, const CefString& strCode, CefRefPtr<CefV8Handler> spHandler);

// ---------------------------------------------------------------------------------------------------------------
// Applications and command lines.
class CefCommandLine : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefCommandLine> CreateCommandLine();
    void AppendSwitch(const CefString& strName) { m_vecSwitches.emplace_back(strName.ToString(), std::string()); }
    void AppendSwitchWithValue(const CefString& strName, const CefString& strValue)
    {
        m_vecSwitches.emplace_back(strName.ToString(), strValue.ToString());
    }
    bool HasSwitch(const CefString& strName) const;
    // The switches in the order they were appended.
    const std::vector<std::pair<std::string, std::string>>& GetSwitchList() const { return m_vecSwitches; }

private:
    std::vector<std::pair<std::string, std::string>> m_vecSwitches;
    STANDIN_CEF_REFCOUNTING(CefCommandLine)
};

class CefSchemeRegistrar {
public:
    virtual ~CefSchemeRegistrar() = default;
};
class CefResourceBundleHandler : public virtual CefBaseRefCounted {};
class CefBrowserProcessHandler : public virtual CefBaseRefCounted {
public:
    // The browser process's global context is ready (on the UI thread).
    virtual void OnContextInitialized() {}
};

class CefRenderProcessHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnWebKitInitialized() {}
    virtual void OnContextCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>) {}
    virtual void OnContextReleased(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>) {}
    virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefProcessId,
                                          CefRefPtr<CefProcessMessage>) { return false; }
};

class CefApp : public virtual CefBaseRefCounted {
public:
    virtual void OnBeforeCommandLineProcessing(const CefString&, CefRefPtr<CefCommandLine>) {}
    virtual void OnRegisterCustomSchemes(CefSchemeRegistrar*) {}
    virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return nullptr; }
    virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
    virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// ---------------------------------------------------------------------------------------------------------------
// The browser process: settings, start, the externally pumped message loop, child processes and library loading.
struct CefMainArgs {
    int argc = 0;
    char** argv = nullptr;
};

struct CefSettings {
    bool no_sandbox = false;
    CefString browser_subprocess_path;
    bool multi_threaded_message_loop = false;
    bool external_message_pump = false;
    bool windowless_rendering_enabled = false;
    bool command_line_args_disabled = false;
    CefString cache_path;
    CefString root_cache_path;
    bool persist_session_cookies = false;
    CefString user_agent;
    CefString user_agent_product;
    CefString locale;
    CefString log_file;
    int log_severity = 0;
    CefString resources_dir_path;
    CefString locales_dir_path;
    int remote_debugging_port = 0;
};

struct CefWindowInfo {
    CefRect bounds;
    bool windowless_rendering_enabled = false;
    void* parent_view = nullptr;
    bool shared_texture_enabled = false;
    bool external_begin_frame_enabled = false;
    cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_DEFAULT;
    void SetAsWindowless(void* pParent)
    {
        windowless_rendering_enabled = true;
        parent_view = pParent;
    }
};

struct CefBrowserSettings {
    int windowless_frame_rate = 0;
    cef_state_t webgl = STATE_DEFAULT;
    cef_color_t background_color = 0;
};

// Starts the browser process on the calling thread, which becomes its UI thread; false when it cannot start.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> spApp,
                   void* pWindowsSandboxInfo);
// One pass of the browser process's pending work: every handler callback of the UI thread arrives in it.
void CefDoMessageLoopWork();
// Ends the browser process: every browser still open closes (its OnBeforeClose runs) before this returns.
void CefShutdown();
// In a child process: runs it and answers its exit code; a negative value when the arguments name no child.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> spApp, void* pWindowsSandboxInfo);

// Loads the browser library for the process; false (with the loader's line on standard error) when it is missing.
class CefScopedLibraryLoader {
public:
    CefScopedLibraryLoader() = default;
    ~CefScopedLibraryLoader() = default;
    CefScopedLibraryLoader(const CefScopedLibraryLoader&) = delete;
    CefScopedLibraryLoader& operator=(const CefScopedLibraryLoader&) = delete;
    bool LoadInMain();
    bool LoadInHelper();

private:
    bool m_bLoaded = false;
};

// The child process's sandbox; there is none to set up on this platform.
class CefScopedSandboxContext {
public:
    bool Initialize(int, char**) { return true; }
};

// ---------------------------------------------------------------------------------------------------------------
// The chromium backend: the browser process when no scripted backend is current. CefInitialize starts the headless
// browser (KTV_CHROMIUM or the Debian package's binary) with its debugging protocol on a pipe; CefDoMessageLoopWork
// handles what the pipe holds without blocking; CefShutdown ends the child within a bounded wait.
namespace chromium {
// A switch for the browsers started from now on (a test's trust of its server's key, say); false for a switch
// that would switch a safety check off for every site, or one the backend sets itself.
bool AddLaunchSwitch(const std::string& strName, const std::string& strValue = {});
// Whether a browser binary is there to start.
bool IsBrowserPresent();
// Whether a browser process of this backend runs.
bool IsBrowserRunning();
// Ends the browser process at once, its helpers with it, without the wait a polite end gives it: for a browser that
// stopped answering. Its browsers close; nothing happens when none runs.
void EndBrowser();
} // namespace chromium

// ---------------------------------------------------------------------------------------------------------------
// The scripted backend.
namespace scripted {

// One operation the client asked of the browser, its host, a frame or the cookie manager. strOp is the
// operation's name ("LoadURL", "ExecuteJavaScript", "Reload", "ReloadIgnoreCache", "SetFocus", "WasResized",
// "SendMouseClickEvent", "SendMouseMoveEvent", "SendMouseWheelEvent", "SendKeyEvent", the frame's edit commands,
// "Invalidate", "CloseBrowser", "FlushStore", "NewWindow"); strText its text (URL, script); nValue its number
// (paint element, flag); bAfterClose whether the browser had been asked to close or had closed already.
struct SHostCall {
    std::string strOp;
    std::string strText;
    std::string strFrame;
    int nValue = 0;
    int nBrowser = 0;
    bool bAfterClose = false;
    // The event's numbers: mouse {x, y, modifiers, button, up, clicks}, move {x, y, modifiers, leave}, wheel
    // {x, y, modifiers, dx, dy}, key {type, modifiers, windows code, native code, character, unmodified, system,
    // editable}.
    std::vector<int> vecNumbers;
};

class CBackend;
class CScriptedFrame;

// A browser of the backend. The Emit… operations play what the page or the framework would do and call the
// client's handlers on the calling thread; they keep calling them after the browser closed (a late callback), so
// that tests see the client ignore them.
class CScriptedBrowser : public CefBrowser {
public:
    ~CScriptedBrowser() override;

    bool IsValid() override { return !m_bClosed; }
    int GetIdentifier() override { return m_nId; }
    bool IsSame(CefRefPtr<CefBrowser> spThat) override;
    CefRefPtr<CefBrowserHost> GetHost() override;
    CefRefPtr<CefFrame> GetMainFrame() override;
    CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString& strIdentifier) override;
    void Reload() override;
    void ReloadIgnoreCache() override;

    // Frames: the main frame "main" exists from creation.
    void AddFrame(const std::string& strId, const std::string& strUrl);
    void RemoveFrame(const std::string& strId);
    // Also a removed or closed frame: late callbacks still name it.
    CefRefPtr<CScriptedFrame> Frame(const std::string& strId);

    void EmitPaint(PaintElementType eType, const void* pBuffer, int nWidth, int nHeight, const RectList& dirty = {});
    void EmitAcceleratedPaint(PaintElementType eType, const RectList& dirty, void* pSharedTexture);
    void EmitPopupShow(bool bShow);
    void EmitPopupSize(const CefRect& rect);
    CefRect AskViewRect();
    bool AskScreenPoint(int nViewX, int nViewY, int& nScreenX, int& nScreenY);
    void EmitLoadingState(bool bLoading);
    void EmitLoadStart(const std::string& strFrame);
    void EmitLoadEnd(const std::string& strFrame, int nStatus);
    void EmitLoadError(const std::string& strFrame, cef_errorcode_t nCode, const std::string& strText,
                       const std::string& strUrl);
    // A navigation of the frame: asks the client, and on a veto reports the aborted load (-3) as the browser does;
    // otherwise the frame takes the URL and loads it (state, start, end with 200, state). True when it went ahead.
    bool Navigate(const std::string& strFrame, const std::string& strUrl);
    // The page asks for a new window; true (and a "NewWindow" call recorded) when the client lets it open.
    bool RequestWindow(const std::string& strFrame, const std::string& strTargetUrl);
    bool EmitCursor(cef_cursor_type_t eType);
    void EmitTitle(const CefString& strTitle);
    // The page's context menu: true when the framework would show its own menu (items left and not taken over).
    bool ShowContextMenu();
    bool EmitKey(const CefKeyEvent& event);
    // A resource response on the framework's IO thread (the calling thread here); true when the client asked for
    // the request to be restarted. bCancelled tells whether OnBeforeResourceLoad cancelled it.
    bool EmitResourceResponse(const std::string& strUrl, int nStatus, CefResponse::HeaderMap mapHeaders,
                              bool* pbCancelled = nullptr);
    // A process message from the frame's render process, delivered now; the client's answer.
    bool DeliverFromRenderer(const std::string& strFrame, CefRefPtr<CefProcessMessage> spMessage,
                             CefProcessId eSource = PID_RENDERER);
    // The same for a frame already found (one of this browser's own).
    bool DeliverFromRenderer(CScriptedFrame& frame, const CefRefPtr<CefProcessMessage>& spMessage,
                             CefProcessId eSource = PID_RENDERER);
    // The render process died: the browser closes.
    void Crash();

    bool IsClosed() const { return m_bClosed; }
    bool IsClosing() const { return m_bCloseRequested; }
    CefRefPtr<CefClient> GetClient() const { return m_spClient; }
    CBackend& Backend() const { return m_backend; }
    void Record(const std::string& strOp, const std::string& strText = {}, int nValue = 0,
                const std::string& strFrame = {}, std::vector<int> vecNumbers = {});
    void FinishClose();
    void RequestClose(bool bForce);
    // The frame that holds the focus ("main" from creation; empty: none).
    void SetFocusedFrame(const std::string& strId) { m_strFocusedFrame = strId; }
    CefRefPtr<CefFrame> GetFocusedFrame() override;
    // A browser whose page keeps it open: close requests are recorded and ignored (CefShutdown still ends it).
    void SetIgnoresClose(bool bIgnores) { m_bIgnoresClose = bIgnores; }
    void ReleaseClient() { m_spClient = nullptr; }

private:
    // Made only by the backend (CreateBrowser), which keeps every browser it made until it goes.
    CScriptedBrowser(CBackend& backend, CefRefPtr<CefClient> spClient, int nId, const std::string& strUrl);
    friend class CBackend;

    CBackend& m_backend;
    CefRefPtr<CefClient> m_spClient;
    CefRefPtr<CefBrowserHost> m_spHost;
    int m_nId;
    int m_nNextPopupId = 1;
    bool m_bCloseRequested = false;
    bool m_bClosed = false;
    bool m_bIgnoresClose = false;
    std::string m_strFocusedFrame = "main";
    std::vector<CefRefPtr<CScriptedFrame>> m_vecFrames;
    STANDIN_CEF_REFCOUNTING(CScriptedBrowser)
};

class CScriptedFrame : public CefFrame {
public:
    CScriptedFrame(CScriptedBrowser& browser, std::string strId, std::string strUrl, bool bMain)
        : m_browser(browser), m_strId(std::move(strId)), m_strUrl(std::move(strUrl)), m_bMain(bMain) {}
    bool IsValid() override { return m_bValid; }
    bool IsMain() override { return m_bMain; }
    CefString GetIdentifier() override { return m_strId; }
    CefString GetURL() override { return m_strUrl; }
    CefRefPtr<CefBrowser> GetBrowser() override;
    void LoadURL(const CefString& strUrl) override;
    void ExecuteJavaScript(const CefString& strCode, const CefString& strScriptUrl, int nStartLine) override;
    // To the browser process: queued until the backend's Pump, as the real message crosses processes.
    void SendProcessMessage(CefProcessId eTarget, CefRefPtr<CefProcessMessage> spMessage) override;
    void Undo() override { m_browser.Record("Undo", {}, 0, m_strId); }
    void Redo() override { m_browser.Record("Redo", {}, 0, m_strId); }
    void Cut() override { m_browser.Record("Cut", {}, 0, m_strId); }
    void Copy() override { m_browser.Record("Copy", {}, 0, m_strId); }
    void Paste() override { m_browser.Record("Paste", {}, 0, m_strId); }
    void SelectAll() override { m_browser.Record("SelectAll", {}, 0, m_strId); }
    void SetURL(const std::string& strUrl) { m_strUrl = strUrl; }
    void Invalidate() { m_bValid = false; }
    const std::string& Id() const { return m_strId; }
    // The frame the browser finds by this frame's id: the first one added with it (frames stay in the browser's
    // list while it lives, so the answer never changes).
    CScriptedFrame& Named() const { return *m_pNamed; }
    void SetNamed(CScriptedFrame& first) { m_pNamed = &first; }

private:
    CScriptedBrowser& m_browser;
    std::string m_strId;
    std::string m_strUrl;
    bool m_bMain;
    bool m_bValid = true;
    CScriptedFrame* m_pNamed = this;
    STANDIN_CEF_REFCOUNTING(CScriptedFrame)
};

// One render process: runs the application's command-line step and extension registration, and calls the
// native functions of its extensions as a page's script would.
class CRenderProcess {
public:
    // Runs OnBeforeCommandLineProcessing with the process type and, for a render process type, registers the
    // extensions (OnWebKitInitialized).
    CRenderProcess(CefRefPtr<CefApp> spApp, const std::string& strProcessType = "renderer");
    ~CRenderProcess();
    CRenderProcess(const CRenderProcess&) = delete;
    CRenderProcess& operator=(const CRenderProcess&) = delete;

    struct SExtension {
        std::string strName;
        std::string strCode;
        CefRefPtr<CefV8Handler> spHandler;
    };
    const std::vector<SExtension>& Extensions() const { return m_vecExtensions; }
    CefRefPtr<CefCommandLine> CommandLine() const { return m_spCommandLine; }

    struct SCallResult {
        bool bFound = false;      // the page function exists in an extension
        bool bHandled = false;    // the native handler's answer
        bool bReturned = false;   // the handler set a return value
        std::string strException; // the exception text it set
    };
    // Calls page function engine.<strFunction> in the frame: the extension's text names the native function it
    // calls and whether it passes its arguments on.
    SCallResult CallPageFunction(CScriptedFrame& frame, const std::string& strFunction, const CefV8ValueList& args);
    // A message from the browser process; the application's answer.
    bool DeliverToRenderer(CScriptedFrame& frame, CefRefPtr<CefProcessMessage> spMessage);
    void AddExtension(SExtension extension) { m_vecExtensions.push_back(std::move(extension)); }

private:
    CefRefPtr<CefApp> m_spApp;
    CefRefPtr<CefCommandLine> m_spCommandLine;
    std::vector<SExtension> m_vecExtensions;
};

// The backend: creates browsers for clients, queues what crosses processes until Pump, keeps the cookie manager
// and the record of host calls. One backend runs at a time (it answers CefCookieManager::GetGlobalManager). Its
// browsers record into it: they are not used after it is gone (it lets go of their clients when it goes).
class CBackend {
public:
    CBackend();
    ~CBackend();
    CBackend(const CBackend&) = delete;
    CBackend& operator=(const CBackend&) = delete;

    // A browser for the client, showing the URL; the client's OnAfterCreated is called before this returns.
    CefRefPtr<CScriptedBrowser> CreateBrowser(CefRefPtr<CefClient> spClient, const std::string& strUrl);
    // Delivers what was queued (process messages to browsers, non-forced closes), in order, until none is left.
    void Pump();
    const std::vector<SHostCall>& Calls() const { return m_vecCalls; }
    std::vector<SHostCall> CallsOf(const std::string& strOp) const;
    void ClearCalls() { m_vecCalls.clear(); }

    void Record(SHostCall call) { m_vecCalls.push_back(std::move(call)); }
    void Queue(std::function<void()> fnWork) { m_vecQueue.push_back({std::move(fnWork), nullptr, nullptr, nullptr}); }
    // A process message to one of the browser's frames, delivered by Pump in its place in the queue.
    void QueueDelivery(CScriptedBrowser& browser, CScriptedFrame& frame, CefRefPtr<CefProcessMessage> spMessage)
    {
        m_vecQueue.push_back({nullptr, &browser, &frame, std::move(spMessage)});
    }
    static CBackend* Current();
    const std::vector<CefRefPtr<CScriptedBrowser>>& Browsers() const { return m_vecBrowsers; }

    // The browser process (CefInitialize, CefDoMessageLoopWork, CefShutdown) on this backend.
    struct SBrowserRequest {
        CefWindowInfo window;
        CefBrowserSettings settings;
        std::string strUrl;
        bool bHadExtraInfo = false;
        bool bHadRequestContext = false;
    };
    struct SPreference {
        std::string strName;
        cef_value_type_t eType = VTYPE_NULL;
        bool bValue = false;
    };
    struct SCookieCall {
        std::string strOp; // "SetCookie" or "DeleteCookies"
        std::string strUrl;
        CefCookie cookie;  // the name alone for a deletion
        bool bHadCallback = false;
    };
    // The library is found (LoadInMain, LoadInHelper); true unless a test says otherwise.
    void SetLibraryPresent(bool bPresent) { m_bLibraryPresent = bPresent; }
    bool IsLibraryPresent() const { return m_bLibraryPresent; }
    void SetInitializeFails(bool bFails) { m_bInitializeFails = bFails; }
    void SetCreateBrowserFails(bool bFails) { m_bCreateBrowserFails = bFails; }
    void SetCookieAnswer(bool bAccept) { m_bCookieAnswer = bAccept; }
    bool Initialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> spApp);
    bool RequestBrowser(const CefWindowInfo& window, CefRefPtr<CefClient> spClient, const std::string& strUrl,
                        const CefBrowserSettings& settings, bool bExtraInfo, bool bRequestContext);
    void DoMessageLoopWork();
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }
    int MessageLoopWorkCount() const { return m_nLoopWork; }
    const CefSettings& Settings() const { return m_settings; }
    int MainArgCount() const { return m_nMainArgs; }
    // The browser process's command line after the application's OnBeforeCommandLineProcessing.
    CefRefPtr<CefCommandLine> BrowserCommandLine() const { return m_spCommandLine; }
    const std::vector<SBrowserRequest>& BrowserRequests() const { return m_vecRequests; }
    const std::vector<SPreference>& Preferences() const { return m_vecPreferences; }
    const std::vector<SCookieCall>& CookieCalls() const { return m_vecCookieCalls; }
    bool RecordCookieCall(SCookieCall call);
    void RecordPreference(SPreference preference) { m_vecPreferences.push_back(std::move(preference)); }

private:
    std::vector<CefRefPtr<CScriptedBrowser>> m_vecBrowsers;
    bool m_bLibraryPresent = true;
    bool m_bInitializeFails = false;
    bool m_bCreateBrowserFails = false;
    bool m_bCookieAnswer = true;
    bool m_bInitialized = false;
    int m_nLoopWork = 0;
    int m_nMainArgs = 0;
    CefSettings m_settings;
    CefRefPtr<CefApp> m_spApp;
    CefRefPtr<CefCommandLine> m_spCommandLine;
    std::vector<SBrowserRequest> m_vecRequests;
    std::vector<std::function<void()>> m_vecPendingCreates;
    std::vector<SPreference> m_vecPreferences;
    std::vector<SCookieCall> m_vecCookieCalls;
    std::vector<SHostCall> m_vecCalls;
    // Queued work: a function, or (without one) a process message for a frame of one of the backend's browsers
    // (it keeps every browser it made until it goes, and a browser every frame it had).
    struct SQueued {
        std::function<void()> fnWork;
        CScriptedBrowser* pBrowser;
        CScriptedFrame* pFrame;
        CefRefPtr<CefProcessMessage> spMessage;
    };
    std::vector<SQueued> m_vecQueue;
    CefRefPtr<CefCookieManager> m_spCookies;
    int m_nNextId = 1;
    friend class ::standin::cef::CefCookieManager;
};

} // namespace scripted
} // namespace standin::cef
