/*
 * Manages the hole cards of one seat: the card objects, the folded-card images that stand in for
 * them, and the hero's face-down deal. Bind comes first, then Configure, then CreateCards, and
 * RefreshCardDeck gives the cards their deck and places. After that OnPlayerData deals from each
 * new player state, while OnMessage handles touches, the auto-reveal timer and deck changes. The
 * face-down deal rests on m_bFaceDownCardRevealed, which StartNewHand resets, and on a serial
 * number that tells a current timer message from a stale one. Card, timeline and layout data are
 * read from m_config.
 */
#include "pokerlib/table/seats/CKtvPokerTableSeatHoleCards.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/animation/IJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/AppCursor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/cards/CKtvPokerTablePlayerCard.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"

namespace ktvpokerlib {

namespace {

// Holds the stage lock for a scope, so that early returns also release it. A null stage makes it a
// no-op.
class CStageLock {
public:
    explicit CStageLock(libzarn::IStage* pStage) : m_pStage(pStage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CStageLock()
    {
        if (m_pStage)
            m_pStage->Unlock();
    }
    // A copy would unlock the stage a second time.
    CStageLock(const CStageLock&) = delete;
    CStageLock& operator=(const CStageLock&) = delete;

private:
    libzarn::IStage* m_pStage;
};

// Writes out only when both coordinates are numbers, so callers keep their default or earlier
// point on bad input.
bool ReadPoint(const CKtvVariant* pValue, libzarn::TPoint<int>& out)
{
    if (dbread::VectorSize(pValue) != 2)
        return false;
    const CKtvVariant* pX = dbread::At(*pValue, 0);
    const CKtvVariant* pY = dbread::At(*pValue, 1);
    if (!dbread::IsNumber(pX) || !dbread::IsNumber(pY))
        return false;
    out = libzarn::TPoint<int>(dbread::Int(pX), dbread::Int(pY));
    return true;
}

// Places a folded-card image on the cards' parent; its margins name the same point, so that a parent which lays out
// its children (a seat's plate, say) keeps it there.
void PlaceOnParent(libzarn::IDisplayObject& object, const libzarn::TPoint<int>& pt)
{
    object.SetPos(pt.x, pt.y);
    if (const libzarn::CLayoutParams* pParams = object.GetLayoutParams()) {
        // The current parameters are copied first, so the fields not named here survive the
        // change.
        libzarn::CLayoutParams params(*pParams);
        params.m_nMarginModeLeft = params.m_nMarginModeTop = libzarn::CLayoutParams::MARGIN_PIXELS;
        params.m_nMarginLeft = pt.x;
        params.m_nMarginTop = pt.y;
        params.m_nGravity = -1;
        object.SetLayoutParams(params);
    }
}

// Gives a folded-card image a face, at the face's own size (also as its layout size, which a laying-out parent
// would otherwise take from the parent).
void SetFoldedFace(libzarn::CImage& image, const std::string& strTexture)
{
    image.SetTexture(strTexture);
    const libzarn::TSize<int> size = image.GetNaturalSize();
    // Without a usable natural size the image keeps its former size, though the texture has
    // already been set.
    if (size.width <= 0 || size.height <= 0)
        return;
    image.SetSize(size.width, size.height);
    if (const libzarn::CLayoutParams* pParams = image.GetLayoutParams()) {
        libzarn::CLayoutParams params(*pParams);
        params.m_nWidth = size.width;
        params.m_nHeight = size.height;
        image.SetLayoutParams(params);
    }
}

// A missing value, NONE, an empty list and an empty map count as empty. Scalars do not: a
// configured 0 is a value.
bool IsEmptyValue(const CKtvVariant* pValue)
{
    if (!pValue || pValue->GetType() == CKtvVariant::Type::NONE)
        return true;
    if (dbread::IsVector(pValue))
        return pValue->AsVector().empty();
    return dbread::IsMap(pValue) && pValue->AsMap().empty();
}

// Card codes are lower case on the wire; the ace test takes either case.
bool IsAce(const TKtvString<char>& strCard)
{
    // The CARD_NONE test keeps the no-card value from passing as an ace, whatever its first
    // letter.
    return !strCard.empty() && std::tolower(static_cast<unsigned char>(strCard[0])) == 'a' &&
           strCard != CKtvPokerTableCardBase::CARD_NONE;
}

// True for a card that has a face to draw, so neither an absent card nor a hidden one qualifies.
bool IsKnownFace(const TKtvString<char>& strCard)
{
    return !strCard.empty() && strCard != CKtvPokerTableCardBase::CARD_NONE &&
           strCard != CKtvPokerTableCardBase::CARD_UNKNOWN;
}

std::string Lower(const std::string& strText)
{
    std::string out(strText);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A key's position is the index of its timeline in the configuration, and Timeline() reads by that
// index; reorder the keys only together with the timeline constants.
constexpr const char* CARD_TIMELINE_KEYS[4] = {"card_deal_animation", "card_fold_animation", "card_clear_animation",
                                               "card_reveal_animation"};
// The first four match the list above. The fifth, the face-down deal, exists for the hero alone.
constexpr const char* HERO_TIMELINE_KEYS[5] = {"hero_card_deal_animation", "hero_card_fold_animation",
                                               "hero_card_clear_animation", "hero_card_reveal_animation",
                                               "hero_card_deal_facedown_animation"};

} // namespace

CKtvPokerTableSeatHoleCards::CKtvPokerTableSeatHoleCards(CKtvPokerTablePlayerContainer& seat, IKtvPokerTable* pTable)
    : m_seat(seat), m_pTable(pTable), m_scatter(std::random_device{}())
{
    void* pService = nullptr;
    // If the query fails there is no texture service; DeckId and RefreshCardDeck test for that and
    // fall back.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService))
        m_pTextureServices = static_cast<IKtvPokerTextureServices*>(pService);
}

CKtvPokerTableSeatHoleCards::~CKtvPokerTableSeatHoleCards()
{
    CancelAutoReveal();
    // The cards hold the timelines by pointer; a card that outlives the seat on a shared parent must not use them.
    std::shared_ptr<libzarn::IDisplayObject> spParent = m_wpCardsParent.lock();
    for (const CardPtr& spCard : m_vecCards) {
        spCard->SetDealAnimationTimeLine(nullptr);
        spCard->SetDealFaceDownAnimationTimeLine(nullptr);
        spCard->SetFoldAnimationTimeLine(nullptr);
        spCard->SetClearAnimationTimeLine(nullptr);
        spCard->SetRevealAnimationTimeLine(nullptr);
        // The parent is held weakly, since a shared one may be destroyed before the seat.
        if (spParent)
            spParent->RemoveChild(spCard, false);
    }
}

// Attaches the cards to the objects of one stage. The folded images are used through a pointer to
// the caller's vector, so that vector must stay at its address while it is bound. The reveal image
// is looked up by name: a seat id of "seat3" looks for "seat3FaceDownHoleCardRevealImage".
void CKtvPokerTableSeatHoleCards::Bind(libzarn::IStage* pStage, const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                       const std::shared_ptr<libzarn::IDisplayObject>& spFadeableGroup,
                                       std::vector<ImagePtr>& vecFolded, const Str& strSeatId)
{
    m_pStage = pStage;
    m_wpRoot = spRoot;
    m_spFadeableGroup = spFadeableGroup;
    m_pFolded = &vecFolded;
    m_spRevealImage = pStage ? std::dynamic_pointer_cast<libzarn::CImage>(pStage->GetDisplayObjectPtr(
                                   std::string(strSeatId) + "FaceDownHoleCardRevealImage"))
                             : nullptr;
}

// Merges configuration into m_config. A key that is not found leaves the earlier value, so a
// second call changes just what it names.
void CKtvPokerTableSeatHoleCards::Configure(const CKtvVariant& seatConfig, const CKtvVariant& commonConfig,
                                            int32_t nHandCardsCount)
{
    // Settled before anything else, because the count selects the per-count entries below. A count
    // of 0 or less keeps the previous one.
    if (nHandCardsCount > 0)
        m_nHandCardsCount = nHandCardsCount;
    const std::string strCount = std::to_string(m_nHandCardsCount);
    const CKtvVariant* pSub = dbread::Find(seatConfig, strCount.c_str());
    // The seat's own value wins, then the one in its sub-map for the current card count.
    auto seatOrSub = [&](const char* pszKey) {
        const CKtvVariant* p = dbread::Find(seatConfig, pszKey);
        return p ? p : (pSub ? dbread::Find(*pSub, pszKey) : nullptr);
    };
    // The seat's own value wins over the one common to the table's seats.
    auto seatOrCommon = [&](const char* pszKey) {
        const CKtvVariant* p = dbread::Find(seatConfig, pszKey);
        return p ? p : dbread::Find(commonConfig, pszKey);
    };
    // A layout map may hold one entry per hole-card count.
    auto byCount = [&](const CKtvVariant* p) {
        // With four cards, a map with the keys "2" and "4" yields its "4" entry. A map without the
        // current count is taken whole, as one layout for every count.
        const CKtvVariant* pEntry = p && dbread::IsMap(p) ? dbread::Find(*p, strCount.c_str()) : nullptr;
        return pEntry ? pEntry : p;
    };
    SCardsConfig& c = m_config;
    if (const CKtvVariant* p = dbread::Find(seatConfig, "handCardsOwner"))
        c.m_bOwner = dbread::Bool(p);
    if (const CKtvVariant* p = dbread::Find(commonConfig, "foldedCardColor"))
        c.m_uFoldedColor = libzarn::CDisplayObject::ParseDefinitionFileColorValue(*p).m_uARGB;
    ReadPoint(dbread::Find(commonConfig, "foldedCardPivotPoint"), c.m_ptFoldedPivot);
    if (const CKtvVariant* p = dbread::Find(commonConfig, "folderCardStartZPos"); dbread::IsNumber(p))
        c.m_nFoldedStartZ = dbread::Int(p);
    if (const CKtvVariant* p = dbread::Find(commonConfig, "folderCardZPosStep"); dbread::IsNumber(p))
        c.m_nFoldedZStep = dbread::Int(p);
    ReadPoint(seatOrSub("cards_table_pos"), c.m_ptTablePos);
    if (const CKtvVariant* p = byCount(seatOrCommon("cards")))
        c.m_varCards = *p;
    if (const CKtvVariant* p = byCount(dbread::Find(seatConfig, "hero_cards")))
        c.m_varHeroCards = *p;
    if (const CKtvVariant* p = dbread::Find(commonConfig, "card_setup_data"))
        c.m_varCardSetup = *p;
    for (int i = 0; i < 4; ++i)
        if (const CKtvVariant* p = seatOrCommon(CARD_TIMELINE_KEYS[i]))
            c.m_arrTimelines[i] = *p;
    // Hero timelines come from the seat alone. One that is missing here makes Timeline() fall back
    // to the ordinary timeline.
    for (int i = 0; i < 5; ++i)
        if (const CKtvVariant* p = dbread::Find(seatConfig, HERO_TIMELINE_KEYS[i]))
            c.m_arrHeroTimelines[i] = *p;
    if (const CKtvVariant* p = dbread::Find(seatConfig, "timeFaceDownCardAutoReveal"); dbread::IsNumber(p))
        c.m_nAutoRevealMs = dbread::Int(p);
}

// Returns a pointer into m_config, which the cards then keep, so the configuration has to live as
// long as they use it.
const CKtvVariant* CKtvPokerTableSeatHoleCards::Timeline(int eTimeline) const
{
    if (m_bHero && !IsEmptyValue(&m_config.m_arrHeroTimelines[eTimeline]))
        return &m_config.m_arrHeroTimelines[eTimeline];
    // There is no ordinary face-down timeline. Returning here also keeps this index away from
    // m_arrTimelines, of which Configure fills four.
    if (eTimeline == DEAL_FACE_DOWN)
        return nullptr;
    return IsEmptyValue(&m_config.m_arrTimelines[eTimeline]) ? nullptr : &m_config.m_arrTimelines[eTimeline];
}

// Decides which coordinate space the cards live in: the seat's own group, or a group shared on the
// stage. LayoutOffset makes up for the difference. Null when the stage or the group is absent, and
// then CreateCards makes nothing.
std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableSeatHoleCards::CardsParent() const
{
    if (m_config.m_bOwner)
        return m_spFadeableGroup;
    return m_pStage ? m_pStage->GetDisplayObjectPtr(std::string("playersCardsGroup")) : nullptr;
}

CKtvPokerTableSeatHoleCards::ImagePtr CKtvPokerTableSeatHoleCards::CreateFoldedCardImage() const
{
    ImagePtr spImage = libzarn::CImage::Create();
    if (!spImage)
        return nullptr;
    // Starts hidden and without a texture; it is shown once a face has been set.
    spImage->SetVisible(false);
    spImage->SetColor(libzarn::SColor(m_config.m_uFoldedColor));
    spImage->SetPivot(m_config.m_ptFoldedPivot);
    return spImage;
}

// Brings the card objects in line with the configured count and the hero flag. Existing cards are
// reused: going from two to four keeps the first two and adds two. It does not position the cards,
// so RefreshCardDeck has to follow.
void CKtvPokerTableSeatHoleCards::CreateCards(bool bHero)
{
    // Set before the timelines are chosen, as Timeline() depends on it.
    m_bHero = bHero;
    std::shared_ptr<libzarn::IDisplayObject> spParent = CardsParent();
    if (!spParent)
        return;
    CStageLock lock(m_pStage);
    std::shared_ptr<libzarn::IDisplayObject> spOldParent = m_wpCardsParent.lock();
    // When the parent has changed, the old cards are taken off it and dropped, and the loop below
    // builds new ones under the new parent.
    if (spOldParent && spOldParent != spParent) {
        for (const CardPtr& spCard : m_vecCards)
            spOldParent->RemoveChild(spCard, false);
        m_vecCards.clear();
    }
    // Remembered so that the destructor and the next call can take the cards off the parent they
    // are really on.
    m_wpCardsParent = spParent;
    const size_t nCount = static_cast<size_t>(std::max(m_nHandCardsCount, 0));
    for (size_t i = 0; i < nCount; ++i) {
        if (i >= m_vecCards.size()) {
            CardPtr spCard = CKtvPokerTablePlayerCard::Create();
            if (!spCard)
                return;
            if (!IsEmptyValue(&m_config.m_varCardSetup)) {
                CKtvVariant properties;
                properties.Reset(CKtvVariant::Type::MAP);
                // The setup data is passed wrapped in a map under "tag", and before the card joins
                // its parent.
                properties.AddToMap("tag", m_config.m_varCardSetup);
                spCard->SetPropertiesAsVariant(properties);
            }
            spCard->SetCursorType(libzarn::APP_CURSOR_HAND);
            m_vecCards.push_back(spCard);
            spParent->AddChild(spCard, true);
        }
        CKtvPokerTablePlayerCard& card = *m_vecCards[i];
        // Assigned to reused cards as well, because a change of hero changes the timeline that
        // applies.
        card.SetDealAnimationTimeLine(Timeline(DEAL));
        if (const CKtvVariant* pFaceDown = Timeline(DEAL_FACE_DOWN))
            card.SetDealFaceDownAnimationTimeLine(pFaceDown);
        card.SetClearAnimationTimeLine(Timeline(CLEAR));
        card.SetFoldAnimationTimeLine(Timeline(FOLD));
        card.SetRevealAnimationTimeLine(Timeline(REVEAL));
        card.SetTableOwner(m_pTable);
        card.SetLocalPlayerFlag(m_bHero);
    }
    // Surplus cards go from the back, so the remaining indexes still match the hand and the layout
    // entries.
    while (m_vecCards.size() > nCount) {
        spParent->RemoveChild(m_vecCards.back(), false);
        m_vecCards.pop_back();
    }
    // Folded images are created here for the hero alone; another seat gets them in
    // ShowFoldedCardCurrentFaces. The loop only adds the missing ones, so existing images keep
    // their faces.
    if (m_bHero && m_pFolded && m_pFolded->size() < nCount)
        for (size_t i = m_pFolded->size(); i < nCount; ++i) {
            ImagePtr spImage = CreateFoldedCardImage();
            if (!spImage)
                break;
            spImage->SetDepthTestEnabled(true);
            // With a start of 10 and a step of 2, images 0 and 1 lie at Z 10 and 12. Each is
            // inserted at child index 0, so child order runs opposite to card order and the Z
            // position carries the index.
            spImage->SetPosZ(m_config.m_nFoldedStartZ + static_cast<int>(i) * m_config.m_nFoldedZStep);
            m_pFolded->push_back(spImage);
            spParent->AddChildAt(spImage, 0, false);
        }
    PlaceRevealImage();
}

// Puts the reveal image where the last hero card is laid out. Without a hero layout, or a valid
// "pos" in its last entry, the image stays where it was.
void CKtvPokerTableSeatHoleCards::PlaceRevealImage()
{
    if (!m_bHero || !m_spRevealImage)
        return;
    const size_t nEntries = dbread::VectorSize(&m_config.m_varHeroCards);
    const CKtvVariant* pLast = nEntries > 0 ? dbread::At(m_config.m_varHeroCards, nEntries - 1) : nullptr;
    libzarn::TPoint<int> pt;
    if (!pLast || !ReadPoint(dbread::Find(*pLast, "pos"), pt))
        return;
    // For cards owned by the seat the root's position is added: an entry at (10, 20) in a seat at
    // (300, 400) gives (310, 420).
    if (m_config.m_bOwner)
        if (std::shared_ptr<libzarn::IDisplayObject> spRoot = m_wpRoot.lock())
            pt = libzarn::TPoint<int>(pt.x + spRoot->GetPosX(), pt.y + spRoot->GetPosY());
    m_spRevealImage->SetPos(pt.x, pt.y);
}

// Asks the texture service first, then the first card, and settles on "normal", so a texture path
// built from the result does not start with an empty deck name.
CKtvPokerTableSeatHoleCards::Str CKtvPokerTableSeatHoleCards::DeckId() const
{
    Str strDeck = m_pTextureServices ? m_pTextureServices->GetCurrentCardsDeckId() : Str();
    if (strDeck.empty() && !m_vecCards.empty())
        strDeck = m_vecCards.front()->GetDeckId();
    return strDeck.empty() ? Str("normal") : strDeck;
}

// A hero layout, when there is one, overrides the layouts by avatar side. Null means that no list
// applies, and RefreshCardDeck then leaves the positions alone.
const CKtvVariant* CKtvPokerTableSeatHoleCards::LayoutList() const
{
    if (m_bHero && dbread::VectorSize(&m_config.m_varHeroCards) > 0)
        return &m_config.m_varHeroCards;
    if (!dbread::IsMap(&m_config.m_varCards))
        return nullptr;
    const CKtvVariant* pList = dbread::Find(
        m_config.m_varCards, m_seat.IsAvatarAlignedLeft() ? "avatar_left_aligned" : "avatar_right_aligned");
    return dbread::IsVector(pList) ? pList : nullptr;
}

// Cards under the seat need no offset. On the shared group the seat and avatar positions are
// added: a seat at (300, 400) with its avatar at (20, 10) gives (320, 410).
libzarn::TPoint<int> CKtvPokerTableSeatHoleCards::LayoutOffset() const
{
    if (m_config.m_bOwner)
        return {};
    libzarn::TPoint<int> pt;
    if (std::shared_ptr<libzarn::IDisplayObject> spRoot = m_wpRoot.lock())
        pt = libzarn::TPoint<int>(spRoot->GetPosX(), spRoot->GetPosY());
    if (std::shared_ptr<CKtvPokerAvatar> spAvatar = m_seat.GetAvatarDisplayObj())
        pt = libzarn::TPoint<int>(pt.x + spAvatar->GetPosX(), pt.y + spAvatar->GetPosY());
    return pt;
}

// Applies deck and back to the cards and lays them out again. Run it after CreateCards or a change
// of layout as well as after a change of deck.
void CKtvPokerTableSeatHoleCards::RefreshCardDeck()
{
    const Str strDeck = DeckId();
    const Str strBack = m_pTextureServices ? m_pTextureServices->GetCurrentDeckCardBackId() : Str();
    const CKtvVariant* pList = LayoutList();
    for (size_t i = 0; i < m_vecCards.size(); ++i) {
        m_vecCards[i]->SetCardBackId(strBack);
        m_vecCards[i]->ChangeDeckId(strDeck);
        // Cards without a layout entry keep their last position.
        const CKtvVariant* pEntry = pList ? dbread::At(*pList, i) : nullptr;
        // An empty map counts as no entry, so it does not reset the card's table position.
        if (dbread::IsMap(pEntry) && !pEntry->AsMap().empty())
            LayoutCard(i, *pEntry);
    }
}

void CKtvPokerTableSeatHoleCards::LayoutCard(size_t i, const CKtvVariant& entry)
{
    CKtvPokerTablePlayerCard& card = *m_vecCards[i];
    // There may be fewer folded images than cards, or none for another player's seat, so the
    // partner can be null.
    ImagePtr spFolded = m_pFolded && i < m_pFolded->size() ? (*m_pFolded)[i] : nullptr;
    libzarn::TPoint<int> pt;
    if (ReadPoint(dbread::Find(entry, "pos"), pt)) {
        const libzarn::TPoint<int> offset = LayoutOffset();
        pt = libzarn::TPoint<int>(pt.x + offset.x, pt.y + offset.y);
        card.SetPos(pt.x, pt.y);
        if (spFolded)
            PlaceOnParent(*spFolded, pt);
    }
    // The table position is handed over relative to the card: a table point of (500, 300) and a
    // card at (320, 410) give (180, -110).
    libzarn::TPoint<int> table(m_config.m_ptTablePos.x - pt.x, m_config.m_ptTablePos.y - pt.y);
    // The first card keeps the exact point and later ones are moved at random on both axes. Were
    // SCATTER_PX 5, each shift would lie between -5 and 4. A new layout draws new shifts.
    if (i > 0) {
        std::uniform_int_distribution<int> scatter(-SCATTER_PX, SCATTER_PX - 1);
        table = libzarn::TPoint<int>(table.x + scatter(m_scatter), table.y + scatter(m_scatter));
    }
    card.SetTablePos(table);
    libzarn::TPoint<int> revealed;
    if (ReadPoint(dbread::Find(entry, "card_revealed_offset"), revealed))
        card.SetRevealedPos(revealed);
    if (const CKtvVariant* p = dbread::Find(entry, "card_rotation"); dbread::IsNumber(p)) {
        const float fRotation = static_cast<float>(dbread::Double(p));
        card.SetCardRotation(fRotation);
        // The folded image takes the card's rotation, and its scale below, so that it matches the
        // card it replaces.
        if (spFolded)
            spFolded->SetRotation(fRotation);
    }
    if (const CKtvVariant* p = dbread::Find(entry, "card_scale"); dbread::IsNumber(p)) {
        const float fScale = static_cast<float>(dbread::Double(p));
        card.SetCardScale(fScale);
        if (spFolded)
            spFolded->SetScale(fScale);
    }
}

libzarn::IJuggler* CKtvPokerTableSeatHoleCards::Juggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

// Raising the serial is what makes a cancel final: a reveal message that is already queued carries
// the old number and OnMessage ignores it.
void CKtvPokerTableSeatHoleCards::CancelAutoReveal()
{
    m_spAutoRevealCall.reset();
    ++m_uAutoRevealSerial;
}

// Starts the delay after which the face-down card turns by itself. Without a juggler nothing is
// scheduled, and the card waits for a touch or another event.
void CKtvPokerTableSeatHoleCards::ScheduleAutoReveal()
{
    libzarn::IJuggler* pJuggler = Juggler();
    if (!pJuggler)
        return;
    // If this run gets serial 5 and a cancel moves it to 6, the message carrying 5 arrives without
    // effect.
    const uint64_t uSerial = ++m_uAutoRevealSerial;
    // The callback holds the root weakly and does not capture this object, so it can fire after
    // the seat is gone.
    std::weak_ptr<libzarn::IDisplayObject> wpRoot = m_wpRoot;
    // The juggler calls from the render thread: only a message to the seat's stage leaves it.
    m_spAutoRevealCall = pJuggler->DelayCall(
        [wpRoot, uSerial](const CKtvVariant&) {
            if (std::shared_ptr<libzarn::IDisplayObject> spRoot = wpRoot.lock())
                spRoot->PostFrameworkMessage(ZRM_KTVPOKERLIB_SEAT_INTERNAL_AUTO_REVEAL,
                                             CKtvVariant(static_cast<uint64_t>(uSerial)));
        },
        m_config.m_nAutoRevealMs, CKtvVariant());
}

// Decides for one card whether it can be touched and whether it is dealt face down. Call it for
// card 0 before card 1, since bScheme carries the first card's result to the second. In mode 2
// with "as" and "kd" before the flop, card 0 is an ace, so it is dealt face up but touchable, and
// card 1 is dealt face down. With "kd" first, both are dealt face up and cannot be touched.
void CKtvPokerTableSeatHoleCards::FaceDownRules(size_t i, const CKtvPokerTableDataPlayerState& player, int32_t nMode,
                                                bool& bScheme, bool& bTouchable, bool& bFaceDown)
{
    bTouchable = false;
    bFaceDown = false;
    if (m_pTable && m_pTable->IsSpectatingTable())
        return;
    // The face-down deal applies to a hero with exactly two cards; the fixed indexes 0 and 1 below
    // rely on that.
    if (!m_bHero || m_nHandCardsCount != 2)
        return;
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    // Without a table state the street counts as 0, which still permits a face-down deal.
    const int32_t nStreet = pState ? pState->GetStreet() : 0;
    if (nStreet != 0 || player.GetHandCardAt(i) == CKtvPokerTableCardBase::CARD_NONE) {
        // A new street or a card taken away ends the face-down deal: the card is dealt face up from now on.
        if (IsAutoRevealPending() || (i == 1 && m_vecCards[1]->IsCardDealtFaceDown())) {
            CancelAutoReveal();
            m_bFaceDownCardRevealed = true;
            if (m_spRevealImage)
                m_spRevealImage->SetVisible(false);
        }
        return;
    }
    if (nMode == 2 && i == 0) {
        bScheme = IsAce(player.GetHandCardAt(0));
        // While the second card is hidden, a touch on the ace reveals it too, so the ace takes
        // touches until then.
        if (bScheme)
            bTouchable = !m_bFaceDownCardRevealed;
        return;
    }
    if (!bScheme)
        return;
    // Reached by card 0 in mode 1, and by card 1 once it has been revealed. Either is dealt face
    // up.
    if (i != 1 || m_bFaceDownCardRevealed) {
        bTouchable = !m_bFaceDownCardRevealed;
        return;
    }
    CKtvPokerTablePlayerCard& card = *m_vecCards[1];
    if (card.IsCardDealtFaceDownRevealed()) {
        // Card 0 was made touchable earlier in the same pass, so that has to be undone here.
        m_vecCards[0]->SetTouchable(false);
        CancelAutoReveal();
        return;
    }
    bTouchable = true;
    bFaceDown = true;
    // Runs before the card is dealt, so the timer starts on the first pass; on later updates the
    // pending timer or the card already lying face down prevents a restart. A delay below
    // MIN_AUTO_REVEAL_MS means no automatic reveal.
    if (!IsAutoRevealPending() && m_config.m_nAutoRevealMs >= MIN_AUTO_REVEAL_MS && !card.IsCardDealtFaceDown())
        ScheduleAutoReveal();
}

// Must run before Deal in the same pass: it compares the face the card still holds with the new
// player data.
void CKtvPokerTableSeatHoleCards::UpdateFoldedImage(size_t i, const CKtvPokerTableDataPlayerState& player)
{
    if (!m_pFolded || i >= m_pFolded->size() || !(*m_pFolded)[i])
        return;
    libzarn::CImage& image = *(*m_pFolded)[i];
    const Str strShown = m_vecCards[i]->GetCardId();
    if (player.IsInPlay()) {
        image.SetVisible(false);
    } else if (m_bHero && IsKnownFace(strShown) && player.GetHandCardAt(i) == CKtvPokerTableCardBase::CARD_NONE) {
        // The faces of a folded hero's cards stay on the table while the card objects play their fold.
        SetFoldedFace(image, std::string(DeckId()) + "/card-" + std::string(strShown));
        image.SetVisible(true);
    }
}

// Deals the player's current cards to the card objects. For each card the order is fixed: folded
// image, face-down rules, then Deal, as the first two read what the card showed before.
void CKtvPokerTableSeatHoleCards::OnPlayerData(const CKtvPokerTableDataPlayerState& player)
{
    const int32_t nMode = m_pTable ? m_pTable->GetDealHeroHandCardsFaceDownMode() : 0;
    const libzarn::TPoint<int> dealFrom = m_pTable ? m_pTable->GetDealFromPos() : libzarn::TPoint<int>();
    // Mode 1 starts with the face-down scheme on. Mode 2 leaves it to the first card, and
    // otherwise it stays off.
    bool bScheme = nMode == 1;
    // Bounded by the card objects too, so data that arrives before CreateCards deals nothing.
    const size_t nCount = std::min(static_cast<size_t>(std::max(player.GetHandCardsCount(), 0)), m_vecCards.size());
    for (size_t i = 0; i < nCount; ++i) {
        UpdateFoldedImage(i, player);
        bool bTouchable = false;
        bool bFaceDown = false;
        FaceDownRules(i, player, nMode, bScheme, bTouchable, bFaceDown);
        m_vecCards[i]->SetTouchable(bTouchable);
        m_vecCards[i]->Deal(player.GetHandCardAt(i), dealFrom, bFaceDown, !player.IsInPlay(),
                            !m_seat.GetDataRestoringFlag());
    }
    // Faces set by ShowFoldedCardCurrentFaces are made visible again once the hero's hand is
    // empty. Clearing the flag makes this happen once per request.
    if (m_bHero && m_bFoldedFacesShown && player.GetHandCards().empty() && m_pFolded) {
        for (const ImagePtr& spImage : *m_pFolded)
            if (spImage)
                spImage->SetVisible(true);
        m_bFoldedFacesShown = false;
    }
}

// Clears what the last hand left behind; call it before the new hand's first OnPlayerData.
void CKtvPokerTableSeatHoleCards::StartNewHand()
{
    if (m_pFolded)
        for (const ImagePtr& spImage : *m_pFolded)
            if (spImage) {
                spImage->SetVisible(false);
                spImage->SetTexture(std::string());
            }
    for (const CardPtr& spCard : m_vecCards)
        spCard->ClearCardId();
    // Otherwise a timer from the last hand could turn over a card of this one.
    CancelAutoReveal();
    if (m_spRevealImage)
        m_spRevealImage->SetVisible(false);
    m_bPreFlopCardsDealt = false;
    // Allows the face-down deal again. Left true, it would have FaceDownRules deal the second card
    // face up in later hands.
    m_bFaceDownCardRevealed = false;
}

// Ends the face-down deal, whether by touch, timer or a cleared attention. It takes effect once
// per hand; further calls only cancel the timer.
void CKtvPokerTableSeatHoleCards::RevealFaceDownHoleCard()
{
    CancelAutoReveal();
    if (m_bFaceDownCardRevealed)
        return;
    // Set before the card is dealt again, so a player update that follows keeps it face up.
    m_bFaceDownCardRevealed = true;
    CStageLock lock(m_pStage);
    for (const CardPtr& spCard : m_vecCards)
        spCard->SetTouchable(false);
    if (m_vecCards.size() == 2 && m_vecCards[1]->IsCardDealtFaceDown()) {
        // The card is dealt its own id again, this time with the face-down argument false. The id
        // is copied, so it stays fixed while Deal works on the card.
        const Str strCard = m_vecCards[1]->GetCardId();
        m_vecCards[1]->Deal(strCard, m_pTable ? m_pTable->GetDealFromPos() : libzarn::TPoint<int>(), false, false,
                            true);
    }
    if (m_spRevealImage)
        m_spRevealImage->SetVisible(false);
}

// Compares addresses only, so pTarget is never dereferenced and may be another kind of object.
bool CKtvPokerTableSeatHoleCards::IsHoleCard(const libzarn::IDisplayObject* pTarget) const
{
    return pTarget && std::any_of(m_vecCards.begin(), m_vecCards.end(),
                                  [pTarget](const CardPtr& spCard) { return spCard.get() == pTarget; });
}

// Returns true for the seat's own timer message and for the end of the last card's animation; the
// other messages handled here return false.
bool CKtvPokerTableSeatHoleCards::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value)
{
    std::shared_ptr<libzarn::IDisplayObject> spRoot = m_wpRoot.lock();
    if (nId == ZRM_KTVPOKERLIB_SEAT_INTERNAL_AUTO_REVEAL && pTarget && pTarget == spRoot.get()) {
        // Both tests are needed: the timer must still be pending and the serial must be the
        // latest. A stale message is consumed without effect.
        if (IsAutoRevealPending() && dbread::IsNumber(&value) && dbread::UInt64(&value) == m_uAutoRevealSerial)
            RevealFaceDownHoleCard();
        return true;
    }
    if (nId == libzarn::ZRM_LCLICK_END && m_bHero && m_vecCards.size() == 2 && IsHoleCard(pTarget)) {
        // A touch reveals the face-down card once; the message goes on to others.
        RevealFaceDownHoleCard();
        return false;
    }
    if (nId == ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED && m_bHero) {
        if (m_pTable && m_pTable->GetDealHeroHandCardsFaceDownMode() > 0 && !m_bFaceDownCardRevealed)
            RevealFaceDownHoleCard();
        return false;
    }
    // The message has no target, so the instance name tells whether it concerns this table.
    if (nId == ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_CHANGED && !pTarget && m_spRevealImage && m_pTable &&
        dbread::String(dbread::Find(value, "instance")) == m_pTable->GetTableInstance()) {
        m_spRevealImage->SetVisible(false);
        // Marks the face-down phase as over without dealing the card again.
        m_bFaceDownCardRevealed = true;
        CancelAutoReveal();
        return false;
    }
    // The last card stands for the whole hand: its animation is the one that triggers
    // OnDealStopped.
    if (nId == libzarn::ZRM_ANIMATION_STOPPED && m_bHero && pTarget && !m_vecCards.empty() &&
        pTarget == m_vecCards.back().get()) {
        OnDealStopped();
        return true;
    }
    if (!pTarget && spRoot && (nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED ||
                               nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED)) {
        CStageLock lock(m_pStage);
        RefreshCardDeck();
        // The folded images carry the deck name in their texture path and never show a back, so a
        // change of back leaves them alone.
        if (nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED)
            RepointFoldedImages();
    }
    return false;
}

void CKtvPokerTableSeatHoleCards::OnDealStopped()
{
    m_bPreFlopCardsDealt = true;
    // Posted with the table's instance name, so that receivers can match it to their table.
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_PLAYER_DATA_CHANGED,
                                       CKtvVariant(m_pTable ? m_pTable->GetTableInstance() : Str()));
    // The reveal image is shown only while the timer runs, which means the second card is still
    // waiting to be turned.
    if (m_spRevealImage && m_pTable && m_pTable->GetDealHeroHandCardsFaceDownMode() >= 1 && IsAutoRevealPending()) {
        // Placed again from where the seat is now: a seat laid out after it was configured has moved since.
        PlaceRevealImage();
        m_spRevealImage->SetVisible(true);
    }
}

void CKtvPokerTableSeatHoleCards::RepointFoldedImages()
{
    if (!m_pFolded)
        return;
    const std::string strDeck(DeckId());
    for (const ImagePtr& spImage : *m_pFolded) {
        if (!spImage)
            continue;
        std::string strName;
        spImage->GetTextureName(strName);
        // "normal/card-as" becomes "classic/card-as" when the deck is now "classic". An image
        // without a card texture has no such part in its name and is skipped.
        if (const size_t nPos = strName.find("/card-"); nPos != std::string::npos)
            SetFoldedFace(*spImage, strDeck + strName.substr(nPos));
    }
}

// Highlights the cards whose code occurs in the text, ignoring case: "AS KD" lights up "as" and
// "kd". An empty text switches the highlights off.
void CKtvPokerTableSeatHoleCards::HighlightWinningCards(const Str& strText)
{
    const std::string strLower = Lower(strText);
    for (const CardPtr& spCard : m_vecCards) {
        const Str& strCard = spCard->GetCardId();
        spCard->ShowCardHighlight(!strLower.empty() && IsKnownFace(strCard) &&
                                  strLower.find(Lower(strCard)) != std::string::npos);
    }
}

// Shows the given faces on the folded images. Faces and images are paired by index, and whatever
// is left over on either side is ignored.
void CKtvPokerTableSeatHoleCards::ShowFoldedCardCurrentFaces(const std::vector<Str>& vecFaces)
{
    if (!m_pStage || !m_pFolded)
        return;
    const std::string strDeck(DeckId());
    // Remembered for OnPlayerData, which shows the images again when the hero's hand becomes
    // empty.
    m_bFoldedFacesShown = true;
    CStageLock lock(m_pStage);
    // Creates images only if there are none, as at a seat that is not the hero's; an existing set
    // is not extended.
    if (m_pFolded->empty())
        if (std::shared_ptr<libzarn::IDisplayObject> spParent = CardsParent())
            for (size_t i = 0; i < vecFaces.size(); ++i) {
                ImagePtr spImage = CreateFoldedCardImage();
                if (!spImage)
                    break;
                spImage->SetDepthTestEnabled(true);
                spImage->SetPosZ(m_config.m_nFoldedStartZ + static_cast<int>(i) * m_config.m_nFoldedZStep);
                m_pFolded->push_back(spImage);
                spParent->AddChildAt(spImage, 0, false);
            }
    for (size_t i = 0; i < m_pFolded->size() && i < vecFaces.size(); ++i)
        if ((*m_pFolded)[i]) {
            SetFoldedFace(*(*m_pFolded)[i], strDeck + "/card-" + std::string(vecFaces[i]));
            (*m_pFolded)[i]->SetVisible(true);
        }
}

// Extends rect to enclose the cards. Bounds of (10, 10, 60, 90) and (40, 12, 90, 92) give (10, 10,
// 90, 92). With no cards it returns false and rect is unchanged.
bool CKtvPokerTableSeatHoleCards::GetPlayerHandCardsBounds(libzarn::TRect<int>& rect) const
{
    for (const CardPtr& spCard : m_vecCards) {
        libzarn::TRect<int> bounds;
        spCard->GetBounds(m_pStage, bounds);
        // A rect of zero width and height counts as unset and is replaced. One that already has a
        // size is enlarged, so pass in an empty rect to get the cards alone.
        if (rect.left == rect.right && rect.top == rect.bottom) {
            rect = bounds;
            continue;
        }
        rect.left = std::min(rect.left, bounds.left);
        rect.top = std::min(rect.top, bounds.top);
        rect.right = std::max(rect.right, bounds.right);
        rect.bottom = std::max(rect.bottom, bounds.bottom);
    }
    return !m_vecCards.empty();
}

bool CKtvPokerTableSeatHoleCards::IsPlayerHandCardDealtFaceDown() const
{
    // Only the second card of a two-card hand is ever dealt face down, so the other card needs no
    // test.
    return m_vecCards.size() == 2 && m_vecCards[1]->IsCardDealtFaceDown();
}

} // namespace ktvpokerlib
