/*
 * Draws a button from a container holding an image and a text field, and restyles them as its
 * state changes. Setters store a texture, factor, colour or flag and then call UpdateState, which
 * works out the whole look afresh from the enabled, down, over and selected flags and hands it to
 * the children. The container carries offset, scale and alpha; the image carries texture, scale
 * area and tint. A definition map takes the same path: its keys go to the setters or are sorted
 * into smaller maps for the image and the text field. Buttons come from Create, since the
 * container can only be attached once the button is owned.
 */
#include "framework/displayobj/controls/CButton.h"

#include <cmath>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/render/ITexture.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindowsHost.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Keeps a stage locked for the length of a scope, so the matching Unlock runs on whichever way the
// scope is left. A null stage is accepted and does nothing, which covers a button that is not on a
// stage.
class CStageLockScope {
public:
    explicit CStageLockScope(IStage* stage) : m_pStage(stage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CStageLockScope()
    {
        if (m_pStage)
            m_pStage->Unlock();
    }
    // A copy would unlock the same stage a second time for a single Lock.
    CStageLockScope(const CStageLockScope&) = delete;
    CStageLockScope& operator=(const CStageLockScope&) = delete;

private:
    // Not owned: the stage must outlive the scope.
    IStage* m_pStage;
};

// An area with an edge before its opposite counts as not set. Zero width or height is not
// inverted: (0,0,0,0) is taken as a real area, (0,0,-1,-1) is not.
bool IsInverted(const TRect<int>& area)
{
    return area.right < area.left || area.bottom < area.top;
}

// Changes a copy of the object's layout params and gives it back through the setter, leaving the
// other params as they were. The object must already have layout params.
void MatchParent(IDisplayObject& object)
{
    CLayoutParams params = *object.GetLayoutParams();
    params.m_nWidth = CLayoutParams::MATCH_PARENT;
    params.m_nHeight = CLayoutParams::MATCH_PARENT;
    object.SetLayoutParams(params);
}

} // namespace

CButton::CButton()
{
    m_bTouchable = true;
    m_eCursorType = APP_CURSOR_HAND;
    m_color = SColor(0xFFFFFFFFu);
    m_vertexData.SetUniformColor(m_color);
    m_strGPUProgram = LIBZARNELO_SHADER_NAME_SPRITE2D;

    // Each child may fail to be created, and without a container there is no image or text field
    // either. That is why the other methods test these pointers before use.
    m_spContainer = CDisplayObject::Create();
    if (!m_spContainer)
        return;
    m_spImage = CImage::Create();
    if (m_spImage)
        m_spContainer->AddChild(m_spImage, true);
    m_spTextField = CTextField::Create();
    if (m_spTextField)
        m_spContainer->AddChild(m_spTextField, true);
    MatchParent(*m_spContainer);
    if (m_spImage)
        MatchParent(*m_spImage);
    if (m_spTextField)
        MatchParent(*m_spTextField);
}

std::shared_ptr<CButton> CButton::Create()
{
    // The non-throwing new turns a failed allocation into an empty pointer, which CreateWithInit
    // passes on to its caller.
    CButton* button = new (std::nothrow) CButton();
    if (!button)
        return {};
    std::shared_ptr<CButton> shared(button);
    // The container is added once the button is owned, so that it can take the button as parent.
    if (shared->m_spContainer)
        shared->AddChild(shared->m_spContainer, true);
    return shared;
}

// A definition that is not a map is ignored and gives a button with the constructor's defaults.
std::shared_ptr<IDisplayObject> CButton::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CButton> button = Create();
    if (button && definition.GetType() == VariantType::MAP)
        button->SetPropertiesAsVariant(definition);
    return button;
}

CButton::~CButton() = default;

// ---- Textures, factors and colours ----

void CButton::SetStateTexture(eState state, const std::shared_ptr<ITexture>& texture)
{
    // Setting the texture already held does nothing. A null texture gets past this test even when
    // the slot is empty, so clearing a state runs UpdateState each time.
    if (m_spTextures[state] && m_spTextures[state] == texture)
        return;
    m_spTextures[state] = texture;
    UpdateState();
}

