#pragma once
// The push button: a layout whose content container holds an image and a text label over it. By state it shows
// one of six textures and scales, fades and tints the content; it plays a sound at press and at a release inside
// its drag rectangle and reports "button_touch_began", "button_touch_moved" and "button_touch_ended".

#include <memory>

#include "framework/base/TRect.h"
#include "framework/displayobj/layouts/CLayoutBase.h"
#include "framework/displayobj/controls/IButtonObject.h"

namespace libzarn {

class CButton : public CLayoutBase, public IButtonObject {
public:
    static constexpr const char* TOUCH_BEGAN = "button_touch_began";
    static constexpr const char* TOUCH_MOVED = "button_touch_moved";
    static constexpr const char* TOUCH_ENDED = "button_touch_ended";
    // How far outside its bounds (in stage pixels, both sides together) a press may be released and still click.
    static constexpr int PRESS_DRAG_DISTANCE = 50;

    static std::shared_ptr<CButton> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    ~CButton() override;

    // IButtonObject
    void SetUpStateTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetUpStateTexture(const TKtvString<char>& name) override;
    void SetDownStateTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetDownStateTexture(const TKtvString<char>& name) override;
    void SetDisabledStateTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetDisabledStateTexture(const TKtvString<char>& name) override;
    void SetOverStateTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetOverStateTexture(const TKtvString<char>& name) override;
    void SetUpSelectedStateTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetUpSelectedStateTexture(const TKtvString<char>& name) override;
    void SetOverSelectedStateTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetOverSelectedStateTexture(const TKtvString<char>& name) override;
    void SetButtonReleaseTime(int milliseconds) override { m_nButtonReleaseTime = milliseconds; }
    void SetDisabledStateAlpha(float alpha) override;
    void SetDownStateScaleFactor(float scale) override;
    void SetDownStateAlpha(float alpha) override;
    void SetOverStateScaleFactor(float scale) override;
    void SetDownStateColor(const SColor& color) override;
    void SetDownStateColor(unsigned int argb) override;
    void SetOverStateColor(const SColor& color) override;
    void SetOverStateColor(unsigned int argb) override;
    void SetDisabledStateColor(const SColor& color) override;
    void SetDisabledStateColor(unsigned int argb) override;
    const TKtvString<char>& GetDownStateSoundID() const override { return m_strDownSoundId; }
    void SetDownStateSoundID(const TKtvString<char>& id) override;
    const TKtvString<char>& GetUpStateSoundID() const override { return m_strUpSoundId; }
    void SetUpStateSoundID(const TKtvString<char>& id) override;

    // Recomputes the shown look from the enabled, selected, down and over states.
    virtual void UpdateState();
    // The button's stage bounds widened by half of dx on each side and half of dy above and below.
    virtual void SetDragDistance(int dx, int dy);

    // Overridden display-object operations.
    void SetSize(const TSize<int>& size) override;
    void SetSize(int width, int height) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void SetMinimumSize(const TSize<int>& size) override;
    void SetMinimumSize(int width, int height) override;
    void SetMinimumWidth(int width) override;
    void SetMinimumHeight(int height) override;
    void SetMaximumSize(const TSize<int>& size) override;
    void SetMaximumSize(int width, int height) override;
    void SetMaximumWidth(int width) override;
    void SetMaximumHeight(int height) override;
    void SetVisible(bool visible) override;
    void SetTouchable(bool touchable) override;
    void SetEnabled(bool enabled) override;
    void SetSelectedState(bool selected) override;
    eAppCursor GetCursorType() const override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void Render(CRenderSupport* support, float parentAlpha) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnLClickCancel(const CKtvVariant& message) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;

    // Places the container's visible children inside the padding, in the container's coordinates.
    void LayoutContent(int left, int top, int right, int bottom);

    // The parts, for callers that style them and for tests.
    const std::shared_ptr<IDisplayObject>& GetContentContainer() const { return m_spContainer; }
    const std::shared_ptr<IDisplayObject>& GetImage() const { return m_spImage; }
    const std::shared_ptr<IDisplayObject>& GetTextField() const { return m_spTextField; }
    const TRect<int>& GetDragRect() const { return m_rcDrag; }
    // The scale area of the look shown now.
    const TRect<int>& GetShownScaleArea() const { return m_rcShownScaleArea; }
    bool IsDown() const { return m_bDown; }
    bool IsOver() const { return m_bOver; }

protected:
    CButton();
    // The measure without a leading part: the button's own size, or the texture's when the text field was to lead;
    // an adjusting image keeps the aspect of that size.
    void MeasureFallback(int widthSpec, int heightSpec);

private:
    enum eState { STATE_UP, STATE_UP_SELECTED, STATE_DOWN, STATE_DISABLED, STATE_OVER, STATE_OVER_SELECTED, STATES };

    void SetStateTexture(eState state, const std::shared_ptr<ITexture>& texture);
    void SetStateTextureByName(eState state, const TKtvString<char>& name);
    void SetFloat(float& field, float value);
    void SetStateColor(SColor& field, const SColor& color);
    // Whether the window point of the message lies in the drag rectangle; false without a stage or viewport.
    bool IsInsideDragRect(const CKtvVariant& message) const;
    bool IsActive() const { return m_bEnabled && m_bTouchable && m_bVisible; }
    void PlaySound(const TKtvString<char>& id);
    void Dispatch(const char* event, const CKtvVariant& message);
    void ApplyImageDefinition(const CKtvVariant& definition, bool& refresh);
    void ApplyStateColourKeys(const CKtvVariant& definition);
    void ApplyTextDefinition(const CKtvVariant& definition);
    void MeasureTextLed(int widthSpec, int heightSpec);

    std::shared_ptr<ITexture> m_spTextures[STATES];
    std::shared_ptr<IDisplayObject> m_spContainer;
    std::shared_ptr<IDisplayObject> m_spImage;
    std::shared_ptr<IDisplayObject> m_spTextField;
    float m_fDisabledAlpha = 0.5f;
    float m_fDownAlpha = 1.0f;
    float m_fDownScale = 0.9f;
    float m_fOverScale = 1.0f;
    SColor m_clrDown{0xFFFFFFFFu};
    SColor m_clrSelectedDown{0xFFFFFFFFu};
    SColor m_clrOver{0xFFFFFFFFu};
    SColor m_clrSelectedOver{0xFFFFFFFFu};
    SColor m_clrDisabled{0xFFFFFFFFu};
    SColor m_clrSelected{0xFFFFFFFFu};
    SColor m_clrTextNormal{0u};
    SColor m_clrTextOver{0u};
    SColor m_clrTextDisabled{0u};
    SColor m_clrTextSelected{0u};
    bool m_bHasTextDisabled = false;
    bool m_bHasTextOver = false;
    bool m_bHasTextSelected = false;
    TKtvString<char> m_strDownSoundId;
    TKtvString<char> m_strUpSoundId;
    TRect<int> m_rcScaleAreas[STATES];
    TRect<int> m_rcShownScaleArea;
    bool m_bTextLeadsMeasure = false;
    int m_nButtonReleaseTime = 0;
    bool m_bDown = false;
    bool m_bOver = false;
    TRect<int> m_rcDrag;
};

} // namespace libzarn
