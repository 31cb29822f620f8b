// The check box: its row of icon and texts, the colour sets read from the parts' definitions, the state colours
// and the click that toggles and announces.
#include "pokerlib/displayobject/controls/CCheckBox2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "framework/base/AppCursor.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CGravity.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/displayobject/controls/CheckBoxColors.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;
using checkboxcolors::eReading;
using libzarn::IDisplayObject;

} // namespace

// The icon goes in before the text, which sets their order in the row. The auxiliary text and its
// container are not made here; they appear only once a definition with an auxTextObj map is
// applied, so the code below tests each part for null before using it.
CCheckBox2::CCheckBox2() : m_spIcon(libzarn::CImage::Create()), m_spText(libzarn::CTextField::Create())
{
    if (m_spIcon)
        AddChild(m_spIcon, false);
    if (m_spText)
        AddChild(m_spText, false);
    SetTouchable(true);
    // The open hand the platform lacks is shown as the hand.
    SetCursorType(libzarn::APP_CURSOR_HAND);
}

std::shared_ptr<CCheckBox2> CCheckBox2::Create()
{
    // The constructor is protected, so make_shared cannot reach it. A failed allocation gives an
    // empty pointer instead of an exception.
    CCheckBox2* box = new (std::nothrow) CCheckBox2();
    if (!box)
        return {};
    return std::shared_ptr<CCheckBox2>(box);
}

// A definition that is not a map still yields a box with its default state; the result is empty
// only when Create fails.
std::shared_ptr<IDisplayObject> CCheckBox2::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CCheckBox2> box = Create();
    if (box && definition.GetType() == VariantType::MAP)
        box->SetPropertiesAsVariant(definition);
    return box;
}

void* CCheckBox2::QueryInterface(libzarn::eDisplayObjectInterfaces id)
{
    return CLinearLayout::QueryInterface(id);
}

void CCheckBox2::SetText(const TKtvString<char>& text)
{
    if (m_spText)
        m_spText->SetText(text);
}

// Does nothing until BuildAuxiliaryRow has made the auxiliary field, so text given before that is
// not kept.
void CCheckBox2::SetAuxiliaryText(const TKtvString<char>& text)
{
    if (m_spAuxText)
        m_spAuxText->SetText(text);
}

void CCheckBox2::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CLinearLayout::SetPropertiesAsVariant(definition);
    if (const CKtvVariant* v = dbread::Find(definition, "radiobutton"); dbread::IsScalar(v))
        SetRadioButtonBehavior(dbread::Bool(v));
    // Must be read before BuildAuxiliaryRow, which uses the flag when it creates the container.
    // Any string other than "vertical" means horizontal, and a missing key keeps the earlier
    // value.
    if (const CKtvVariant* v = dbread::Find(definition, "aux_text_orientation"); v && v->GetType() == VariantType::STRING)
        m_bAuxVertical = v->AsString() == "vertical";
    const CKtvVariant* aux = dbread::Find(definition, "auxTextObj");
    if (dbread::IsMap(aux)) {
        // The auxiliary text's selected hover, press and disabled colours are taken as written.
        checkboxcolors::Read(*aux, m_auxColors,
                             {eReading::PARSED, eReading::PARSED, eReading::PARSED, eReading::PARSED,
                              eReading::PARSED, eReading::RAW, eReading::RAW, eReading::RAW});
        BuildAuxiliaryRow(definition, *aux);
    }
    if (const CKtvVariant* text = dbread::Find(definition, "textObj"); dbread::IsMap(text)) {
        checkboxcolors::Read(*text, m_textColors, checkboxcolors::AllParsed());
        // The two ids are only stored here. SetSelectedState picks between them, and UpdateState
        // deals with colours alone.
        if (const CKtvVariant* id = dbread::Find(*text, "langid_text"); id && id->GetType() == VariantType::STRING)
            m_strTextLangId = id->AsString();
        if (const CKtvVariant* id = dbread::Find(*text, "langid_text_selected");
            id && id->GetType() == VariantType::STRING)
            m_strSelectedTextLangId = id->AsString();
        if (m_spText)
            m_spText->SetPropertiesAsVariant(*text);
    }
    if (const CKtvVariant* icon = dbread::Find(definition, "iconObj"); dbread::IsMap(icon)) {
        checkboxcolors::Read(*icon, m_iconColors, checkboxcolors::AllRaw());
        if (m_spIcon)
            m_spIcon->SetPropertiesAsVariant(*icon);
    }
    // Comes last so that the colour sets just read are applied to the parts for the current state.
    UpdateState();
}