// With no windows host or no assets manager the state keeps the texture it had. Otherwise the
// lookup's result is stored as it is, so a null result empties the slot.
void CButton::SetStateTextureByName(eState state, const TKtvString<char>& name)
{
    IWindowsHost* host = IWindowsHost::Get();
    CAssetsManager* assets = host ? host->GetSharedAssetsManager() : nullptr;
    if (assets)
        SetStateTexture(state, assets->GetTexture(name));
}

void CButton::SetUpStateTexture(const std::shared_ptr<ITexture>& t) { SetStateTexture(STATE_UP, t); }
void CButton::SetUpStateTexture(const TKtvString<char>& n) { SetStateTextureByName(STATE_UP, n); }
void CButton::SetDownStateTexture(const std::shared_ptr<ITexture>& t) { SetStateTexture(STATE_DOWN, t); }
void CButton::SetDownStateTexture(const TKtvString<char>& n) { SetStateTextureByName(STATE_DOWN, n); }
void CButton::SetDisabledStateTexture(const std::shared_ptr<ITexture>& t) { SetStateTexture(STATE_DISABLED, t); }
void CButton::SetDisabledStateTexture(const TKtvString<char>& n) { SetStateTextureByName(STATE_DISABLED, n); }
void CButton::SetOverStateTexture(const std::shared_ptr<ITexture>& t) { SetStateTexture(STATE_OVER, t); }
void CButton::SetOverStateTexture(const TKtvString<char>& n) { SetStateTextureByName(STATE_OVER, n); }
void CButton::SetUpSelectedStateTexture(const std::shared_ptr<ITexture>& t) { SetStateTexture(STATE_UP_SELECTED, t); }
void CButton::SetUpSelectedStateTexture(const TKtvString<char>& n) { SetStateTextureByName(STATE_UP_SELECTED, n); }
void CButton::SetOverSelectedStateTexture(const std::shared_ptr<ITexture>& t)
{
    SetStateTexture(STATE_OVER_SELECTED, t);
}
void CButton::SetOverSelectedStateTexture(const TKtvString<char>& n) { SetStateTextureByName(STATE_OVER_SELECTED, n); }

void CButton::SetFloat(float& field, float value)
{
    // Exact comparison is enough to skip a repeated value. NaN differs even from itself, so it is
    // stored and refreshed each time; UpdateState turns the offsets it would give into 0.
    if (field == value)
        return;
    field = value;
    UpdateState();
}

void CButton::SetDisabledStateAlpha(float alpha) { SetFloat(m_fDisabledAlpha, alpha); }
void CButton::SetDownStateScaleFactor(float scale) { SetFloat(m_fDownScale, scale); }
void CButton::SetDownStateAlpha(float alpha) { SetFloat(m_fDownAlpha, alpha); }
void CButton::SetOverStateScaleFactor(float scale) { SetFloat(m_fOverScale, scale); }

void CButton::SetStateColor(SColor& field, const SColor& color)
{
    if (field == color)
        return;
    field = color;
    UpdateState();
}

// The state colour setters touch the unselected colours only: m_clrSelectedDown and
// m_clrSelectedOver keep their values, so a selected button that is down or over looks the same
// after the call.
void CButton::SetDownStateColor(const SColor& c) { SetStateColor(m_clrDown, c); }
// The integer overloads force the alpha byte to full: 0x0000FF00 is stored as 0xFF00FF00. A
// translucent state colour has to come in as an SColor.
void CButton::SetDownStateColor(unsigned int argb) { SetStateColor(m_clrDown, SColor(argb | 0xFF000000u)); }
void CButton::SetOverStateColor(const SColor& c) { SetStateColor(m_clrOver, c); }
void CButton::SetOverStateColor(unsigned int argb) { SetStateColor(m_clrOver, SColor(argb | 0xFF000000u)); }
void CButton::SetDisabledStateColor(const SColor& c) { SetStateColor(m_clrDisabled, c); }
void CButton::SetDisabledStateColor(unsigned int argb) { SetStateColor(m_clrDisabled, SColor(argb | 0xFF000000u)); }

