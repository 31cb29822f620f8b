#pragma once
// The advice box of a school page: binds itself to a text field and a set of coloured objects inside a container
// the page's layout already holds, and shows a text (language id before fixed text) in one colour. Message thread.

#include <map>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

class CGameLabSuggestionWidget : public ktvpokerlib::IKtvAppCommonUIView {
public:
    // The objects bound on one stage.
    struct SObjectsSet {
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::ITextField* pMessage = nullptr;
        std::vector<libzarn::IDisplayObject*> vecColoredObjects;
    };

    CGameLabSuggestionWidget() = default;
    ~CGameLabSuggestionWidget() override = default;
    CGameLabSuggestionWidget(const CGameLabSuggestionWidget&) = delete;
    CGameLabSuggestionWidget& operator=(const CGameLabSuggestionWidget&) = delete;

    // Needs a container, definitions, a string creation parameter naming the definition entry and no container
    // yet; the entry's "childrenPatterns" must hold "landscape" (and "portrait" off the desktop).
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False when the widget already is in that state or has no stage.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual void SetWidgetContainer(const std::shared_ptr<libzarn::IDisplayObject>& container);
    virtual void SetCreateParams(const CKtvVariant& params) { m_varCreateParams.CopyFrom(params); }
    // Each setter applies its value only when it differs from the stored one.
    virtual void SetColor(libzarn::SColor color);
    virtual void SetText(const TKtvString<char>& strText);
    virtual void SetTextLangId(const TKtvString<char>& strLangId);
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void ApplyObjectsColor();
    virtual void ApplyText();
    virtual void ApplyTextLangId();

    libzarn::SColor GetColor() const { return m_color; }
    const TKtvString<char>& GetText() const { return m_strText; }
    const TKtvString<char>& GetTextLangId() const { return m_strTextLangId; }
    const SObjectsSet* GetCurrentSet() const { return m_pCurrentSet; }

private:
    // The language id when there is one, otherwise the fixed text.
    void ApplyMessage();
    void EmptyMessage();

    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvVariant m_varCreateParams;
    CKtvVariant m_portraitPatterns;
    CKtvVariant m_landscapePatterns;
    libzarn::SColor m_color;
    TKtvString<char> m_strText;
    TKtvString<char> m_strTextLangId;
    std::map<libzarn::IStage*, std::unique_ptr<SObjectsSet>> m_sets;
    SObjectsSet* m_pCurrentSet = nullptr;
};
