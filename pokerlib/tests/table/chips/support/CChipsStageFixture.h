#pragma once
// A stage on a window with a real juggler that the test steps, the seventeen chip textures (one test texture per
// denomination, or fewer), a flight timeline of fixed key times, and a fake table whose chip settings the test sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"

namespace ktvpokertest {

// A table whose chip settings, skipping and sound permission the test sets; amounts are formatted as "$<n>".
class CChipsTable : public CFakeTableModule {
public:
    CChipsTable() : CFakeTableModule("chips-table") {}
    ktvpokerlib::CKtvPokerTableSettingsCache* GetCachedSettings() override { return &m_settings; }
    bool IsTableActionSkipped() override { return m_bSkipped; }
    bool CheckChipsSoundAllowability() override { return m_bSounds; }
    TKtvString<char> FormatMoney(int64_t amount, ktvpokerlib::eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>("$" + std::to_string(amount));
    }
    void Set(const char* key, bool on)
    {
        CKtvVariant changes;
        changes.Reset(CKtvVariant::Type::MAP);
        changes.AddToMap(key, CKtvVariant(on));
        m_settings.Update(&changes);
    }
    void SetChipAnimations(bool on) { Set("chipMovementAnimations", on); }

    ktvpokerlib::CKtvPokerTableSettingsCache m_settings;
    bool m_bSkipped = false;
    bool m_bSounds = true;
};

class CJugglerRecordingWindow : public CPayloadRecordingWindow {
public:
    using CPayloadRecordingWindow::CPayloadRecordingWindow;
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    mutable libzarn::CJuggler m_juggler;
};

class CChipsStageFixture : public ::testing::Test {
protected:
    using Renderer = ktvpokerlib::CKtvPokerTableChipStackRenderer;

    void SetUp() override
    {
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1000, 600);
        m_spTextures = MakeTextures({});
        m_spTimeLines = std::make_shared<Renderer::STimeLines>();
        m_spTimeLines->m_varToPot = Json(R"([{"time":0,"x":"from_x","y":"from_y"},
                                             {"time":300,"x":"target_x","y":"target_y"}])");
    }
    void TearDown() override
    {
        m_spStage.reset();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }

    static CKtvVariant Json(const char* text)
    {
        ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::strlen(text)), {}, {});
        CKtvVariant value;
        EXPECT_TRUE(parser.ParseJson(value)) << text;
        return value;
    }
    // One texture per default denomination, largest first; the listed denominations get a null texture.
    static std::shared_ptr<Renderer::Textures> MakeTextures(const std::vector<int64_t>& missing)
    {
        auto textures = std::make_shared<Renderer::Textures>();
        for (int64_t d : Renderer::DEFAULT_DENOMINATIONS) {
            const bool absent = std::find(missing.begin(), missing.end(), d) != missing.end();
            textures->emplace_back(d, absent ? nullptr
                                             : std::make_shared<libzarn::test::CTestTexture>(
                                                   libzarn::TSize<int>(32, 10),
                                                   std::vector<std::vector<unsigned char>>{{0}}, false, false, false));
        }
        return textures;
    }
    // The denomination whose texture the chip shows, 0 for none.
    int64_t DenominationOf(const std::shared_ptr<libzarn::CImage>& chip) const
    {
        for (const auto& [d, texture] : *m_spTextures)
            if (texture && chip->GetTexture() == texture)
                return d;
        return 0;
    }
    std::shared_ptr<Renderer> OnStage(std::shared_ptr<libzarn::IDisplayObject> parent = nullptr)
    {
        std::shared_ptr<Renderer> renderer = Renderer::Create();
        renderer->SetTextures(m_spTextures);
        renderer->SetAnimationTimeLines(m_spTimeLines);
        (parent ? parent : std::static_pointer_cast<libzarn::IDisplayObject>(m_spStage))->AddChild(renderer, false);
        return renderer;
    }
    // Visible chips, bottom to top, as denominations.
    std::vector<int64_t> Tower(const Renderer& renderer) const
    {
        std::vector<int64_t> out;
        for (const auto& chip : renderer.GetChips())
            if (chip->GetVisible())
                out.push_back(DenominationOf(chip));
        return out;
    }
    // Steps the stage's frame updates and the juggler together.
    void Step(long long ms, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            m_window.m_juggler.AdvanceTime(ms);
            m_spStage->Lock();
            m_spStage->UpdateFrame(ms);
            m_spStage->Unlock();
        }
    }
    std::vector<CKtvVariant> Arrivals() { return m_window.Payloads(109214); }

    // A stack's container on the stage: child 0 a 60-pixel plate at x 32 holding a 14-pixel label at x 10 (its tag
    // carries the resize factor), child 1 a chip tower (or a plain image).
    std::shared_ptr<libzarn::IDisplayObject> AddStackContainer(const std::string& id, bool withRenderer = true,
                                                               float resizeFactor = 0.4f)
    {
        auto container = libzarn::CFrameLayout::Create();
        container->SetID(id);
        auto plate = libzarn::CImage::Create();
        plate->SetWidth(60);
        plate->SetPosX(32);
        auto label = libzarn::CTextField::Create();
        label->SetPosX(10);
        label->SetFontSize(static_cast<unsigned short>(14));
        CKtvVariant tag;
        tag.Reset(CKtvVariant::Type::MAP);
        tag.AddToMap("resizeFactor", CKtvVariant(resizeFactor));
        label->SetTag(tag);
        plate->AddChild(label, false);
        container->AddChild(plate, false);
        if (withRenderer) {
            auto renderer = Renderer::Create();
            renderer->SetTextures(m_spTextures);
            renderer->SetAnimationTimeLines(m_spTimeLines);
            container->AddChild(renderer, false);
        } else {
            container->AddChild(libzarn::CImage::Create(), false);
        }
        m_spStage->AddChild(container, false);
        return container;
    }

    CJugglerRecordingWindow m_window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<Renderer::Textures> m_spTextures;
    std::shared_ptr<Renderer::STimeLines> m_spTimeLines;
};

} // namespace ktvpokertest
