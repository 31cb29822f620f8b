/*
 * Builds the vertices of a box-shaped card on the CPU, points their texture coordinates at
 * pictures found by name, then uploads and draws them under its own GPU state. Setters edit the
 * vertex arrays, ids or flags; Render later recolours the vertices if needed and draws the box,
 * then the highlight quad over it. Rebuilding the model resets the box's positions and texture
 * coordinates, so a deck is applied in a fixed order: model, back and sides, face, rabbit
 * overlays. The box is drawn with one bound texture, the deck's, so the face, back and rabbit
 * pictures have to lie in the same atlas.
 */
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/displayobj/scene3d/Definition3DValues.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/CVertexData2D.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/IStage.h"

namespace {

using libzarn::SRenderVertexData;
using VariantType = CKtvVariant::Type;

// The float type code of vertex attributes, as the render support declares its own.
constexpr int ATTRIBUTE_FLOAT = 8;
// Corner order of a quad: bottom left, bottom right, top left, top right, with v = 1 at the
// bottom. The vertices of the front quad and of the highlight follow the same order, so index i
// here fits vertex i there.
constexpr float DEFAULT_UV[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
// The last alpha after a rebuild: no alpha equals it, so the next draw colours the new vertices.
constexpr float COLORS_STALE = -1.0f;

const void* Offset(int bytes)
{
    // Widened to pointer size first, since casting an int straight to a pointer mixes sizes on
    // 64-bit targets.
    return reinterpret_cast<const void*>(static_cast<intptr_t>(bytes));
}

// The texture coordinates (1, 0) are only a start value. RebuildCardModel replaces them for the
// front and its overlay; the back, the sides and the back overlay keep them until a deck's
// pictures are set up.
SRenderVertexData Vertex(float x, float y, float z)
{
    SRenderVertexData vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.u = 1.0f;
    vertex.v = 0.0f;
    vertex.unit = 0.0f;
    return vertex;
}

void SetUv(SRenderVertexData& vertex, const float (&uv)[2])
{
    vertex.u = uv[0];
    vertex.v = uv[1];
}

// The finite number of a number value.
bool FiniteNumber(const CKtvVariant* value, float& out)
{
    const std::optional<float> number = libzarn::def3d::Number(value);
    // On failure the output keeps its old value, which callers use as their default. NaN and
    // infinity are refused because they would spread into the vertex positions computed from the
    // number.
    if (!number || !std::isfinite(*number))
        return false;
    out = *number;
    return true;
}

bool IsString(const CKtvVariant* value)
{
    return value && value->GetType() == VariantType::STRING;
}

// The bytes are read as A, R, G, B from the top, and all four channels are scaled by the given
// alpha. For 0xFFFF8000 at alpha 0.5 this gives r = 0.5, g = 128 / 255 * 0.5 = 0.251, b = 0 and a
// = 0.5.
void Colour(SRenderVertexData& vertex, uint32_t argb, float alpha)
{
    vertex.r = static_cast<float>((argb >> 16) & 0xFFu) / 255.0f * alpha;
    vertex.g = static_cast<float>((argb >> 8) & 0xFFu) / 255.0f * alpha;
    vertex.b = static_cast<float>(argb & 0xFFu) / 255.0f * alpha;
    vertex.a = static_cast<float>(argb >> 24) / 255.0f * alpha;
}

} // namespace

// clang-format off
const uint16_t CKtvPokerPlayingCard3D::ms_vecCardIndicies[INDICES_WITH_RABBIT] = {
    0, 1, 2, 1, 3, 2,         // front
    5, 4, 7, 4, 6, 7,         // back
    8, 9, 10, 9, 11, 10,      // right side
    12, 13, 14, 13, 15, 14,   // top side
    16, 17, 18, 17, 19, 18,   // left side
    20, 21, 22, 21, 23, 22,   // bottom side
    24, 25, 26, 25, 27, 26,   // front rabbit overlay
    29, 28, 31, 28, 30, 31,   // back rabbit overlay
};
// clang-format on

std::shared_ptr<CKtvPokerPlayingCard3D> CKtvPokerPlayingCard3D::Create()
{
    // The constructor is protected, so make_shared cannot reach it. A failed allocation of the
    // card gives an empty pointer instead of an exception.
    CKtvPokerPlayingCard3D* card = new (std::nothrow) CKtvPokerPlayingCard3D();
    if (!card)
        return {};
    return std::shared_ptr<CKtvPokerPlayingCard3D>(card);
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerPlayingCard3D::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CKtvPokerPlayingCard3D> card = Create();
    // A definition that is not a map still gives a card, with the default size and no deck.
    if (card && definition.GetType() == VariantType::MAP)
        card->SetPropertiesAsVariant(definition);
    return card;
}

CKtvPokerPlayingCard3D::CKtvPokerPlayingCard3D()
{
    m_strGPUProgram = libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP;
    m_bDepthTestEnabled = true;
    m_color = libzarn::SColor(0xFFFFFFFFu);
    if (libzarn::CBoss* boss = libzarn::CBoss::GetInstance())
        m_pAssets = boss->GetSharedAssetsManager();
    // The highlight vertices must exist before RebuildCardModel runs below, because it ends in
    // RebuildCardHighlightModel, which writes to them by index. That method changes positions
    // only, so the texture coordinates set here last until a highlight texture replaces them.
    m_vecHighlightModel.resize(HIGHLIGHT_VERTICES);
    for (int i = 0; i < HIGHLIGHT_VERTICES; ++i) {
        m_vecHighlightModel[i].unit = 0.0f;
        SetUv(m_vecHighlightModel[i], DEFAULT_UV[i]);
    }
    RebuildCardModel();
}

CKtvPokerPlayingCard3D::~CKtvPokerPlayingCard3D()
{
    // The driver is asked for through the handle and not through the raw pointer, which may
    // outlive the driver. A card that was never rendered has no handle and no buffers.
    libzarn::IVideoDriver* driver = m_spDriverHandle ? m_spDriverHandle->Get() : nullptr;
    if (!driver)
        return;
    // Moving the pointers gives the card's share of each buffer to the driver, so the member
    // destructors have nothing left to release.
    for (std::shared_ptr<libzarn::IGPUBufferObject>* buffer : {&m_spCardBuffer, &m_spHighlightBuffer, &m_spIndexBuffer})
        if (*buffer)
            driver->GarbageGPUBufferObject(std::move(*buffer));
}

std::shared_ptr<libzarn::ITexture> CKtvPokerPlayingCard3D::LookUp(const TKtvString<char>& strName) const
{
    return m_pAssets ? m_pAssets->GetTexture(strName) : nullptr;
}

TKtvString<char> CKtvPokerPlayingCard3D::BackName(const TKtvString<char>& strDeckId) const
{
    TKtvString<char> name;
    // With deck "d1" an empty back id gives "d1/card-back", and the id "red" gives
    // "d1/card-back-red".
    if (m_strCardBackId.empty())
        name.Format("%s/card-back", strDeckId.c_str());
    else
        name.Format("%s/card-back-%s", strDeckId.c_str(), m_strCardBackId.c_str());
    return name;
}

void CKtvPokerPlayingCard3D::AdjustedCorners(libzarn::ITexture& texture, float (&uv)[4][2])
{
    // The unit coordinates are sent through the texture's own adjustment, so a picture inside an
    // atlas yields its region there. The quad's positions are not set, since only the coordinates
    // are read back.
    libzarn::CVertexData2D quad(4, false);
    for (int i = 0; i < 4; ++i)
        quad.SetTxCoordinates(i, DEFAULT_UV[i][0], DEFAULT_UV[i][1]);
    texture.AdjustVertexData(quad, 0, 4, 0);
    for (int i = 0; i < 4; ++i)
        quad.GetTxCoordinates(i, uv[i][0], uv[i][1]);
}

void CKtvPokerPlayingCard3D::RebuildCardModel()
{
    const float w = m_fHalfWidth;
    const float h = m_fHalfHeight;
    const float f = m_fThickness / 2.0f;
    // The overlays lie an eighth of the thickness outside the faces, so that the depth test does
    // not make them flicker against the face beneath. With the default thickness 0.35 the faces
    // are at 0.175 and the overlays at 0.21875.
    const float o = f + m_fThickness / 8.0f;
    // Four vertices per quad, in the order the index table expects. Corners are repeated between
    // quads because each face needs its own texture coordinates. Other methods address the quads
    // by fixed index: 0 front, 4 back, 8 to 23 sides, 24 and 28 overlays.
    m_vecCardModel = {
        Vertex(-w, -h, f),  Vertex(w, -h, f),  Vertex(-w, h, f),  Vertex(w, h, f),   // front
        Vertex(-w, -h, -f), Vertex(w, -h, -f), Vertex(-w, h, -f), Vertex(w, h, -f),  // back
        Vertex(w, -h, f),   Vertex(w, -h, -f), Vertex(w, h, f),   Vertex(w, h, -f),  // right
        Vertex(-w, h, f),   Vertex(w, h, f),   Vertex(-w, h, -f), Vertex(w, h, -f),  // top
        Vertex(-w, -h, -f), Vertex(-w, -h, f), Vertex(-w, h, -f), Vertex(-w, h, f),  // left
        Vertex(-w, -h, -f), Vertex(w, -h, -f), Vertex(-w, -h, f), Vertex(w, -h, f),  // bottom
        Vertex(-w, -h, o),  Vertex(w, -h, o),  Vertex(-w, h, o),  Vertex(w, h, o),   // front overlay
        Vertex(-w, -h, -o), Vertex(w, -h, -o), Vertex(-w, h, -o), Vertex(w, h, -o),  // back overlay
    };
    // Only the front and its overlay get coordinates here; those of any picture set up before are
    // lost with the old vertices.
    for (int i = 0; i < 4; ++i) {
        SetUv(m_vecCardModel[i], DEFAULT_UV[i]);
        SetUv(m_vecCardModel[24 + i], DEFAULT_UV[i]);
    }
    m_bModelChanged = true;
    // White vertices until the next draw colours them by the object's colour and alpha.
    m_fLastAlpha = COLORS_STALE;
    RebuildCardHighlightModel();
}

void CKtvPokerPlayingCard3D::RebuildCardHighlightModel()
{
    // The highlight is larger than the card by the scale factor but lies in the plane of its
    // front. The defaults 32.5 by 45 and 1.2 give half sizes of 39 by 54.
    const float w = m_fHalfWidth * m_fHighlightScaleFactor;
    const float h = m_fHalfHeight * m_fHighlightScaleFactor;
    const float z = m_fThickness / 2.0f;
    const float corners[4][2] = {{-w, -h}, {w, -h}, {-w, h}, {w, h}};
    for (int i = 0; i < HIGHLIGHT_VERTICES; ++i) {
        m_vecHighlightModel[i].x = corners[i][0];
        m_vecHighlightModel[i].y = corners[i][1];
        m_vecHighlightModel[i].z = z;
    }
    m_bHighlightModelChanged = true;
}

void CKtvPokerPlayingCard3D::SetupCardBackTextureCoordinates(libzarn::ITexture& backTexture)
{
    float c[4][2];
    AdjustedCorners(backTexture, c);
    // The back is seen from behind: mirrored horizontally.
    SetUv(m_vecCardModel[4], c[1]);
    // Vertex 5 lies at +x, which is the left edge when the card is seen from behind, so it takes
    // the picture's left corner c[0].
    SetUv(m_vecCardModel[5], c[0]);
    SetUv(m_vecCardModel[6], c[3]);
    SetUv(m_vecCardModel[7], c[2]);
    // The sides sample a tiny square at the back picture's bottom-left corner: the colour of its edge.
    const float s = (c[1][0] - c[2][0]) * 0.003f;
    // The square's side is 0.003 of the picture's width in texture coordinates, and v falls going
    // up from the bottom edge. For a picture filling its whole texture the corners are (0, 1),
    // (0.003, 1), (0, 0.997) and (0.003, 0.997).
    const float side[4][2] = {{c[0][0], c[0][1]}, {c[0][0] + s, c[0][1]}, {c[0][0], c[0][1] - s},
                              {c[0][0] + s, c[0][1] - s}};
    // Vertices 8 to 23 are the four sides. Each quad starts at a multiple of four, so v % 4 is the
    // corner within it.
    for (int v = 8; v < 24; ++v)
        SetUv(m_vecCardModel[v], side[v % 4]);
    m_bModelChanged = true;
}

void CKtvPokerPlayingCard3D::SetupRabbitTextureCoordinates(libzarn::ITexture& rabbitTexture)
{
    // Each overlay's quad in the framework's vertex order: the back one mirrored.
    const int overlays[2][4] = {{24, 25, 26, 27}, {29, 28, 31, 30}};
    for (const auto& order : overlays) {
        libzarn::CVertexData2D quad(4, false);
        for (int i = 0; i < 4; ++i) {
            const SRenderVertexData& vertex = m_vecCardModel[order[i]];
            // Unlike AdjustedCorners, this passes the positions too, so that the texture can move
            // the corners as well as the coordinates.
            quad.SetPosition3D(i, vertex.x, vertex.y, vertex.z);
            quad.SetTxCoordinates(i, DEFAULT_UV[i][0], DEFAULT_UV[i][1]);
        }
        rabbitTexture.AdjustVertexData(quad, 0, 4, 0);
        for (int i = 0; i < 4; ++i) {
            SRenderVertexData& vertex = m_vecCardModel[order[i]];
            // Only x and y are taken back; z stays at the overlay's depth outside the face.
            quad.GetPosition(i, vertex.x, vertex.y);
            quad.GetTxCoordinates(i, vertex.u, vertex.v);
        }
    }
    m_bModelChanged = true;
}

void CKtvPokerPlayingCard3D::SetDeckId(const TKtvString<char>& strDeckId)
{
    if (const std::shared_ptr<libzarn::ITexture> back = LookUp(BackName(strDeckId))) {
        // Starts from fresh vertices, so overlay corners moved for the previous deck's rabbit are
        // not adjusted a second time below.
        RebuildCardModel();
        SetupCardBackTextureCoordinates(*back);
        // Both the texture and the id have to be set before SetFaceId: it returns early without a
        // texture and builds the picture's name from the id.
        m_spDeckTexture = back;
        m_strDeckId = strDeckId;
        // Forced, because the id is unchanged while the rebuild has reset the front's coordinates
        // and the deck is new. If the new deck lacks this face, the id is cleared.
        SetFaceId(m_strFaceId, true);
    } else {
        m_spDeckTexture.reset();
    }
    TKtvString<char> rabbitName;
    rabbitName.Format("%s/rabbit", strDeckId.c_str());
    if (const std::shared_ptr<libzarn::ITexture> rabbit = LookUp(rabbitName)) {
        m_bRabbitMissing = false;
        SetupRabbitTextureCoordinates(*rabbit);
    } else {
        // A deck without a rabbit also switches the overlay off, so it does not reappear by itself
        // when a later deck has one; ShowRabbit must be called again.
        m_bShowRabbit = false;
        m_bRabbitMissing = true;
    }
    m_bModelChanged = true;
    Invalidate(true);
}

void CKtvPokerPlayingCard3D::SetCardBackId(const TKtvString<char>& strCardBackId)
{
    if (strCardBackId == m_strCardBackId)
        return;
    m_strCardBackId = strCardBackId;
    // Without a deck the id is only stored, and SetDeckId picks it up through BackName.
    if (m_strDeckId.empty())
        return;
    // The front may be showing the back picture, so it is looked up again with the new back id
    // even though the face id is the same.
    SetFaceId(m_strFaceId, true);
    if (const std::shared_ptr<libzarn::ITexture> back = LookUp(BackName(m_strDeckId))) {
        SetupCardBackTextureCoordinates(*back);
        // The same atlas; taken so that a card whose old back was unknown is drawn again.
        m_spDeckTexture = back;
        m_bModelChanged = true;
    }
    Invalidate(true);
}

void CKtvPokerPlayingCard3D::SetFaceId(const TKtvString<char>& strFaceId, bool bForce)
{
    // The forced call is for when the id is the same but the deck, the back or the vertices have
    // changed.
    if (!bForce && strFaceId == m_strFaceId)
        return;
    if (!m_spDeckTexture) {
        // Kept for the deck that comes later, which shows it.
        m_strFaceId = strFaceId;
        return;
    }
    std::shared_ptr<libzarn::ITexture> texture;
    if (!strFaceId.empty()) {
        TKtvString<char> name;
        // Deck "d1" and face "As" look up "d1/card-As". If that is not found, the front falls back
        // to the back picture.
        name.Format("%s/card-%s", m_strDeckId.c_str(), strFaceId.c_str());
        texture = LookUp(name);
        if (texture)
            m_strFaceId = strFaceId;
    }
    if (!texture) {
        texture = LookUp(BackName(m_strDeckId));
        // Callers pass m_strFaceId itself as strFaceId, so clearing it also empties the parameter.
        // The name has been built by now, and nothing after this may read strFaceId.
        m_strFaceId.clear();
    }
    if (texture) {
        // If the back picture is missing too, this is skipped and the front keeps the coordinates
        // it had.
        float c[4][2];
        AdjustedCorners(*texture, c);
        for (int i = 0; i < 4; ++i)
            SetUv(m_vecCardModel[i], c[i]);
    }
    m_bModelChanged = true;
    Invalidate(true);
}

void CKtvPokerPlayingCard3D::SetPos3DInDeck(const libzarn::TPoint3D<float>& pos, bool bApply)
{
    // The stored place is separate from the card's current position: without bApply the card stays
    // where it is.
    if (!(pos == m_ptPos3DInDeck))
        m_ptPos3DInDeck = pos;
    if (bApply)
        SetPos3D(pos);
}

void CKtvPokerPlayingCard3D::SetScale3DInDeck(const libzarn::TPoint3D<float>& scale, bool bApply)
{
    if (!(scale == m_ptScale3DInDeck))
        m_ptScale3DInDeck = scale;
    if (bApply)
        SetScale(scale);
}

void CKtvPokerPlayingCard3D::SetSizeIn3DSpace(float fHalfWidth, float fHalfHeight, float fThickness)
{
    if (fHalfWidth == m_fHalfWidth && fHalfHeight == m_fHalfHeight && fThickness == m_fThickness)
        return;
    m_fHalfWidth = fHalfWidth;
    m_fHalfHeight = fHalfHeight;
    m_fThickness = fThickness;
    // The new vertices are needed because the size is baked into their positions, not into the
    // model matrix.
    RebuildCardModel();
    Invalidate(true);
}

void CKtvPokerPlayingCard3D::SetHighlightColor(uint32_t argb)
{
    if (argb == m_uHighlightColor)
        return;
    m_uHighlightColor = argb;
    for (SRenderVertexData& vertex : m_vecHighlightModel)
        Colour(vertex, argb, 1.0f);
    m_bHighlightModelChanged = true;
    // Coloured again by the alpha at the next draw.
    m_fLastAlpha = COLORS_STALE;
    Invalidate(true);
}

void CKtvPokerPlayingCard3D::SetHighlightMovementOffset(const libzarn::TPoint3D<float>& offset)
{
    // Read only when the highlight is switched on, so a change while it is shown takes effect the
    // next time.
    m_ptHighlightOffset = offset;
}

void CKtvPokerPlayingCard3D::ShowCardHighlight(bool bShow)
{
    // A repeated show must stop here; otherwise the already moved position would be saved as the
    // one to return to.
    if (bShow == m_bHighlightShown)
        return;
    if (bShow) {
        // With the card at (10, 20, 0) and an offset of (0, 5, 1), showing moves it to (10, 25, 1)
        // and hiding brings it back to (10, 20, 0). Hiding restores the saved point, so moves made
        // while the highlight is shown are dropped.
        m_ptSavedPos = m_ptPos3D;
        SetPos3D(libzarn::TPoint3D<float>(m_ptPos3D.x + m_ptHighlightOffset.x, m_ptPos3D.y + m_ptHighlightOffset.y,
                                          m_ptPos3D.z + m_ptHighlightOffset.z));
    } else {
        SetPos3D(m_ptSavedPos);
    }
    m_bHighlightShown = bShow;
    Invalidate(true);
}

void CKtvPokerPlayingCard3D::ShowRabbit(bool bShow)
{
    if (bShow == m_bShowRabbit)
        return;
    // The missing flag starts as true and is cleared by SetDeckId, so the overlay cannot be shown
    // before a deck with a rabbit picture is set.
    m_bShowRabbit = m_bRabbitMissing ? false : bShow;
    Invalidate(true);
}

void CKtvPokerPlayingCard3D::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CDisplayObject::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    // The order of the keys matters. The brand comes first so that the deck's lookup already uses
    // it, the size rebuilds the vertices that the deck then fills, the face builds its name from
    // the deck id, and the rabbit is refused until a deck has brought its picture.
    if (const CKtvVariant* v = definition.GetFromMap("brand"); IsString(v))
        SetCardBackId(v->AsString());
    float size[3];
    // The size is taken as a whole or not at all: one number that is not finite leaves all three
    // values as they were.
    if (libzarn::def3d::NumberList(definition.GetFromMap("size3d"), size) && std::isfinite(size[0]) &&
        std::isfinite(size[1]) && std::isfinite(size[2])) {
        m_fHalfWidth = size[0];
        m_fHalfHeight = size[1];
        m_fThickness = size[2];
        RebuildCardModel();
    }
    if (const CKtvVariant* v = definition.GetFromMap("deckId"); IsString(v))
        SetDeckId(v->AsString());
    if (const CKtvVariant* v = definition.GetFromMap("faceId"); IsString(v))
        SetFaceId(v->AsString());
    if (const CKtvVariant* v = definition.GetFromMap("rabbit"); v && v->GetType() == VariantType::BOOL)
        ShowRabbit(v->AsBool());
    // The card's size is final by now, and the highlight's size is computed from it.
    ApplyHighlightDefinition(definition);
}

