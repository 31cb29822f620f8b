#pragma once
// A table card drawn from four stacked images (shadow, face, back, highlight), turned about its vertical axis to show
// the back or the face, and animated by the deal, fold, clear and reveal timelines its owner hands in.

#include <memory>

#include "framework/base/TPoint.h"
#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CImage;
class IEvent;
class ITexture;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;

class CKtvPokerTableCardBase : public libzarn::CTweenAnimationLimited {
public:
    using Str = TKtvString<char>;

    // The timeline loaded last. The face-down deal has a state of its own, so that a deal after a face-down deal
    // loads its own timeline.
    enum eTimelineState : int {
        TIMELINE_NONE = 0,
        TIMELINE_DEAL = 1,
        TIMELINE_FOLD = 2,
        TIMELINE_CLEAR = 3,
        TIMELINE_REVEAL = 4,
        TIMELINE_DEAL_FACE_DOWN = 5,
    };

    // The card's own channels, after the eighteen of the tween base.
    enum eCardChannel : int {
        CHANNEL_CARD_X = 18,
        CHANNEL_CARD_Y,
        CHANNEL_CARD_Z,
        CHANNEL_DEALER_X,
        CHANNEL_DEALER_Y,
        CHANNEL_TABLE_X,
        CHANNEL_TABLE_Y,
        CHANNEL_CARD_SCALE,
        CHANNEL_FLIP_ROTATION,
        CHANNEL_CARD_ROTATION,
        CHANNEL_PERSPECTIVE,
        CHANNEL_REVEALED_X,
        CHANNEL_REVEALED_Y,
        CHANNEL_DEALT_SCALE,
        CHANNEL_CARD_SCALE_X,
        CHANNEL_CARD_SCALE_Y,
        CHANNEL_CAMERA_FROM_X,
        CHANNEL_CAMERA_ROT_Z = CHANNEL_CAMERA_FROM_X + 8,
        CHANNEL_DEPTH_TEST,
        CHANNEL_DEPTH,
        CHANNEL_LAST = CHANNEL_DEPTH,
    };

    static constexpr const char* CARD_NONE = "none";
    static constexpr const char* CARD_UNKNOWN = "unknown";

    static std::shared_ptr<CKtvPokerTableCardBase> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // A two-character code (rank 2-9, t, j, q, k, a and suit c, d, h, s, either case) lower-cased; "unknown", "none"
    // and "" as they are; anything else becomes "unknown" (the back shows).
    static Str NormalizeCardCode(const Str& code);

    ~CKtvPokerTableCardBase() override;

    virtual void SetCardX(int x);
    virtual void SetCardY(int y);
    virtual void SetCardZ(int z);
    virtual void SetCardScale(float scale);
    virtual void SetCardScaleX(float scale);
    virtual void SetCardScaleY(float scale);
    virtual void SetCardRotation(float degrees);
    // The camera of the 3D form: accepted and ignored.
    virtual void SetCameraFromX(float) {}
    virtual void SetCameraFromY(float) {}
    virtual void SetCameraFromZ(float) {}
    virtual void SetCameraToX(float) {}
    virtual void SetCameraToY(float) {}
    virtual void SetCameraToZ(float) {}
    virtual void SetCameraRotX(float) {}
    virtual void SetCameraRotY(float) {}
    virtual void SetCameraRotZ(float) {}
    virtual void ShowCardHighlight(bool show);
    virtual void SetCardBackId(const Str& backId);
    virtual void SetLocalPlayerFlag(bool local) { m_bLocalPlayer = local; }
    // Dealt face down and not yet revealed.
    virtual bool IsCardDealtFaceDown() const { return m_bDealtFaceDown && !m_bFaceDownRevealed; }
    virtual bool IsCardDealtFaceDownRevealed() const { return m_bDealtFaceDown && m_bFaceDownRevealed; }
    // Nothing without a stage.
    virtual void AnimateDeal(bool faceDown, bool animate);
    virtual void AnimateReveal(bool animate);
    // 0 shows the back, 180 the face; always 0 for an unknown card.
    virtual void SetFlipRotation(float degrees);
    // Stores the dealer's position relative to the card.
    virtual void CalculateDealerPos(const libzarn::TPoint<int>& dealerPos);
    // Posts the touch release as a click end on the card and ends the event.
    virtual void OnCardTouchEndEventHandler(libzarn::IEvent* event);

    void SetTouchable(bool touchable) override;
    // "tweens" present: the whole definition to the tween base; otherwise only "tag". Then the tag's "brand",
    // "face", "back", "highlight", "shadow" and "highlight_card_offset".
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    // The base's work, then the images as children: shadow, face, back, highlight.
    void OnAddedToParent() override;
    // The card's names first ("z" is the depth of the images, 44), then the base's.
    int GetChannelTypeByName(const TKtvString<char>& name) override;
    // Channels 0-17 read or write the object as the base does; 18-44 read or write the card itself.
    bool GetChildObjPropertyValue(int channel, libzarn::IDisplayObject* object, CKtvVariant& out) override;
    bool SetChildObjPropertyValue(int channel, libzarn::IDisplayObject* object, const CKtvVariant& value) override;
    // Each keyed channel once, with the card as its target.
    void EvaluateFirstFrame() override;
    void EvaluateCurrentFrame(int previousFrame) override;

