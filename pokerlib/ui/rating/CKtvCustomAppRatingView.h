#pragma once
// The in-app rating prompt: a row of rating buttons, then, by the rating service's verdict, an offer of the store
// rating or of the questionnaire (https addresses only); Yes acts on the scene, No declines, and every close is told.

#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvAppRatingService;

class CKtvCustomAppRatingView : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_VIEW_SHOWN = 110289;
    static constexpr int ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_VIEW_HIDDEN = 110290;
    // Posted by the Yes button's touch listener to the button; the Yes action runs on the message thread.
    static constexpr int ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_YES_TOUCHED = 119103;
    // Rating buttons looked up on one stage at most.
    static constexpr int MAX_RATING_BUTTONS = 64;

    enum eScene : int { SCENE_RATING = 0, SCENE_STORE_RATING = 1, SCENE_QUESTIONNAIRE = 2 };

    // The view's children on one stage; every pointer may be null (absent, or the text of another type).
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* m_pContainer = nullptr;
        libzarn::ITextField* m_pText = nullptr;
        libzarn::IDisplayObject* m_pButtonYes = nullptr;
        libzarn::IDisplayObject* m_pButtonNo = nullptr;
        libzarn::IDisplayObject* m_pRatingValuesContainer = nullptr;
        std::vector<libzarn::IDisplayObject*> m_vecRatingButtons;
        bool m_bBound = false;
    };

    CKtvCustomAppRatingView();
    ~CKtvCustomAppRatingView() override = default;
    CKtvCustomAppRatingView(const CKtvCustomAppRatingView&) = delete;
    CKtvCustomAppRatingView& operator=(const CKtvCustomAppRatingView&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    int GetRating() const { return m_nRating; }
    int GetScene() const { return m_nScene; }
    // Whether the address may be opened in the system browser: an https address.
    static bool IsOpenableUrl(const TKtvString<char>& strUrl);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateView();
    virtual void UpdateRatingButtons();
    virtual void OnButtonYesTouchEndEventHandler();

private:
    void LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void OnRatingSubmitted(const CKtvVariant& data);
    void ShowScene(int nScene);
    int OnClick(libzarn::IDisplayObject* pTarget);
    TKtvString<char> SceneText() const;

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    int m_nRating = 0;
    int m_nScene = SCENE_RATING;
    TKtvString<char> m_strQuestionnaireUrl;
    TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spButtonYesListener;
    IKtvAppRatingService* m_pRatingService = nullptr;
};

} // namespace ktvpokerlib