void CKtvPokerPlayingCard3D::ApplyHighlightDefinition(const CKtvVariant& definition)
{
    if (float factor = 0.0f; FiniteNumber(definition.GetFromMap("highlightTextureScaleFactor"), factor)) {
        m_fHighlightScaleFactor = factor;
        RebuildCardHighlightModel();
    }
    if (const CKtvVariant* v = definition.GetFromMap("textureHighlight"); IsString(v)) {
        // An unknown name also replaces the old texture with none, after which DrawHighlight draws
        // nothing.
        m_spHighlightTexture = LookUp(v->AsString());
        if (m_spHighlightTexture) {
            float c[4][2];
            AdjustedCorners(*m_spHighlightTexture, c);
            for (int i = 0; i < HIGHLIGHT_VERTICES; ++i)
                SetUv(m_vecHighlightModel[i], c[i]);
            m_bHighlightModelChanged = true;
        }
    }
    if (const CKtvVariant* v = definition.GetFromMap("highlightColor"))
        SetHighlightColor(ParseDefinitionFileColorValue(*v).m_uARGB);
    if (const CKtvVariant* v = definition.GetFromMap("highlightMovementOffset");
        v && v->GetType() == VariantType::VECTOR) {
        float offset[3] = {0.0f, 0.0f, 0.0f};
        // Missing or unusable entries stay 0 and entries after the third are ignored: a list
        // holding only 2 gives (2, 0, 0).
        for (size_t i = 0; i < 3 && i < v->GetSize(); ++i)
            FiniteNumber(v->VectorAt(static_cast<int>(i)), offset[i]);
        SetHighlightMovementOffset(libzarn::TPoint3D<float>(offset[0], offset[1], offset[2]));
    }
}

