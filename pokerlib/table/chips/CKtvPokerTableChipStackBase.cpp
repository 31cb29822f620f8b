/*
 * Shows an amount of chips as a drawn stack with a money label, and keeps it right across
 * orientation changes. Portrait and landscape each have a record of display objects and one of
 * layout values, filled on first use; two current pointers select the active pair. A new value
 * goes to the renderer and then to the label, whose background is fitted to the text. Create must
 * succeed first, because it stores the stage and the container id by which later rebinding finds
 * the container. Most methods do nothing while no objects are bound.
 */
#include "pokerlib/table/chips/CKtvPokerTableChipStackBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

constexpr long long kLabelTweenMs = 200;
// The label's font stays within sizes a text field can draw, however large or negative the resize factor.
constexpr float kMinFontSize = 1.0f;
constexpr float kMaxFontSize = 512.0f;

int DeviceOrientation()
{
    // Without a device object the layout falls back to landscape, as SlotOf does for unknown
    // orientations.
    libzarn::CDevice* device = libzarn::CDevice::GetInstance();
    return device ? static_cast<int>(device->GetDeviceOrientation())
                  : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// Orientation 1 (portrait) and 2 (landscape) have their own records; anything else is treated as landscape.
size_t SlotOf(int orientation)
{
    return orientation == 1 ? 0 : 1;
}

} // namespace

CKtvPokerTableChipStackBase::CKtvPokerTableChipStackBase(IKtvPokerTable* owner) : m_pOwner(owner) {}

CKtvPokerTableChipStackBase::~CKtvPokerTableChipStackBase() = default;

// Formats the label again once the game is ready, and only for a visible stack; a hidden one gets
// its label in Show. The message is passed on in either case.
int CKtvPokerTableChipStackBase::OnMessage(libzarn::IDisplayObject* target, int id, const CKtvVariant&)
{
    if (id == ZRM_KTVPOKERLIB_TABLE_GAME_READY && target && m_bVisible && m_pStage && m_pCurrentSet) {
        CKtvStageLock lock(m_pStage);
        RefreshLabelText();
    }
    return MESSAGE_PASSED_ON;
}

// Needs a container that is already on a stage and has a non-empty id; otherwise it returns false
// and changes nothing.
bool CKtvPokerTableChipStackBase::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container || !container->GetStage())
        return false;
    const char* id = container->GetID();
    if (!id || !*id)
        return false;
    m_strContainerId = id;
    // Takes over the container's own visibility, so the first Show acts only if it asks for the
    // other state.
    m_bVisible = container->GetVisible();
    m_nOrientation = DeviceOrientation();
    m_pStage = container->GetStage();
    AssignObjects(container, m_nOrientation);
    return true;
}

// Returns false when the stack is already in the wanted state or was never created.
bool CKtvPokerTableChipStackBase::Show(bool show)
{
    if (!m_pStage || show == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (show) {
        // A hidden stack skips the redraw when the orientation changes, so the objects are bound
        // and filled again here, before the container becomes visible.
        m_nOrientation = DeviceOrientation();
        RebindOnStage(m_pStage, m_nOrientation);
        UpdateVisibleValue();
    }
    if (m_pCurrentSet && m_pCurrentSet->m_spContainer)
        m_pCurrentSet->m_spContainer->SetVisible(show);
    m_bVisible = show;
    return true;
}

void CKtvPokerTableChipStackBase::OnBeforeOrientationChanged(Orientation)
{
    // Hides the container of the old orientation while the current set still points to it.
    // m_bVisible is left unchanged, because OnOrientationChanged uses it to decide whether the new
    // container is shown.
    if (m_bVisible && m_pCurrentSet && m_pCurrentSet->m_spContainer)
        m_pCurrentSet->m_spContainer->SetVisible(false);
}

void CKtvPokerTableChipStackBase::OnOrientationChanged(Orientation orientation, libzarn::IStage* stage)
{
    // Stored before the early return, so a new stage is taken over even if the orientation is the
    // same.
    m_pStage = stage;
    const int next = static_cast<int>(orientation);
    if (next == m_nOrientation)
        return;
    // While this flag is set DrawsAtOnce answers true, so the chips appear in the new layout
    // without being animated again.
    m_bDataRestoring = true;
    m_nOrientation = next;
    RebindOnStage(stage, next);
    if (m_bVisible)
        UpdateVisibleValue();
    if (m_pCurrentSet && m_pCurrentSet->m_spContainer)
        m_pCurrentSet->m_spContainer->SetVisible(m_bVisible);
    m_bDataRestoring = false;
}

// Looks the container up by its id on the given stage. On false the current set and configuration
// stay as they were.
bool CKtvPokerTableChipStackBase::RebindOnStage(libzarn::IStage* stage, int orientation)
{
    if (!stage || m_strContainerId.empty())
        return false;
    std::shared_ptr<libzarn::IDisplayObject> container = stage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!container)
        return false;
    AssignObjects(container, orientation);
    return true;
}