// Sounds have no part in the look, so unlike the other state setters this one does not call
// UpdateState.
void CButton::SetDownStateSoundID(const TKtvString<char>& id)
{
    if (id != m_strDownSoundId)
        m_strDownSoundId = id;
}

void CButton::SetUpStateSoundID(const TKtvString<char>& id)
{
    if (id != m_strUpSoundId)
        m_strUpSoundId = id;
}

// ---- The look ----

void CButton::UpdateState()
{
    // Covers the whole update, so the changes to the children and the final Invalidate all happen
    // under one stage lock.
    CStageLockScope lock(m_pStage);
    const bool selected = GetSelectedState();
    const int pl = m_nPaddingLeft;
    const int pt = m_nPaddingTop;
    if (m_spContainer) {
        m_spContainer->SetPos(pl, pt);
        m_spContainer->SetScale(1.0f);
        m_spContainer->SetAlpha(1.0f);
    }
    auto* image = m_spImage ? static_cast<IImage*>(m_spImage->QueryInterface(DISPLAY_OBJECT_INTERFACE_IMAGE)) : nullptr;
    // Read before the new texture is set; the layout test further down needs the old one to
    // compare with.
    const std::shared_ptr<ITexture> previous = image ? image->GetTexture() : nullptr;

    // Selected falls back to the up state, and does so separately for the texture and for the
    // area: a selected button without a texture of its own shows the up texture, but still uses
    // the selected area unless that one is inverted.
    std::shared_ptr<ITexture> texture =
        selected && m_spTextures[STATE_UP_SELECTED] ? m_spTextures[STATE_UP_SELECTED] : m_spTextures[STATE_UP];
    TRect<int> area = selected && !IsInverted(m_rcScaleAreas[STATE_UP_SELECTED]) ? m_rcScaleAreas[STATE_UP_SELECTED]
                                                                                 : m_rcScaleAreas[STATE_UP];
    // The first match wins: disabled, then down, then over. A state without a texture falls
    // through to the next test, so a button held down with no down texture shows the over texture
    // while m_bOver is set. The scale and tint chosen below do not depend on textures and remain
    // those of the down state.
    if (!m_bEnabled && m_spTextures[STATE_DISABLED]) {
        texture = m_spTextures[STATE_DISABLED];
        area = m_rcScaleAreas[STATE_DISABLED];
    } else if (m_bDown && m_spTextures[STATE_DOWN]) {
        texture = m_spTextures[STATE_DOWN];
        area = m_rcScaleAreas[STATE_DOWN];
    } else if (m_bOver) {
        const eState over = selected ? STATE_OVER_SELECTED : STATE_OVER;
        if (m_spTextures[over]) {
            texture = m_spTextures[over];
            area = m_rcScaleAreas[over];
        }
    }
    if (image) {
        if (texture)
            image->SetTexture(texture);
        else
            image->ClearTexture();
        // Every new texture drops the image's scale area, so the state's own is given again.
        image->SetScaleArea(area);
    }
    m_rcShownScaleArea = area;

    if (m_spTextField) {
        SColor text = m_clrTextNormal;
        if (m_bEnabled && m_bOver && m_bHasTextOver)
            text = m_clrTextOver;
        else if (m_bEnabled)
            text = m_bHasTextSelected ? m_clrTextSelected : m_clrTextNormal;
        else if (m_bHasTextDisabled)
            text = m_clrTextDisabled;
        m_spTextField->SetColor(text);
    }
    // Off a stage, or on one with layout mode disabled, the button takes its size from the image
    // here, and the text field follows it. The qualified call stays with this class's SetSize even
    // if a derived class overrides it.
    if (texture && m_spImage && (!m_pStage || m_pStage->IsDisabledStageLayoutMode())) {
        CButton::SetSize(m_spImage->GetSize());
        if (m_spTextField)
            m_spTextField->SetSize(m_size);
    }
    // Only a swap between two different textures asks for a new layout here; a first texture or a
    // cleared one does not.
    if (previous && texture && previous != texture)
        RequestLayout();

    float s = 1.0f;
    float a = 1.0f;
    int px = pl;
    int py = pt;
    SColor c = m_color;
    const float w = m_spImage ? static_cast<float>(m_spImage->GetWidth()) : 0.0f;
    const float h = m_spImage ? static_cast<float>(m_spImage->GetHeight()) : 0.0f;
    // Makes an offset fit for the cast to int, which is undefined for values out of range: NaN and
    // infinities become 0, the rest is limited to plus or minus 1e9.
    auto saturate = [](float v) {
        if (!std::isfinite(v))
            return 0;
        return static_cast<int>(std::fmax(std::fmin(v, 1.0e9f), -1.0e9f));
    };
    // Scaling is balanced by moving the container half the size lost, on top of the padding, so
    // the content stays centred. With width 50 and scale 0.5 the shift is 50 * 0.25 = 12.5; the
    // down state rounds it half up to 13, while the over state below lets the cast truncate it to
    // 12. A scale above 1 gives a negative shift.
    if (m_bEnabled && m_bDown) {
        a = m_fDownAlpha;
        s = m_fDownScale;
        px = pl + saturate(std::floor(w * ((1.0f - s) * 0.5f) + 0.5f));
        py = pt + saturate(std::floor(h * ((1.0f - s) * 0.5f) + 0.5f));
        c = selected ? m_clrSelectedDown : m_clrDown;
    } else if (m_bEnabled && m_bOver) {
        s = m_fOverScale;
        px = pl + saturate(w * ((1.0f - s) * 0.5f));
        py = pt + saturate(h * ((1.0f - s) * 0.5f));
        c = selected ? m_clrSelectedOver : m_clrOver;
    } else if (m_bEnabled) {
        if (selected)
            c = m_clrSelected;
    } else {
        // Disabled has one colour for both cases: being selected changes nothing in the tint here.
        a = m_fDisabledAlpha;
        c = m_clrDisabled;
    }
    if (m_spContainer) {
        m_spContainer->SetPos(px, py);
        m_spContainer->SetAlpha(a);
        m_spContainer->SetScale(TPoint3D<float>(s, s, 1.0f));
    }
    if (m_spImage)
        m_spImage->SetColor(c);
    Invalidate(true);
}

