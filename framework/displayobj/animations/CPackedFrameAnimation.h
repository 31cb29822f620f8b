#pragma once
// The flip-book of one packed animation file: only the frame shown is decoded, into one pixel buffer that the render
// thread uploads into one texture, drawn as a single quad fitted like an image. Decoding and uploading take turns
// under one lock, so frames may be shown from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/displayobj/animations/CAnimationStepper.h"
#include "framework/displayobj/images/CImageFitting.h"
#include "framework/displayobj/animations/CKpafFile.h"
#include "framework/displayobj/layouts/CLayoutBase.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "shared/files/CKtvBlob.h"

class CKtvMemoryMappedFile;

namespace libzarn {

class ITexture;
class IVideoDriver;

class CPackedFrameAnimation : public CLayoutBase, public IAnimation {
public:
    static std::shared_ptr<CPackedFrameAnimation> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // The mapped file is released and the texture goes to the driver's deferred release.
    ~CPackedFrameAnimation() override;

    // IAnimation
    int GetFrameCount() const override;
    int GetCurrentFrame() override;
    long long GetTimeLength() override;
    int ShowFrame(int frame) override;
    int GetStopAtFrameValue() override;
    int StopAtFrame(int frame) override;
    bool IsPlaying() const override;
    bool Play(bool start) override;
    bool StartAt(long long startMs) override;
    float GetSpeed() const override;
    void SetSpeed(float speed) override;
    int GetRepeat() const override;
    void SetRepeat(int repeat) override;
    bool GetReverse() const override;
    void SetReverse(bool reverse) override;

    // Loaders: true when a valid animation is loaded afterwards. Loading from a path or data is refused while
    // playing. Data handed in without copying stays the caller's and must outlive the animation or the next load.
    virtual bool SetAnimationFile(const TKtvString<char>& path);
    virtual bool SetAnimationFileData(CKtvBlob& blob);
    virtual bool SetAnimationFileData(const uint8_t* bytes, size_t length, bool copy);
    virtual bool SetAnimationFileAssetId(const TKtvString<char>& id);
    virtual bool HasValidAnimation() const;
    virtual bool GetFlipTextureU() const { return m_bFlipU; }
    virtual bool GetFlipTextureV() const { return m_bFlipV; }
    virtual bool GetRotateTextureCW() const { return m_bRotateCW; }
    virtual bool GetRotateTextureCCW() const { return m_bRotateCCW; }
    virtual void SetFlipTextureU(bool flip);
    virtual void SetFlipTextureV(bool flip);
    virtual void SetRotateTextureCW(bool rotate);
    virtual void SetRotateTextureCCW(bool rotate);
    // Fits the quad to the frame size by the scale type, flips and turns; nothing without a texture.
    virtual void ConfigureTextureBounds();
    virtual void SetScaleType(eImageScaleType type);
    virtual void SetAdjustViewBounds(bool adjust);
    // Ends playing; on a stage, posts the stop message and then dispatches "animation_stop".
    virtual void StopPlaying();
    virtual void ResetAnimationFileData();
    // Decodes the frame into the pixel buffer unless it is already there; a block that does not decode to a whole
    // frame leaves a transparent frame.
    virtual void PrepareFrameTextureBuffer(int frame);
    // Validates the file's layout and takes over its header and size table; false for a file that does not hold.
    virtual bool PrepareFileData(const uint8_t* bytes, size_t length);

    eImageScaleType GetScaleType() const { return m_eScaleType; }
    bool GetAdjustViewBounds() const { return m_bAdjustViewBounds; }
    long long GetFrameDuration() const { return m_llFrameDuration; }
    const CKpafFile::SHeader& GetHeader() const { return m_header; }
    int GetDecodedFrame() const { return m_nDecodedFrame; }
    // How many blocks were decoded since creation.
    long long GetDecodeCount() const { return m_llDecodeCount; }
    const std::shared_ptr<ITexture>& GetFrameTexture() const { return m_spTexture; }
    // A copy of the decoded frame's pixels (empty before the first decode).
    std::vector<uint8_t> CopyFramePixels();

    void SetColor(const SColor& color) override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    void Layout(int left, int top, int right, int bottom) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnAddedToParent() override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    // Steps on the object's clock; the elapsed time handed in is not used.
    void UpdateFrame(long long elapsedMs) override;
    // Uploads a newly decoded frame and draws it; children, clipping and masks are not drawn.
    void Render(CRenderSupport* support, float parentAlpha) override;
    void CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                     bool copyUnits) override;
    void CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                         const glm::mat4* modelView, bool copyUnits,
                                                         const glm::mat4* projection) override;
    const CVertexData2D* PrepareVertexDataToTransform() override;
    void SetStage(IStage* stage) override;
    void UpdateVerticesWithSize() override;

protected:
    CPackedFrameAnimation();

private:
    // Ready to start: not playing and able to play; shows frame 0 when no frame is shown.
    bool PrepareStart();
    // Drops the current animation: the mapped file too.
    void DropAnimation();
    bool AfterLoad(bool prepared);
    int MaxTextureSide() const;
    void RegisterWithStage();
    static long long DurationForRate(int fps);

    CAnimationStepper m_stepper;
    int m_nCurrentFrame = 0;
    int m_nDefinitionFps = 0;
    CKpafFile::SHeader m_header;
    long long m_llFrameDuration = 0;
    std::vector<int32_t> m_vecBlockSizes;
    std::vector<size_t> m_vecBlockOffsets;
    const uint8_t* m_pFileBytes = nullptr;
    const uint8_t* m_pFirstBlock = nullptr;
    int m_nDecodedFrame = -1;
    long long m_llDecodeCount = 0;
    TKtvString<char> m_strAssetId;
    std::shared_ptr<ITexture> m_spTexture;
    // The driver that drew the object last, held weakly: a driver destroyed first is not called.
    std::shared_ptr<CVideoDriverHandle> m_spVideoDriver;
    IVideoDriver* VideoDriver() const { return m_spVideoDriver ? m_spVideoDriver->Get() : nullptr; }
    std::vector<uint8_t> m_vecPixels;
    std::shared_ptr<CKtvMemoryMappedFile> m_spMappedFile;
    std::vector<uint8_t> m_vecOwnBytes;
    bool m_bFlipU = false;
    bool m_bFlipV = false;
    bool m_bRotateCW = false;
    bool m_bRotateCCW = false;
    CVertexData2D m_drawnVertexData{4, true};
    bool m_bVertexDataChanged = true;
    bool m_bAdjustViewBounds = false;
    eImageScaleType m_eScaleType = IMAGE_SCALE_FIT_CENTER;
    std::atomic<bool> m_bPixelsChanged{false};
    // Held while the pixel buffer is written or read.
    std::mutex m_mtxPixels;
};

} // namespace libzarn
