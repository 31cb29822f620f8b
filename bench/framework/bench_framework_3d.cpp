// A deck of 52 textured card meshes turning every frame inside a 3D scene, drawn headless through the Metal driver
// into 1280 x 800. The bare baseline of the same run draws the same triangles through the driver directly: buffers
// built once, the same program, matrices, light and material uniforms set by hand per card.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>
#include <standin/app.h>
#include <standin/gpu/MetalLayer.h>
#include <standin/headless.h>
#include <standin/ui/Application.h>
#include <standin/ui/Window.h>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include "framework/displayobj/scene3d/C3DObject.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/tests/assets/support/CMeshFileBuilder.h"
#include "framework/window/IWindow.h"

namespace {

using namespace libzarn;

// Both sides draw at this size: it sizes the drivers, the viewport and the scene, and DrawBare
// takes its aspect ratio of 1.6 from it.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kCards = 52;

// One card: a 2.5 x 3.5 rectangle of two triangles facing +z, white, with uvs over the whole texture.
std::vector<unsigned char> CardFile()
{
    // The builder lays out the file and the loop below overwrites its vertices. That relies on the
    // vertices being the last 4 * 72 bytes of the file, with the six 16-bit indices in the 12
    // bytes just before them, which the SDeckScene constructor relies on again.
    test::CMeshFileBuilder builder;
    builder.Material(0.6f, 16.0f);
    test::CMeshFileBuilder::SMesh mesh;
    mesh.nVertices = 4;
    mesh.vecIndices = {0, 1, 2, 2, 1, 3};
    builder.Mesh(mesh);
    std::vector<unsigned char> bytes = builder.Bytes();
    const float corners[4][2] = {{-1.25f, -1.75f}, {1.25f, -1.75f}, {-1.25f, 1.75f}, {1.25f, 1.75f}};
    for (int v = 0; v < 4; ++v) {
        // The 18 floats make the 72-byte stride: position, normal, tangent, bitangent, four ones
        // for the colour, then uv. Corner v = 2 gets uv (0, 1), from 2 % 2 and 2 / 2.
        float vertex[18] = {corners[v][0], corners[v][1], 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1,
                            float(v % 2), float(v / 2)};
        // Counts back from the end: v = 0 lands 288 bytes before it and v = 3 fills the last 72.
        std::memcpy(bytes.data() + bytes.size() - (4 - v) * 72, vertex, sizeof(vertex));
    }
    return bytes;
}

// Holds one deck twice: as scene objects for DrawScene, and as two raw buffers and a program for
// DrawBare. Card positions, camera, material and rotation step are written out separately for each
// side, so a change to one needs the same change in the other, or the ratio compares different
// pictures.
struct SDeckScene {
    SDeckScene()
    {
        bReady = drivers.bReady;
        if (!bReady)
            return;
        const std::vector<unsigned char> white(4 * 4 * 4, 255);
        texture = shared->AddTexture(white.data(), 4, 4, ECF_A8R8G8B8, false, false, false, false);
        // The process id keeps runs at the same time from sharing a file. The file stays until the
        // destructor removes it.
        path = (std::filesystem::temp_directory_path() / ("bench_deck_" + std::to_string(::getpid()) + ".ktvvbx"))
                   .string();
        bytes = CardFile();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        scene = C3DSceneDisplayObject::Create();
        scene->SetSize(kWidth, kHeight);
        scene->GetCamera().SetPosition(0, 0, 40);
        for (int i = 0; i < kCards; ++i) {
            auto card = C3DObject::Create();
            // The && stops further loads after the first failure, and bReady then stays false.
            bReady = bReady && card->LoadMeshFile(path.c_str());
            card->SetMeshTexture(texture);
            // Lays out four rows of 13 around the origin. Card 30 has column 4 and row 2, so x =
            // (4 - 6) * 3 = -6 and y = 2 * 4 - 6 = 2.
            card->SetPos3D({float(i % 13 - 6) * 3.0f, float(i / 13) * 4.0f - 6.0f, 0.0f});
            scene->AddChild(card, false);
            cards.push_back(card);
        }
        support = std::make_unique<CRenderSupport>(driver);
        program = driver->GetGPUProgram(LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP);
        bReady = bReady && program && texture;
        if (!bReady)
            return;
        // The bare buffers are cut from the same bytes the cards loaded, so both sides draw
        // identical geometry.
        const size_t vertexStart = bytes.size() - 4 * 72;
        vertices = driver->CreateGPUBufferObject(bytes.data() + vertexStart, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                 IGPUBufferObject::BUFFER_USAGE_STATIC, 4 * 72, 72, 0);
        indices = driver->CreateGPUBufferObject(bytes.data() + vertexStart - 12, IGPUBufferObject::BUFFER_TYPE_INDEX,
                                                IGPUBufferObject::BUFFER_USAGE_STATIC, 12, 2, 0);
        bReady = vertices && indices;
    }
    // Drops what was made with the drivers while they still exist; the drivers member is declared
    // first and so is destroyed last.
    ~SDeckScene()
    {
        vertices.reset();
        indices.reset();
        support.reset();
        cards.clear();
        scene.reset();
        texture.reset();
        std::filesystem::remove(path);
    }