// ---- Sizes and flags ----

void CButton::SetSize(const TSize<int>& size)
{
    // UpdateState sets the size again on its refreshes, so an unchanged size stops here and does
    // not reach the base class. The three setters below do the same.
    if (size != m_size)
        CLayoutBase::SetSize(size);
}

void CButton::SetSize(int width, int height)
{
    if (TSize<int>(width, height) != m_size)
        CLayoutBase::SetSize(width, height);
}

void CButton::SetWidth(int width)
{
    if (width != m_size.width)
        CLayoutBase::SetWidth(width);
}

void CButton::SetHeight(int height)
{
    if (height != m_size.height)
        CLayoutBase::SetHeight(height);
}

// Defines a setter that applies a size limit to the button itself and to both children, so that
// all three work under the same limits. Params and Args carry their own parentheses, which lets
// one macro serve the one- and two-argument overloads.
#define KTV_BUTTON_FORWARD(Name, Params, Args)                                                                      \
    void CButton::Name Params                                                                                      \
    {                                                                                                              \
        CLayoutBase::Name Args;                                                                                    \
        if (m_spImage)                                                                                             \
            m_spImage->Name Args;                                                                                  \
        if (m_spTextField)                                                                                         \
            m_spTextField->Name Args;                                                                              \
    }
KTV_BUTTON_FORWARD(SetMinimumSize, (const TSize<int>& size), (size))
KTV_BUTTON_FORWARD(SetMinimumSize, (int width, int height), (width, height))
KTV_BUTTON_FORWARD(SetMinimumWidth, (int width), (width))
KTV_BUTTON_FORWARD(SetMinimumHeight, (int height), (height))
KTV_BUTTON_FORWARD(SetMaximumSize, (const TSize<int>& size), (size))
KTV_BUTTON_FORWARD(SetMaximumSize, (int width, int height), (width, height))
KTV_BUTTON_FORWARD(SetMaximumWidth, (int width), (width))
KTV_BUTTON_FORWARD(SetMaximumHeight, (int height), (height))
#undef KTV_BUTTON_FORWARD