// Turns the row "icon, text" into "icon, container(text, auxiliary text)". The container is built
// once; a later definition only updates the auxiliary field's own properties, and orientation and
// gravity stay as first built.
void CCheckBox2::BuildAuxiliaryRow(const CKtvVariant& definition, const CKtvVariant& auxDefinition)
{
    if (!m_spAuxText)
        m_spAuxText = libzarn::CTextField::Create();
    if (m_spAuxText)
        m_spAuxText->SetPropertiesAsVariant(auxDefinition);
    if (m_spAuxContainer)
        return;
    m_spAuxContainer = libzarn::CLinearLayout::Create();
    if (!m_spAuxContainer)
        return;
    m_spAuxContainer->SetOrientation(m_bAuxVertical ? LINEAR_LAYOUT_VERTICAL : LINEAR_LAYOUT_HORIZONTAL);
    libzarn::CLayoutParams params;
    params.m_nWidth = libzarn::CLayoutParams::WRAP_CONTENT;
    params.m_nHeight = libzarn::CLayoutParams::WRAP_CONTENT;
    // The box's own gravity is the default; an auxContainerGravity string replaces it.
    params.m_nGravity = m_nGravity;
    if (const CKtvVariant* g = dbread::Find(definition, "auxContainerGravity"); g && g->GetType() == VariantType::STRING)
        params.m_nGravity = libzarn::CGravity::ParseGravityString(g->AsString());
    m_spAuxContainer->SetLayoutParams(params);
    if (m_spText) {
        // The text moves from the row into the container, so it is detached from its old parent
        // first. The m_spText member keeps the field alive in between.
        if (m_spText->GetParent() == this)
            RemoveChild(m_spText.get(), false);
        m_spAuxContainer->AddChild(m_spText, false);
    }
    if (m_spAuxText)
        m_spAuxContainer->AddChild(m_spAuxText, false);
    AddChild(m_spAuxContainer, true);
}

// Disabled outranks pressed, and pressed outranks hovered. The selected set is used only if a
// definition supplied one; otherwise a selected box takes the plain colour of the same kind. For
// example, a selected box that is both pressed and hovered gives kind 2, so selected[2] with a
// selected set and plain[2] without.
libzarn::SColor CCheckBox2::ChooseColor(const SPartColors& colors) const
{
    int kind = COLOR_NORMAL;
    if (!m_bEnabled)
        kind = COLOR_DISABLED;
    else if (m_bPressed)
        kind = COLOR_DOWN;
    else if (m_bHovered)
        kind = COLOR_OVER;
    return (m_bSelected && colors.selectedSet) ? colors.selected[kind] : colors.plain[kind];
}

void CCheckBox2::UpdateState()
{
    if (m_spIcon)
        m_spIcon->SetColor(ChooseColor(m_iconColors));
    if (m_spText)
        m_spText->SetColor(ChooseColor(m_textColors));
    if (m_spAuxText)
        m_spAuxText->SetColor(ChooseColor(m_auxColors));
}

void CCheckBox2::SetSelectedState(bool selected)
{
    CLinearLayout::SetSelectedState(selected);
    // With no selected id the text is left alone, so a string given through SetText survives
    // selection changes.
    if (!m_strSelectedTextLangId.empty() && m_spText)
        m_spText->SetTextLangId(selected ? m_strSelectedTextLangId : m_strTextLangId);
    UpdateState();
}

void CCheckBox2::SetEnabled(bool enabled)
{
    CLinearLayout::SetEnabled(enabled);
    if (!enabled) {
        // Cleared directly because OnMouseLeave returns early on a disabled box and would leave
        // the hover flag set. The cleared selection is not restored when the box is enabled again.
        m_bHovered = false;
        SetPressedState(false);
        SetSelectedState(false);
    }
    UpdateState();
}

void CCheckBox2::SetPressedState(bool pressed)
{
    CLinearLayout::SetPressedState(pressed);
    UpdateState();
}

bool CCheckBox2::OnLClick(const CKtvVariant& message)
{
    if (!m_bEnabled)
        return false;
    SetPressedState(true);
    return CLinearLayout::OnLClick(message);
}

bool CCheckBox2::OnLClickEnd(const CKtvVariant& message)
{
    if (!m_bEnabled)
        return false;
    SetPressedState(false);
    // A selected radio button cannot be deselected by a click and sends no event for it. Nothing
    // here deselects other buttons of a group; that is left to the listener.
    if (m_bRadioButton && m_bSelected)
        return CLinearLayout::OnLClickEnd(message);
    SetSelectedState(!m_bSelected);
    // The event carries the address of this local copy, so a listener must read the value during
    // the dispatch and not keep the pointer.
    bool selected = m_bSelected;
    DispatchEventWith(EVENT_MANUAL_SELECTION_CHANGED, false, &selected);
    return CLinearLayout::OnLClickEnd(message);
}

bool CCheckBox2::OnMouseOver(const CKtvVariant& message)
{
    if (!m_bEnabled)
        return false;
    // Repeated hover messages recolour the parts only once, while the base class still receives
    // each of them.
    if (!m_bHovered) {
        m_bHovered = true;
        UpdateState();
    }
    return CLinearLayout::OnMouseOver(message);
}

bool CCheckBox2::OnMouseLeave(const CKtvVariant& message)
{
    if (!m_bEnabled)
        return false;
    m_bHovered = false;
    // Leaving also drops the press, so a button dragged off the box does not stay in its pressed
    // colour. This call repaints too, which covers the hover flag cleared just above.
    SetPressedState(false);
    return CLinearLayout::OnMouseLeave(message);
}

} // namespace ktvpokerlib
