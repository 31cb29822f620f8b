#pragma once
// The community cards of one table: a five-card deck bound to the board container of each orientation, following
// the table state's board (re-place, clear, roll back, deal the newest street animated), highlights and layout.

#include <array>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerCardDeck;
class CKtvPokerDataTableState;
class IKtvPokerTable;
class IKtvPokerTextureServices;

class CKtvPokerTableCardsContainer : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using DisplayObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    static constexpr int BOARD_CARDS = 5;

    explicit CKtvPokerTableCardsContainer(IKtvPokerTable* pTable);
    ~CKtvPokerTableCardsContainer() override;
    CKtvPokerTableCardsContainer(const CKtvPokerTableCardsContainer&) = delete;
    CKtvPokerTableCardsContainer& operator=(const CKtvPokerTableCardsContainer&) = delete;

    // Broadcasts of the texture services re-read the deck; 109206 re-reads the animation setting; anything else
    // goes to the deck (0 when it consumed it, else -1).
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value) override;

    // IKtvAppCommonUIView
    bool Create(const DisplayObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bVisible) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // An empty text leaves any highlight in place.
    virtual void HighlightCardsByString(const Str& strCards);
    // Every winning hand of one result lit at once (entries [seat, text] of a "finished" record); none clears.
    virtual void HighlightWinningHands(const CKtvVariant::VariantVector& vecWinningHands);
    virtual void ClearCardsHighlight();
    virtual void ClearTableCards(bool bAnimate);
    virtual void SetDelayedShowFlag(bool bDelayed) { m_bDelayedShow = bDelayed; }
    // The street is on the board and its dealing has ended; false without a deck.
    virtual bool IsFlopCardsDealt() const;
    virtual bool IsTurnCardDealt() const;
    virtual bool IsRiverCardDealt() const;
    // With an event its target is the state and the newest street animates; without one (showing) the table's
    // current state is brought up to date, animated only with the delayed-show flag.
    virtual void OnTableCardsDataChanged(libzarn::IEvent* pEvent);
    virtual void RefreshCardDeck();
    virtual void AssignContainerObject(int nOrientation);
    // Applies the container definition's "tag" entry for that many seats, when it has one.
    void SetNumPlayers(int nCount);

    // Read back by the table and tests; highlights go to this deck.
    virtual CKtvPokerCardDeck* GetCardDeck() const { return m_pCardDeck.get(); }
    int GetNumPlayers() const { return m_nNumPlayers; }

protected:
    // The deck the container drives; tests hand in one that records what it is told.
    virtual std::unique_ptr<CKtvPokerCardDeck> MakeCardDeck();

private:
    struct SDealArguments {
        Str strSituation;
        bool bAnimate = false;
        int nTime = 0;
    };

    static int CurrentOrientation();
    static size_t SlotOf(int nOrientation) { return nOrientation == 1 ? 0 : 1; }
    DisplayObjectPtr ContainerObject(int nOrientation) const;
    void ShowContainerObject(int nOrientation, bool bVisible) const;
    void ReplaceBoard(const std::vector<Str>& vecCards);
    SDealArguments DealArgumentsOf(const CKtvPokerDataTableState& state, bool bAnimate, int nDealt) const;
    void DealNewestStreet(const std::vector<Str>& vecCards, const SDealArguments& args, bool bReplayer);
    bool CardAnimationsSetting() const;

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    Str m_strContainerId;
    std::array<std::weak_ptr<libzarn::IDisplayObject>, 2> m_arrContainerObjects;
    std::shared_ptr<libzarn::CEventListener> m_spBoardCardsListener;
    std::unique_ptr<CKtvPokerCardDeck> m_pCardDeck;
    bool m_bCardsAnimationsOn = true;
    bool m_bDelayedShow = false;
    IKtvPokerTextureServices* m_pTextureServices = nullptr;
    int m_nNumPlayers = 0;
};

} // namespace ktvpokerlib