void CButton::SetVisible(bool visible)
{
    // A button hidden in the middle of a press must not come back looking pressed, so the
    // interaction flags are dropped first. UpdateState comes last, to read the flags after the
    // base class has taken the change. SetTouchable and SetEnabled follow the same order.
    if (!visible)
        m_bPressed = m_bDown = m_bOver = false;
    CLayoutBase::SetVisible(visible);
    UpdateState();
}

void CButton::SetTouchable(bool touchable)
{
    if (!touchable)
        m_bPressed = m_bDown = m_bOver = false;
    CLayoutBase::SetTouchable(touchable);
    UpdateState();
}

void CButton::SetEnabled(bool enabled)
{
    if (!enabled)
        m_bPressed = m_bDown = m_bOver = false;
    CLayoutBase::SetEnabled(enabled);
    UpdateState();
}

void CButton::SetSelectedState(bool selected)
{
    CLayoutBase::SetSelectedState(selected);
    UpdateState();
}

// The stored cursor shows only while the button can be used; a disabled or untouchable one gives
// the plain arrow, and m_eCursorType is kept for later.
eAppCursor CButton::GetCursorType() const
{
    return m_bEnabled && m_bTouchable ? m_eCursorType : APP_CURSOR_ARROW;
}

// Image and text requests are answered by the children, so a caller can treat the button as an
// image or a text field directly. The pointer returned is not owned and is null when that child
// does not exist.
void* CButton::QueryInterface(eDisplayObjectInterfaces id)
{
    switch (id) {
    case DISPLAY_OBJECT_INTERFACE_IMAGE:
        return m_spImage ? m_spImage->QueryInterface(id) : nullptr;
    case DISPLAY_OBJECT_INTERFACE_TEXT_FIELD:
        return m_spTextField ? m_spTextField->QueryInterface(id) : nullptr;
    case DISPLAY_OBJECT_INTERFACE_BUTTON:
        // The cast matters because the result travels as void*: the caller must cast it back to
        // exactly IButtonObject*, and with several bases that address can differ from this.
        return static_cast<IButtonObject*>(this);
    default:
        return CQuad::QueryInterface(id);
    }
}

void CButton::Render(CRenderSupport* support, float parentAlpha)
{
    CLayoutBase::Render(support, parentAlpha);
}

// ---- Definitions ----

