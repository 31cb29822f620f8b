/*
 * Declares a view that lays out one ticket per prize on a stage and moves, recolours and scales
 * those tickets as prizes are won or cleared. Display objects are grouped into sets in a map keyed
 * by stage, and the current set pointer selects the one that the ticket accessors read. Prize data
 * comes through a storage pointer attached from outside, while positions derive from a few step
 * sizes kept as members. Running tweens are held in members too, so that a later step can finish
 * them. The virtual protected methods let a derived ladder replace single stages of setup, layout
 * or input handling.
 */
#pragma once
// The flip game's prize ladder: one overlapping ticket per prize of the tier, top prize first; won tickets are
// recoloured and dropped onto a pile at the bottom of the stack. Reads the game's storage, never the server.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
// Forward declarations are enough here because the class holds these types only through pointers,
// references and shared_ptr, whose deleter is fixed where the object is created. Code that calls
// into them needs the full headers.
class CEventListener;
class CTween;
class ITextField;
class IJuggler;
} // namespace libzarn

namespace ketra_tumblo {

class CKtvTumbloPromoGameDataStorage;
struct SKtvTumbloPromoGamePrizeTableRecord;

class CKtvTumbloPrizeLadderCtrl : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    // The shared pointers keep the ticket, its touch area and its background alive as long as this
    // record exists. The two text fields are plain pointers and keep nothing alive. The virtual
    // destructor lets a derived record be deleted through the base pointers stored in vecItems.
    struct __SItemDisplayObjectsSet__ {
        virtual ~__SItemDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> spTicket;
        std::shared_ptr<libzarn::IDisplayObject> spTouchArea;
        std::shared_ptr<libzarn::IDisplayObject> spBackground;
        libzarn::ITextField* pTextMain = nullptr;
        libzarn::ITextField* pTextRest = nullptr;
    };
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__();
        libzarn::IDisplayObject* pContainer = nullptr;
        std::vector<__SItemDisplayObjectsSet__*> vecItems;
    };

    // The ladder the game module places on "tumbloPrizeLadderCtrl".
    static std::unique_ptr<CKtvTumbloPrizeLadderCtrl> CreateLadder();

    CKtvTumbloPrizeLadderCtrl() = default;
    ~CKtvTumbloPrizeLadderCtrl() override;
    // A copy would share the stage objects, tweens and raw set pointers with the original, so two
    // ladders would drive the same tickets.
    CKtvTumbloPrizeLadderCtrl(const CKtvTumbloPrizeLadderCtrl&) = delete;
    CKtvTumbloPrizeLadderCtrl& operator=(const CKtvTumbloPrizeLadderCtrl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Must come before Create; not owned.
    virtual void AttachDataStorage(CKtvTumbloPromoGameDataStorage* pStorage) { m_pStorage = pStorage; }
    virtual void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    virtual void RefreshData();
    virtual void SetInitialState();
    // nReached: prize positions reached, the new one included.
    virtual void ShowPrizeWin(int nReached);
    virtual void ClearItemsProgress();
    // Applied without animation at the next layout pass.
    virtual void RestoreProgress(int nReached);

    // Layout numbers in fractions of the stage's designed width.
    float GetItemHeight() const { return m_fItemHeight; }
    float GetStackStep() const { return m_fStackStep; }
    float GetTopStep() const { return m_fTopStep; }
    float GetWonGap() const { return m_fWonGap; }
    float GetCompressedStep() const { return m_fCompressedStep; }
    int GetWonStart() const { return m_nWonStart; }
    int GetReached() const { return m_nReached; }
    // Gives 0 while no set is current, so a loop over the tickets simply does not run before the
    // objects are assigned.
    size_t GetTicketsCount() const { return m_pCurrent ? m_pCurrent->vecItems.size() : 0; }
    const __SItemDisplayObjectsSet__* GetTicket(size_t i) const;
    // The stage it lays out on, null before Create.
    libzarn::IStage* GetStage() const { return m_pStage; }

protected:
    virtual bool ReadAdditionalConfiguration(const CKtvVariant& configuration, CKtvObject* pDefinitions);
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                         __SDisplayObjectsSet__* pSet);
    // Both factories return base pointers to types with virtual destructors, so an override can
    // hand out a larger struct with extra objects. The matching hooks for filling those extras are
    // AssignAdditionalObjects and SetupItemAdditionalData.
    virtual __SDisplayObjectsSet__* CreateDisplayObjectsSet();
    virtual __SItemDisplayObjectsSet__* CreateItemDisplayObjectsSet();
    virtual void SubscribeToStageLayoutRecalculatedEvent(libzarn::IStage* pStage);
    virtual void OnStageLayoutRecalculatedEventHandler();
    virtual void SetupItemData(int nIndex);
    virtual void SetupItemAdditionalData(int nIndex, __SItemDisplayObjectsSet__* pItem,
                                         const SKtvTumbloPromoGamePrizeTableRecord& record);
    virtual void SetupItemPosition(int nIndex);
    virtual void StartTweensTicketsMoveDownToInitialState();
    virtual int OnHandleTicketEnterByInput(libzarn::IDisplayObject* pObject);
    virtual int OnHandleTicketExitByInput(libzarn::IDisplayObject* pObject);
    virtual void OnPrizeItemBecomingHidden(int nIndex);
    virtual void OnControlBecomingVisible();
    virtual void OnControlBecomingHidden();

    CKtvTumbloPromoGameDataStorage* GetStorage() const { return m_pStorage; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrent; }
    int CurrentPrizeCount() const;

