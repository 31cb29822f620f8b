/*
 * Keeps two parallel sets of data for one seat, the actions and hole cards of the current hand and
 * those of the previous one, with m_bShowPreviousHand telling which is on view. ShowForPlayer
 * names the seat and orientation to open for, and a listener on the seat reports later changes
 * through OnPlayerDataChanged. Gathering (GetData) and drawing (DisplayData) are separate virtual
 * steps, which lets data be cached with nothing drawn.
 */
#pragma once
// A seat's hand history beside its plate: the player's hole cards and one line per street with the player's
// actions in colour and their amounts (money or big blinds), for the current or the previous hand. Display changes
// happen under the stage lock; the seat's change listener only caches the data while the popup is hidden.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;
class IKtvPokerTextureServices;
class CKtvPokerTableTagData;
class CKtvPokerTableDataPlayerState;

class CKtvPokerTablePlayerHandHistoryPopup : public libzarn::IWindowMessageCallback,
                                             public IKtvAppCommonUIView,
                                             public IKtvOneTouchCloseLayerUIItem {
public:
    using Str = TKtvString<char>;
    using TagPtr = std::shared_ptr<CKtvPokerTableTagData>;
    using Streets = std::vector<std::vector<TagPtr>>;

    // A fixed array of five despite its vec prefix; code that indexes it by street has to keep the
    // index within 0 to 4.
    static const std::array<const char*, 5> sm_vecStreetIdStrings;

    explicit CKtvPokerTablePlayerHandHistoryPopup(IKtvPokerTable* pTable);
    ~CKtvPokerTablePlayerHandHistoryPopup() override;
    // A copy would share the seat listener with the original through its shared pointer, so
    // copying is ruled out.
    CKtvPokerTablePlayerHandHistoryPopup(const CKtvPokerTablePlayerHandHistoryPopup&) = delete;
    CKtvPokerTablePlayerHandHistoryPopup& operator=(const CKtvPokerTablePlayerHandHistoryPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // Answers from the flag alone without asking a display object, so m_bVisible has to be kept in
    // step with the stage.
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    virtual void ShowForPlayer(int nLocalIndex, int nOrientation);

    // What tests read.
    const Str& GetHistoryText() const { return m_strHistory; }
    bool IsShowingPreviousHand() const { return m_bShowPreviousHand; }
    int32_t GetShownLocalIndex() const { return m_nShownLocalIndex; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void OnCardsDeckChangedNotify();
    virtual void GetActionDescString(const TagPtr& spRecord, Str& strOut);
    virtual void OnPlayerDataChanged(libzarn::IEvent* pEvent);
    virtual void GetData(const CKtvPokerTableDataPlayerState& seat);
    virtual bool DisplayData();
    virtual void UpdatedCachedActionStrings();

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spToggleButton;
        std::shared_ptr<libzarn::IDisplayObject> spHandCardsContainer;
        std::shared_ptr<libzarn::IDisplayObject> spScrollLayout;
        std::shared_ptr<libzarn::IDisplayObject> spTextHistory;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecCardImages;
    };
    // The values index m_aTexts, so they must stay contiguous from 0. CACHED_TEXTS is the count, 8
    // here, and not a text: a new entry goes before it and the array grows by itself.
    enum eCachedText : size_t { SMALL_BLIND, BIG_BLIND, FOLD, CHECK, CALL, BET, RAISE, ALLIN, CACHED_TEXTS };

    Str LangText(const char* pszKey) const;
    Str FormatAmount(int64_t nCost);
    bool IsTournamentTable() const;
    void BuildHistoryText();
    // The first image used for the shown cards, or -1 when the images cannot show them all.
    int FirstCardImage(const std::vector<Str>& vecCards) const;
    void TextureCards(const std::vector<Str>& vecCards, int nFirst, bool bShow);
    void PlaceNextToSeat(const std::shared_ptr<libzarn::IDisplayObject>& spPlate);
    void ListenToSeat(CKtvPokerTableDataPlayerState& seat);

    // A plain pointer, like the stage, localizer and texture services below: nothing in this class
    // keeps these objects alive.
    IKtvPokerTable* m_pTable;
    libzarn::IStage* m_pStage = nullptr;
    Str m_strContainerId;
    bool m_bVisible = false;
    // Starts at -1, so GetShownLocalIndex answers -1 on a fresh popup.
    int32_t m_nShownLocalIndex = -1;
    bool m_bShowPreviousHand = false;
    bool m_bDynamicDataUpdate = false;
    bool m_bValuesInBB = false;
    TKtvStageRecords<SObjects> m_sets;
    int32_t m_nServerSeat = -1;
    Str m_strHistory;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spPlayerListener;
    // The outer list goes by street and the inner one by action. The records are shared pointers,
    // so an action stays readable here even after the table lets go of it.
    Streets m_vecCurrentActions;
    Streets m_vecPreviousActions;
    std::vector<Str> m_vecCurrentCards;
    std::vector<Str> m_vecPreviousCards;
    std::array<Str, CACHED_TEXTS> m_aTexts;
    IKtvPokerTextureServices* m_pTextureServices = nullptr;
};

} // namespace ktvpokerlib