void CButton::SetPropertiesAsVariant(const CKtvVariant& d)
{
    // The base class goes first, so that ApplyStateColourKeys below starts from m_color as the
    // base class leaves it.
    CLayoutBase::SetPropertiesAsVariant(d);
    if (d.GetType() != VariantType::MAP)
        return;
    struct STextureKey {
        const char* key;
        // The member's type selects the overload that takes a name, as each texture setter also
        // has one taking a texture.
        void (CButton::*setter)(const TKtvString<char>&);
    };
    const STextureKey textures[] = {
        {"texture", &CButton::SetUpStateTexture},
        {"texture_down", &CButton::SetDownStateTexture},
        {"texture_disabled", &CButton::SetDisabledStateTexture},
        {"texture_over", &CButton::SetOverStateTexture},
        {"texture_selected", &CButton::SetUpSelectedStateTexture},
        {"texture_selected_over", &CButton::SetOverSelectedStateTexture},
    };
    for (const STextureKey& t : textures)
        if (const CKtvVariant* v = d.GetFromMap(t.key))
            (this->*t.setter)(v->AsString());
    struct SFloatKey {
        const char* key;
        void (CButton::*setter)(float);
    };
    const SFloatKey floats[] = {
        {"alpha_disabled", &CButton::SetDisabledStateAlpha},
        {"downstate_scale", &CButton::SetDownStateScaleFactor},
        {"downstate_alpha", &CButton::SetDownStateAlpha},
        {"overstate_scale", &CButton::SetOverStateScaleFactor},
    };
    for (const SFloatKey& f : floats)
        if (const CKtvVariant* v = d.GetFromMap(f.key))
            (this->*f.setter)(v->AsFloat());
    if (const CKtvVariant* v = d.GetFromMap("down_soundid"); v && v->GetType() == VariantType::STRING)
        SetDownStateSoundID(v->AsString());
    if (const CKtvVariant* v = d.GetFromMap("up_soundid"); v && v->GetType() == VariantType::STRING)
        SetUpStateSoundID(v->AsString());
    // Must be read before the two Apply calls for image and text: it decides which of the children
    // receives the layout size keys.
    if (const CKtvVariant* v = d.GetFromMap("textFieldMasterOnMeasure"))
        m_bTextLeadsMeasure = v->AsBool();

    // Gathers the changes that were stored without going through a setter, so that they share one
    // UpdateState at the end.
    bool refresh = false;
    ApplyImageDefinition(d, refresh);
    ApplyStateColourKeys(d);
    ApplyTextDefinition(d);

    struct STextColourKey {
        const char* key;
        SColor* colour;
        bool* flag;
    };
    const STextColourKey textColours[] = {
        {"text_color_disabled", &m_clrTextDisabled, &m_bHasTextDisabled},
        {"text_color_over", &m_clrTextOver, &m_bHasTextOver},
        {"text_color_selected", &m_clrTextSelected, &m_bHasTextSelected},
    };
    // The flag records that a colour was given. It is not cleared when the key is absent, so a
    // later definition without the key leaves the earlier text colour in force.
    for (const STextColourKey& k : textColours) {
        if (const CKtvVariant* v = d.GetFromMap(k.key)) {
            *k.colour = ParseDefinitionFileColorValue(*v);
            *k.flag = true;
            refresh = true;
        }
    }
    if (refresh)
        UpdateState();
    // Extra objects are built into the container, not the button, so they move, scale and fade
    // with the image and text. Anything but a non-empty list is ignored.
    if (const CKtvVariant* v = d.GetFromMap("overlay");
        v && v->GetType() == VariantType::VECTOR && v->GetSize() > 0 && m_spContainer) {
        CBoss* boss = CBoss::GetInstance();
        if (CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr)
            creator->CreateStuctureFromDefFile(m_spContainer.get(), *v);
    }
}

// Builds a map of just the keys meant for the image, so the button's other keys do not reach it.
// The entries of "propsImgObj" are passed on under their own names, which gives access to image
// properties that have no button key.
void CButton::ApplyImageDefinition(const CKtvVariant& d, bool& refresh)
{
    if (!m_spImage)
        return;
    CKtvVariant image;
    image.Reset(VariantType::MAP);
    for (const char* key : {"adjustViewBounds", "scaletype", "scale_area", "active_area"})
        if (const CKtvVariant* v = d.GetFromMap(key))
            image.AddToMap(key, *v);
    if (const CKtvVariant* props = d.GetFromMap("propsImgObj"); props && props->GetType() == VariantType::MAP)
        for (const auto& [key, value] : props->AsMap())
            if (value)
                image.AddToMap(key.c_str(), *value);
    // The image gets the layout size only if the definition names a texture and the text does not
    // lead the measuring; in the latter case ApplyTextDefinition hands the size to the text field.
    if (d.KeyExists("texture") && !m_bTextLeadsMeasure)
        for (const char* key : {"layout_size", "layout_width", "layout_height"})
            if (const CKtvVariant* v = d.GetFromMap(key))
                image.AddToMap(key, *v);
    m_spImage->SetPropertiesAsVariant(image);
    // The button needs its own copy of the area because UpdateState gives the image the state's
    // area again after each texture. The list holds x, y, width and height, stored as edges: 10,
    // 10, 20, 30 becomes (10, 10, 30, 40), the same for all states. A list of another length is
    // not stored here.
    if (const CKtvVariant* area = d.GetFromMap("scale_area");
        area && area->GetType() == VariantType::VECTOR && area->GetSize() == 4) {
        int n[4] = {};
        for (size_t i = 0; i < 4; ++i) {
            // A list or map in place of a number counts as 0, as a missing one does.
            const CKtvVariant* value = area->AsVector()[i].get();
            const bool number = value && value->GetType() != VariantType::VECTOR && value->GetType() != VariantType::MAP;
            n[i] = number ? static_cast<int>(value->AsInt64()) : 0;
        }
        for (TRect<int>& r : m_rcScaleAreas)
            r = TRect<int>(n[0], n[1], n[0] + n[2], n[1] + n[3]);
        refresh = true;
    }
}

