// The poker avatar: its program definitions, the id rules against texture services that answer at once, later or
// never, the definition keys and named properties, blur, the draw on the recording driver, the rows a faded
// picture shows on the headless root window, and a delivery thread against a render loop.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/filters/CBlurFilter.h"
#include "framework/render/CGPUProgramDefinition.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "pokerlib/displayobject/avatar/AvatarPrograms.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using ktvpokerlib::CKtvPokerAvatar;
using TexturePtr = ktvpokerlib::IKtvPokerTextureServices::TexturePtr;

// A parse failure is reported with EXPECT, since ASSERT can only be used in functions that return
// nothing. The caller then goes on with whatever value the parser left.
CKtvVariant AvatarJson(const char* pszJson)
{
    ktvdefparser::CKtvDefinitionParser2 parser(pszJson, static_cast<int>(std::strlen(pszJson)), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseJson(value)) << pszJson;
    return value;
}

TEST(PokerAvatarTest, TheProgramHasThreeDefinitionsAndTheMetalOneItsConstant)
{
    // The definitions the registration hands to the registry (which is one per process, so not made here).
    const auto definitions = ktvpokerlib::avatarprogram::Definitions(CKtvPokerAvatar::GPU_PROGRAM_NAME);
    ASSERT_EQ(definitions.size(), 3u);
    // The order of the definitions is part of the check, as they are picked out by index below.
    // Masks 2 and 6 have the bit 2 in common, and of these two it is the definition with mask 2
    // that asks for version 3.2.
    const int masks[3] = {24, 2, 6};
    const char* versions[3] = {"1", "3.2", ""};
    for (int i = 0; i < 3; ++i) {
        const auto& d = *definitions[static_cast<size_t>(i)];
        EXPECT_EQ(d.GetGPUProgramName(), "TableAvatarShader");
        EXPECT_EQ(d.GetSupportedDriverType(), masks[i]) << i;
        EXPECT_EQ(d.GetSupportedDriverMinimumVersion(), versions[i]) << i;
        EXPECT_EQ(d.GetMaxSamplersCount(), 1);
    }
    const auto& metal = *definitions[0];
    // For Metal the two strings are names of functions, while the other two definitions carry the
    // shader text itself.
    EXPECT_EQ(metal.GetOriginalVertexProgramSources(), "TableAvatar_vertex_main");
    EXPECT_EQ(metal.GetOriginalFragmentProgramSources(), "TableAvatar_fragment_main");
    CKtvVariant extra = AvatarJson(metal.GetGPUProgramExtraData().c_str());
    // The constant is described as an entry of three values that starts with its name. That name
    // has to match the uniform the avatar sets when it draws.
    const CKtvVariant* cbuffer = extra.GetFromMap("fs_cbuffer");
    ASSERT_NE(cbuffer, nullptr);
    ASSERT_EQ(cbuffer->GetSize(), 1u);
    const CKtvVariant* entry = cbuffer->VectorAt(0);
    ASSERT_EQ(entry->GetSize(), 3u);
    EXPECT_EQ(std::string(entry->VectorAt(0)->AsString()), "u_fadedBottomPart");
    EXPECT_EQ(entry->VectorAt(1)->AsInt(), 4);
    EXPECT_EQ(entry->VectorAt(2)->AsInt(), 1);

    const auto& gl32 = *definitions[1];
    // rfind with position 0 can only match at the start, so this checks a prefix: in GLSL the
    // version directive has to come before any other code.
    EXPECT_EQ(gl32.GetOriginalVertexProgramSources().rfind("#version 150", 0), 0u);
    EXPECT_NE(gl32.GetOriginalFragmentProgramSources().find("texel.a *="), std::string::npos);
    const auto& legacy = *definitions[2];
    EXPECT_NE(legacy.GetOriginalVertexProgramSources().find("attribute vec2 a_txHelperPoint"), std::string::npos);
    EXPECT_NE(legacy.GetOriginalFragmentProgramSources().find("texel.a *="), std::string::npos);
}