private:
    void ReadConfiguration(const CKtvVariant& configuration);
    // The walked tickets: from 0 up to the first hidden one.
    int VisibleTicketsCount() const;
    float MarginOf(int nIndex) const;
    // Margin of a ticket at normal spacing. The first gap, below ticket 0, is m_fTopStep and every
    // later one is m_fStackStep: with 0.10 and 0.04, ticket 1 gets 0.10 and ticket 3 gets 2 * 0.04
    // + 0.10 = 0.18. The formula holds from index 1; index 0 would give the top step minus one
    // stack step.
    float FullSpacingMargin(int nIndex) const { return static_cast<float>(nIndex - 1) * m_fStackStep + m_fTopStep; }
    // Same rule as FullSpacingMargin, with the compressed step between the stacked tickets; the
    // top step is unchanged, so ticket 1 has the same margin in both layouts.
    float CompressedMargin(int nIndex) const
    {
        return static_cast<float>(nIndex - 1) * m_fCompressedStep + m_fTopStep;
    }
    void SetMargin(int nIndex, float fMargin);
    libzarn::IJuggler* Juggler() const;
    std::shared_ptr<libzarn::CTween> StartTween(const std::shared_ptr<libzarn::IDisplayObject>& spTarget,
                                                long long llTime, const char* pszTransition);
    std::shared_ptr<libzarn::CTween> StartMarginTween(int nIndex, float fTarget, long long llTime,
                                                      const char* pszTransition);
    void AnimateColor(libzarn::CTween& tween, uint32_t uColor) const;
    // Takes the pointer by reference, so the member that holds the tween can itself be reset here.
    void FinishTween(std::shared_ptr<libzarn::CTween>& spTween, bool bDrop);
    void FinishAllTweens(bool bDrop);
    void OnWinColorDone(int nWon);
    void OnClearColorDone(int nIndex, int nWonStart);
    void OnClearMoveDone(int nIndex);
    int FindTicketByTouchArea(libzarn::IDisplayObject* pObject) const;
    void ScaleTicket(int nIndex, float fScale);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    bool m_bEnabled = false;
    CKtvVariant m_varItemDefinition;
    CKtvVariant m_varChildrenPatterns;
    CKtvTumbloPromoGameDataStorage* m_pStorage = nullptr;
    uint32_t m_uColorNormal = 0xFFFFFFFF;
    uint32_t m_uColorTopPrize = 0xFFFFFFFF;
    uint32_t m_uColorWon = 0xFFE1CB76;
    float m_fRatioOverlapTopItem = 0.0f;
    float m_fRatioOverlapItemInStack = 0.5f;
    float m_fRatioYGapWonItemsStack = 0.2f;
    float m_fScaleFactorSelectTicket = 1.0f;
    float m_fWonGap = 0.0f;
    float m_fCompressedStep = 0.0f;
    float m_fItemHeight = 0.0f;
    float m_fStackStep = 0.0f;
    float m_fTopStep = 0.0f;
    // Ticket indexes and reached counts start at 0, so the initial -1 cannot be mistaken for a
    // real ticket or for a game with nothing reached.
    int m_nWonStart = -1;
    int m_nReached = -1;
    long long m_llTimeWinColor = 1000;
    long long m_llTimeFallDown = 250;
    long long m_llTimeMoveUp = 350;
    long long m_llTimeClearColor = 1000;
    long long m_llTimeClearBuildPerItem = 100;
    long long m_llTimeClearInitialStack = 250;
    // The values are plain pointers: erasing an entry or destroying the map does not delete a set.
    std::map<libzarn::IStage*, __SDisplayObjectsSet__*> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrent = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    libzarn::IStage* m_pLayoutListenerStage = nullptr;
    std::shared_ptr<libzarn::CTween> m_spColorTween;
    std::shared_ptr<libzarn::CTween> m_spFallTween;
    std::vector<std::shared_ptr<libzarn::CTween>> m_vecItemTweens;
    bool m_bLayoutPending = false;
    // Starts at -1 for the same reason as m_nReached, since a restore to 0 is a valid request.
    int m_nPendingRestore = -1;
    bool m_bStopping = false;
};

} // namespace ketra_tumblo
