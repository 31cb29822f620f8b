// The 3D object: mesh loading, texture, model and normal matrices, and the per-mesh draw.

#include "framework/displayobj/scene3d/C3DObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include <glm/matrix.hpp>

#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/displayobj/scene3d/Definition3DValues.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/window/IWindowsHost.h"

namespace libzarn {

namespace {

// The float type code of vertex attributes, as the render support declares its own.
constexpr int ATTRIBUTE_FLOAT = 8;

// One vertex attribute: its shader name, its number of floats and its byte offset inside the
// vertex.
struct SAttribute {
    const char* name;
    int components;
    int offset;
};
// Each offset is the previous one plus four bytes per float: the normal starts at 3 * 4 = 12, and
// the last entry ends at 64 + 2 * 4 = 72, which must stay equal to VERTEX_STRIDE.
constexpr SAttribute MESH_ATTRIBUTES[] = {
    {"a_position", 3, 0}, {"a_normal", 3, 12}, {"a_tangent", 3, 24},
    {"a_biTangent", 3, 36}, {"a_color", 4, 48}, {"a_texCoord", 2, 64},
};

// Gives null when there is no host yet, so callers test the result before using it.
CAssetsManager* SharedAssetsManager()
{
    IWindowsHost* host = IWindowsHost::Get();
    return host ? host->GetSharedAssetsManager() : nullptr;
}

// Whole vertices and indices the mesh really holds, whatever its header says.
size_t HeldVertices(const S3DMeshData& mesh)
{
    // The smaller of the two counts wins: a header count of 100 over 3600 bytes gives 3600 / 72 =
    // 50 vertices. Reads and uploads bounded by this stay inside the vector.
    return std::min<size_t>(mesh.m_nVerticesCount, mesh.m_vecVertices.size() / C3DObject::VERTEX_STRIDE);
}

size_t HeldIndices(const S3DMeshData& mesh)
{
    // The index width follows from the header's count, not from the held one, so the upload and
    // the draw must derive it from the same field.
    return std::min<size_t>(mesh.m_nIndicesCount,
                            mesh.m_vecIndices.size() / S3DMeshData::IndexBytes(mesh.m_nIndicesCount));
}

// The vertex must be below HeldVertices, as nothing is checked here. Vertex 2, component 1 is read
// at byte 2 * 72 + 4 = 148.
float FloatAt(const S3DMeshData& mesh, size_t vertex, int component)
{
    float value = 0.0f;
    // Copied rather than read through a float pointer, because the bytes carry no promise of float
    // alignment.
    std::memcpy(&value, mesh.m_vecVertices.data() + vertex * C3DObject::VERTEX_STRIDE + 4 * component, sizeof(value));
    return value;
}

} // namespace

std::shared_ptr<C3DObject> C3DObject::Create()
{
    // The constructor is protected, so make_shared cannot reach it. The nothrow form turns a
    // failed allocation into an empty pointer.
    C3DObject* object = new (std::nothrow) C3DObject();
    if (!object)
        return {};
    return std::shared_ptr<C3DObject>(object);
}

// A definition that is not a map still yields an object, with its default state; the result is
// empty only when Create fails.
std::shared_ptr<IDisplayObject> C3DObject::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<C3DObject> object = Create();
    if (object && definition.GetType() == CKtvVariant::Type::MAP)
        object->SetPropertiesAsVariant(definition);
    return object;
}

C3DObject::C3DObject()
{
    // Must be set before the first Render, which looks the program up by this name and then keeps
    // the pointer.
    m_strGPUProgram = LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP;
    m_bDepthTestEnabled = true;
}

C3DObject::~C3DObject()
{
    ReleaseBuffers();
}

void C3DObject::ReleaseBuffers()
{
    // The handle is asked rather than m_pVideoDriver, which may dangle by now. Without a driver
    // the buffers are simply let go.
    IVideoDriver* driver = m_spVideoDriverHandle ? m_spVideoDriverHandle->Get() : nullptr;
    for (auto* list : {&m_vecVertexBuffers, &m_vecIndexBuffers}) {
        for (std::shared_ptr<IGPUBufferObject>& buffer : *list) {
            if (buffer && driver)
                driver->GarbageGPUBufferObject(std::move(buffer));
            // Leaves the slot empty on both paths, whether or not the buffer was handed over.
            buffer.reset();
        }
    }
}