// Avatars against the fake services, drawn on a recording driver.
class PokerAvatarRulesTest : public ::testing::Test {
protected:
    // Each call makes a new texture, so comparing pointers tells which picture is shown although
    // they are all 64 x 64.
    TexturePtr Texture() { return m_driver.MakeTexture(64, 64); }
    std::shared_ptr<CKtvPokerAvatar> Avatar(const char* pszJson = "{}")
    {
        return std::static_pointer_cast<CKtvPokerAvatar>(CKtvPokerAvatar::CreateWithInit(AvatarJson(pszJson)));
    }

    // Declared before the services and therefore destroyed after them, so textures the services
    // still hold are released while their driver exists.
    libzarn::test::CRecordingVideoDriver m_driver;
    ktvpokertest::CFakeTextureServices m_services;
};

TEST_F(PokerAvatarRulesTest, ZeroTheShownIdAndThePendingIdAskForNothing)
{
    const TexturePtr loaded = Texture();
    m_services.SetLoaded(5, loaded);
    auto avatar = Avatar();
    EXPECT_EQ(avatar->GetGPUPorgram(), "TableAvatarShader");
    EXPECT_TRUE(avatar->GetKeepTextureStrongRef());
    avatar->SetAvatarId(0);
    EXPECT_EQ(m_services.Requests(), 0);

    avatar->SetAvatarId(5);
    EXPECT_EQ(avatar->GetAvatarId(), 5);
    EXPECT_EQ(avatar->GetTexture(), loaded);
    EXPECT_FALSE(avatar->IsWaitingForAvatar());
    avatar->SetAvatarId(5);
    EXPECT_EQ(m_services.Requests(), 1);

    // Nothing is loaded for 7, so the request stays open: the id is only pending, and the shown id
    // and texture are still those of 5.
    avatar->SetAvatarId(7);
    EXPECT_EQ(avatar->GetPendingAvatarId(), 7);
    EXPECT_TRUE(avatar->IsWaitingForAvatar());
    avatar->SetAvatarId(7);
    EXPECT_EQ(m_services.Requests(), 2) << "the picture is already on its way";
    EXPECT_EQ(avatar->GetTexture(), loaded) << "the old picture stays while the new one loads";
    EXPECT_EQ(avatar->GetAvatarId(), 5);

    const TexturePtr seven = Texture();
    // Deliver returns how many callbacks it reached, here the avatar's own. Later tests use a
    // result of 0 to show that a request is dead.
    EXPECT_EQ(m_services.Deliver(7, {seven}), 1);
    EXPECT_EQ(avatar->GetAvatarId(), 7);
    EXPECT_EQ(avatar->GetPendingAvatarId(), 0);
    EXPECT_EQ(avatar->GetTexture(), seven);
    EXPECT_FALSE(avatar->IsWaitingForAvatar());
    ASSERT_FALSE(m_services.Removed().empty());
    // The old id is given back only after its replacement has arrived. The flag is false here and
    // true in the tests where the picture is cleared instead.
    EXPECT_EQ(m_services.Removed().back(), std::make_pair(5, false)) << "the old picture released";
}

TEST_F(PokerAvatarRulesTest, ASecondIdWhileTheFirstLoadsOnlyShowsTheSecond)
{
    const TexturePtr standIn = Texture();
    m_services.SetDefaultAvatar(99, standIn);
    auto avatar = Avatar();
    avatar->SetAvatarId(7);
    EXPECT_EQ(avatar->GetAvatarId(), 99) << "the default avatar stands in";
    EXPECT_EQ(avatar->GetTexture(), standIn);
    // The first request's callback is still held by the test while the second replaces it.
    std::vector<ktvpokerlib::IKtvPokerTextureServices::TextureCallbackPtr> first = m_services.Waiting(7);
    ASSERT_EQ(first.size(), 1u);
    // The new request makes the avatar let go of its first callback. The copy held by the test can
    // still be called, as a delivery already under way would do.
    avatar->SetAvatarId(8);
    EXPECT_EQ(avatar->GetPendingAvatarId(), 8);
    (*first.front())({Texture()});
    EXPECT_EQ(avatar->GetAvatarId(), 99) << "a replaced request's delivery is ignored";
    EXPECT_EQ(avatar->GetTexture(), standIn);
    // That copy was the last strong reference, so the services' weak one now leads nowhere.
    first.clear();
    EXPECT_EQ(m_services.Deliver(7, {Texture()}), 0) << "the services hold the replaced callback weakly";

    const TexturePtr eight = Texture();
    EXPECT_EQ(m_services.Deliver(8, {eight}), 1);
    EXPECT_EQ(avatar->GetAvatarId(), 8);
    EXPECT_EQ(avatar->GetTexture(), eight);
}