bool CKtvPokerPlayingCard3D::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    const struct {
        const char* pszName;
        float fValue;
    } floats[] = {{"x3dInDeck", m_ptPos3DInDeck.x},     {"y3dInDeck", m_ptPos3DInDeck.y},
                  {"z3dInDeck", m_ptPos3DInDeck.z},     {"xScaleInDeck", m_ptScale3DInDeck.x},
                  {"yScaleInDeck", m_ptScale3DInDeck.y}, {"zScaleInDeck", m_ptScale3DInDeck.z}};
    for (const auto& entry : floats) {
        if (name == entry.pszName) {
            value = CKtvVariant(entry.fValue);
            return true;
        }
    }
    return CDisplayObject::GetPropertyValue(name, value);
}

void CKtvPokerPlayingCard3D::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    // The pointer selects the coordinate to write; null means the name is not handled here.
    float* target = name == "x3dInDeck"   ? &m_ptPos3DInDeck.x
                    : name == "y3dInDeck" ? &m_ptPos3DInDeck.y
                    : name == "z3dInDeck" ? &m_ptPos3DInDeck.z
                                          : nullptr;
    if (!target) {
        CDisplayObject::SetPropertyValue(name, value);
        return;
    }
    // A list or a map leaves the coordinate unchanged; other kinds are converted by AsFloat.
    if (value.GetType() != VariantType::VECTOR && value.GetType() != VariantType::MAP)
        *target = value.AsFloat();
}