void C3DObject::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CDisplayObject::SetPropertiesAsVariant(definition);
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return;
    // The result of the load is not needed: after a failure the texture and light keys are still
    // applied.
    if (const CKtvVariant* path = definition.GetFromMap("meshFile");
        path && path->GetType() == CKtvVariant::Type::STRING)
        LoadMeshFile(path->AsString());
    if (const CKtvVariant* name = definition.GetFromMap("texture");
        name && name->GetType() == CKtvVariant::Type::STRING)
        SetMeshTexture(name->AsString());
    if (const CKtvVariant* light = definition.GetFromMap("light"))
        m_light.SetPropertiesAsVariant(*light);
}

void* C3DObject::QueryInterface(eDisplayObjectInterfaces id)
{
    // Cast to the interface before it becomes void*: with two bases the I3DObject part may lie at
    // another address than the object, so the caller must cast back to exactly I3DObject*.
    if (id == DISPLAY_OBJECT_INTERFACE_3D_OBJECT)
        return static_cast<I3DObject*>(this);
    return CDisplayObject::QueryInterface(id);
}

void C3DObject::SetMeshTexture(const std::shared_ptr<ITexture>& texture)
{
    // Only a repeated non-null texture is skipped. Null passes through, clears the name and lets
    // the next draw fetch the dummy texture.
    if (m_spTexture && m_spTexture == texture)
        return;
    m_strTextureName.clear();
    m_spTexture = texture;
    m_bUsesDummyTexture = false;
    Invalidate(true);
}

void C3DObject::SetMeshTexture(const TKtvString<char>& name)
{
    CAssetsManager* assets = SharedAssetsManager();
    if (!assets)
        return;
    SetMeshTexture(assets->GetTexture(name));
    // Set after the call above, because that overload clears the name.
    m_strTextureName = name;
}

bool C3DObject::LoadMeshFile(const TKtvString<char>& path)
{
    if (path.empty())
        return false;
    // Into temporaries: a file that does not load leaves the meshes held so far as they are.
    std::vector<S3DObjectMaterialRecordData> materials;
    std::vector<S3DMeshData> meshes;
    // The checks run from left to right, so the file is loaded by path only once its extension and
    // format are accepted. If one step fails, the same path is tried as the name of a memory file.
    bool loaded = m_loader.IsALoadableFileExtension(path) && m_loader.IsALoadableFileFormat(path) &&
                  m_loader.LoadFile(path, materials, meshes);
    if (!loaded) {
        CAssetsManager* assets = SharedAssetsManager();
        if (!assets)
            return false;
        const std::shared_ptr<CKtvMemoryMappedFile> file = assets->GetMemoryFile(path);
        if (!file || !m_loader.LoadFile(file, materials, meshes))
            return false;
    }
    // Nothing of the object has changed up to here; from this line on the load has succeeded.
    m_vecMaterials = std::move(materials);
    m_vecMeshes = std::move(meshes);
    // The old buffers are released at the next draw, where every mesh is marked for a rebuild.
    m_vecVertexBuffers.resize(m_vecMeshes.size());
    m_vecIndexBuffers.resize(m_vecMeshes.size());
    // The resize keeps old buffers in the slots that remain. These flags make PrepareBuffers
    // replace them; without them, the new mesh would be drawn from the previous one's data.
    m_vecRebuild.assign(m_vecMeshes.size(), true);
    ComputeModelCenter();
    m_bMeshLoaded = true;
    return true;
}