TEST_F(PokerAvatarRulesTest, WithoutKeepLoadedTheImageIsClearedWhileThePictureLoads)
{
    const TexturePtr five = Texture();
    m_services.SetLoaded(5, five);
    m_services.SetDefaultAvatar(99, Texture());
    auto avatar = Avatar(R"({"keepLoadedAvatar": false, "avatarId": 5})");
    EXPECT_FALSE(avatar->GetKeepLoadedAvatar());
    EXPECT_EQ(avatar->GetAvatarId(), 5);
    // The picture goes at once and not on arrival, leaving id 0 and no texture. The default avatar
    // 99 is available but does not stand in.
    avatar->SetAvatarId(7);
    EXPECT_EQ(avatar->GetAvatarId(), 0);
    EXPECT_EQ(avatar->GetTexture(), nullptr);
    ASSERT_FALSE(m_services.Removed().empty());
    EXPECT_EQ(m_services.Removed().back(), std::make_pair(5, true));
    EXPECT_EQ(m_services.Deliver(7, {five}), 1);
    EXPECT_EQ(avatar->GetAvatarId(), 7);
}

TEST_F(PokerAvatarRulesTest, AnEmptyDeliveryKeepsThePictureAndEndsTheRequest)
{
    const TexturePtr five = Texture();
    m_services.SetLoaded(5, five);
    auto avatar = Avatar(R"({"avatarId": 5})");
    // No picture at all and a null picture are two forms of a failed load. Both must clear the
    // pending id, or the second round's request for 7 would be taken as already on its way.
    for (const std::vector<TexturePtr>& empty : {std::vector<TexturePtr>{}, std::vector<TexturePtr>{nullptr}}) {
        avatar->SetAvatarId(7);
        ASSERT_EQ(m_services.Deliver(7, empty), 1);
        EXPECT_EQ(avatar->GetAvatarId(), 5);
        EXPECT_EQ(avatar->GetTexture(), five);
        EXPECT_EQ(avatar->GetPendingAvatarId(), 0);
        EXPECT_FALSE(avatar->IsWaitingForAvatar());
    }
    EXPECT_EQ(m_services.Requests(), 3) << "the same id may be asked for again";
}

TEST_F(PokerAvatarRulesTest, ResetAndDestructionReleaseTheIdAndSilenceTheCallback)
{
    m_services.SetLoaded(5, Texture());
    auto avatar = Avatar(R"({"avatarId": 5})");
    avatar->SetAvatarId(7);
    avatar->ResetAvatar();
    EXPECT_EQ(avatar->GetAvatarId(), 0);
    EXPECT_EQ(avatar->GetPendingAvatarId(), 0);
    EXPECT_EQ(avatar->GetTexture(), nullptr);
    EXPECT_EQ(m_services.Removed().back(), std::make_pair(5, true));
    EXPECT_EQ(m_services.Deliver(7, {Texture()}), 0);

    avatar->SetAvatarId(8);
    // The held copy outlives the avatar, which gives the case of a delivery that has picked up its
    // callback just before the avatar is destroyed.
    std::vector<ktvpokerlib::IKtvPokerTextureServices::TextureCallbackPtr> held = m_services.Waiting(8);
    ASSERT_EQ(held.size(), 1u);
    avatar.reset();
    (*held.front())({Texture()}); // the avatar is gone: the callback returns without touching it
}