const glm::mat4& CKtvPokerPlayingCard3D::GetTransformationMatrix()
{
    // The result is a reference to the cached member, so its contents change with the next
    // recomputation. Whatever moves, turns or scales the card has to set the dirty flag to be seen
    // here.
    if (!m_bTransformationDirty)
        return m_matTransformation;
    m_bTransformationDirty = false;
    m_matTransformation = libzarn::def3d::ModelMatrix(
        glm::vec3(m_ptPos3D.x, m_ptPos3D.y, m_ptPos3D.z), m_fRotationRadians, m_fRotationYDegrees, m_fRotationXDegrees,
        glm::vec3(m_ptScale.x, m_ptScale.y, m_ptScale.z), glm::vec3(0.0f));
    return m_matTransformation;
}

// The box takes the display object's colour and the highlight its own, both scaled by the same
// alpha. Remembering alpha and colour lets Render skip this while neither changes.
void CKtvPokerPlayingCard3D::ApplyModelColors(float fAlpha)
{
    for (SRenderVertexData& vertex : m_vecCardModel)
        Colour(vertex, m_color.m_uARGB, fAlpha);
    for (SRenderVertexData& vertex : m_vecHighlightModel)
        Colour(vertex, m_uHighlightColor, fAlpha);
    m_bModelChanged = true;
    m_bHighlightModelChanged = true;
    m_fLastAlpha = fAlpha;
    m_uLastColor = m_color.m_uARGB;
}

