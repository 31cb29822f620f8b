// Text fields and a language loaded on another thread: the load's announcement must not reach a field while the
// window's thread destroys or lays out the layout holding it, and a field off every stage at the load takes the
// new text when it joins a stage again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"

namespace {

using libzarn::CFrameLayout;
using libzarn::CMeasureConstraint;
using libzarn::CStage;
using libzarn::CTextField;

constexpr int FIELDS = 6;

class TextFieldLanguageThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        m_pLocalizer = pBoss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        ASSERT_TRUE(m_pLocalizer);
        ASSERT_TRUE(Load("First"));
    }
    void TearDown() override
    {
        if (m_pLocalizer)
            m_pLocalizer->LoadBuffer("{}", "en_US", true);
    }

    bool Load(const std::string& strTitle)
    {
        return m_pLocalizer->LoadBuffer("{\"title\": \"" + strTitle + "\"}", "en_US", true);
    }
    // A frame holding fields that show the localised "title".
    static std::shared_ptr<CFrameLayout> Frame(std::vector<std::shared_ptr<CTextField>>* pFields = nullptr)
    {
        auto spFrame = CFrameLayout::Create();
        spFrame->SetSize(400, 300);
        for (int n = 0; n < FIELDS; ++n) {
            auto spField = CTextField::Create();
            spField->SetTextLangId("title");
            spFrame->AddChild(spField, true);
            if (pFields)
                pFields->push_back(spField);
        }
        return spFrame;
    }
    static void Join(CStage& stage, std::initializer_list<std::shared_ptr<libzarn::IDisplayObject>> children)
    {
        stage.Lock();
        for (const auto& spChild : children)
            stage.AddChild(spChild, true);
        stage.Unlock();
    }
    static void ExpectTexts(const std::vector<std::shared_ptr<CTextField>>& vecFields, const char* pszText,
                            const char* pszWhich)
    {
        for (const auto& spField : vecFields)
            EXPECT_EQ(spField->GetText(), pszText) << pszWhich;
    }
    static void LayOut(CFrameLayout& frame)
    {
        frame.Measure(CMeasureConstraint::Make(400, CMeasureConstraint::EXACTLY),
                      CMeasureConstraint::Make(300, CMeasureConstraint::EXACTLY));
        frame.Layout(0, 0, 400, 300);
    }

    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};

// The window's thread builds a stage with a frame of fields, lays it out and lets it go, each under the stage's
// lock, in the three ways a layout goes: taken off its stage, its stage destroyed around it, or only laid out
// again while another layout replaces it. Meanwhile a loading thread loads the language again and again.
TEST_F(TextFieldLanguageThreadsTest, ALoadOnAnotherThreadWaitsWhileTheWindowDestroysOrLaysOutTheFieldsLayout)
{
    std::atomic<bool> bDone{false};
    std::atomic<int> nLoads{0};
    std::thread loader([&] {
        for (int n = 0; !bDone.load(); ++n) {
            Load(n % 2 ? "Odd" : "Even");
            nLoads.fetch_add(1);
        }
    });
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    for (int nRound = 0; std::chrono::steady_clock::now() < tpEnd || nLoads.load() < 20; ++nRound) {
        auto spStage = std::make_shared<CStage>(nullptr);
        spStage->SetSize(400, 300);
        std::shared_ptr<CFrameLayout> spFrame = Frame();
        spStage->Lock();
        spStage->AddChild(spFrame, true);
        LayOut(*spFrame);
        spStage->Unlock();
        switch (nRound % 3) {
        case 0:
            spStage->Lock();
            spStage->RemoveChild(spFrame, true);
            spFrame.reset();
            spStage->Unlock();
            break;
        case 1:
            spFrame.reset();
            spStage.reset();
            break;
        default:
            spStage->Lock();
            LayOut(*spFrame);
            spStage->RemoveChild(spFrame, true);
            spFrame = Frame();
            spStage->AddChild(spFrame, true);
            LayOut(*spFrame);
            spStage->Unlock();
            break;
        }
    }
    bDone = true;
    loader.join();
}

TEST_F(TextFieldLanguageThreadsTest, AFieldOffEveryStageAtALoadTakesTheNewTextWhenItJoinsAStage)
{
    auto spStage = std::make_shared<CStage>(nullptr);
    std::vector<std::shared_ptr<CTextField>> vecShown;
    std::vector<std::shared_ptr<CTextField>> vecAway;
    std::shared_ptr<CFrameLayout> spShown = Frame(&vecShown);
    std::shared_ptr<CFrameLayout> spAway = Frame(&vecAway);
    spStage->AddChild(spShown, true);
    auto spLone = CTextField::Create();
    spLone->SetTextLangId("title");
    ASSERT_EQ(vecAway.front()->GetText(), "First");

    std::thread([&] { Load("Second"); }).join();
    ExpectTexts(vecShown, "Second", "a field on the stage takes it at once");
    Join(*spStage, {spAway, spLone});
    ExpectTexts(vecAway, "Second", "a field off every stage takes it as it joins one");
    EXPECT_EQ(spLone->GetText(), "Second") << "a field in no tree as well";

    // Taken off again and destroyed with its stage: neither keeps a later load from the fields.
    spStage->Lock();
    spStage->RemoveChild(spAway, true);
    spStage->Unlock();
    spStage.reset();
    std::thread([&] { Load("Third"); }).join();
    auto spOther = std::make_shared<CStage>(nullptr);
    Join(*spOther, {spShown, spAway});
    ExpectTexts(vecShown, "Third", "a field whose stage went");
    ExpectTexts(vecAway, "Third", "a field taken off its stage");
}

} // namespace