TEST_F(PokerAvatarRulesTest, DefinitionKeysAndNamedProperties)
{
    struct SCase {
        const char* pszJson;
        float faded, blur;
        bool keep, swallow;
    };
    // faded_bottom is held within 0..1 (-5 gives 0, 1.5 gives 1) and a negative blur becomes 0.
    // Values of the wrong type are ignored: the text "0.5" and the list leave 0, and a number for
    // keepLoadedAvatar leaves the default of true.
    const SCase cases[] = {
        {R"({"faded_bottom": 0.6, "blur": 2})", 0.6f, 2.0f, true, false},
        {R"({"faded_bottom": -5})", 0.0f, 0.0f, true, false},
        {R"({"faded_bottom": 1.5, "blur": -1})", 1.0f, 0.0f, true, false},
        {R"({"faded_bottom": "0.5", "blur": [1], "keepLoadedAvatar": 0})", 0.0f, 0.0f, true, false},
        {R"({"keepLoadedAvatar": false, "disableDelayedLoadingLayoutRequest": true})", 0.0f, 0.0f, false, true},
    };
    for (const SCase& c : cases) {
        auto avatar = Avatar(c.pszJson);
        EXPECT_FLOAT_EQ(avatar->GetFadedBottomPart(), c.faded) << c.pszJson;
        EXPECT_FLOAT_EQ(avatar->GetBlurValue(), c.blur) << c.pszJson;
        EXPECT_EQ(avatar->GetKeepLoadedAvatar(), c.keep) << c.pszJson;
        EXPECT_EQ(avatar->GetDisableDelayedLoadingLayoutRequest(), c.swallow) << c.pszJson;
    }
    auto avatar = Avatar();
    avatar->SetPropertyValue("faded_bottom", CKtvVariant(0.25));
    avatar->SetPropertyValue("blur", CKtvVariant(3.0));
    EXPECT_FLOAT_EQ(avatar->GetFadedBottomPart(), 0.25f);
    EXPECT_FLOAT_EQ(avatar->GetBlurValue(), 3.0f);
    CKtvVariant value;
    avatar->GetPropertyValue("faded_bottom", value);
    EXPECT_FLOAT_EQ(value.AsFloat(), 0.25f);
    avatar->GetPropertyValue("blur", value);
    EXPECT_FLOAT_EQ(value.AsFloat(), 3.0f);
    avatar->SetPropertyValue("alpha", CKtvVariant(0.5));
    EXPECT_FLOAT_EQ(avatar->GetAlpha(), 0.5f) << "other names reach the display object";
}

TEST_F(PokerAvatarRulesTest, BlurOnOffAndDisabled)
{
    auto avatar = Avatar();
    EXPECT_EQ(avatar->GetFilter(), nullptr);
    avatar->SetBlurValue(2.0f);
    const auto filter = std::dynamic_pointer_cast<libzarn::CBlurFilter>(avatar->GetFilter());
    ASSERT_NE(filter, nullptr);
    EXPECT_FLOAT_EQ(filter->GetXBlur(), 2.0f);
    avatar->SetBlurValue(4.0f);
    EXPECT_EQ(avatar->GetFilter(), filter) << "the filter is kept for reuse";
    EXPECT_FLOAT_EQ(filter->GetYBlur(), 4.0f);
    // A blur of 0 takes the filter off the display object, but the avatar holds on to it: the same
    // object comes back at the end of the test, even after blur was disabled in between.
    avatar->SetBlurValue(0.0f);
    EXPECT_EQ(avatar->GetFilter(), nullptr);
    EXPECT_FLOAT_EQ(avatar->GetBlurValue(), 0.0f);

    avatar->SetBlurValue(3.0f);
    // Disabling also sets the value back to 0 instead of only taking the filter off.
    avatar->SetBlurEnabled(false);
    EXPECT_EQ(avatar->GetFilter(), nullptr);
    EXPECT_FLOAT_EQ(avatar->GetBlurValue(), 0.0f);
    avatar->SetBlurValue(5.0f);
    EXPECT_FLOAT_EQ(avatar->GetBlurValue(), 0.0f) << "ignored while disabled";
    EXPECT_EQ(avatar->GetFilter(), nullptr);
    avatar->SetBlurEnabled(true);
    avatar->SetBlurValue(5.0f);
    EXPECT_EQ(avatar->GetFilter(), filter);
}

