// The check-box frame: parts found by index paths in its overlay tree, raw colour sets per state, the two- and
// three-state clicks, the manual mode and the selected filter.
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"

#include <new>

#include "framework/base/AppCursor.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/filters/IFragmentFilter.h"
#include "pokerlib/displayobject/controls/CheckBoxColors.h"
#include "pokerlib/displayobject/controls/OwnedParts.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;
using libzarn::IDisplayObject;

// The returned pointer owns nothing, so the caller must hold the object's shared pointer while
// using it. Null in gives null out.
libzarn::ITextField* AsTextField(IDisplayObject* object)
{
    return object ? static_cast<libzarn::ITextField*>(object->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                  : nullptr;
}

// Guards against an index path that leads to the wrong sort of child: the icon must be an image
// and both texts must be text fields, while the background may be any object.
bool IsOfKind(IDisplayObject* object, int part)
{
    if (!object)
        return false;
    if (part == CCheckBox2Frame::PART_ICON)
        return object->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE) != nullptr;
    if (part == CCheckBox2Frame::PART_TEXT || part == CCheckBox2Frame::PART_AUX_TEXT)
        return AsTextField(object) != nullptr;
    return true;
}

// A missing key or a value of another type leaves out unchanged, so a partial definition keeps
// earlier strings. An empty string that is present does overwrite.
bool ReadString(const CKtvVariant& map, const char* key, TKtvString<char>& out)
{
    const CKtvVariant* value = dbread::Find(map, key);
    if (!value || value->GetType() != VariantType::STRING)
        return false;
    out = value->AsString();
    return true;
}

// The order must match eColorKind, because ReadPartData uses the kind as the index into this
// table.
constexpr const char* kUndefinedKeys[4] = {"color_undefined", "color_undefined_over", "color_undefined_down",
                                           "color_undefined_disabled"};

} // namespace

CCheckBox2Frame::CCheckBox2Frame()
{
    SetTouchable(true);
    // The open hand the platform lacks is shown as the hand.
    SetCursorType(libzarn::APP_CURSOR_HAND);
}

CCheckBox2Frame::~CCheckBox2Frame() = default;

std::shared_ptr<CCheckBox2Frame> CCheckBox2Frame::Create()
{
    CCheckBox2Frame* frame = new (std::nothrow) CCheckBox2Frame();
    if (!frame)
        return {};
    return std::shared_ptr<CCheckBox2Frame>(frame);
}

// As long as allocation succeeds a frame is returned, with default state if the definition is not
// a map.
std::shared_ptr<IDisplayObject> CCheckBox2Frame::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CCheckBox2Frame> frame = Create();
    if (frame && definition.GetType() == VariantType::MAP)
        frame->SetPropertiesAsVariant(definition);
    return frame;
}

// The order matters: the overlay has to create the children before ReadPartData can look them up
// by index path, and the colours are applied only after all the parts are read.
void CCheckBox2Frame::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CFrameLayout::SetPropertiesAsVariant(definition);
    if (const CKtvVariant* v = dbread::Find(definition, "radiobutton"); dbread::IsScalar(v))
        SetRadioButtonBehavior(dbread::Bool(v));
    if (const CKtvVariant* v = dbread::Find(definition, "manualStateHandling"); dbread::IsScalar(v))
        SetManualButtonStateHandling(dbread::Bool(v));
    if (const CKtvVariant* v = dbread::Find(definition, "enable3State"); dbread::IsScalar(v))
        SetEnable3State(dbread::Bool(v));
    if (const CKtvVariant* v = dbread::Find(definition, "filter_selected")) {
        // Taken after the base class has read its properties, so this is the filter to go back to
        // when the selection ends. UpdateState then switches between the two.
        m_spNormalFilter = GetFilter();
        m_spSelectedFilter = CreateFilterFromDef(*v);
    }
    if (const CKtvVariant* v = dbread::Find(definition, "overlay"); dbread::VectorSize(v) > 0)
        if (libzarn::CDisplayObjectsCreator* creator = ownedparts::Creator())
            creator->CreateStuctureFromDefFile(this, *v);
    // Indexed by ePart, so the keys must stay in the order of that enum.
    const char* keys[PART_COUNT] = {"backgroundData", "iconData", "textData", "auxTextData"};
    for (ePart part : {PART_AUX_TEXT, PART_TEXT, PART_ICON, PART_BACKGROUND})
        if (const CKtvVariant* v = dbread::Find(definition, keys[part]); dbread::IsMap(v))
            ReadPartData(*v, part);
    UpdateState();
}