    // Frame opening shared by both draws, so its cost falls on each alike. After false no scene is
    // open, and the callers return without calling End.
    bool Begin()
    {
        if (!driver->BeginScene(false, false, false))
            return false;
        support->StartRender();
        support->UpdateViewPort(TRect<int>(0, 0, kWidth, kHeight), true);
        support->SetOrtho(0, 0, kWidth, kHeight);
        return true;
    }
    void End()
    {
        support->FinishQuadBatch();
        driver->EndScene();
        driver->GetView()->GetMetalLayer()->LatchPendingFrame();
    }

    // One frame through the framework. Setting each card's rotation comes inside the measured
    // work, as the bare side also rebuilds its matrices per card.
    void DrawScene()
    {
        ++frame;
        for (auto& card : cards)
            card->SetRotationY(float(frame % 360));
        if (!Begin())
            return;
        support->PushMatrix();
        support->TransformMatrix(scene.get());
        scene->Render(support.get(), 1.0f);
        support->PopMatrix();
        End();
    }

    void DrawBare()
    {
        // A counter of its own lets each side advance one degree per call, however the two are
        // interleaved.
        ++bareFrame;
        if (!Begin())
            return;
        const glm::mat4 view = glm::lookAtRH(glm::vec3(0, 0, 40), glm::vec3(0), glm::vec3(0, 1, 0));
        // The ZO form gives depth from 0 to 1, the range Metal clips to. The cast to float avoids
        // integer division, which would turn 1280 / 800 into 1.
        const glm::mat4 projection = glm::perspectiveRH_ZO(glm::radians(45.0f), float(kWidth) / kHeight, 0.1f, 1000.0f);
        // The depth test setting is kept and put back after the loop, so the next DrawScene
        // doesn't inherit the bare side's choice.
        const bool depth = driver->IsDepthTestEnabled();
        driver->EnableDepthTest(true);
        const float camera[3] = {0, 0, 40};
        const float light[3] = {0, 0, 0};
        const float ambient[4] = {0.5f, 0.5f, 0.5f, 1}, one[4] = {1, 1, 1, 1};
        // The 0.6 and the 16 repeat the values CardFile gives to builder.Material.
        const float material[4] = {0.6f, 0.6f, 0.6f, 1}, zero[4] = {0, 0, 0, 1}, specular[4] = {0, 0, 0, 16};
        const int units[1] = {0};
        for (int i = 0; i < kCards; ++i) {
            glm::mat4 model = glm::translate(glm::mat4(1.0f),
                                             glm::vec3(float(i % 13 - 6) * 3.0f, float(i / 13) * 4.0f - 6.0f, 0.0f));
            // Rotating after translating in glm means the rotation reaches the vertices first, so
            // a card turns about its own centre and not around the origin.
            model = glm::rotate(model, glm::radians(float(bareFrame % 360)), glm::vec3(0, 1, 0));
            // The inverse transpose keeps normals perpendicular under the model matrix;
            // ZRC_MMatrixInv receives this, not the plain inverse.
            const glm::mat4 normal = glm::transpose(glm::inverse(model));
            // Everything from here is set again for each card, even values that are equal for all
            // 52. Moving them out of the loop would make the baseline cheaper and raise the
            // reported ratio.
            program->Use();
            vertices->Bind();
            indices->Bind();
            program->SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, &model[0][0]);
            program->SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, &view[0][0]);
            program->SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, &projection[0][0]);
            program->SetUniformMatrix4fPointer("ZRC_MMatrixInv", 1, false, &normal[0][0]);
            program->SetUniform1i("u_useTangents", 0);
            program->SetUniform3fvArrayPointer("u_vsCameraPos", 1, camera);
            program->SetUniform3fvArrayPointer("u_vsLightPos", 1, light);
            program->SetUniform4fvArrayPointer("u_LightAmbientColor", 1, ambient);
            program->SetUniform4fvArrayPointer("u_LightDiffuseColor", 1, one);
            program->SetUniform4fvArrayPointer("u_LightSpecularColor", 1, one);
            driver->SetActiveTexture(texture->GetDeviceTextureID(), 0);
            program->SetUniformiArrayPointer("ZRC_Textures", 1, units);
            program->SetUniform1i("u_idxDiffuseTexture", 0);
            program->SetUniform1i("u_idxAmbientTexture", -1);
            program->SetUniform4fvArrayPointer("u_MaterialAmbient", 1, material);
            program->SetUniform4fvArrayPointer("u_MaterialDiffuse", 1, zero);
            program->SetUniform4fvArrayPointer("u_MaterialSpecular", 1, specular);
            program->Commit();
            // Six indices are the card's two triangles. The pointer is null because the indices
            // come from the buffer bound above.
            driver->DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
            driver->SetActiveTexture(static_cast<void*>(nullptr), 0);
            indices->Unbind();
            vertices->Unbind();
            program->Cancel();
        }
        driver->EnableDepthTest(depth);
        End();
    }

    // Must stay ahead of shared and driver, whose initialisers read it, since members are
    // initialised in declaration order.
    ktvbench::CBenchHeadlessDrivers drivers{kWidth, kHeight};
    CVideoDriverMetal* shared = drivers.shared.get();
    CVideoDriverMetal* driver = drivers.driver.get();
    std::shared_ptr<ITexture> texture;
    std::string path;
    std::vector<unsigned char> bytes;
    std::shared_ptr<C3DSceneDisplayObject> scene;
    std::vector<std::shared_ptr<C3DObject>> cards;
    std::unique_ptr<CRenderSupport> support;
    // Not owned here: the pointer comes from the driver and the destructor leaves it alone.
    IGPUProgram* program = nullptr;
    std::shared_ptr<IGPUBufferObject> vertices;
    std::shared_ptr<IGPUBufferObject> indices;
    unsigned frame = 0;
    unsigned bareFrame = 0;
    bool bReady = false;
};

std::unique_ptr<SDeckScene> g_upScene;

SDeckScene& Scene()
{
    // Google Benchmark may call the benchmark function several times, so the scene is built once
    // and kept. A failed set-up is kept too, and isn't tried again.
    if (!g_upScene)
        g_upScene = std::make_unique<SDeckScene>();
    return *g_upScene;
}

void BM_DeckTurning(benchmark::State& state)
{
    SDeckScene& s = Scene();
    if (!s.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    // The framework's draw goes first as the measured side and the bare draw second as its
    // baseline.
    ktvbench::RunPaired(state, [&] { s.DrawScene(); }, [&] { s.DrawBare(); });
}
BENCHMARK(BM_DeckTurning)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The key must match the registered benchmark name; 1.3 is the goal for the framework's time
    // as a multiple of the bare time.
    const int result = ktvbench::RunAndReport(argc, argv, {{"BM_DeckTurning", 1.3}});
    // Releases the scene and its drivers while main is still running, not during the destruction
    // of statics.
    g_upScene.reset();
    return result;
}
