#pragma once
// One playing card drawn as a thin box in a table's 3D scene: the face, the deck's back, four sides, a rabbit
// overlay on both faces and a highlight frame, all sub-textures of the current deck atlas; drawn only on stages whose
// layout mode is disabled.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/render/SRenderVertexData.h"

namespace libzarn {
class CAssetsManager;
class CVideoDriverHandle;
class IGPUBufferObject;
class IGPUProgram;
class ITexture;
class IVideoDriver;
} // namespace libzarn

class CKtvPokerPlayingCard3D : public libzarn::CDisplayObject {
public:
    static constexpr const char* TYPE_NAME = "ktvpokerplayingcard3d";
    static constexpr int CARD_VERTICES = 32;
    static constexpr int HIGHLIGHT_VERTICES = 4;
    // Six quads (front, back, four sides) without the rabbit overlays, eight with them.
    static constexpr int INDICES_WITHOUT_RABBIT = 36;
    static constexpr int INDICES_WITH_RABBIT = 48;
    // 8 quads of 4 vertices; quads 1 and 7 (the back and its overlay) wind the other way.
    static const uint16_t ms_vecCardIndicies[INDICES_WITH_RABBIT];

    static std::shared_ptr<CKtvPokerPlayingCard3D> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // The GPU buffers go to the driver's deferred release while that driver lives.
    ~CKtvPokerPlayingCard3D() override;

    virtual const libzarn::TPoint3D<float>& GetPos3DInDeck() const { return m_ptPos3DInDeck; }
    // Stores the resting place; with bApply the card is moved (or scaled) there as well.
    virtual void SetPos3DInDeck(const libzarn::TPoint3D<float>& pos, bool bApply);
    virtual const libzarn::TPoint3D<float>& GetScale3DInDeck() const { return m_ptScale3DInDeck; }
    virtual void SetScale3DInDeck(const libzarn::TPoint3D<float>& scale, bool bApply);
    virtual const TKtvString<char>& GetDeckId() const { return m_strDeckId; }
    // Looks the deck's back up: found, the card takes the deck and shows its face again; not found, the card has no
    // deck texture (draws nothing) and keeps its deck id. The rabbit follows the new deck.
    virtual void SetDeckId(const TKtvString<char>& strDeckId);
    // Empty when the card shows its back on the front.
    virtual const TKtvString<char>& GetFaceId() const { return m_strFaceId; }
    // Only while a deck texture exists: an unknown or empty face shows the back on the front and clears the id.
    virtual void SetFaceId(const TKtvString<char>& strFaceId, bool bForce = false);
    virtual void SetHighlightColor(uint32_t argb);
    virtual void SetHighlightMovementOffset(const libzarn::TPoint3D<float>& offset);
    // Showing moves the card by the movement offset once; hiding moves it back to where it was.
    virtual void ShowCardHighlight(bool bShow);
    // Half width and half height of the model.
    virtual libzarn::TSize<float> GetSizeIn3DSpace() const { return {m_fHalfWidth, m_fHalfHeight}; }
    virtual void SetSizeIn3DSpace(float fHalfWidth, float fHalfHeight, float fThickness);
    virtual float GetCardThickness() const { return m_fThickness; }
    virtual void SetCardBackId(const TKtvString<char>& strCardBackId);
    // Ignored while the deck has no rabbit picture.
    virtual void ShowRabbit(bool bShow);
    virtual void RebuildCardModel();
    virtual void RebuildCardHighlightModel();
    virtual void SetupCardBackTextureCoordinates(libzarn::ITexture& backTexture);
    virtual void SetupRabbitTextureCoordinates(libzarn::ITexture& rabbitTexture);

    // "brand", "size3d", "deckId", "faceId", "rabbit", "highlightTextureScaleFactor", "textureHighlight",
    // "highlightColor" and "highlightMovementOffset" after the display object's keys; wrong kinds are ignored.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    // "x3dInDeck" .. "zScaleInDeck" as floats, other names from the display object.
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    // "x3dInDeck", "y3dInDeck" and "z3dInDeck" stored without moving the card; other names to the display object.
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    // T(3D position) Rz Ry Rx S(scale), recomputed only after a change; no pivot, no skew.
    const glm::mat4& GetTransformationMatrix() override;
    // The box (36 or 48 indices) and the highlight, on stages whose layout mode is disabled; no children.
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;