bool CKtvPokerPlayingCard3D::BindVertices(std::shared_ptr<libzarn::IGPUBufferObject>& spBuffer,
                                          const std::vector<SRenderVertexData>& vecVertices)
{
    // A length in bytes. The buffer is created for the first call's length and refilled later with
    // the same one, which holds because the models keep their 32 and 4 vertices.
    const int length = static_cast<int>(vecVertices.size() * sizeof(SRenderVertexData));
    if (!spBuffer) {
        spBuffer = m_pDriver->CreateGPUBufferObject(const_cast<SRenderVertexData*>(vecVertices.data()),
                                                    libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                    libzarn::IGPUBufferObject::BUFFER_USAGE_DYNAMIC, length,
                                                    SRenderVertexData::STRIDE, 0);
    }
    if (!spBuffer)
        return false;
    // One buffer for the card's life, filled at each draw: tweens change the colours every frame, and a buffer per
    // change would only feed the driver's deferred release.
    spBuffer->Bind();
    // The buffer stays bound on success, as the attribute setup and the draw call need it; the
    // caller unbinds it.
    spBuffer->SetData(vecVertices.data(), length);
    return true;
}

// Expects the program in use and the vertex buffer bound, because the attribute offsets count
// bytes from the start of that buffer.
void CKtvPokerPlayingCard3D::SetAttributesAndMatrices(libzarn::CRenderSupport& support, libzarn::ITexture& texture)
{
    libzarn::IGPUProgram& program = *m_pProgram;
    const int stride = SRenderVertexData::STRIDE;
    program.SetVertexAttribArray("a_position", 3, ATTRIBUTE_FLOAT, false, stride, Offset(0));
    program.SetVertexAttribArray("a_color", 4, ATTRIBUTE_FLOAT, false, stride, Offset(SRenderVertexData::COLOR_OFFSET));
    program.SetVertexAttribArray("a_texCoord", 2, ATTRIBUTE_FLOAT, false, stride,
                                 Offset(SRenderVertexData::TEX_COORD_OFFSET));
    program.SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, &GetTransformationMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, &support.GetCameraMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, &support.GetProjectionMatrix()[0][0]);
    m_pDriver->SetActiveTexture(texture.GetDeviceTextureID(), 0);
    // The sampler reads texture unit 0, the unit the texture was just bound to.
    const int units[1] = {0};
    program.SetUniformiArrayPointer("ZRC_Texture", 1, units);
    program.Commit();
}

