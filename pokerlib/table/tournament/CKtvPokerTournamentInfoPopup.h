/*
 * Declares the panel class and the state its methods share. The tournament record and the values
 * derived from it belong to m_mutexRecord, while the display objects live in sets, one per stage,
 * that are handled under the stage lock. The protected virtual methods are the steps of reading,
 * filling and rebuilding, so a derived class can replace one step and keep the order in which the
 * public methods call them.
 */
#pragma once
// The tournament information panel of tournament and sit-and-go tables: place, next blinds with their countdown,
// next break, stacks and prizes, each a numbered field shown as text items or as rows of a list.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class IDisplayObject;
class IEvent;
class IImage;
class IListView;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CInfoListViewDataProvider;
class IKtvPokerAppDB;
class IKtvPokerDBPlayerProfileTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerTable;

class CKtvPokerTournamentInfoPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN = ZRM_KTVPOKERLIB_MTT_INFO_POPUP_SHOWN;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_INFO_POPUP_HIDDEN = ZRM_KTVPOKERLIB_MTT_INFO_POPUP_HIDDEN;
    // Valid field IDs run from 0 to 7. Raising this needs a new case in FieldText, whose default
    // would otherwise answer for the added ID as well.
    static constexpr int FIELDS_COUNT = 8;
    // Two ticks for each second of the countdown, so that the text follows a change of the second
    // within about half a second.
    static constexpr long long NEXT_BLINDS_TIMER_MS = 500;

    // The objects of one stage, taken from the layout chosen for the current seat count. Members
    // stay null when the layout has no such object.
    struct __SDisplayObjectsSet__ {
        ObjectPtr spRoot;
        ObjectPtr spLayout;
        ObjectPtr spButtonClose;
        ObjectPtr spButtonInfo;
        ObjectPtr spIconButtonInfo;
        ObjectPtr spList;
        // Borrowed from spList and valid only as long as that is held.
        libzarn::IListView* pList = nullptr;
        // The index is the field ID whose text the item shows.
        std::vector<ObjectPtr> vecTextItems;
    };

    // The table is not owned and must outlive the popup if it is given; null is accepted.
    explicit CKtvPokerTournamentInfoPopup(IKtvPokerTable* pTable);
    ~CKtvPokerTournamentInfoPopup() override;
    CKtvPokerTournamentInfoPopup(const CKtvPokerTournamentInfoPopup&) = delete;
    CKtvPokerTournamentInfoPopup& operator=(const CKtvPokerTournamentInfoPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void RefreshTournamentData();
    // The field's text into strOut (cleared first); false for an id outside 0 to 7.
    virtual bool GetValueStringByFieldId(int nFieldId, Str& strOut);
    // Seconds to the next level while inside the animation window (0 once it has come), else -1.
    virtual int GetDynamicTimeForNextBlind();

    // Toggled by the info button and set back to false each time the popup is shown.
    bool IsInfoMode() const { return m_bInfoMode; }
    int32_t GetHeroPlace() const;
    int32_t GetLayoutSeatsCount() const { return m_nSeatsCount; }
    const std::shared_ptr<libzarn::CEventListener>& GetTimerListener() const { return m_spTimerListener; }
    // For the tests and the fuzz target: reads the record as a refresh would, without a stage.
    void ReadTournamentDataForTest() { ReadTournamentData(); }
    // A non-zero value also keeps FillSet from reading the window out of the tag.
    void SetAnimationWindowForTest(int32_t nSeconds) { m_nAnimateNextBlindsSince = nSeconds; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void SetInfoButtonTexture();
    virtual void ReadTournamentData();
    virtual void RefreshTournamentDataInternal();
    virtual Str BuildTimeLeftToString(uint64_t ullTime);
    virtual Str BuildPrizeForPositionString(int nPlace);
    virtual void ClearUIDisplayObjects();
    virtual bool UpdateTableSeatsCount();
    virtual void OnNextBlindsTimeUpdateEventHandler(libzarn::IEvent* pEvent);

private:
    // The provider gets a pointer to the popup when it is built and may use its private members.
    friend class CInfoListViewDataProvider;

    void FillSet(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void AttachProvider();
    void DetachProvider();
    void StopTextItemTimer();
    void FindHeroPlace(const CKtvVariant& players);
    void FieldText(int nFieldId, Str& strOut);
    void PlaceText(Str& strOut);
    void NextLevelText(Str& strOut);
    void StackText(const char* pszKey, bool bMinimum, Str& strOut);
    void PaidPlacesText(Str& strOut);
    void FirstPrizeText(Str& strOut);
    Str Money(int64_t llAmount, int nMoneyFormat, int nChipsFormat) const;
    Str Localized(const Str& strKey) const;
    void PostToStage(int nId);
    void StartNextBlindsTimer(libzarn::IDisplayObject* pField);

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    Str m_strBaseName;
    // Atomic because RefreshTournamentData and GetVisible read it without taking a lock.
    std::atomic<bool> m_bShown{false};
    bool m_bInfoMode = false;
    Str m_strInfoTextureNormal;
    Str m_strInfoTextureSelected;
    CKtvVariant m_varTournament;
    // Absolute time of the next level, guarded by m_mutexRecord; 0 when none is known.
    int64_t m_llNextLevelTime = 0;
    std::shared_ptr<CInfoListViewDataProvider> m_spProvider;
    // Owns the sets. Each is held by pointer, so its address stays the same when other stages are
    // added.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    // Points into m_mapDisplaySets and is reset together with it.
    __SDisplayObjectsSet__* m_pSet = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBTournamentsDataTable* m_pTournamentsTable = nullptr;
    IKtvPokerDBPlayerProfileTable* m_pProfileTable = nullptr;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    // Recursive because GetValueStringByFieldId holds it while helpers such as
    // GetDynamicTimeForNextBlind lock it again; mutable so that the const GetHeroPlace can take
    // it.
    mutable std::recursive_mutex m_mutexRecord;
    // Length of the countdown window in seconds. It is 0 until a tag supplies it, and there is no
    // countdown while it is 0 or less.
    int32_t m_nAnimateNextBlindsSince = 0;
    // It is -1 while the hero has not been found among the players; the place text shows a dash
    // for anything below 1.
    int32_t m_nHeroPlace = -1;
    // The seat count the current layout was chosen for. It is -1 before the first update and also
    // when there is no table.
    int32_t m_nSeatsCount = -1;
    std::shared_ptr<libzarn::CEventListener> m_spTimerListener;
};

} // namespace ktvpokerlib
