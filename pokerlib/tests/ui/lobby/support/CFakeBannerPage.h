/*
 * Stands in for a real page so that a test can watch and steer how it is used. The setters only
 * store what they are given, and Show does the work: it builds the root if needed, switches its
 * visibility and logs the call with the banner id from the stored show parameters. The parent and
 * the show parameters therefore have to be set before Show. The log, the failing types and the
 * count of living pages sit in one shared record, which can outlive the pages.
 */
#pragma once
// A banner page that records what the carousel does to it in a log shared by the fakes of a test, builds a plain
// root object under its parent container on its first showing, and answers Create as told.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/lobby/IKtvPokerLobbyPromoBannerPage.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CFakeBannerPage : public ktvpokerlib::IKtvPokerLobbyPromoBannerPage {
public:
    struct SShared {
        std::vector<std::string> vecLog;
        // Page types whose Create returns false; with {3}, type 3 fails and the others succeed.
        std::set<int> setFailingCreate;
        int nAlive = 0;
    };

    CFakeBannerPage(int nType, std::shared_ptr<SShared> spShared) : m_nType(nType), m_spShared(std::move(spShared))
    {
        ++m_spShared->nAlive;
    }
    ~CFakeBannerPage() override { --m_spShared->nAlive; }

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return MESSAGE_PASSED_ON; }
    // Null until a showing with a parent has built the root, and again after DropRoot.
    libzarn::IDisplayObject* GetPageContainerDispObject() override { return m_spRoot.get(); }
    const TKtvString<char>& GetPageTitle() override { return m_strTitle; }
    TKtvString<char> m_strTitle;
    void SetCreationParams(const CKtvVariant& params) override { m_creation = params; }
    void SetShowParams(const CKtvVariant& params) override { m_show = params; }
    void SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spContainer) override
    {
        m_spParent = spContainer;
    }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>&, CKtvObject*) override
    {
        return !m_spShared->setFailingCreate.count(m_nType);
    }
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override
    {
        m_bVisible = bShow;
        // Without a parent no root is built, yet the call is still logged and succeeds. Later
        // showings reuse the existing root.
        if (bShow && !m_spRoot && m_spParent) {
            CKtvVariant definition;
            definition.AddToMap("type", "group");
            m_spRoot = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                definition);
            m_spParent->AddChild(m_spRoot, true);
        }
        if (m_spRoot)
            m_spRoot->SetVisible(bShow);
        // For type 3 and banner id "a", showing and then hiding logs "3 show a" and "3 hide a".
        m_spShared->vecLog.push_back(std::to_string(m_nType) + (bShow ? " show " : " hide ") + BannerId());
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}

    // Forgets its root, as a page does that is shown on another stage: the next showing builds a new one.
    void DropRoot()
    {
        // Detached from the parent first, since the parent would otherwise keep the old root
        // beside the next one. The visible flag stays as it was.
        if (m_spRoot && m_spParent)
            m_spParent->RemoveChild(m_spRoot.get(), true);
        m_spRoot.reset();
    }
    std::string BannerId() const { return std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(m_show, "bannerId"))); }
    const CKtvVariant& ShowParams() const { return m_show; }
    const CKtvVariant& CreationParams() const { return m_creation; }

private:
    int m_nType;
    std::shared_ptr<SShared> m_spShared;
    std::shared_ptr<libzarn::IDisplayObject> m_spParent;
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    CKtvVariant m_creation;
    CKtvVariant m_show;
    bool m_bVisible = false;
};

} // namespace ktvpokertest
