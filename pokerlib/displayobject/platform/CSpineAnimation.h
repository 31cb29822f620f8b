#pragma once
// A skeletal animation in the display tree: loads an atlas and a skeleton, drives track 0 from the frame clock as
// an animation whose frames are milliseconds, lays the skeleton into its rectangle and draws its attachments as
// textured triangles in batches by texture and blend. Runtime objects are guarded by the instance lock.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/base/TRect.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/render/SBlendFunc.h"
#include "framework/render/SRenderVertexData.h"

struct spAtlas;
struct spSkeletonData;
struct spSkeleton;
struct spSkeletonClipping;
struct spAnimationStateData;
struct spAnimationState;
struct spAnimation;
struct spTrackEntry;
struct spAttachment;
struct spSlot;
struct spEvent;

namespace libzarn {
class IGPUBufferObject;
class IGPUProgram;
class ITexture;
class IVideoDriver;
class CVideoDriverHandle;
} // namespace libzarn

namespace ktvpokerlib {

class CSpineAnimation : public libzarn::CQuad, public libzarn::IAnimation {
public:
    // A new object owned by a shared pointer; empty when it cannot be allocated.
    static std::shared_ptr<CSpineAnimation> Create();
    // Create, then applies the definition when it is a map.
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // The class-wide map from a page's texture name to an assets-manager texture id ("texturesMap").
    static void MapSpineTexture(const std::string& spineName, const std::string& textureId);
    // The mapped id for the name, or the name itself.
    static std::string ResolveSpineTextureName(const std::string& spineName);
    // Forgets every mapping (tests).
    static void ClearSpineTexturesMap();

    ~CSpineAnimation() override;

    // IAnimation (frames are milliseconds of animation time)
    int GetFrameCount() const override;
    int GetCurrentFrame() override;
    long long GetTimeLength() override;
    int ShowFrame(int frame) override;
    int GetStopAtFrameValue() override;
    int StopAtFrame(int frame) override;
    bool IsPlaying() const override;
    bool Play(bool play) override;
    float GetSpeed() const override;
    void SetSpeed(float speed) override;
    int GetRepeat() const override;
    void SetRepeat(int repeat) override;
    bool GetReverse() const override { return false; }
    void SetReverse(bool) override {}

    virtual void SetSpineAtlasFile(const TKtvString<char>& path);
    virtual void SetSpineDataFile(const TKtvString<char>& path);
    virtual bool SetSpineAnimationId(const TKtvString<char>& id);
    virtual void StartSpineAnimation(const TKtvString<char>& id, bool loop);
    virtual bool IsAnimationExist(const TKtvString<char>& id);
    // The setup pose's bounds (left, top, right, bottom) of the region and mesh attachments of active slots.
    virtual bool CalculateSkeletonBounds(libzarn::TRect<float>& bounds);
    virtual bool StartSpineAnimationTrackEntry(int frame);
    // Draws the batch with the texture (the blend function is the object's current one).
    virtual void RenderSpineAttachment(libzarn::CRenderSupport* support, const std::shared_ptr<libzarn::ITexture>& texture,
                                       std::vector<libzarn::SRenderVertexData>& vertices);
    virtual void UpdateSpineAnimationState(float seconds);

    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    void* QueryInterface(libzarn::eDisplayObjectInterfaces id) override;
    void OnAddedToParent() override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void UpdateFrame(long long elapsedMs) override;
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;
    void SetStage(libzarn::IStage* stage) override;

    // What the object holds (tests and tools).
    const std::string& GetSpineAtlasFile() const { return m_strAtlasFile; }
    const std::string& GetSpineDataFile() const { return m_strDataFile; }
    const std::string& GetCurrentAnimationId() const { return m_strCurrentAnimationId; }
    bool HasSkeleton() const { return m_pSkeleton != nullptr; }
    spSkeleton* GetSkeleton() const { return m_pSkeleton; }
    bool IsPremultipliedAlpha() const { return m_bPremultipliedAlpha; }

    // The runtime's listener: events of entries whose user data is an object of this class reach that object.
    static void AnimationEventListener(spAnimationState* state, int type, spTrackEntry* entry, spEvent* event);

protected:
    CSpineAnimation();

private:
    void OnAnimationEvent(int type, spTrackEntry* entry);

    void DisposeRuntimeObjects(bool includingAtlas);
    bool CreateAnimationState();
    // Stops playing: message 4096 and "animation_stop", now or, inside UpdateFrame, once the lock is released.
    void StopPlaying();
    void RaiseStopNotices();
    void ApplyLayout(int measuredWidth, int measuredHeight);
    void RenderSlots(libzarn::CRenderSupport* support, float alpha, std::shared_ptr<libzarn::ITexture>& current);
    void FlushBatch(libzarn::CRenderSupport* support, const std::shared_ptr<libzarn::ITexture>& texture);
    void AppendTriangles(const float* positions, int positionStride, const float* uvs, const unsigned short* triangles,
                         int trianglesCount, const float color[4], libzarn::CRenderSupport* support,
                         const std::shared_ptr<libzarn::ITexture>& texture);
    libzarn::SBlendFunc BlendForSlot(int blendMode) const;
    static std::shared_ptr<libzarn::ITexture> TextureOf(spAttachment* attachment);

    spAtlas* m_pAtlas = nullptr;
    spSkeletonData* m_pSkeletonData = nullptr;
    spSkeleton* m_pSkeleton = nullptr;
    spSkeletonClipping* m_pClipper = nullptr;
    spAnimationStateData* m_pStateData = nullptr;
    spAnimationState* m_pState = nullptr;
    spAnimation* m_pCurrentAnimation = nullptr;
    spTrackEntry* m_pCurrentEntry = nullptr;
    bool m_bUseClipping = true;
    bool m_bDisableCulling = false;
    bool m_bFrontFacesCounterClockwise = true;
    bool m_bPremultipliedAlpha = false;
    bool m_bUseAnimationBlending = true;
    std::string m_strBoundingBoxSlotId;
    bool m_bLegacyLayoutMode = false;
    std::string m_strAtlasFile;
    std::string m_strDataFile;
    std::string m_strDefaultAnimationId;
    std::string m_strCurrentAnimationId;
    int m_nRepeat = 1;
    int m_nRemainingRepeats = 1;
    // Read by the message thread while frame updates on the render thread may stop the play.
    std::atomic<bool> m_bPlaying{false};
    int m_nStopFrame = -1;
    float m_fStopTime = -1.0f;
    float m_fSpeed = 1.0f;
    int m_nDuration = 0;
    int m_nCurrentFrame = -1;
    bool m_bSeekPending = false;
    std::weak_ptr<libzarn::ITexture> m_wpFallbackTexture;
    libzarn::IVideoDriver* m_pVideoDriver = nullptr;
    std::shared_ptr<libzarn::CVideoDriverHandle> m_spVideoDriverHandle;
    libzarn::IGPUProgram* m_pProgram = nullptr;
    std::shared_ptr<libzarn::IGPUBufferObject> m_spVertexBuffer;
    std::vector<libzarn::SRenderVertexData> m_vecVertices;
    // World-vertex scratch, grown to the largest attachment drawn.
    std::vector<float> m_vecWorldVertices;
    mutable std::recursive_mutex m_mtxInstance;
    // Inside UpdateFrame: a stop is noted here and its notices raised after the lock is released.
    bool m_bInsideUpdate = false;
    bool m_bStopNoticePending = false;
};

} // namespace ktvpokerlib
