#pragma once
// The hall of fame page tests' fixture: a headless stage, the real Game Lab table at loyalty level 7 fed recorded
// answers, replays enabled or not by the app configuration, a deck's texture services, the built currency
// formatter, a witness of broadcasts, and a level's page made through the section's page factory.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/IGameLabSectionPage.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabHoFDefinitions.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvclienttest::gamelab {

class CHoFDeckServices : public ktvpokertest::CFakeTextureServices {
public:
    TKtvString<char> GetCurrentCardsDeckId() override { return strDeck.c_str(); }
    std::string strDeck = "classic";
};

class CGameLabHoFSuite : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        RegisterHoFTypes();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"));
        m_env.m_table.AnswerLevel(7);
        EnableReplays(true);
    }
    void TearDown() override
    {
        m_upPage.reset();
        m_witness.Collect();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    }
    // Read by a page when it is made.
    void EnableReplays(bool bEnabled)
    {
        CKtvVariant& values = m_env.m_spDatabase->m_config.m_values;
        if (values.GetType() != CKtvVariant::Type::MAP)
            values = CKtvVariant(CKtvVariant::VariantMap{});
        values.AsMap()["enableReplayerHandHistorySerializedData"] =
            std::make_shared<CKtvVariant>(bEnabled);
    }
    void Answer(int nLevel, const std::string& strData)
    {
        CKtvVariant answer;
        ktvpokerlib::dbread::ParseJsonText(HoFAnswer(nLevel, strData).c_str(), answer);
        m_env.m_table.Update(answer, "labgetdata");
    }
    // The level's page from the section's factory, created, put on the stage and shown; null when it fails.
    template <typename TPage>
    TPage* Make(int nLevel, const std::string& strKeys = "")
    {
        m_upPage.reset();
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(HoFDefinitions(nLevel, strKeys));
        m_upPage = CGameLabHoFPageFactory::MakePage(nLevel - 1);
        auto* pPage = dynamic_cast<TPage*>(m_upPage.get());
        if (!pPage)
            return nullptr;
        pPage->SetCreationParams(ktvpokertest::CViewHarnessModule::DefinitionValue(HoFCreationParams(nLevel)));
        if (!pPage->Create(m_upHarness->Find("host"), &m_definitions))
            return nullptr;
        m_upHarness->Stage()->Lock();
        m_upHarness->Find("host")->AddChild(*pPage->GetPageContainerDisplayObjectPtr(), true);
        m_upHarness->Stage()->Unlock();
        pPage->Show(true);
        return pPage;
    }
    // Answers the data and lets the page read it as the table's announcement makes it.
    void Refresh(int nLevel, const std::string& strData)
    {
        Answer(nLevel, strData);
        m_upPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED,
                            CKtvVariant());
    }
    // A click on the object: what the page returned.
    int Click(libzarn::IDisplayObject* pObject) { return m_upPage->OnMessage(pObject, libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    // The hand ids of the replay requests since the last call.
    std::vector<uint64_t> Replays()
    {
        std::vector<uint64_t> vec;
        for (const auto& message : m_witness.Collect())
            if (message.id == CGameLabSectionPageBase::ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE)
                vec.push_back(ktvpokerlib::dbread::UInt64(message.payload.GetFromMap("handId")));
        return vec;
    }
    static bool Visible(const libzarn::ITextField* pField)
    {
        auto* pObject = dynamic_cast<const libzarn::IDisplayObject*>(pField);
        return pObject && pObject->GetVisible();
    }
    static bool Visible(const libzarn::IDisplayObject* pObject) { return pObject && pObject->GetVisible(); }
    static std::string TextOf(const libzarn::ITextField* pField)
    {
        return pField ? std::string(pField->GetText().c_str()) : "(none)";
    }
    static std::string TextureOf(const libzarn::CImage* pImage)
    {
        std::string str;
        if (pImage)
            pImage->GetTextureName(str);
        return str;
    }
    static uint64_t TagOf(const libzarn::IDisplayObject* pObject)
    {
        return pObject ? ktvpokerlib::dbread::UInt64(&pObject->GetTag()) : 0;
    }
    std::string Euro(int64_t n, int nKind)
    {
        return m_spFormatter->FormatEuro(n, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind)).c_str();
    }
    std::string Credits(int64_t n, int nKind)
    {
        return m_spFormatter->FormatCredits(n, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind)).c_str();
    }

    CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CBroadcastWitness m_witness;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<IGameLabSectionPage> m_upPage;
};

} // namespace ktvclienttest::gamelab