void CKtvPokerPlayingCard3D::DrawCard(libzarn::CRenderSupport& support)
{
    // The early returns come before any change of driver state, so there is nothing to restore on
    // these paths.
    if (!m_spDeckTexture || !m_spDeckTexture->IsValid())
        return;
    if (!m_spIndexBuffer) {
        m_spIndexBuffer = m_pDriver->CreateGPUBufferObject(
            const_cast<uint16_t*>(ms_vecCardIndicies), libzarn::IGPUBufferObject::BUFFER_TYPE_INDEX,
            libzarn::IGPUBufferObject::BUFFER_USAGE_STATIC, static_cast<int>(sizeof(ms_vecCardIndicies)),
            static_cast<unsigned int>(sizeof(uint16_t)), 0);
    }
    if (!m_spIndexBuffer)
        return;
    // The depth test and cull settings are saved here and put back at the end, also when the
    // vertices could not be bound, so objects drawn later find them as they were.
    const bool bSavedDepthTest = m_pDriver->IsDepthTestEnabled();
    if (bSavedDepthTest != m_bDepthTestEnabled)
        m_pDriver->EnableDepthTest(m_bDepthTestEnabled);
    // Only the faces turned to the viewer are drawn (the model's outer faces wind counter-clockwise seen from
    // outside), whatever the objects drawn before left set.
    const libzarn::IVideoDriver::eCullMode savedCull = m_pDriver->GetCullMode();
    const bool bSavedFront = m_pDriver->GetFrontCounterClockwise();
    m_pDriver->SetCullMode(libzarn::IVideoDriver::CULL_MODE_BACK, true);
    m_pProgram->Use();
    if (BindVertices(m_spCardBuffer, m_vecCardModel)) {
        m_bModelChanged = false;
        m_spIndexBuffer->Bind();
        m_pDriver->SetBlending(m_blendFunc);
        SetAttributesAndMatrices(support, *m_spDeckTexture);
        // The overlays' 12 indices come last in the table, so drawing 36 instead of 48 leaves them
        // out. The null pointer means offset zero in the bound index buffer.
        m_pDriver->DrawTriangleElements(m_bShowRabbit ? INDICES_WITH_RABBIT : INDICES_WITHOUT_RABBIT,
                                        static_cast<unsigned short*>(nullptr));
        m_spIndexBuffer->Unbind();
        m_spCardBuffer->Unbind();
        m_pDriver->SetActiveTexture(static_cast<void*>(nullptr), 0);
        support.IncreaseDrawCount(1);
    }
    m_pProgram->Cancel();
    m_pDriver->SetCullMode(savedCull, bSavedFront);
    if (bSavedDepthTest != m_bDepthTestEnabled)
        m_pDriver->EnableDepthTest(bSavedDepthTest);
}