TEST_F(PokerAvatarRulesTest, LayoutRequestsAreSwallowedOnlyWhileAPictureLoads)
{
    ktvtest::CRecordingWindow window;
    auto stage = std::make_shared<libzarn::CStage>(&window);
    auto avatar = Avatar(R"({"disableDelayedLoadingLayoutRequest": true})");
    stage->AddChild(avatar, false);
    avatar->ResetLayoutRequestFlags();
    avatar->SetAvatarId(7);
    // Setting the id may have asked for a layout itself. Clearing the flags leaves only the
    // explicit request below to be judged, and the same is done after the delivery.
    avatar->ResetLayoutRequestFlags();
    avatar->RequestLayout();
    EXPECT_FALSE(avatar->IsLayoutRequested());
    m_services.Deliver(7, {Texture()});
    avatar->ResetLayoutRequestFlags();
    avatar->RequestLayout();
    EXPECT_TRUE(avatar->IsLayoutRequested());
}

TEST_F(PokerAvatarRulesTest, TheDrawUsesTheProgramTheRecordsAndOneBuffer)
{
    libzarn::test::CRecordingGPUProgram* program = m_driver.AddProgram("TableAvatarShader");
    libzarn::CRenderSupport support(&m_driver);
    const TexturePtr picture = Texture();
    m_services.SetLoaded(5, picture);
    auto avatar = Avatar(R"({"avatarId": 5, "faded_bottom": 0.6})");
    avatar->SetSize(96, 96);
    avatar->Render(&support, 0.0f);
    EXPECT_TRUE(m_driver.GetDraws().empty()) << "nothing at parent alpha 0";
    for (int frame = 0; frame < 3; ++frame)
        avatar->Render(&support, 1.0f);
    ASSERT_EQ(m_driver.GetDraws().size(), 3u);
    EXPECT_EQ(m_driver.GetDraws()[0].pProgram, program);
    EXPECT_EQ(m_driver.GetDraws()[0].indexCount, 6u);
    EXPECT_EQ(m_driver.GetDraws()[0].mapTextures.at(0), picture->GetDeviceTextureID());
    // Three frames were drawn, so a vertex buffer made per frame would count 3 here. Buffers of
    // other types are left out of the count.
    size_t vertexBuffers = 0;
    for (const auto& buffer : m_driver.GetCreatedBuffers())
        vertexBuffers += buffer->GetType() == libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX ? 1 : 0;
    EXPECT_EQ(vertexBuffers, 1u) << "created once, refilled after";
    EXPECT_EQ(program->GetVectorUniforms().at("u_fadedBottomPart"), std::vector<float>{0.6f});
    EXPECT_EQ(program->GetIntUniforms().at("ZRC_Texture"), std::vector<int>{0});
    const auto& attributes = program->GetAttributes();
    // A vertex is eleven floats: 3 for the position (12 bytes), 4 for the colour (16), 2 for the
    // texture coordinate (8) and 2 for the helper point (8), together 44. A field added to the
    // vertex shifts the offsets behind it and the stride.
    const std::pair<const char*, intptr_t> offsets[] = {
        {"a_position", 0}, {"a_color", 12}, {"a_texCoord", 28}, {"a_txHelperPoint", 36}};
    for (const auto& [name, offset] : offsets) {
        EXPECT_EQ(reinterpret_cast<intptr_t>(attributes.at(name).pOffset), offset) << name;
        EXPECT_EQ(attributes.at(name).stride, 44) << name;
    }
    // Each corner of the quad gets its own corner of the unit square. Interpolated between them,
    // the helper point tells a fragment its place within the avatar.
    const float helpers[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(avatar->GetVertices()[i].hx, helpers[i][0]) << i;
        EXPECT_EQ(avatar->GetVertices()[i].hy, helpers[i][1]) << i;
    }

    avatar->SetAlpha(0.5f);
    avatar->Render(&support, 0.5f);
    // The avatar's own alpha of 0.5 times the parent's 0.5, written into the vertex colour.
    EXPECT_NEAR(avatar->GetVertices()[0].a, 0.25f, 1e-6f);
    avatar->ClearTexture();
    // Without this the earlier draws would still be on record and the check for none could not
    // hold.
    m_driver.ClearRecords();
    avatar->Render(&support, 1.0f);
    EXPECT_TRUE(m_driver.GetDraws().empty()) << "no texture, no own draw";
}