// Takes the middle of the bounding box around all meshes, not the average of the vertices: x
// values from -1 to 5 give 2 however many vertices lie at either end.
void C3DObject::ComputeModelCenter()
{
    // The bounds start inverted, so the first finite value replaces both.
    glm::vec3 low(FLT_MAX);
    glm::vec3 high(-FLT_MAX);
    bool any = false;
    for (const S3DMeshData& mesh : m_vecMeshes) {
        const size_t count = HeldVertices(mesh);
        for (size_t v = 0; v < count; ++v) {
            for (int axis = 0; axis < 3; ++axis) {
                const float value = FloatAt(mesh, v, axis);
                // A NaN or infinite coordinate is left out on its own; the other axes of that
                // vertex still count.
                if (!std::isfinite(value))
                    continue;
                low[axis] = std::min(low[axis], value);
                high[axis] = std::max(high[axis], value);
                any = true;
            }
        }
    }
    glm::vec3 centre(0.0f);
    if (any) {
        // An axis without a finite value still has low above high and gets 0. Each bound is halved
        // before the sum so that two very large values cannot overflow.
        for (int axis = 0; axis < 3; ++axis)
            centre[axis] = low[axis] <= high[axis] ? low[axis] * 0.5f + high[axis] * 0.5f : 0.0f;
    }
    m_ptModelCenter = TPoint3D<float>(centre.x, centre.y, centre.z);
    // The centre is part of the model matrix, so the cached one is stale.
    MarkTransformationDirty();
}

// Rebuilds the model and normal matrices together, and only when marked dirty. GetNormalMatrix
// does not trigger this, so its value is current only after a call here.
const glm::mat4& C3DObject::GetTransformationMatrix()
{
    if (!m_bTransformationDirty)
        return m_matTransformation;
    m_bTransformationDirty = false;
    // The anchor point does not enter the 3D matrix; its pending size change is just marked as
    // handled.
    if (m_bAnchorPointInUse)
        m_bSizeChangedSinceAnchor = false;
    // The first angle is passed in radians and the Y and X angles in degrees, as the fields hold
    // them.
    m_matTransformation = def3d::ModelMatrix(
        glm::vec3(m_ptPos3D.x, m_ptPos3D.y, m_ptPos3D.z), m_fRotationRadians, m_fRotationYDegrees,
        m_fRotationXDegrees, glm::vec3(m_ptScale.x, m_ptScale.y, m_ptScale.z),
        glm::vec3(m_ptModelCenter.x, m_ptModelCenter.y, m_ptModelCenter.z));
    // A model that flattens space (a scale of 0) has no normal matrix: identity stands in.
    const float det = glm::determinant(m_matTransformation);
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1)
    // multiplies a normal's x by 0.5.
    m_matNormal = std::isfinite(det) && std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(m_matTransformation))
                                                                 : glm::mat4(1.0f);
    return m_matTransformation;
}

// Needs m_pVideoDriver, which Render has set before any mesh is drawn. It first drops buffers of
// an earlier load, then creates those that are missing, so later draws reuse them.
bool C3DObject::PrepareBuffers(size_t i)
{
    if (m_vecRebuild[i]) {
        // Cleared first, so the buffers are discarded once per load and not at each draw.
        m_vecRebuild[i] = false;
        IVideoDriver* driver = m_pVideoDriver;
        for (auto* list : {&m_vecVertexBuffers, &m_vecIndexBuffers}) {
            if ((*list)[i])
                driver->GarbageGPUBufferObject(std::move((*list)[i]));
            (*list)[i].reset();
        }
    }
    S3DMeshData& mesh = m_vecMeshes[i];
    const size_t vertices = HeldVertices(mesh);
    const size_t indices = HeldIndices(mesh);
    // Tested after the release above, so an empty mesh also gives up the buffers of its
    // predecessor.
    if (vertices == 0 || indices == 0)
        return false;
    // A creation that returned nothing leaves the slot empty and is tried again at the next draw.
    // Only whole vertices are uploaded: 1000 of them take 72000 bytes.
    if (!m_vecVertexBuffers[i])
        m_vecVertexBuffers[i] = m_pVideoDriver->CreateGPUBufferObject(
            mesh.m_vecVertices.data(), IGPUBufferObject::BUFFER_TYPE_VERTEX, IGPUBufferObject::BUFFER_USAGE_STATIC,
            static_cast<int>(vertices * VERTEX_STRIDE), VERTEX_STRIDE, 0);
    // The same width HeldIndices divides by, so the size below never passes the end of the index
    // data.
    const unsigned int indexBytes = S3DMeshData::IndexBytes(mesh.m_nIndicesCount);
    if (!m_vecIndexBuffers[i])
        m_vecIndexBuffers[i] = m_pVideoDriver->CreateGPUBufferObject(
            mesh.m_vecIndices.data(), IGPUBufferObject::BUFFER_TYPE_INDEX, IGPUBufferObject::BUFFER_USAGE_STATIC,
            static_cast<int>(indices * indexBytes), indexBytes, 0);
    // Both buffers are required, since DrawMesh dereferences them without a test.
    return m_vecVertexBuffers[i] && m_vecIndexBuffers[i];
}

