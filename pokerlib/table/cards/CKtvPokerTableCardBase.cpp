/*
 * Runs one playing card on a poker table as four images (shadow, face, back and highlight) that
 * are moved, scaled and turned together. Deal is the main entry: it normalizes the card code, then
 * clears the card, deals it, reveals it or just corrects its flip, depending on what was dealt
 * before. Deal, reveal, fold and clear each load their own timeline into the tween base class, and
 * m_nTimelineState remembers which one is loaded. When animations are off, the same methods jump
 * to the end state instead. Deals and reveals need a stage, and textures are named from the deck
 * id plus the card or back id.
 */
#include "pokerlib/table/cards/CKtvPokerTableCardBase.h"

#include <cctype>
#include <new>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// The cast from void* is unchecked, so T has to be the interface that iid names. Callers must
// expect null when the query fails.
template <typename T>
T* Service(const char* iid)
{
    void* service = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(iid, &service))
        return nullptr;
    return static_cast<T*>(service);
}

bool IsNonEmptyList(const CKtvVariant* timeline)
{
    return timeline && timeline->GetType() == CKtvVariant::Type::VECTOR && timeline->GetSize() > 0;
}

// Images start hidden so that an undealt card draws nothing until Deal turns them visible. The
// result may be null, which is why each use of an image is guarded.
std::shared_ptr<libzarn::CImage> HiddenImage()
{
    std::shared_ptr<libzarn::CImage> image = libzarn::CImage::Create();
    if (image)
        image->SetVisible(false);
    return image;
}

} // namespace

CKtvPokerTableCardBase::CKtvPokerTableCardBase()
    : m_spShadow(HiddenImage()), m_spFace(HiddenImage()), m_spBack(HiddenImage()), m_spHighlight(HiddenImage())
{
    if (m_spHighlight)
        m_spHighlight->SetPosZ(0);
    // A service without a deck answers an empty id: the card keeps its default deck then.
    if (auto* textures = Service<IKtvPokerTextureServices>(IKtvPokerTextureServices::IID)) {
        Str deck = textures->GetCurrentCardsDeckId();
        if (!deck.empty())
            m_strDeckId = deck;
    }
    // Has to follow the deck choice above, because the texture name is built from m_strDeckId.
    SetBackTexture();
}

CKtvPokerTableCardBase::~CKtvPokerTableCardBase() = default;

std::shared_ptr<CKtvPokerTableCardBase> CKtvPokerTableCardBase::Create()
{
    CKtvPokerTableCardBase* card = new (std::nothrow) CKtvPokerTableCardBase();
    if (!card)
        return {};
    return std::shared_ptr<CKtvPokerTableCardBase>(card);
}

// A definition that is not a MAP is ignored and yields a card with default properties, while a
// failed allocation yields an empty pointer.
std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableCardBase::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CKtvPokerTableCardBase> card = Create();
    if (card && definition.GetType() == CKtvVariant::Type::MAP)
        card->SetPropertiesAsVariant(definition);
    return card;
}

// Reduces any input to a lower-case rank and suit, the empty code, CARD_NONE or CARD_UNKNOWN, so
// the other methods can compare codes directly. "Ah" becomes "ah", while "1h" (bad rank) and "10h"
// (three characters) both become CARD_UNKNOWN.
CKtvPokerTableCardBase::Str CKtvPokerTableCardBase::NormalizeCardCode(const Str& code)
{
    // A dealt card's two characters come first: no word of the other answers has two.
    if (code.size() == 2) {
        // The cast to unsigned char matters: tolower is undefined for negative values, which a
        // plain char can hold.
        const char rank = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
        const char suit = static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])));
        const bool rankOk = (rank >= '2' && rank <= '9') || rank == 't' || rank == 'j' || rank == 'q' ||
                            rank == 'k' || rank == 'a';
        const bool suitOk = suit == 'c' || suit == 'd' || suit == 'h' || suit == 's';
        if (!rankOk || !suitOk)
            return Str(CARD_UNKNOWN);
        if (rank == code[0] && suit == code[1])
            return code;
        Str lowered(code);
        lowered[0] = rank;
        lowered[1] = suit;
        return lowered;
    }
    if (code.empty() || code == CARD_UNKNOWN || code == CARD_NONE)
        return code;
    return Str(CARD_UNKNOWN);
}