// A delivery thread hands pictures over while a render thread draws the avatar, both as the windows do it.
TEST_F(PokerAvatarRulesTest, DeliveriesTakeTheStageLockAgainstTheRenderLoop)
{
    m_driver.AddProgram("TableAvatarShader");
    ktvtest::CRecordingWindow window;
    auto stage = std::make_shared<libzarn::CStage>(&window);
    auto avatar = Avatar();
    avatar->SetSize(32, 32);
    stage->AddChild(avatar, false);
    std::vector<TexturePtr> pictures;
    // Made before the threads start, so no picture is created on the driver while the render
    // thread draws with it.
    for (int i = 0; i < 8; ++i)
        pictures.push_back(Texture());

    constexpr int kRounds = 200;
    std::atomic<bool> done{false};
    std::thread render([&] {
        libzarn::CRenderSupport support(&m_driver);
        while (!done.load()) {
            stage->Lock();
            support.StartRender();
            stage->Render(&support, 1.0f);
            support.FinishQuadBatch();
            stage->Unlock();
        }
    });
    std::thread delivery([&] {
        for (int round = 1; round <= kRounds; ++round) {
            // The id is changed under the lock, but Deliver is called without it. The avatar's
            // callback therefore has to take the lock itself before it swaps a texture that a
            // frame may be using.
            stage->Lock();
            avatar->SetAvatarId(round);
            stage->Unlock();
            m_services.Deliver(round, {pictures[static_cast<size_t>(round) % pictures.size()]});
        }
    });
    // The delivery thread is awaited first while frames still run, so that even the last picture
    // can meet a frame. Only then is the render loop stopped.
    delivery.join();
    done.store(true);
    render.join();
    EXPECT_EQ(avatar->GetAvatarId(), kRounds);
    // 200 % 8 = 0, so the last round delivered the first picture. Had an older round won, another
    // one would be shown here.
    EXPECT_EQ(avatar->GetTexture(), pictures[kRounds % pictures.size()]);
    stage->RemoveChildren(0, -1, false);
}

// Pictures on a stage of the headless root window, read back as the rows they show.
class PokerAvatarPixelTest : public ktvpokertest::CFrameworkSuite {
protected:
    // These must equal the x, y, width and height written into the definition in Rows, since the
    // pixels to read are worked out from them.
    static constexpr int LEFT = 20;
    static constexpr int TOP = 20;
    static constexpr int SIZE = 64;

    static void SetUpTestSuite()
    {
        // The program registry lasts as long as the process, so call_once keeps a repeated set-up
        // of this suite from registering the program again.
        static std::once_flag s_once;
        std::call_once(s_once, [] { CKtvPokerAvatar::RegisterGPUProgram(); });
        CFrameworkSuite::SetUpTestSuite();
        // Ties the type name to CreateWithInit, so that the definition tree in Rows can contain an
        // avatar.
        if (libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator())
            pCreator->Register(CKtvPokerAvatar::TYPE_NAME, CKtvPokerAvatar::CreateWithInit);
    }