// Can run again with a partial map: without an indexPattern the part found earlier is kept, while
// an empty pattern, or one that leads to no child or to the wrong kind, clears the part.
void CCheckBox2Frame::ReadPartData(const CKtvVariant& data, ePart part)
{
    if (ReadString(data, "indexPattern", m_arrPatterns[part])) {
        std::shared_ptr<IDisplayObject> found =
            m_arrPatterns[part].empty() ? nullptr : GetChildByIndexPattern(this, m_arrPatterns[part]);
        // Parts are held weakly because the display tree owns them. Once a child is destroyed,
        // lock gives null and the part is skipped.
        m_arrParts[part] = IsOfKind(found.get(), part) ? found : nullptr;
    }
    SPartColors& colors = m_arrColors[part];
    checkboxcolors::Read(data, colors, checkboxcolors::AllRaw());
    libzarn::SColor c;
    if (checkboxcolors::ReadRaw(dbread::Find(data, kUndefinedKeys[0]), c)) {
        // The base colour fills all four kinds first, and the specific keys below then replace
        // their own kind. With color_undefined A and color_undefined_over B the set becomes A, B,
        // A, A. Only the base key sets undefinedSet, without which ChooseColor ignores the whole
        // set.
        colors.undefined.fill(c);
        colors.undefinedSet = true;
    }
    for (int kind = 1; kind < COLOR_KIND_COUNT; ++kind)
        checkboxcolors::ReadRaw(dbread::Find(data, kUndefinedKeys[kind]), colors.undefined[kind]);
    // The auxiliary text has no ids tied to the state; the language ids and the hover flag below
    // belong to the main text alone.
    if (part != PART_TEXT)
        return;
    if (dbread::Find(data, "color"))
        m_bTextColorDefined = true;
    ReadString(data, "langid_text", m_strTextLangId);
    ReadString(data, "langid_text_selected", m_strSelectedTextLangId);
    ReadString(data, "langid_text_undefined", m_strUndefinedTextLangId);
}

// The checked and undefined sets offer all four kinds, with disabled before pressed before
// hovered. Without a matching set the part falls back to its plain colour. For example, in
// three-state mode with value -1, a hovered part gives undefined[1] if that set was read. A
// disabled box with no matching set gives plain[3] for the icon but plain[0] for the text.
libzarn::SColor CCheckBox2Frame::ChooseColor(ePart part) const
{
    const SPartColors& colors = m_arrColors[part];
    const bool plainByEnabled = part == PART_BACKGROUND || part == PART_ICON;
    libzarn::SColor color = colors.plain[(plainByEnabled && !m_bEnabled) ? COLOR_DISABLED : COLOR_NORMAL];
    const bool checked = m_bThreeState ? m_nThreeStateValue == 1 : m_bSelected;
    const bool undefined = m_bThreeState && m_nThreeStateValue == -1;
    const std::array<libzarn::SColor, COLOR_KIND_COUNT>* state = nullptr;
    if (checked && colors.selectedSet)
        state = &colors.selected;
    else if (undefined && colors.undefinedSet)
        state = &colors.undefined;
    if (state) {
        int kind = COLOR_NORMAL;
        if (!m_bEnabled)
            kind = COLOR_DISABLED;
        else if (m_bPressed)
            kind = COLOR_DOWN;
        else if (m_bHovered)
            kind = COLOR_OVER;
        return (*state)[kind];
    }
    // The one case where a plain hover colour is used: the main text of an unselected two-state
    // box whose definition has a color key. No enabled test is needed, as SetEnabled clears the
    // hover and OnMouseOver ignores a disabled box.
    if (part == PART_TEXT && !m_bThreeState && !m_bSelected && m_bHovered && m_bTextColorDefined)
        return colors.plain[COLOR_OVER];
    return color;
}

void CCheckBox2Frame::UpdateState()
{
    for (int part = 0; part < PART_COUNT; ++part)
        if (std::shared_ptr<IDisplayObject> object = m_arrParts[part].lock())
            object->SetColor(ChooseColor(static_cast<ePart>(part)));
    // The frame's filter is left untouched unless a selected one exists. In three-state mode
    // m_bSelected is true only for value 1, so an undefined box shows the normal filter.
    if (m_spSelectedFilter)
        SetFilter(m_bSelected ? m_spSelectedFilter : m_spNormalFilter);
}

void CCheckBox2Frame::SetPartTextLangId(ePart part, const TKtvString<char>& id)
{
    std::shared_ptr<IDisplayObject> object = m_arrParts[part].lock();
    if (libzarn::ITextField* field = AsTextField(object.get()))
        field->SetTextLangId(id);
}

void CCheckBox2Frame::SetText(const TKtvString<char>& text)
{
    std::shared_ptr<IDisplayObject> object = m_arrParts[PART_TEXT].lock();
    if (libzarn::ITextField* field = AsTextField(object.get()))
        field->SetText(text);
}

// Goes straight to the field and is not stored, so the next state change that applies one of the
// definition's ids replaces it.
void CCheckBox2Frame::SetTextLangId(const TKtvString<char>& id)
{
    SetPartTextLangId(PART_TEXT, id);
}