void CKtvPokerPlayingCard3D::DrawHighlight(libzarn::CRenderSupport& support)
{
    if (!m_spHighlightTexture || !m_spHighlightTexture->IsValid())
        return;
    if (!m_bHighlightShown)
        return;
    // The highlight is one ordinary quad, so it borrows the render support's index buffer instead
    // of owning one; six indices cover its four vertices.
    support.InitializeIndexBuffer();
    const std::shared_ptr<libzarn::IGPUBufferObject> indices = support.GetGPUIndexBuffer();
    if (!indices)
        return;
    const bool bSavedDepthTest = m_pDriver->IsDepthTestEnabled();
    // The highlight shares the plane of the card's front, where a depth test would give an
    // unstable result. Without the test it is drawn over the card, which Render has drawn just
    // before.
    if (bSavedDepthTest)
        m_pDriver->EnableDepthTest(false);
    m_pProgram->Use();
    if (BindVertices(m_spHighlightBuffer, m_vecHighlightModel)) {
        m_bHighlightModelChanged = false;
        indices->Bind();
    m_pDriver->SetBlending(m_blendFunc);
        SetAttributesAndMatrices(support, *m_spHighlightTexture);
        m_pDriver->DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
        indices->Unbind();
        m_spHighlightBuffer->Unbind();
        m_pDriver->SetActiveTexture(static_cast<void*>(nullptr), 0);
        support.IncreaseDrawCount(1);
    }
    m_pProgram->Cancel();
    if (bSavedDepthTest)
        m_pDriver->EnableDepthTest(true);
}