    // The assets manager the pictures are looked up in: the boss's shared one unless another is handed in (tools
    // and benchmarks without a running framework).
    void SetAssetsManager(libzarn::CAssetsManager* pAssets) { m_pAssets = pAssets; }

    const std::vector<libzarn::SRenderVertexData>& GetCardModel() const { return m_vecCardModel; }
    const std::vector<libzarn::SRenderVertexData>& GetHighlightModel() const { return m_vecHighlightModel; }
    bool IsRabbitShown() const { return m_bShowRabbit; }
    bool IsRabbitMissing() const { return m_bRabbitMissing; }
    bool IsHighlightShown() const { return m_bHighlightShown; }
    const libzarn::TPoint3D<float>& GetHighlightMovementOffset() const { return m_ptHighlightOffset; }
    uint32_t GetHighlightColor() const { return m_uHighlightColor; }
    const TKtvString<char>& GetCardBackId() const { return m_strCardBackId; }
    std::shared_ptr<libzarn::ITexture> GetDeckTexture() const { return m_spDeckTexture; }

protected:
    CKtvPokerPlayingCard3D();

private:
    std::shared_ptr<libzarn::ITexture> LookUp(const TKtvString<char>& strName) const;
    TKtvString<char> BackName(const TKtvString<char>& strDeckId) const;
    // The default texture coordinates of a quad mapped into the sub-texture.
    static void AdjustedCorners(libzarn::ITexture& texture, float (&uv)[4][2]);
    void ApplyModelColors(float fAlpha);
    // Creates the buffer the first time, then binds it and fills it with the vertices.
    bool BindVertices(std::shared_ptr<libzarn::IGPUBufferObject>& spBuffer,
                        const std::vector<libzarn::SRenderVertexData>& vecVertices);
    void SetAttributesAndMatrices(libzarn::CRenderSupport& support, libzarn::ITexture& texture);
    void DrawCard(libzarn::CRenderSupport& support);
    void DrawHighlight(libzarn::CRenderSupport& support);
    void ApplyHighlightDefinition(const CKtvVariant& definition);

    libzarn::TPoint3D<float> m_ptPos3DInDeck{0.0f, 0.0f, 0.0f};
    libzarn::TPoint3D<float> m_ptScale3DInDeck{0.0f, 0.0f, 0.0f};
    float m_fHalfWidth = 32.5f;
    float m_fHalfHeight = 45.0f;
    float m_fThickness = 0.35f;
    bool m_bHighlightShown = false;
    libzarn::TPoint3D<float> m_ptHighlightOffset{0.0f, 0.0f, 0.0f};
    uint32_t m_uHighlightColor = 0xFFFFFFFFu;
    float m_fHighlightScaleFactor = 1.2f;
    bool m_bModelChanged = false;
    bool m_bHighlightModelChanged = false;
    TKtvString<char> m_strDeckId;
    TKtvString<char> m_strFaceId;
    TKtvString<char> m_strCardBackId;
    bool m_bShowRabbit = false;
    bool m_bRabbitMissing = true;
    libzarn::TPoint3D<float> m_ptSavedPos{0.0f, 0.0f, 0.0f};
    std::shared_ptr<libzarn::ITexture> m_spDeckTexture;
    std::shared_ptr<libzarn::ITexture> m_spHighlightTexture;
    libzarn::CAssetsManager* m_pAssets = nullptr;
    libzarn::IGPUProgram* m_pProgram = nullptr;
    libzarn::IVideoDriver* m_pDriver = nullptr;
    std::shared_ptr<libzarn::CVideoDriverHandle> m_spDriverHandle;
    std::shared_ptr<libzarn::IGPUBufferObject> m_spCardBuffer;
    std::shared_ptr<libzarn::IGPUBufferObject> m_spHighlightBuffer;
    std::shared_ptr<libzarn::IGPUBufferObject> m_spIndexBuffer;
    std::vector<libzarn::SRenderVertexData> m_vecCardModel;
    std::vector<libzarn::SRenderVertexData> m_vecHighlightModel;
    // The alpha and object colour the vertex colours were last made from.
    float m_fLastAlpha = 1.0f;
    uint32_t m_uLastColor = 0xFFFFFFFFu;
};