bool CKtvPokerTableCardBase::HasFace() const
{
    return !m_strCardId.empty() && m_strCardId != CARD_UNKNOWN && m_strCardId != CARD_NONE;
}

// With deck "classic" the name is "classic/card-back", and a back id of "2" makes it
// "classic/card-back-2".
void CKtvPokerTableCardBase::SetBackTexture()
{
    if (!m_spBack)
        return;
    Str name = m_strDeckId + "/card-back";
    if (!m_strCardBackId.empty())
        name += Str("-") + m_strCardBackId;
    m_spBack->SetTexture(std::string(name.c_str()));
}

// Leaves the current texture in place when the card has no known face, so a caller that wants the
// old face gone must clear it first.
void CKtvPokerTableCardBase::UpdateFaceTexture()
{
    if (!HasFace() || !m_spFace)
        return;
    m_spFace->SetTexture(std::string((m_strDeckId + "/card-" + m_strCardId).c_str()));
}

std::shared_ptr<libzarn::ITexture> CKtvPokerTableCardBase::GetFaceTexture() const
{
    return m_spFace ? m_spFace->GetTexture() : nullptr;
}

void CKtvPokerTableCardBase::ChangeDeckId(const Str& deckId)
{
    if (deckId == m_strDeckId)
        return;
    m_strDeckId = deckId;
    SetBackTexture();
    // Without this, a card with no known face would keep a face texture from the old deck, since
    // UpdateFaceTexture returns early for it.
    if (m_spFace)
        m_spFace->ClearTexture();
    UpdateFaceTexture();
}

void CKtvPokerTableCardBase::SetCardBackId(const Str& backId)
{
    if (backId == m_strCardBackId)
        return;
    m_strCardBackId = backId;
    SetBackTexture();
}

// Stores the dealer's place relative to the card: a dealer at (400, 100) and a card at (250, 300)
// give (150, -200). The offset goes stale if the card moves, so Deal recomputes it before each
// fresh deal.
void CKtvPokerTableCardBase::CalculateDealerPos(const libzarn::TPoint<int>& dealerPos)
{
    const libzarn::TPoint<int>& own = GetPos();
    m_ptDealerPos = libzarn::TPoint<int>(dealerPos.x - own.x, dealerPos.y - own.y);
}

// A card without a table may always animate. Deals and clears pass true and are cut short by a
// skipped table action; reveals pass false, so only the animation setting stops them.
bool CKtvPokerTableCardBase::TableStopsAnimations(bool includeSkipped) const
{
    if (!m_pTable)
        return false;
    const CKtvPokerTableSettingsCache* settings = m_pTable->GetCachedSettings();
    if (settings && !settings->GetCardsAnimationsEnabled())
        return true;
    return includeSkipped && m_pTable->IsTableActionSkipped();
}

// Only the state is compared, not the timeline itself. A changed definition under the same state
// is not picked up until another state has been loaded or ResetCard has run.
void CKtvPokerTableCardBase::LoadTimeline(const CKtvVariant* timeline, int state)
{
    if (m_nTimelineState == state)
        return;
    {
        CKtvStageLock lock(m_pStage);
        if (timeline)
            ReplaceTweensFromDef(*timeline);
        else
            ReplaceTweensFromDef(std::vector<std::shared_ptr<CKtvVariant>>());
    }
    m_nTimelineState = state;
}