void CCheckBox2Frame::SetAuxiliaryText(const TKtvString<char>& text)
{
    std::shared_ptr<IDisplayObject> object = m_arrParts[PART_AUX_TEXT].lock();
    if (libzarn::ITextField* field = AsTextField(object.get()))
        field->SetText(text);
}

void CCheckBox2Frame::SetAuxiliaryTextLangId(const TKtvString<char>& id)
{
    SetPartTextLangId(PART_AUX_TEXT, id);
}

// Only the mode flag changes; m_nThreeStateValue keeps its last value.
void CCheckBox2Frame::SetEnable3State(bool enable)
{
    if (enable == m_bThreeState)
        return;
    m_bThreeState = enable;
    UpdateState();
}

void CCheckBox2Frame::SetCheck3StateValue(int value)
{
    if (!m_bThreeState)
        return;
    // Reduced to the sign, so 5 after 1 counts as no change and returns early.
    const int sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
    if (sign == m_nThreeStateValue)
        return;
    m_nThreeStateValue = sign;
    // Calls the base class directly, because this class's own SetSelectedState would overwrite the
    // value just stored and turn -1 into 0.
    CFrameLayout::SetSelectedState(sign > 0);
    // The plain id is the fallback for a checked or undefined state that has no id of its own.
    const TKtvString<char>* id = &m_strTextLangId;
    if (sign == 1 && !m_strSelectedTextLangId.empty())
        id = &m_strSelectedTextLangId;
    else if (sign == -1 && !m_strUndefinedTextLangId.empty())
        id = &m_strUndefinedTextLangId;
    SetPartTextLangId(PART_TEXT, *id);
    UpdateState();
}

void CCheckBox2Frame::SetSelectedState(bool selected)
{
    CFrameLayout::SetSelectedState(selected);
    if (!m_strSelectedTextLangId.empty())
        SetPartTextLangId(PART_TEXT, selected ? m_strSelectedTextLangId : m_strTextLangId);
    // A plain selection knows only checked and unchecked, so an undefined box becomes 1 or 0 here.
    // This is also how disabling an undefined box leaves it at 0.
    if (m_bThreeState)
        m_nThreeStateValue = selected ? 1 : 0;
    UpdateState();
}

void CCheckBox2Frame::SetEnabled(bool enabled)
{
    CFrameLayout::SetEnabled(enabled);
    if (!enabled) {
        // OnMouseLeave does nothing on a disabled frame, so the hover has to be dropped here or it
        // would still be set after enabling.
        m_bHovered = false;
        SetPressedState(false);
        SetSelectedState(false);
    }
    UpdateState();
}

void CCheckBox2Frame::SetPressedState(bool pressed)
{
    CFrameLayout::SetPressedState(pressed);
    UpdateState();
}

bool CCheckBox2Frame::OnLClick(const CKtvVariant& message)
{
    if (!m_bEnabled)
        return false;
    SetPressedState(true);
    return CFrameLayout::OnLClick(message);
}

bool CCheckBox2Frame::OnLClickEnd(const CKtvVariant& message)
{
    if (!m_bEnabled)
        return false;
    SetPressedState(false);
    // In three-state mode a radio button therefore stops at checked: clicks take it from -1 to 0
    // to 1 and no further.
    if (m_bRadioButton && m_bSelected)
        return CFrameLayout::OnLClickEnd(message);
    // In manual mode a click changes no state and sends no event; the base class still gets the
    // message, and the owner sets the state itself.
    if (!m_bManualStateHandling) {
        if (m_bThreeState)
            SetCheck3StateValue(m_nThreeStateValue < 1 ? m_nThreeStateValue + 1 : -1);
        else
            SetSelectedState(!m_bSelected);
        // Read back after the change. The event passes the address of this local, which is valid
        // only until this function returns.
        bool selected = m_bThreeState ? m_nThreeStateValue == 1 : m_bSelected;
        DispatchEventWith(EVENT_MANUAL_SELECTION_CHANGED, false, &selected);
    }
    return CFrameLayout::OnLClickEnd(message);
}

bool CCheckBox2Frame::OnMouseOver(const CKtvVariant& message)
{
    if (!m_bEnabled)
        return false;
    // Recolours only on the first message of a hover; later ones just go on to the base class.
    if (!m_bHovered) {
        m_bHovered = true;
        UpdateState();
    }
    return CFrameLayout::OnMouseOver(message);
}

bool CCheckBox2Frame::OnMouseLeave(const CKtvVariant& message)
{
    if (!m_bEnabled)
        return false;
    m_bHovered = false;
    // Ends the press together with the hover, and its repaint covers both flags.
    SetPressedState(false);
    return CFrameLayout::OnMouseLeave(message);
}

} // namespace ktvpokerlib
