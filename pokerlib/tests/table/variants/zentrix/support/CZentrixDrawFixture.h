/*
 * Runs a multiplier draw step by step, with time, random numbers and sounds under the control of
 * the test. SetUp offers the fake services, and Build puts the layout on the stage and creates a
 * draw that is already on its waiting screen. From then on a test plays the part of the stage: it
 * sends the draw ended animations, timer ticks and table messages, then reads the posted messages
 * and the requested sounds. Helpers that talk to the draw need Build first, because m_upDraw is
 * empty until then.
 */
#pragma once
// A multiplier draw on a stage of a recording window with the draw's test layout, a stepped clock, a scripted
// random source, recording sounds and texture services.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawMessageIds.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixDrawLayout.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

using ktvpokerlib::CZentrixLottery;

class CZentrixDrawFixture : public CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        // Handles count up from 1, and PlayingLoops uses them to match a stop to its sound.
        m_sounds.HandOutFeatureHandlesFrom(1);
        // The out pointer is untyped, so each fake is cast to the requested interface before it is
        // stored. Services other than these two are refused.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerSoundsManager::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerSoundsManager*>(&m_sounds);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTextureServices::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(m_upTextures.get());
                return true;
            }
            return false;
        });
    }
    // The draw is destroyed first, while its services and stage still exist. Orientation and
    // service query are global state and are put back for the next test; the query also captures
    // this fixture.
    void TearDown() override
    {
        m_upDraw.reset();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        CDisplayObjectStageFixture::TearDown();
    }

    // Builds the layout and a created draw on its container, with the variables (and any extra keys merged in).
    void Build(const SDrawLayoutOptions& options = {}, const std::string& strVariables = DrawVariables())
    {
        CKtvVariant tree = Json(DrawLayout(options).c_str());
        auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(tree);
        ASSERT_TRUE(spTree);
        m_spStage->AddChild(spTree, false);
        m_definitions.SetParameter("jpsng_variables", Json(strVariables.c_str()));
        m_upDraw = std::make_unique<CZentrixLottery>(&m_table);
        // Clock, random source and seed are set before Create and StartWaitingScreen, so that
        // these already run on the controlled values.
        m_upDraw->SetClockForTests(m_spClock);
        m_upDraw->SetRandomSourceForTests([this] {
            // Scripted numbers are used up first, then the engine with its fixed seed takes over,
            // so runs repeat. The shift halves the 32-bit value to fit a non-negative int:
            // 4294967295 becomes 2147483647.
            if (m_dequeRandom.empty())
                return static_cast<int>(m_engine() >> 1);
            const int n = m_dequeRandom.front();
            m_dequeRandom.pop_front();
            return n;
        });
        m_upDraw->SetAllocationSeedForTests(5);
        // The draw gets the address of m_definitions, a member declared before m_upDraw and
        // therefore destroyed after it.
        ASSERT_TRUE(m_upDraw->Create(Find("ktvpokerJPSNGLotteryGameGroup"), &m_definitions));
        ASSERT_TRUE(m_upDraw->StartWaitingScreen("zx001", nullptr));
    }
    // Three modes give the values 100, 200 and 300 and the elimination order 0,1,2. strExtra is
    // appended inside the object after the last value, so it must begin with a comma.
    static std::string Details(int nModes, int nSecond, int nThird, const std::string& strExtra = "")
    {
        std::string strModes, strOrder;
        for (int i = 0; i < nModes; ++i) {
            strModes += std::string(i ? "," : "") + R"({"value": )" + std::to_string((i + 1) * 100) + "}";
            strOrder += std::string(i ? "," : "") + std::to_string(i);
        }
        return R"({"modeList": [)" + strModes + R"(], "eliminationOrder": [)" + strOrder +
               R"(], "firstScreenTime": 5000, "secondScreenTime": )" + std::to_string(nSecond) +
               R"(, "thirdScreenTime": )" + std::to_string(nThird) + R"(, "totalIntroTime": 20000)" + strExtra + "}";
    }

    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strId) { return m_spStage->GetDisplayObjectPtr(strId); }
    libzarn::IAnimation* Anim(const std::string& strId) { return ktvpokerlib::zentrixdraw::Anim(Find(strId)); }
    // An id that is missing or is no animation counts as not playing, which lets PlayLevel0 probe
    // ids freely.
    bool Playing(const std::string& strId)
    {
        libzarn::IAnimation* pAnim = Anim(strId);
        return pAnim && pAnim->IsPlaying();
    }
    // The animation ends as the stage would report it.
    int End(const std::string& strId)
    {
        // Stopped before the draw is told, so the draw finds the animation no longer playing while
        // it handles the message.
        if (libzarn::IAnimation* pAnim = Anim(strId))
            pAnim->Play(false);
        return m_upDraw->OnMessage(Find(strId).get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    }
    // The helper timer fires (after the clock moved by its delay).
    int Tick()
    {
        // The delay is read anew for each tick, so the clock follows a draw that changes its timer
        // between ticks.
        m_spClock->AdvanceMs(m_upDraw->GetHelperTimerDelay());
        return m_upDraw->OnMessage(Find("ktvpokerJPSNGLotteryJustATimer").get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    }
    int Send(int nId) { return m_upDraw->OnMessage(m_spStage.get(), nId, CKtvVariant()); }
    size_t Posted(int nId) { return m_window.Payloads(nId).size(); }
    // The looping sounds asked for and not stopped since.
    std::vector<std::string> PlayingLoops()
    {
        std::vector<std::string> vecLoops;
        const std::vector<int64_t> vecStops = m_sounds.Stops();
        for (const auto& sound : m_sounds.FeatureSounds())
            if (sound.bLoop && std::find(vecStops.begin(), vecStops.end(), sound.llHandle) == vecStops.end())
                vecLoops.push_back(sound.strSoundId);
        return vecLoops;
    }
    // Counts requests, including those for sounds stopped since.
    size_t Sounds(const std::string& strId)
    {
        size_t n = 0;
        for (const auto& sound : m_sounds.FeatureSounds())
            n += sound.strSoundId == strId ? 1 : 0;
        return n;
    }
    // Ends level 0 by ending whichever item animation plays, the clock moving by each highlight's length.
    void PlayLevel0(int nItems = 7, int nBound = 10000)
    {
        for (int nGuard = 0; nGuard < nBound && m_upDraw->GetCurrentGameState() == CZentrixLottery::GAME_STATE_PLAY_LEVEL0;
             ++nGuard) {
            bool bEnded = false;
            for (int k = 0; k < nItems && !bEnded; ++k) {
                const std::string strId = "jpsng_lottery_level0_item" + std::to_string(k);
                for (const char* pszPart : {"Disappear", "Highlight"}) {
                    if (Playing(strId + pszPart)) {
                        // The clock moves before the end is reported, so the draw sees 100 ms gone
                        // when it reacts.
                        m_spClock->AdvanceMs(100);
                        End(strId + pszPart);
                        bEnded = true;
                        // Leaves only the loop over the two parts; bEnded stops the loop over the
                        // items.
                        break;
                    }
                }
            }
            // Without a playing animation further passes would change nothing.
            if (!bEnded)
                return;
        }
    }

    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    CFakePokerSoundsManager m_sounds;
    std::unique_ptr<CFakeTextureServices> m_upTextures = std::make_unique<CFakeTextureServices>();
    CZentrixDrawTable m_table;
    CKtvObject m_definitions;
    std::unique_ptr<CZentrixLottery> m_upDraw;
    // Filled by tests that need certain draws; numbers are taken from the front.
    std::deque<int> m_dequeRandom;
    std::mt19937 m_engine{11};
};

} // namespace ktvpokertest
