#pragma once
// The base of the application's one-window mode manager: the one window with its work and modal stages, the
// common views and message-handler elements registered on them, the modal message-box queue and the limits. It
// initialises only where the one-window mode is used; the application adds its own stages and modal objects.

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/TRect.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"

class CKtvObject;

namespace libzarn {
class IDisplayObject;
class IStage;
class IWindow;
class IWindowMessageCallback;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvAppCommonUIView;

class CKtvPokerAppOneWindowModeManager : public IKtvPokerAppOneWindowModeManager {
public:
    // The game modules the one window holds unless the platform sets another number.
    static constexpr int DEFAULT_MAX_OPENED_GAMES = 4;

    CKtvPokerAppOneWindowModeManager() = default;
    // Frees the result functions of the boxes still queued.
    ~CKtvPokerAppOneWindowModeManager() override;
    CKtvPokerAppOneWindowModeManager(const CKtvPokerAppOneWindowModeManager&) = delete;
    CKtvPokerAppOneWindowModeManager& operator=(const CKtvPokerAppOneWindowModeManager&) = delete;

    // False when the one-window mode is not used here (no one window). Otherwise the application's additional
    // stages, then its objects on the modal stage and on the work stage; true. A second call answers the first.
    virtual bool Initialize(CKtvObject* pDefinitions);
    // Offers the message to the registered message-handler elements in order; 0 once one consumed it, else -1.
    int OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Window-client coordinates of the one window's view (left, top, right, bottom); nothing to lay out here.
    virtual void UpdateStageLayoutWithWindowViewport(const libzarn::TRect<int>& viewport);
    virtual const char* GetAppBrandName() const { return ""; }

    // Views told of orientation changes (bOwned: the manager keeps them alive), and message-handler elements.
    void RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView, bool bOwned);
    void RegisterMessageHandlerUIElement(const std::shared_ptr<libzarn::IWindowMessageCallback>& spElement);
    // Takes over the request's result function; the requests wait in arrival order.
    bool ShowModalMessageBox(const SModalMessageBoxShowData& data) override;
    size_t GetQueuedModalMessageBoxCount() const;

    int64_t GetMaxAllowedOpenedGamesLimit() const override;
    // The launched tables (the lobby and other modules are the application's to count).
    int64_t GetOpenedGamesCount() const override;
    int32_t GetWorkStageZOrder() const override { return -1; }
    bool IsTilingAllowed() const override;
    bool IsTilingActivated() const override;
    bool IsInitialized() const;
    void ShowTabbedControl(bool, bool) override {}
    bool AddNewActiveTable(const TKtvString<char>& strInstance, int64_t nGameModuleId,
                           const std::shared_ptr<IKtvPokerTable>& spTable) override;
    bool RemoveActiveTable(const TKtvString<char>& strInstance) override;
    // Launched tables keep the instance they were launched with: false.
    bool ChangeTableInstance(const TKtvString<char>&, const TKtvString<char>&) override { return false; }
    bool GetComplianceBarVisible() const override { return false; }
    void SwitchToTable(const TKtvString<char>&) override {}
    bool SwitchToNonPokerTableGameModule(int64_t) override { return false; }
    void HandleTablePrioritisationNotify(const TKtvString<char>& strInstance) override { SwitchToTable(strInstance); }

    libzarn::IWindow* GetOneWindow() const;
    // The modal stage shown in the orientation, or null.
    libzarn::IStage* GetModalStage(libzarn::IDevice::eDeviceOrientation eOrientation) const;
    libzarn::IDevice::eDeviceOrientation GetCurrentOrientation() const;

protected:
    // Called by Initialize, in this order.
    virtual bool CreateOneWindowStages() { return false; }
    virtual void CreateAdditionalStages(CKtvObject* pDefinitions);
    virtual void CreateAdditionalUIObjectsOnModalStage(libzarn::IStage* pModalStage, CKtvObject* pDefinitions);
    virtual void CreateAdditionalUIObjectsOnWorkStage(libzarn::IStage* pWorkStage, CKtvObject* pDefinitions);

    // Set by the platform's CreateOneWindowStages.
    void SetOneWindow(libzarn::IWindow* pWindow, libzarn::IStage* pWorkStage);
    void SetModalStage(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    void SetLimits(int nMaxOpenedGames, bool bTilingAllowed, bool bTilingActivated);

private:
    mutable std::recursive_mutex m_mutex;
    bool m_bInitializeCalled = false;
    bool m_bInitialized = false;
    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::IStage* m_pWorkStage = nullptr;
    std::map<int, libzarn::IStage*> m_modalStages;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    int m_nMaxOpenedGames = DEFAULT_MAX_OPENED_GAMES;
    bool m_bTilingAllowed = false;
    bool m_bTilingActivated = false;
    std::vector<std::shared_ptr<IKtvAppCommonUIView>> m_ownedViews;
    std::vector<std::weak_ptr<IKtvAppCommonUIView>> m_views;
    std::vector<std::weak_ptr<libzarn::IWindowMessageCallback>> m_handlers;
    std::deque<SModalMessageBoxShowData> m_modalBoxes;
    std::map<TKtvString<char>, int64_t> m_mapActiveTables;
};

} // namespace ktvpokerlib