// Called where a deal or reveal jumps to its end without playing, so that code waiting for the
// animation to stop is still told.
void CKtvPokerTableCardBase::NotifyStoppedAtOnce()
{
    PostFrameworkMessage(libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    DispatchEventWith(libzarn::CEvent::EVENT_ANIMATION_STOP, false, nullptr);
}

void CKtvPokerTableCardBase::Deal(const Str& card, const libzarn::TPoint<int>& dealerPos, bool faceDown,
                                  bool foldOnClear, bool animate)
{
    const Str code = NormalizeCardCode(card);
    // Must be worked out before the next line overwrites the old code.
    const bool unchanged = code == m_strCardId;
    m_strCardId = code;
    if (code == CARD_NONE) {
        Clear(foldOnClear, animate);
        return;
    }
    if (code == CARD_UNKNOWN) {
        SetFlipRotation(0.0f);
        if (m_bDealt) {
            // A card already dealt is dealt again only if another timeline is loaded, for example
            // after a reveal. Repeating the same unknown deal changes nothing more.
            const int wanted = faceDown && m_pDealFaceDownTimeline ? TIMELINE_DEAL_FACE_DOWN : TIMELINE_DEAL;
            if (m_nTimelineState != wanted)
                AnimateDeal(faceDown, animate);
            return;
        }
    } else {
        UpdateFaceTexture();
        if (m_bDealt) {
            // For a dealt card, a new code always reveals. The same code reveals once, when a card
            // dealt face down is now wanted face up: Deal("ah") face down, then Deal("ah") face
            // up, plays the reveal, and a third call only sets the flip to 180.
            if (!unchanged) {
                AnimateReveal(animate);
            } else if (faceDown || m_bFaceDownRevealed || !m_bDealtFaceDown) {
                SetFlipRotation(m_bFaceDownRevealed ? 180.0f : (faceDown ? 0.0f : 180.0f));
            } else {
                // Set before the call because AnimateReveal reads it to decide whether to turn the
                // card without a timeline.
                m_bFaceDownRevealed = true;
                AnimateReveal(animate);
            }
            return;
        }
    }
    CalculateDealerPos(dealerPos);
    m_bDealt = true;
    m_bDealtFaceDown = faceDown;
    AnimateDeal(faceDown, animate);
    // Shown only after AnimateDeal has placed the first or last frame, so the card does not appear
    // at its old position. The highlight is left out because ShowCardHighlight controls it.
    for (const auto& image : {m_spBack, m_spFace, m_spShadow})
        if (image)
            image->SetVisible(true);
}

void CKtvPokerTableCardBase::AnimateDeal(bool faceDown, bool animate)
{
    if (!m_pStage)
        return;
    m_bPlaying = false;
    const bool useFaceDown = faceDown && m_pDealFaceDownTimeline;
    // Timeline and state are picked by the same test. If they differed, LoadTimeline could take
    // the wrong timeline for one already loaded.
    LoadTimeline(useFaceDown ? m_pDealFaceDownTimeline : m_pDealTimeline,
                 useFaceDown ? TIMELINE_DEAL_FACE_DOWN : TIMELINE_DEAL);
    // HasKeys is asked after loading, so it speaks of the deal timeline just chosen. The sound
    // below goes only with a deal that really plays.
    if (animate && HasKeys() && !TableStopsAnimations(true)) {
        ShowFrame(0);
        Play(true);
        if (m_pTable && m_pTable->CheckCardsSoundAllowability())
            if (auto* sounds = Service<IKtvPokerSoundsManager>(IKtvPokerSoundsManager::IID))
                sounds->PlayCardsMoveSound(m_pStage);
        return;
    }
    FinishDealAtOnce(faceDown);
}

// With keys, the last frame decides position and flip. Without them the card is put at its resting
// place, 0, 0, with the back shown at 0 degrees or the face at 180.
void CKtvPokerTableCardBase::FinishDealAtOnce(bool faceDown)
{
    m_bPlaying = false;
    if (!HasKeys()) {
        m_fPerspective = 0.0f;
        SetCardX(0);
        SetCardY(0);
        SetFlipRotation(faceDown ? 0.0f : 180.0f);
    } else {
        ShowFrame(m_nLength);
    }
    NotifyStoppedAtOnce();
}

void CKtvPokerTableCardBase::AnimateReveal(bool animate)
{
    if (!m_pStage)
        return;
    if (IsNonEmptyList(m_pRevealTimeline)) {
        StopPlaying();
        LoadTimeline(m_pRevealTimeline, TIMELINE_REVEAL);
        if (!animate || TableStopsAnimations(false)) {
            ShowFrame(m_nLength);
            NotifyStoppedAtOnce();
        } else {
            ShowFrame(0);
            Play(true);
        }
        return;
    }
    StopPlaying();
    // The frame comes first so that the explicit turn below has the last word on the flip.
    ShowFrame(m_nLength);
    // Without keys no frame turns the card: a known card that was not dealt face down shows its face, as a deal
    // at once does (an opponent's back turned at a showdown, a new card over a dealt one).
    if ((m_bDealtFaceDown && m_bFaceDownRevealed) || (!m_bDealtFaceDown && !HasKeys()))
        SetFlipRotation(180.0f);
}

// Does nothing for a card that is not dealt, so repeated calls are harmless. The dealt flags drop
// before any animation starts, so a Deal arriving while the card is still leaving counts as a
// fresh one.
void CKtvPokerTableCardBase::Clear(bool fold, bool animate)
{
    if (!m_bDealt)
        return;
    m_bDealt = false;
    m_bDealtFaceDown = false;
    m_bFaceDownRevealed = false;
    ShowCardHighlight(false);
    // A fold without its own timeline falls back to the clear timeline, and the state follows the
    // same test.
    const CKtvVariant* timeline = fold && m_pFoldTimeline ? m_pFoldTimeline : m_pClearTimeline;
    const int state = fold && m_pFoldTimeline ? TIMELINE_FOLD : TIMELINE_CLEAR;
    // Without a timeline to play the card goes at once, as it does with animations off.
    if (animate && timeline && !TableStopsAnimations(true)) {
        m_bPlaying = false;
        LoadTimeline(timeline, state);
        ShowFrame(0);
        Play(true);
        return;
    }
    if (m_spFace) {
        m_spFace->SetVisible(false);
        m_spFace->ClearTexture();
    }
    if (m_spBack)
        m_spBack->SetVisible(false);
    if (m_spShadow)
        m_spShadow->SetVisible(false);
    StopPlaying();
}

// Resetting the timeline state forces the next LoadTimeline to load again, even for the timeline
// used last.
void CKtvPokerTableCardBase::ResetCard()
{
    m_strCardId = CARD_NONE;
    SetAlpha(0.0f);
    m_nTimelineState = TIMELINE_NONE;
    m_bDealt = false;
    m_bDealtFaceDown = false;
    m_bFaceDownRevealed = false;
    m_bPlaying = false;
}

// Back and face are kept half a turn apart: 0 gives back 0 and face -180, and 180 gives back 180
// and face 0. An unknown card is held at 0 whatever a caller or frame asks, since it has no face
// to show.
void CKtvPokerTableCardBase::SetFlipRotation(float degrees)
{
    if (m_strCardId == CARD_UNKNOWN)
        degrees = 0.0f;
    m_fFlipRotation = degrees;
    if (m_spBack)
        m_spBack->SetRotationY(degrees);
    if (m_spFace)
        m_spFace->SetRotationY(degrees - 180.0f);
    if (m_spHighlight)
        m_spHighlight->SetRotationY(degrees - 180.0f);
}

// Height is drawn as a shift away from the shadow: with Y 100 and Z 20 the shadow sits at 100 and
// the card images at 80.
void CKtvPokerTableCardBase::ApplyCardYToImages()
{
    if (m_spShadow)
        m_spShadow->SetPosY(m_nCardY);
    for (const auto& image : {m_spFace, m_spBack, m_spHighlight})
        if (image)
            image->SetPosY(m_nCardY - m_nCardZ);
}

void CKtvPokerTableCardBase::SetCardY(int y)
{
    m_nCardY = y;
    ApplyCardYToImages();
}

// Only stores the height. The images move at the next SetCardY, so Z has to be set before Y to
// take effect together.
void CKtvPokerTableCardBase::SetCardZ(int z)
{
    m_nCardZ = z;
}

void CKtvPokerTableCardBase::SetCardX(int x)
{
    for (const auto& image : {m_spShadow, m_spFace, m_spBack, m_spHighlight})
        if (image)
            image->SetPosX(x);
}

// Leaves m_fScaleX and m_fScaleY alone; those record only the per-axis setters.
void CKtvPokerTableCardBase::SetCardScale(float scale)
{
    for (const auto& image : {m_spShadow, m_spFace, m_spBack, m_spHighlight})
        if (image)
            image->SetScale(libzarn::TPoint3D<float>(scale, scale, scale));
}

void CKtvPokerTableCardBase::SetCardScaleX(float scale)
{
    m_fScaleX = scale;
    for (const auto& image : {m_spShadow, m_spFace, m_spBack, m_spHighlight})
        if (image)
            image->SetScaleX(scale);
}

void CKtvPokerTableCardBase::SetCardScaleY(float scale)
{
    m_fScaleY = scale;
    for (const auto& image : {m_spShadow, m_spFace, m_spBack, m_spHighlight})
        if (image)
            image->SetScaleY(scale);
}

void CKtvPokerTableCardBase::SetCardRotation(float degrees)
{
    for (const auto& image : {m_spShadow, m_spFace, m_spBack, m_spHighlight})
        if (image)
            image->SetRotation(degrees);
}

// With an offset of -10 and images at 80, showing moves face and highlight to 70. The visibility
// test keeps a second call from shifting them to 60.
void CKtvPokerTableCardBase::ShowCardHighlight(bool show)
{
    if (!m_spHighlight)
        return;
    if (!show) {
        // The offset is not part of m_nCardY, so applying the stored Y again removes it.
        SetCardY(m_nCardY);
    } else if (m_nHighlightOffset != 0 && !m_spHighlight->GetVisible()) {
        m_spHighlight->SetPosY(m_spHighlight->GetPosY() + m_nHighlightOffset);
        if (m_spFace)
            m_spFace->SetPosY(m_spFace->GetPosY() + m_nHighlightOffset);
    }
    m_spHighlight->SetVisible(show);
}

void CKtvPokerTableCardBase::OnAddedToParent()
{
    CTweenAnimationLimited::OnAddedToParent();
    if (m_bImagesAdded)
        return;
    // Keeps the images from being added a second time when the card moves to another parent.
    m_bImagesAdded = true;
    for (const auto& image : {m_spShadow, m_spFace, m_spBack, m_spHighlight})
        if (image)
            AddChild(image, false);
}

void CKtvPokerTableCardBase::SetTouchable(bool touchable)
{
    CTweenAnimationLimited::SetTouchable(touchable);
    // The listener is created and attached once, on the first enabling; later calls only switch
    // the images' touchable flag. The cursor type is also copied just that once.
    if (touchable && !m_spTouchEndListener) {
        m_spTouchEndListener = libzarn::CEventListener::Create(
            libzarn::IDisplayObject::EVENT_TOUCH_END, [this](libzarn::IEvent* event) { OnCardTouchEndEventHandler(event); });
        for (const auto& image : {m_spBack, m_spFace})
            if (image) {
                image->AddEventListener(m_spTouchEndListener);
                image->SetCursorType(GetCursorType());
            }
    }
    for (const auto& image : {m_spBack, m_spFace})
        if (image)
            image->SetTouchable(touchable);
}

// Turns a touch on the back or face image into a click message from the card itself, then stops
// the event so no further listener handles it. The user data, if present, must be a CKtvVariant,
// as the cast does not check it.
void CKtvPokerTableCardBase::OnCardTouchEndEventHandler(libzarn::IEvent* event)
{
    if (!event || !dynamic_cast<libzarn::IDisplayObject*>(event->GetTarget()))
        return;
    const auto* data = static_cast<const CKtvVariant*>(event->GetUserData());
    PostFrameworkMessage(libzarn::ZRM_LCLICK_END, data ? *data : CKtvVariant());
    event->StopImmediatePropagation();
}

} // namespace ktvpokerlib