void CButton::ApplyStateColourKeys(const CKtvVariant& d)
{
    // All state colours start again from m_color, so a definition without these keys undoes state
    // colours set earlier.
    m_clrDown = m_clrSelectedDown = m_clrOver = m_clrSelectedOver = m_clrDisabled = m_clrSelected = m_color;
    auto colour = [&](const char* key, std::initializer_list<SColor*> targets) {
        if (const CKtvVariant* v = d.GetFromMap(key)) {
            const SColor parsed = ParseDefinitionFileColorValue(*v);
            for (SColor* t : targets)
                *t = parsed;
        }
    };
    // The order is the rule: a later key overwrites what an earlier one stored. With "color_over"
    // red and "color_selected" blue, over is red while selected, selected down and selected over
    // are blue; adding "color_selected_over" then changes only the last. For the same reason
    // "downstate_color" wins over "color_down".
    colour("color_down", {&m_clrDown});
    colour("downstate_color", {&m_clrDown});
    colour("color_over", {&m_clrOver, &m_clrSelectedOver});
    colour("overstate_color", {&m_clrOver, &m_clrSelectedOver});
    colour("color_disabled", {&m_clrDisabled});
    colour("disabledstate_color", {&m_clrDisabled});
    colour("color_selected", {&m_clrSelected, &m_clrSelectedDown, &m_clrSelectedOver});
    colour("color_selected_down", {&m_clrSelectedDown});
    colour("color_selected_over", {&m_clrSelectedOver});
}

// Translates the button's text keys into the names the text field uses, for example "textFilter"
// into "filter", and passes on only those present.
void CButton::ApplyTextDefinition(const CKtvVariant& d)
{
    if (!m_spTextField)
        return;
    CKtvVariant text;
    text.Reset(VariantType::MAP);
    auto copy = [&](const char* from, const char* to) {
        if (const CKtvVariant* v = d.GetFromMap(from))
            text.AddToMap(to, *v);
    };
    for (const char* key : {"text", "align", "font", "font_size", "autoscale", "uppercase", "bold", "italic", "border"})
        copy(key, key);
    if (const CKtvVariant* v = d.GetFromMap("text_color")) {
        text.AddToMap("color", *v);
        // Kept in the button as well, since UpdateState sets the text field's colour on each
        // refresh and would otherwise replace this one.
        m_clrTextNormal = ParseDefinitionFileColorValue(*v);
    }
    copy("langid_text", "langid_text");
    copy("wordwrap", "wordwrap");
    copy("textFilter", "filter");
    copy("textFilterData", "filter_data");
    copy("textExactBounds", "exactBounds");
    copy("textLineSpacing", "lineSpacing");
    copy("textSmoothing", "smoothing");
    copy("textMipmaps", "mipmaps");
    if (const CKtvVariant* props = d.GetFromMap("propsTextObj"); props && props->GetType() == VariantType::MAP)
        for (const auto& [key, value] : props->AsMap())
            if (value)
                text.AddToMap(key.c_str(), *value);
    // Runs after "propsTextObj" has been copied, so a layout size given there takes precedence
    // over the button's own key.
    if (m_bTextLeadsMeasure)
        for (const char* key : {"layout_size", "layout_width", "layout_height"})
            if (const CKtvVariant* v = d.GetFromMap(key); v && !text.KeyExists(key))
                text.AddToMap(key, *v);
    m_spTextField->SetPropertiesAsVariant(text);
}

} // namespace libzarn