void CKtvPokerPlayingCard3D::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!support || !m_pStage || !m_pStage->IsDisabledStageLayoutMode())
        return;
    // Quads batched so far are drawn first, so that they stay beneath this card and are not
    // affected by its state changes.
    support->FinishQuadBatch();
    // The driver is taken once and kept, with a handle that later tells the destructor whether it
    // still lives. The buffers belong to this driver.
    if (!m_pDriver) {
        m_pDriver = support->GetVideoDriver();
        m_spDriverHandle = libzarn::CVideoDriverHandle::Of(m_pDriver);
    }
    if (!m_pDriver)
        return;
    // The program is cached after the first success; a failed lookup is tried again at the next
    // draw.
    if (!m_pProgram)
        m_pProgram = m_pDriver->GetGPUProgram(m_strGPUProgram);
    if (!m_pProgram)
        return;
    const float alpha = parentAlpha * m_fAlpha;
    // A parent alpha of 0.5 and an own alpha of 0.8 give 0.4. Rebuilding the model sets the last
    // alpha to -1, so new vertices are coloured here even if the alpha has not changed.
    if (alpha != m_fLastAlpha || m_color.m_uARGB != m_uLastColor)
        ApplyModelColors(alpha);
    DrawCard(*support);
    DrawHighlight(*support);
}
