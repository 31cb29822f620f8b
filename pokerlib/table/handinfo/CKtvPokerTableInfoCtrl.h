/*
 * Declares a view that is also a window message callback and keeps the hand ids and the game texts
 * in its own members, apart from the display objects. Those objects are grouped in one set per
 * stage, and a raw pointer selects the set in use. The common view interface cannot switch it off,
 * since its visibility answer is fixed. The table comes in through the constructor, the hand
 * history table and the one-window mode manager through setters.
 */
#pragma once
// The hand numbers, game type and stake of a live table on its layout stage: the current hand's number shown while
// there is one, the previous hand's beside it with a button that opens it in the replayer (live tables only).

#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class IEvent;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerAppOneWindowModeManager;
class IKtvPokerDBHandHistoryTable;
class IKtvPokerTable;

class CKtvPokerTableInfoCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_READY = 109208;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED = 109209;

    // The three shared pointers keep their objects alive. The four text pointers own nothing, so
    // they may be used only while something else holds the fields.
    struct __SDisplayObjectsSet__ {
        ObjectPtr spCurrentHand;
        libzarn::ITextField* pCurrentHandText = nullptr;
        ObjectPtr spPreviousHand;
        libzarn::ITextField* pPreviousHandText = nullptr;
        ObjectPtr spOpenReplayerButton;
        libzarn::ITextField* pGameTypeText = nullptr;
        libzarn::ITextField* pGameStakeText = nullptr;
    };

    explicit CKtvPokerTableInfoCtrl(IKtvPokerTable* pTable);
    ~CKtvPokerTableInfoCtrl() override;
    CKtvPokerTableInfoCtrl(const CKtvPokerTableInfoCtrl&) = delete;
    CKtvPokerTableInfoCtrl& operator=(const CKtvPokerTableInfoCtrl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    // A constant answer that says nothing about whether the display objects are on screen.
    bool GetVisible() const override { return true; }
    // Refuses both showing and hiding; false tells the caller that nothing changed.
    bool Show(bool) override { return false; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetGameStakeText(const Str& strText);
    virtual void ResetGameInfo();

    // The one-window mode manager whose opened-games limit the replayer button follows (null: several windows).
    void SetOneWindowModeManager(const std::shared_ptr<IKtvPokerAppOneWindowModeManager>& spManager)
    {
        m_spOneWindowModeManager = spManager;
    }
    // Borrowed, unlike the mode manager above, which is shared: the history table has to outlive
    // its use here.
    void SetHandHistoryTable(IKtvPokerDBHandHistoryTable* pTable) { m_pHandHistoryTable = pTable; }

    uint64_t GetCurrentHandId() const { return m_uCurrentHandId; }
    uint64_t GetPreviousHandId() const { return m_uPreviousHandId; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void ShowData();
    virtual void OnHandChanged(libzarn::IEvent* pEvent);

private:
    Str Text(const char* pszKey) const;
    void RefreshLocked();
    void ShowGameType();
    bool IsReplayerButtonAllowed();
    void ListenToCurrentState();
    void OpenReplayer();

    libzarn::IStage* m_pStage = nullptr;
    IKtvPokerTable* m_pTable = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spHandListener;
    // Owns the sets. Each lives in its own allocation, so its address stays the same when another
    // stage is added.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    // Points into the map above and owns nothing; null until a set is selected.
    __SDisplayObjectsSet__* m_pSet = nullptr;
    uint64_t m_uCurrentHandId = 0;
    uint64_t m_uPreviousHandId = 0;
    Str m_strGameType;
    Str m_strGameStake;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    IKtvPokerDBHandHistoryTable* m_pHandHistoryTable = nullptr;
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> m_spOneWindowModeManager;
};

} // namespace ktvpokerlib
