#pragma once
// What the prize drop's animation and win popup share: a container on a stage with an id, the table's definitions
// and the definition prefix set before Create, one layout per stage built from the prefix's orientation entry into
// the container, the stage replaced at an orientation change, and the shown flag.

#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPrizeDropPromoTableView : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;

    // A stage's layout: its root and the named objects below it, in the order of ObjectSuffixes (null when missing).
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecObjects;
    };

    int OnMessage(libzarn::IDisplayObject* /*pSender*/, int /*nId*/, const CKtvVariant& /*payload*/) override
    {
        return -1;
    }
    // False without a container on a stage with an id, without definitions or before the definition prefix.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }

    // The prefix of the definitions it reads, set before Create.
    virtual void SetDefinitionIdPrefix(const Str& strPrefix) { m_strPrefix = strPrefix; }
    // The stage's layout becomes current, built on first use from the prefix's "Landscape" (orientation 2) or
    // "Portrait" entry; false when the entry is no non-empty map or the container is not on the stage.
    virtual bool AssignObjects(libzarn::IStage* pStage, int nOrientation);

    // The device's orientation now (landscape without a device).
    static int CurrentOrientation();

protected:
    // The configuration of the view, read at Create.
    virtual void ReadConfiguration() {}
    // The suffixes (after the root id) of the objects the layout binds.
    virtual std::vector<const char*> ObjectSuffixes() const = 0;
    // The current layout's object of that position, or null.
    libzarn::IDisplayObject* Object(size_t nIndex) const;

    libzarn::IStage* m_pStage = nullptr;
    Str m_strContainerId;
    Str m_strRootId;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    Str m_strPrefix;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
};

} // namespace ktvpokerlib