void CKtvPokerTableChipStackBase::SetValue(int64_t value)
{
    // The value is kept even if nothing is bound yet, so a later Show can still draw it.
    m_nValue = value;
    UpdateVisibleValue();
}

libzarn::TPoint<int> CKtvPokerTableChipStackBase::GetPos() const
{
    if (m_pCurrentSet && m_pCurrentSet->m_spContainer)
        return m_pCurrentSet->m_spContainer->GetPos();
    return {0, 0};
}

// True during an orientation change or when the settings switch chip animations off. Without an
// owner or settings the chips are animated.
bool CKtvPokerTableChipStackBase::DrawsAtOnce() const
{
    if (m_bDataRestoring)
        return true;
    if (!m_pOwner)
        return false;
    const CKtvPokerTableSettingsCache* settings = m_pOwner->GetCachedSettings();
    return settings && !settings->GetChipsAnimationsEnabled();
}

void CKtvPokerTableChipStackBase::UpdateVisibleValue()
{
    m_nShownValue = m_nValue;
    if (CKtvPokerTableChipStackRenderer* renderer = GetRenderer())
        renderer->SetValue(m_nShownValue, DrawsAtOnce());
    RefreshLabelText();
}

void CKtvPokerTableChipStackBase::RefreshLabelText()
{
    // Zero and negative amounts get an empty text, which hides the label.
    if (m_nValue > 0 && m_pOwner)
        SetLabelText(m_pOwner->FormatMoney(m_nValue, MONEY_FORMAT_LONG, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED));
    else
        SetLabelText(TKtvString<char>());
}

void CKtvPokerTableChipStackBase::SetLabelText(const TKtvString<char>& text)
{
    if (!m_pCurrentSet || !m_pCurrentSet->m_spLabelBackground)
        return;
    // Hiding the background is enough for an empty text, since the label is its child. The old
    // text stays in the field.
    if (text.empty()) {
        m_pCurrentSet->m_spLabelBackground->SetVisible(false);
        return;
    }
    m_pCurrentSet->m_spLabelBackground->SetVisible(true);
    if (m_pCurrentSet->m_pLabelText)
        m_pCurrentSet->m_pLabelText->SetText(text);
    // Must come after SetText, because the width is taken from the bounds of the new text.
    UpdateLabelWidth();
}

void CKtvPokerTableChipStackBase::UpdateLabelWidth()
{
    if (!m_pCurrentSet)
        return;
    const __SChipStackDisplayObjectsSet__& set = *m_pCurrentSet;
    // A background of width 0 is left alone, as is a set in which one of the parts is missing.
    if (!set.m_pLabelBackgroundImage || !set.m_spLabelBackground || set.m_spLabelBackground->GetWidth() == 0 ||
        !set.m_pLabelText || !set.m_spLabel)
        return;
    const libzarn::TRect<int>& bounds = set.m_pLabelText->GetTextBounds();
    // The margin left of the text is repeated 0.8 times on its right.
    const int margin = static_cast<int>(static_cast<float>(set.m_spLabel->GetPosX()) * 1.8f);
    // With the label at x 10 the margin is 18, so a text 50 wide gives a background of 68: 10 to
    // the left of the text and 8 to the right.
    set.m_spLabelBackground->SetWidth(margin + (bounds.right - bounds.left));
}

void CKtvPokerTableChipStackBase::SetLabelAlignLeft(bool left)
{
    if (!m_pCurrentConfig)
        return;
    // Derived from the designed position, not the present one, so calling it twice with the same
    // side does not flip the label back.
    m_pCurrentConfig->m_nLabelX = left ? -m_pCurrentConfig->m_nDesignedLabelX : m_pCurrentConfig->m_nDesignedLabelX;
    if (m_pCurrentSet && m_pCurrentSet->m_spLabelBackground) {
        m_pCurrentSet->m_spLabelBackground->SetPosX(m_pCurrentConfig->m_nLabelX);
        // With the anchor at the right edge the background extends to the left of its position, so
        // a wider text grows away from the stack.
        m_pCurrentSet->m_spLabelBackground->SetAnchorPointX(left ? 1.0f : 0.0f);
    }
}

// Enlarges the label's font when the stage is scaled down, so the text stays readable. A scale of
// 1 or more uses the designed size.
void CKtvPokerTableChipStackBase::OnStageScaleChange(float scale)
{
    if (!m_pCurrentSet || !m_pCurrentSet->m_pLabelText || !m_pCurrentConfig || !std::isfinite(scale))
        return;
    const float resize = std::isfinite(m_pCurrentConfig->m_fResizeFactor) ? m_pCurrentConfig->m_fResizeFactor : 0.0f;
    // With scale 0.5, resize factor 0.5 and a designed size of 20 the factor is 1.25 and the font
    // size 25. The designed size is the base each time, so repeated changes do not add up.
    const float factor = scale < 1.0f ? 1.0f + (1.0f - scale) * resize : 1.0f;
    // Limited before the cast below, since converting a float outside the range of unsigned short
    // is undefined.
    const float size = std::clamp(static_cast<float>(m_pCurrentConfig->m_uFontSize) * factor, kMinFontSize, kMaxFontSize);
    m_pCurrentSet->m_pLabelText->SetFontSize(static_cast<unsigned short>(size));
    UpdateLabelWidth();
}

