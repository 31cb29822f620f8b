#pragma once
// The hole cards of one seat: card objects laid out by the seat's configuration, the hero's folded-card images and
// the face-down deal of the hero's second card, revealed once by a touch, a message or a timer.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class IAnimateable;
class IDisplayObject;
class IJuggler;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableDataPlayerState;
class CKtvPokerTablePlayerCard;
class CKtvPokerTablePlayerContainer;
class IKtvPokerTable;
class IKtvPokerTextureServices;

class CKtvPokerTableSeatHoleCards {
public:
    using Str = TKtvString<char>;
    using CardPtr = std::shared_ptr<CKtvPokerTablePlayerCard>;
    using ImagePtr = std::shared_ptr<libzarn::CImage>;
    static constexpr int32_t DEFAULT_AUTO_REVEAL_MS = 10000;
    // An automatic reveal time below this means none.
    static constexpr int32_t MIN_AUTO_REVEAL_MS = 101;
    // Opponent cards after the first land within this many pixels of their table position on each axis.
    static constexpr int SCATTER_PX = 16;

    CKtvPokerTableSeatHoleCards(CKtvPokerTablePlayerContainer& seat, IKtvPokerTable* pTable);
    ~CKtvPokerTableSeatHoleCards();
    CKtvPokerTableSeatHoleCards(const CKtvPokerTableSeatHoleCards&) = delete;
    CKtvPokerTableSeatHoleCards& operator=(const CKtvPokerTableSeatHoleCards&) = delete;

    // The seat's stage, root and fadeable group, and the list of folded-card images the seat keeps in its object
    // set; the reveal image is the stage object "<seat id>FaceDownHoleCardRevealImage".
    void Bind(libzarn::IStage* pStage, const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
              const std::shared_ptr<libzarn::IDisplayObject>& spFadeableGroup, std::vector<ImagePtr>& vecFolded,
              const Str& strSeatId);
    // Reads the card keys of the seat entry (its hole-card count's sub-map where the entry lacks a key) and of the
    // common entry; a missing key keeps what was read before.
    void Configure(const CKtvVariant& seatConfig, const CKtvVariant& commonConfig, int32_t nHandCardsCount);
    // Creates, reuses or drops the card objects (and the hero's folded-card images) for the hole-card count.
    void CreateCards(bool bHero);
    // Deck, back and layout of the cards and folded-card images.
    void RefreshCardDeck();
    // The per-card step of a record of this seat.
    void OnPlayerData(const CKtvPokerTableDataPlayerState& player);
    void StartNewHand();
    // Turns the hero's face-down card up; a second reveal does nothing.
    void RevealFaceDownHoleCard();
    // Touches, the reveal messages, the deal's end and deck changes; true when consumed.
    bool OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value);
    // Lights each card whose code occurs in the text; the empty text lights none.
    void HighlightWinningCards(const Str& strText);
    void ShowFoldedCardCurrentFaces(const std::vector<Str>& vecFaces);
    // Joins the stage bounds of the cards into the rectangle; false without cards.
    bool GetPlayerHandCardsBounds(libzarn::TRect<int>& rect) const;
    bool IsPlayerHandCardDealtFaceDown() const;
    bool IsPreFlopCardsDealt() const { return m_bPreFlopCardsDealt; }
    bool IsFaceDownCardRevealed() const { return m_bFaceDownCardRevealed; }
    bool IsAutoRevealPending() const { return static_cast<bool>(m_spAutoRevealCall); }
    // A new hidden image in the folded-card colour with the folded-card pivot.
    ImagePtr CreateFoldedCardImage() const;

    const std::vector<CardPtr>& GetCards() const { return m_vecCards; }
    const std::vector<ImagePtr>& GetFoldedCardImages() const { return m_pFolded ? *m_pFolded : m_vecNoImages; }
    const ImagePtr& GetRevealImage() const { return m_spRevealImage; }
    bool IsHero() const { return m_bHero; }

private:
    struct SCardsConfig {
        bool m_bOwner = false;
        uint32_t m_uFoldedColor = 0xFF808080;
        libzarn::TPoint<int> m_ptFoldedPivot;
        int32_t m_nFoldedStartZ = -340;
        int32_t m_nFoldedZStep = 10;
        libzarn::TPoint<int> m_ptTablePos;
        CKtvVariant m_varCards;
        CKtvVariant m_varHeroCards;
        CKtvVariant m_varCardSetup;
        CKtvVariant m_arrTimelines[4];
        CKtvVariant m_arrHeroTimelines[5];
        int32_t m_nAutoRevealMs = DEFAULT_AUTO_REVEAL_MS;
    };
    enum eTimeline : int { DEAL = 0, FOLD = 1, CLEAR = 2, REVEAL = 3, DEAL_FACE_DOWN = 4 };

    std::shared_ptr<libzarn::IDisplayObject> CardsParent() const;
    const CKtvVariant* Timeline(int eTimeline) const;
    const CKtvVariant* LayoutList() const;
    libzarn::TPoint<int> LayoutOffset() const;
    void LayoutCard(size_t nIndex, const CKtvVariant& entry);
    void PlaceRevealImage();
    Str DeckId() const;
    libzarn::IJuggler* Juggler() const;
    void CancelAutoReveal();
    void ScheduleAutoReveal();
    // The touchable and face-down flags of card i of a record (the face-down scheme).
    void FaceDownRules(size_t i, const CKtvPokerTableDataPlayerState& player, int32_t nMode, bool& bScheme,
                       bool& bTouchable, bool& bFaceDown);
    void UpdateFoldedImage(size_t i, const CKtvPokerTableDataPlayerState& player);
    void OnDealStopped();
    void RepointFoldedImages();
    bool IsHoleCard(const libzarn::IDisplayObject* pTarget) const;

    CKtvPokerTablePlayerContainer& m_seat;
    IKtvPokerTable* m_pTable = nullptr;
    IKtvPokerTextureServices* m_pTextureServices = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    std::weak_ptr<libzarn::IDisplayObject> m_wpRoot;
    std::shared_ptr<libzarn::IDisplayObject> m_spFadeableGroup;
    ImagePtr m_spRevealImage;
    SCardsConfig m_config;
    int32_t m_nHandCardsCount = 2;
    bool m_bHero = false;
    std::vector<CardPtr> m_vecCards;
    std::vector<ImagePtr>* m_pFolded = nullptr;
    std::vector<ImagePtr> m_vecNoImages;
    std::weak_ptr<libzarn::IDisplayObject> m_wpCardsParent;
    std::mt19937 m_scatter;
    bool m_bFoldedFacesShown = false;
    bool m_bPreFlopCardsDealt = false;
    bool m_bFaceDownCardRevealed = false;
    // The pending automatic reveal; emptying it cancels the call. The serial drops an answer already posted.
    std::shared_ptr<libzarn::IAnimateable> m_spAutoRevealCall;
    uint64_t m_uAutoRevealSerial = 0;
};

} // namespace ktvpokerlib
