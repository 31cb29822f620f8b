#pragma once
// The in-app browser's window ("talvekInAppWebBrowser"): a stage of its own holding the layout of the browser's
// definition file, whose operator web UI view shows the page the service gives; closes when the view hides.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "client/ui/browser/IInAppWebBrowserGameModule.h"
#include "framework/app/IGameModule.h"
#include "framework/base/TSize.h"
#include "shared/variant/CKtvObject.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvPokerJurisdictionService;
} // namespace ktvpokerlib

class COperatorWebUIView;

class CInAppWebBrowserGameModule : public libzarn::IGameModule, public IInAppWebBrowserGameModule {
public:
    static constexpr const char* MODULE_NAME = "talvekInAppWebBrowser";
    static constexpr const char* DESKTOP_DEFINITION_FILE = "assets/browser/inAppBrowser-Desktop.rdf.bin";
    static constexpr const char* MOBILE_DEFINITION_FILE = "assets/browser/inAppBrowser-Mobile.rdf.bin";
    static constexpr int ZRM_LCLICK = 513;

    static std::shared_ptr<libzarn::IGameModule> Create();

    // The definition file by the device type (desktop: the desktop file), unless one is given.
    explicit CInAppWebBrowserGameModule(TKtvString<char> strDefinitionFile = TKtvString<char>());
    ~CInAppWebBrowserGameModule() override;
    CInAppWebBrowserGameModule(const CInAppWebBrowserGameModule&) = delete;
    CInAppWebBrowserGameModule& operator=(const CInAppWebBrowserGameModule&) = delete;

    // libzarn::IGameModule
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool Initialize(libzarn::CStage* pStage, void* pParam) override;
    bool Load(const ProgressFunction& progress, void* pParam) override;
    // False while the compliance bar is required and the page is shown: the page is asked first.
    bool CanDestroy() override;
    void ShowGameModuleStages(bool bShow) override;
    void GetModuleStages(std::vector<libzarn::CStage*>& vecStages) override;
    libzarn::CStage* GetValidGameModuleMainStage() override { return m_pStage.load(); }
    bool QueryInterface(const char* pszIID, void** ppOut) override;
    // IInAppWebBrowserGameModule
    void SetUrl(const TKtvString<char>& strUrl) override;
    void SetTitle(const TKtvString<char>& strTitle) override;

    virtual bool ParseDefFile();
    virtual void OnStageResize(libzarn::IEvent* pEvent);
    virtual void OnWebViewTitleChangedEventHandler(libzarn::IEvent* pEvent);

    COperatorWebUIView* GetView() const { return View().get(); }
    const TKtvString<char>& GetTitle() const { return m_strTitle; }
    int64_t GetModuleId() const { return m_llModuleId; }
    // Forgets the parsed definition files (tests that change a file).
    static void ClearDefinitionCache();

private:
    // The view, shared with the window's message thread, which may deliver messages while the module loads.
    std::shared_ptr<COperatorWebUIView> View() const;
    void ApplyWindowSizes();
    void SetStageToWindowSize(libzarn::TSize<int> size);

    // Set by Initialize on the message thread, read by whoever asks for the module's stage.
    std::atomic<libzarn::CStage*> m_pStage{nullptr};
    int64_t m_llModuleId = 0;
    CKtvObject m_definitions;
    TKtvString<char> m_strDefinitionFile;
    bool m_bDesktop = true;
    TKtvString<char> m_strTitle;
    std::shared_ptr<libzarn::CEventListener> m_spTitleListener;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    std::shared_ptr<COperatorWebUIView> m_spView;
    mutable std::mutex m_mtxView;
    ktvpokerlib::IKtvPokerJurisdictionService* m_pJurisdictionService = nullptr;

    static std::map<TKtvString<char>, CKtvObject> ms_mapPreParsedRdfContent;
    static std::recursive_mutex ms_mutexRdfParse;
};