    // Shows the card (see the class's notes): a known code over a dealt card only flips or reveals it, "none"
    // clears it, an unknown card shows the back.
    void Deal(const Str& card, const libzarn::TPoint<int>& dealerPos, bool faceDown, bool foldOnClear, bool animate);
    // Takes a dealt card away by the fold or clear timeline, or at once.
    void Clear(bool fold, bool animate);
    // Back to a fresh card without touching the images' visibility; alpha 0.
    void ResetCard();
    void UpdateFaceTexture();
    void ChangeDeckId(const Str& deckId);
    void SetTablePos(const libzarn::TPoint<int>& pos) { m_ptTablePos = pos; }
    void SetRevealedPos(const libzarn::TPoint<int>& pos) { m_ptRevealedPos = pos; }
    void SetTableOwner(IKtvPokerTable* table) { m_pTable = table; }
    // The timelines are kept by the owner, which outlives the card's use of them.
    void SetDealAnimationTimeLine(const CKtvVariant* timeline) { m_pDealTimeline = timeline; }
    void SetDealFaceDownAnimationTimeLine(const CKtvVariant* timeline) { m_pDealFaceDownTimeline = timeline; }
    void SetFoldAnimationTimeLine(const CKtvVariant* timeline) { m_pFoldTimeline = timeline; }
    void SetClearAnimationTimeLine(const CKtvVariant* timeline) { m_pClearTimeline = timeline; }
    void SetRevealAnimationTimeLine(const CKtvVariant* timeline) { m_pRevealTimeline = timeline; }
    const Str& GetCardId() const { return m_strCardId; }
    std::shared_ptr<libzarn::ITexture> GetFaceTexture() const;

    // Read back by tests and owners.
    const Str& GetDeckId() const { return m_strDeckId; }
    const Str& GetCardBackId() const { return m_strCardBackId; }
    int GetTimelineState() const { return m_nTimelineState; }
    bool IsDealt() const { return m_bDealt; }
    float GetFlipRotation() const { return m_fFlipRotation; }
    int GetCardZ() const { return m_nCardZ; }
    const libzarn::TPoint<int>& GetDealerPos() const { return m_ptDealerPos; }
    const std::shared_ptr<libzarn::CImage>& GetShadowImage() const { return m_spShadow; }
    const std::shared_ptr<libzarn::CImage>& GetFaceImage() const { return m_spFace; }
    const std::shared_ptr<libzarn::CImage>& GetBackImage() const { return m_spBack; }
    const std::shared_ptr<libzarn::CImage>& GetHighlightImage() const { return m_spHighlight; }

protected:
    CKtvPokerTableCardBase();

    // Loads the timeline under the stage lock unless that state is loaded; a missing timeline loads none.
    void LoadTimeline(const CKtvVariant* timeline, int state);
    // Ends the animation at its last frame (or, without keys, in the dealt position) and tells the listeners.
    void FinishDealAtOnce(bool faceDown);
    void NotifyStoppedAtOnce();
    // The owner table's settings turn card animations off, or the table skips actions.
    bool TableStopsAnimations(bool includeSkipped) const;
    bool HasKeys() const { return HasRecordSets(); }
    void ApplyCardYToImages();
    void ApplyImageDefinition(const std::shared_ptr<libzarn::CImage>& image, const CKtvVariant* definition);
    void SetBackTexture();
    bool HasFace() const;

    IKtvPokerTable* m_pTable = nullptr;
    std::shared_ptr<libzarn::CImage> m_spShadow;
    std::shared_ptr<libzarn::CImage> m_spFace;
    std::shared_ptr<libzarn::CImage> m_spBack;
    std::shared_ptr<libzarn::CImage> m_spHighlight;
    int m_nTimelineState = TIMELINE_NONE;
    bool m_bLocalPlayer = false;
    Str m_strCardId{CARD_NONE};
    Str m_strDeckId{"normal"};
    Str m_strCardBackId;
    libzarn::TPoint<int> m_ptTablePos{0, 0};
    libzarn::TPoint<int> m_ptDealerPos{0, 0};
    libzarn::TPoint<int> m_ptRevealedPos{0, 0};
    float m_fDealtScale = 1.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    int m_nHighlightOffset = 0;
    const CKtvVariant* m_pDealTimeline = nullptr;
    const CKtvVariant* m_pDealFaceDownTimeline = nullptr;
    const CKtvVariant* m_pFoldTimeline = nullptr;
    const CKtvVariant* m_pClearTimeline = nullptr;
    const CKtvVariant* m_pRevealTimeline = nullptr;
    float m_fFlipRotation = 0.0f;
    bool m_bDealt = false;
    bool m_bDealtFaceDown = false;
    bool m_bFaceDownRevealed = false;
    int m_nCardY = 0;
    int m_nCardZ = 0;
    float m_fPerspective = 0.0f;
    bool m_bImagesAdded = false;
    std::shared_ptr<libzarn::CEventListener> m_spTouchEndListener;
};

} // namespace ktvpokerlib