unsigned CKtvPokerTableChipStackBase::GetMaxChipsTowerHeight() const
{
    const CKtvPokerTableChipStackRenderer* renderer = GetRenderer();
    return renderer ? renderer->GetMaxChipsTowerHeight() : 0;
}

void CKtvPokerTableChipStackBase::SetMaxChipsToweHeight(unsigned height)
{
    // Reaches the renderer of the current orientation only.
    if (CKtvPokerTableChipStackRenderer* renderer = GetRenderer())
        renderer->SetMaxChipsToweHeight(height);
}

CKtvPokerTableChipStackRenderer* CKtvPokerTableChipStackBase::GetRenderer() const
{
    // Null before the first binding, and also when the container has no renderer as its second
    // child.
    return m_pCurrentSet ? m_pCurrentSet->m_spRenderer.get() : nullptr;
}

std::shared_ptr<CKtvPokerTableChipStackBase::__SChipStackConfigData__> CKtvPokerTableChipStackBase::CreateConfigDataRecord()
{
    return std::make_shared<__SChipStackConfigData__>();
}

std::shared_ptr<CKtvPokerTableChipStackBase::__SChipStackDisplayObjectsSet__>
CKtvPokerTableChipStackBase::CreateDisplayObjectsSetRecord()
{
    return std::make_shared<__SChipStackDisplayObjectsSet__>();
}

std::shared_ptr<CKtvPokerTableChipStackBase::__SChipStackConfigData__> CKtvPokerTableChipStackBase::ConfigFor(int orientation)
{
    // A reference to the array slot, so the record created here is stored and found again by the
    // next call.
    std::shared_ptr<__SChipStackConfigData__>& config = m_aConfigs[SlotOf(orientation)];
    if (!config)
        config = CreateConfigDataRecord();
    return config;
}

std::shared_ptr<CKtvPokerTableChipStackBase::__SChipStackDisplayObjectsSet__> CKtvPokerTableChipStackBase::SetFor(int orientation)
{
    std::shared_ptr<__SChipStackDisplayObjectsSet__>& set = m_aSets[SlotOf(orientation)];
    if (!set)
        set = CreateDisplayObjectsSetRecord();
    return set;
}

// Fills the records of an orientation the first time its container is seen, then makes them
// current. Expected layout: child 0 is the label background with the label as its first child, and
// child 1 is the renderer.
void CKtvPokerTableChipStackBase::AssignObjects(const std::shared_ptr<libzarn::IDisplayObject>& container, int orientation)
{
    std::shared_ptr<__SChipStackConfigData__> config = ConfigFor(orientation);
    std::shared_ptr<__SChipStackDisplayObjectsSet__> set = SetFor(orientation);
    // A set that already has a container is not read again, so the designed position and font size
    // remain those found before this class changed them.
    if (set && config && !set->m_spContainer && container) {
        set->m_spContainer = container;
        set->m_spLabelBackground = container->GetChildAt(0);
        if (set->m_spLabelBackground) {
            set->m_pLabelBackgroundImage = static_cast<libzarn::IImage*>(
                set->m_spLabelBackground->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
            set->m_spLabelTween = std::make_shared<libzarn::CTween>(set->m_spLabelBackground, kLabelTweenMs,
                                                                    libzarn::CTweenTransitions::EASE_OUT);
            set->m_spLabel = set->m_spLabelBackground->GetChildAt(0);
            config->m_nDesignedLabelX = set->m_spLabelBackground->GetPosX();
        }
        // A second child of another type gives null, and the stack then works with its label
        // alone.
        if (container->GetChildrenCount() > 1)
            set->m_spRenderer = std::dynamic_pointer_cast<CKtvPokerTableChipStackRenderer>(container->GetChildAt(1));
        if (set->m_spLabel) {
            set->m_pLabelText = static_cast<libzarn::ITextField*>(
                set->m_spLabel->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
            if (set->m_pLabelText) {
                config->m_uFontSize = set->m_pLabelText->GetFontSize();
                const CKtvVariant& tag = set->m_spLabel->GetTag();
                // The tag is optional: without a map or a "resizeFactor" entry the configuration
                // keeps its default factor.
                if (tag.GetType() == CKtvVariant::Type::MAP)
                    if (const CKtvVariant* resize = tag.GetFromMap("resizeFactor"))
                        config->m_fResizeFactor = resize->AsFloat();
            }
        }
    }
    // Runs on each call, including those where the records were filled earlier, and this is what
    // switches between the orientations.
    m_pCurrentSet = set;
    m_pCurrentConfig = config;
}

} // namespace ktvpokerlib