    // A picture of one colour and alpha, made by the shared driver.
    static TexturePtr Picture(unsigned char alpha)
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        if (!pDriver)
            return {};
        std::vector<unsigned char> pixels(SIZE * SIZE * 4, 0xFF);
        // Starts at byte 3 and steps by 4, because the alpha is the last of a pixel's four bytes.
        // The colour bytes stay at 0xFF, so the red read back over black shows the alpha alone.
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = alpha;
        return pDriver->AddTexture(pixels.data(), SIZE, SIZE, libzarn::ECF_A8R8G8B8, false, false, false, false);
    }

    // The red channel down the avatar's middle column at the given fractions of its height.
    std::vector<int> Rows(const std::string& keys, const std::vector<float>& fractions)
    {
        // keys becomes the last members of the avatar's object, directly after a comma, so it must
        // hold at least one member and end without a comma of its own.
        const std::string json = R"({"type": "group", "children": [{"type": "ktvpokeravatar", "id": "avatar", )"
                                 R"("x": 20, "y": 20, "width": 64, "height": 64, )"
                                 R"("color": 4294967295, "avatarId": 5, )" +
                                 keys + "}]}";
        std::shared_ptr<libzarn::IDisplayObject> spTree = m_stage.Add(json.c_str());
        std::vector<int> reds;
        // A tree or frame that could not be made gives an empty list, which is why the callers
        // assert the size before they index.
        if (!spTree)
            return reds;
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        if (frame) {
            // At fraction 0.75 this reads the pixel (20 + 32, 20 + 48) = (52, 68). A fraction has
            // to stay below 1, or the row would lie just under the avatar.
            for (float f : fractions)
                reds.push_back(frame->Rgb(LEFT + SIZE / 2, TOP + static_cast<int>(f * SIZE))[0]);
        }
        m_stage.Stage()->Lock();
        m_stage.Stage()->RemoveChild(spTree.get(), true);
        m_stage.Stage()->Unlock();
        return reds;
    }

    ktvpokertest::CFakeTextureServices m_services;
    ktvpokertest::CViewStage m_stage;
};

TEST_F(PokerAvatarPixelTest, AFadedPictureIsOpaqueAboveTheBandAndGoneAtTheBottom)
{
    m_services.SetLoaded(5, Picture(0xFF));
    const std::vector<float> fractions = {0.25f, 0.75f, 0.99f};
    struct SCase {
        const char* pszKeys;
        int expected[3];
    };
    // Over the black window: red = 255 x alpha. At f = 0.5 the band gives 1 - (y - 0.5) / 0.5: 0.5 at 0.75 and
    // 0.02 at 0.99, which is below the cut.
    const SCase cases[] = {
        {R"("faded_bottom": 0.5)", {255, 128, 0}},
        {R"("faded_bottom": 1)", {255, 255, 255}},
        {R"("faded_bottom": 0)", {191, 64, 0}},
    };
    // With 0 the band covers the whole height and the alpha is 1 - y: 0.75 x 255 = 191 and 0.25 x
    // 255 = 64. With 1 there is no band left and the picture stays opaque down to its last row.
    for (const SCase& c : cases) {
        const std::vector<int> reds = Rows(c.pszKeys, fractions);
        ASSERT_EQ(reds.size(), 3u) << c.pszKeys;
        // The tolerance allows for pixels being shaded at their centre: row 48 of 64 stands for y
        // = 48.5 / 64 = 0.758, which gives about 124 where the table says 128.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(reds[i], c.expected[i], 6) << c.pszKeys << " at " << fractions[i];
    }
}

TEST_F(PokerAvatarPixelTest, TheBandMultipliesTheTexelsAlpha)
{
    // A half-transparent picture: the band halves its alpha again at y = 0.75 instead of replacing it, so soft
    // edges of round pictures fade rather than turn opaque.
    m_services.SetLoaded(5, Picture(0x80));
    const std::vector<int> reds = Rows(R"("faded_bottom": 0.5)", {0.25f, 0.75f});
    ASSERT_EQ(reds.size(), 2u);
    // 0x80 is 128 of 255, unchanged above the band and halved to 64 at 0.75. Had the band replaced
    // the alpha, the two values would be 255 and 128.
    EXPECT_NEAR(reds[0], 128, 6);
    EXPECT_NEAR(reds[1], 64, 6);
}

} // namespace