void C3DObject::SetLightingUniforms(CRenderSupport* support, const S3DMeshData& mesh)
{
    IGPUProgram& program = *m_pProgram;
    // Must come before ZRC_MMatrixInv is sent: this call refreshes m_matNormal when the
    // transformation is dirty.
    program.SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, &GetTransformationMatrix()[0][0]);
    const glm::mat4& view = support->GetCameraMatrix();
    program.SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, &view[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, &support->GetProjectionMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_MMatrixInv", 1, false, &m_matNormal[0][0]);
    program.SetUniform1i("u_useTangents", mesh.HasTangents() ? 1 : 0);
    // The eye of a look-at view: minus the translation turned back by the view's rotation.
    const glm::vec3 t(view[3][0], view[3][1], view[3][2]);
    // Each component is a column of the rotation dotted with the translation, which inverts the
    // view only while it has no scale. With no rotation and a translation of (0, 0, -5), the eye
    // is at (0, 0, 5).
    const float camera[3] = {-(view[0][0] * t.x + view[0][1] * t.y + view[0][2] * t.z),
                             -(view[1][0] * t.x + view[1][1] * t.y + view[1][2] * t.z),
                             -(view[2][0] * t.x + view[2][1] * t.y + view[2][2] * t.z)};
    program.SetUniform3fvArrayPointer("u_vsCameraPos", 1, camera);
    // Sent as stored, with neither the model nor the view matrix applied.
    program.SetUniform3fvArrayPointer("u_vsLightPos", 1, &m_light.GetPosition()[0]);
    program.SetUniform4fvArrayPointer("u_LightAmbientColor", 1, &m_light.GetAmbientColor()[0]);
    program.SetUniform4fvArrayPointer("u_LightDiffuseColor", 1, &m_light.GetDiffuseColor()[0]);
    program.SetUniform4fvArrayPointer("u_LightSpecularColor", 1, &m_light.GetSpecularColor()[0]);
}

// Binds to unit 0 and returns that unit, or -1 when not even the dummy texture can be had.
int C3DObject::BindTexture()
{
    if (!m_spTexture) {
        if (CAssetsManager* assets = SharedAssetsManager()) {
            // The dummy is kept in m_spTexture, so it is fetched once; the flag tells it from a
            // texture that was set, until SetMeshTexture clears it.
            m_spTexture = assets->GetTexture(CAssetsManager::LIBZARNELO_DUMMY_EMPTY_TEXTUREID);
            m_bUsesDummyTexture = true;
        }
    }
    if (!m_spTexture)
        return -1;
    m_pVideoDriver->SetActiveTexture(m_spTexture->GetDeviceTextureID(), 0);
    const int units[1] = {0};
    m_pProgram->SetUniformiArrayPointer("ZRC_Textures", 1, units);
    return 0;
}

void C3DObject::SetMaterialUniforms(const S3DMeshData& mesh)
{
    const auto index = static_cast<int32_t>(mesh.m_nMaterialIndex);
    // With 3 materials the valid indices are 0 to 2. A mesh with another index leaves the three
    // material uniforms untouched.
    if (index < 0 || static_cast<size_t>(index) >= m_vecMaterials.size())
        return;
    const S3DObjectMaterialRecordData& material = m_vecMaterials[static_cast<size_t>(index)];
    const float ambient[4] = {material.m_fAmbient[0], material.m_fAmbient[1], material.m_fAmbient[2], 1.0f};
    const float diffuse[4] = {material.m_fDiffuse[0], material.m_fDiffuse[1], material.m_fDiffuse[2], 1.0f};
    // The fourth component carries the specular exponent, while the ambient and diffuse colours
    // have a fixed 1 there.
    const float specular[4] = {material.m_fSpecular[0], material.m_fSpecular[1], material.m_fSpecular[2],
                               material.m_fSpecularExponent};
    m_pProgram->SetUniform4fvArrayPointer("u_MaterialAmbient", 1, ambient);
    m_pProgram->SetUniform4fvArrayPointer("u_MaterialDiffuse", 1, diffuse);
    m_pProgram->SetUniform4fvArrayPointer("u_MaterialSpecular", 1, specular);
}

void C3DObject::DrawMesh(CRenderSupport* support, size_t i)
{
    // Leaves before anything is bound, so there is nothing to undo.
    if (!PrepareBuffers(i))
        return;
    const S3DMeshData& mesh = m_vecMeshes[i];
    IGPUBufferObject& vertices = *m_vecVertexBuffers[i];
    IGPUBufferObject& indices = *m_vecIndexBuffers[i];
    m_pProgram->Use();
    // The buffers are bound before the attributes are described, because the attribute pointers
    // are byte offsets into the bound vertex buffer.
    vertices.Bind();
    indices.Bind();
    for (const SAttribute& attribute : MESH_ATTRIBUTES)
        m_pProgram->SetVertexAttribArray(attribute.name, attribute.components, ATTRIBUTE_FLOAT, false, VERTEX_STRIDE,
                                         reinterpret_cast<const void*>(static_cast<intptr_t>(attribute.offset)));
    SetLightingUniforms(support, mesh);
    const int unit = BindTexture();
    // The dummy is reported as -1 like a missing texture, but its real unit is kept for the
    // unbinding below.
    m_pProgram->SetUniform1i("u_idxDiffuseTexture", m_bUsesDummyTexture ? -1 : unit);
    m_pProgram->SetUniform1i("u_idxAmbientTexture", -1);
    SetMaterialUniforms(mesh);
    // Comes after the last uniform and before the draw.
    m_pProgram->Commit();
    const unsigned long count = HeldIndices(mesh);
    // The null pointer means the start of the bound index buffer; its type picks the overload for
    // 32-bit or 16-bit indices.
    if (mesh.HasWideIndices())
        m_pVideoDriver->DrawTriangleElements(count, static_cast<unsigned int*>(nullptr));
    else
        m_pVideoDriver->DrawTriangleElements(count, static_cast<unsigned short*>(nullptr));
    // Only a unit that was bound is cleared; the buffers and the program are then released in
    // reverse order.
    if (unit >= 0)
        m_pVideoDriver->SetActiveTexture(static_cast<void*>(nullptr), unit);
    indices.Unbind();
    vertices.Unbind();
    m_pProgram->Cancel();
}

void C3DObject::Render(CRenderSupport* support, float parentAlpha)
{
    if (!support || parentAlpha == 0.0f || !m_bMeshLoaded)
        return;
    // Quads batched by earlier siblings are drawn first, so they keep their place in the order.
    support->FinishQuadBatch();
    if (!m_pVideoDriver) {
        // The driver and its handle are taken together on the first draw; the destructor relies on
        // the handle.
        m_pVideoDriver = support->GetVideoDriver();
        m_spVideoDriverHandle = CVideoDriverHandle::Of(m_pVideoDriver);
    }
    if (!m_pVideoDriver)
        return;
    if (!m_pProgram)
        m_pProgram = m_pVideoDriver->GetGPUProgram(m_strGPUProgram);
    if (!m_pProgram)
        return;
    // Counts one draw for the object, however many meshes it has.
    support->IncreaseDrawCount(1);
    for (size_t i = 0; i < m_vecMeshes.size(); ++i)
        DrawMesh(support, i);
}

} // namespace libzarn
