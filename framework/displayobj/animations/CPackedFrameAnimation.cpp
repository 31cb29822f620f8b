/*
 * Plays a packed animation by decompressing one frame at a time and drawing it as a textured quad.
 * A loader drops the old data, has PrepareFileData check the new bytes and set the block pointers,
 * and then shows the current frame. ShowFrame only decodes into the pixel buffer; Render later
 * creates or updates the texture from it, with m_mtxPixels guarding both. The stepper chooses
 * frames during UpdateFrame. The block pointers refer to a mapped file, to the object's own bytes
 * or to the caller's memory, which must outlive them.
 */
#include "framework/displayobj/animations/CPackedFrameAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <lz4.h>

#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEvent.h"
#include "framework/render/ColorFormat.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/IStage.h"
#include "shared/files/CKtvMemoryMappedFile.h"
#include "shared/files/KtvPathFunctions.h"
#include "framework/window/IWindowsHost.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// The largest side accepted before a driver is known: the largest texture a driver of this framework makes.
constexpr int kDefaultMaxTextureSide = 16384;

// A value of another type is treated as absent, so a number in place of a flag leaves the current
// setting alone.
const CKtvVariant* BoolKey(const CKtvVariant& definition, const char* key)
{
    const CKtvVariant* value = definition.GetFromMap(key);
    return value && value->GetType() == VariantType::BOOL ? value : nullptr;
}

// A number's key; a list or an object in its place is read as absent.
const CKtvVariant* NumberKey(const CKtvVariant& definition, const char* key)
{
    const CKtvVariant* value = definition.GetFromMap(key);
    return value && value->GetType() != VariantType::VECTOR && value->GetType() != VariantType::MAP ? value : nullptr;
}

} // namespace

CPackedFrameAnimation::CPackedFrameAnimation()
{
    // The base version is called directly, because this class's SetColor returns early on an equal
    // colour and would then leave the vertices without it.
    CDisplayObject::SetColor(SColor(0xFFFFFFFFu));
    m_vertexData.SetUniformColor(SColor(0xFFFFFFFFu));
    SetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D);
    SetupDefaultTextureCoordinates(nullptr);
}

CPackedFrameAnimation::~CPackedFrameAnimation()
{
    // The texture is handed to its driver for disposal rather than just released here.
    if (m_spTexture && m_spVideoDriver)
        m_spVideoDriver->GarbageTexture(std::move(m_spTexture));
}

std::shared_ptr<CPackedFrameAnimation> CPackedFrameAnimation::Create()
{
    CPackedFrameAnimation* animation = new (std::nothrow) CPackedFrameAnimation();
    if (!animation)
        return {};
    return std::shared_ptr<CPackedFrameAnimation>(animation);
}

std::shared_ptr<IDisplayObject> CPackedFrameAnimation::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CPackedFrameAnimation> animation = Create();
    if (animation && definition.GetType() == VariantType::MAP)
        animation->SetPropertiesAsVariant(definition);
    return animation;
}

long long CPackedFrameAnimation::DurationForRate(int fps)
{
    // Never below a millisecond: a frame of no duration would step without end.
    const float ms = 1000.0f / static_cast<float>(fps);
    // Adding 0.5 rounds to the nearest millisecond: 30 frames per second give 33 ms and 60 give 17
    // ms. The callers pass only rates above zero, which the division needs.
    return std::max(static_cast<long long>(ms + 0.5f), 1LL);
}

int CPackedFrameAnimation::MaxTextureSide() const
{
    IVideoDriver* driver = VideoDriver();
    return driver ? driver->GetMaxTextureSize() : kDefaultMaxTextureSide;
}

// Loading ---------------------------------------------------------------------------------------------------------

void CPackedFrameAnimation::ResetAnimationFileData()
{
    // The current frame index, the object's size and the frame duration are left as they are, so a
    // newly loaded file continues at the same index.
    std::lock_guard<std::mutex> lock(m_mtxPixels);
    if (m_spTexture && m_spVideoDriver)
        m_spVideoDriver->GarbageTexture(std::move(m_spTexture));
    // Needed for the case without a driver, where the texture was not handed over above.
    m_spTexture.reset();
    m_bPixelsChanged = false;
    m_header = CKpafFile::SHeader();
    m_vecBlockSizes.clear();
    m_vecBlockOffsets.clear();
    m_vecPixels.clear();
    m_vecOwnBytes.clear();
    m_pFileBytes = nullptr;
    m_pFirstBlock = nullptr;
    m_nDecodedFrame = -1;
}

void CPackedFrameAnimation::DropAnimation()
{
    // The block pointers are cleared before the mapping is released, so they never point into
    // unmapped memory.
    ResetAnimationFileData();
    // An asset's file is shared with the assets manager: only the last holder unmaps it (the file's destructor).
    m_spMappedFile.reset();
}

bool CPackedFrameAnimation::PrepareFileData(const uint8_t* bytes, size_t length)
{
    CKpafFile::SHeader header;
    std::vector<int32_t> sizes;
    std::vector<size_t> offsets;
    // Parsing fills local variables, so a refused file changes no member. The lock is taken only
    // afterwards, when the results are stored.
    if (!CKpafFile::Parse(bytes, length, MaxTextureSide(), header, sizes, offsets))
        return false;
    std::lock_guard<std::mutex> lock(m_mtxPixels);
    m_header = header;
    // A rate given in the definition wins over the one in the file. When neither is above zero,
    // the earlier duration stays.
    if (m_nDefinitionFps <= 0 && header.fps > 0)
        m_llFrameDuration = DurationForRate(header.fps);
    m_vecBlockSizes = std::move(sizes);
    m_vecBlockOffsets = std::move(offsets);
    m_pFileBytes = bytes;
    // Besides marking the first block, a non-null value here is what the other methods take as
    // proof that an animation is loaded.
    m_pFirstBlock = bytes + CKpafFile::HEADER_SIZE + 4 * static_cast<size_t>(header.frames);
    // Only an object without any size takes the frame's size; a size of 200 x 0, for example,
    // stays as it is.
    if (m_size.width == 0 && m_size.height == 0)
        m_size = TSize<int>(header.width, header.height);
    return true;
}

bool CPackedFrameAnimation::AfterLoad(bool prepared)
{
    if (!prepared)
        return false;
    // ShowFrame takes m_mtxPixels, which is not recursive, so this must run after PrepareFileData
    // has released it. The frame's own result is ignored: success here means that the file was
    // accepted.
    ShowFrame(m_nCurrentFrame);
    return true;
}

bool CPackedFrameAnimation::SetAnimationFile(const TKtvString<char>& path)
{
    if (m_stepper.IsPlaying())
        return false;
    // Forgetting the asset id lets a later SetAnimationFileAssetId with the same id load again
    // instead of returning early.
    m_strAssetId.clear();
    if (path.empty()) {
        DropAnimation();
        return false;
    }
    // Checked before anything is dropped, so a path that does not exist leaves the present
    // animation loaded. A file that exists but cannot be opened or parsed leaves none.
    if (!KtvFileExists(path))
        return false;
    DropAnimation();
    auto mapped = std::make_shared<CKtvMemoryMappedFile>();
    if (!mapped->OpenFile(path))
        return false;
    if (!PrepareFileData(mapped->GetMemoryBuffer(), mapped->GetSize())) {
        mapped->CloseFile();
        return false;
    }
    m_spMappedFile = std::move(mapped);
    return AfterLoad(true);
}

bool CPackedFrameAnimation::SetAnimationFileData(CKtvBlob& blob)
{
    if (m_stepper.IsPlaying() || blob.IsEmpty())
        return false;
    DropAnimation();
    m_strAssetId.clear();
    // The blob's buffer is taken over without a copy, and the blob ends up empty even when its
    // data is then refused.
    std::vector<uint8_t> bytes = std::move(blob.GetVector());
    blob.Clear();
    if (!PrepareFileData(bytes.data(), bytes.size()))
        return false;
    // The vector's buffer moves with it, so the block pointers stay valid.
    m_vecOwnBytes = std::move(bytes);
    return AfterLoad(true);
}

bool CPackedFrameAnimation::SetAnimationFileData(const uint8_t* bytes, size_t length, bool copy)
{
    if (m_stepper.IsPlaying() || length == 0 || !bytes)
        return false;
    DropAnimation();
    m_strAssetId.clear();
    // Without a copy, the block pointers lead into the caller's memory, which has to stay
    // unchanged and alive until another animation is loaded or this object is gone.
    if (!copy)
        return AfterLoad(PrepareFileData(bytes, length));
    std::vector<uint8_t> own(bytes, bytes + length);
    if (!PrepareFileData(own.data(), own.size()))
        return false;
    m_vecOwnBytes = std::move(own);
    return AfterLoad(true);
}

bool CPackedFrameAnimation::SetAnimationFileAssetId(const TKtvString<char>& id)
{
    // An unchanged id is not loaded again; the result only tells whether an animation is present.
    if (id == m_strAssetId)
        return !id.empty() && HasValidAnimation();
    m_strAssetId = id;
    IWindowsHost* host = IWindowsHost::Get();
    CAssetsManager* assets = host ? host->GetSharedAssetsManager() : nullptr;
    std::shared_ptr<CKtvMemoryMappedFile> file = assets && !id.empty() ? assets->GetMemoryFile(id) : nullptr;
    // A failed lookup returns before DropAnimation, so the blocks and pixels loaded so far are
    // kept.
    if (!file)
        return false;
    DropAnimation();
    if (!PrepareFileData(file->GetMemoryBuffer(), file->GetSize()))
        return false;
    // Kept so the blocks stay mapped while the assets manager may drop its own hold.
    m_spMappedFile = std::move(file);
    return AfterLoad(true);
}

bool CPackedFrameAnimation::HasValidAnimation() const
{
    return m_pFirstBlock != nullptr;
}

// Frames ----------------------------------------------------------------------------------------------------------

void CPackedFrameAnimation::PrepareFrameTextureBuffer(int frame)
{
    std::lock_guard<std::mutex> lock(m_mtxPixels);
    // Asking again for the frame already in the buffer costs nothing, as the decoded index is
    // remembered until the file data is reset.
    if (!m_pFirstBlock || frame < 0 || frame >= m_header.frames || frame == m_nDecodedFrame)
        return;
    const size_t frameBytes = CKpafFile::FrameBytes(m_header);
    m_vecPixels.resize(frameBytes);
    const size_t index = static_cast<size_t>(frame);
    // The decoder gets both the block's size and the buffer's capacity, so it neither reads past
    // the block nor writes past the pixels. It returns the bytes written, or a negative number on
    // an error.
    const int decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(m_pFileBytes + m_vecBlockOffsets[index]),
                                            reinterpret_cast<char*>(m_vecPixels.data()), m_vecBlockSizes[index],
                                            static_cast<int>(frameBytes));
    // A short or broken block shows a transparent frame, never stale or half-written pixels.
    if (decoded != static_cast<int>(frameBytes))
        std::memset(m_vecPixels.data(), 0, frameBytes);
    ++m_llDecodeCount;
    // A broken block is recorded as decoded too, so showing the same frame again does not repeat
    // the failed attempt.
    m_nDecodedFrame = frame;
    m_bPixelsChanged = true;
}

std::vector<uint8_t> CPackedFrameAnimation::CopyFramePixels()
{
    // The copy is made under the lock, so the caller gets one whole frame that later decoding
    // cannot alter.
    std::lock_guard<std::mutex> lock(m_mtxPixels);
    return m_vecPixels;
}

int CPackedFrameAnimation::ShowFrame(int frame)
{
    // An index out of range changes nothing, neither the current frame nor the pixels.
    if (frame < 0 || !m_pFirstBlock || frame >= m_header.frames)
        return -1;
    m_nCurrentFrame = frame;
    PrepareFrameTextureBuffer(frame);
    Invalidate(true);
    return 0;
}

int CPackedFrameAnimation::GetFrameCount() const
{
    return m_header.frames;
}

int CPackedFrameAnimation::GetCurrentFrame()
{
    return m_nCurrentFrame;
}

long long CPackedFrameAnimation::GetTimeLength()
{
    // This is one forward run, without repeats or the way back: 90 frames of 33 ms give 2970 ms.
    return static_cast<long long>(m_header.frames) * m_llFrameDuration;
}

int CPackedFrameAnimation::GetStopAtFrameValue()
{
    return m_stepper.GetStopAtFrame();
}

int CPackedFrameAnimation::StopAtFrame(int frame)
{
    // With no file loaded the frame count is 0, so only a negative frame is accepted, which clears
    // the stop-at frame.
    if (frame >= m_header.frames)
        return -1;
    m_stepper.SetStopAtFrame(frame);
    return 0;
}

bool CPackedFrameAnimation::IsPlaying() const
{
    return m_stepper.IsPlaying();
}

bool CPackedFrameAnimation::Play(bool start)
{
    if (!start) {
        if (!m_stepper.IsPlaying())
            return false;
        StopPlaying();
        return true;
    }
    return PrepareStart() && m_stepper.Start(GetClockMilliseconds());
}

bool CPackedFrameAnimation::StartAt(long long startMs)
{
    return PrepareStart() && m_stepper.Start(startMs);
}

bool CPackedFrameAnimation::PrepareStart()
{
    if (m_stepper.IsPlaying() || !m_pFirstBlock || m_header.frames <= 0)
        return false;
    // Makes sure that pixels exist for the first Render when no frame has been chosen yet.
    if (m_nCurrentFrame < 0)
        ShowFrame(0);
    return true;
}

void CPackedFrameAnimation::StopPlaying()
{
    // The stepper is stopped before the stage is checked, so playing also ends off stage. Its
    // result limits the message and the event to one of each per run.
    if (!m_stepper.Stop() || !m_pStage)
        return;
    PostFrameworkMessage(ZRM_ANIMATION_STOPPED, CKtvVariant());
    DispatchEventWith(CEvent::EVENT_ANIMATION_STOP, false, nullptr);
}

float CPackedFrameAnimation::GetSpeed() const
{
    return m_stepper.GetSpeed();
}

void CPackedFrameAnimation::SetSpeed(float speed)
{
    m_stepper.SetSpeed(speed);
}

int CPackedFrameAnimation::GetRepeat() const
{
    return m_stepper.GetRepeat();
}

void CPackedFrameAnimation::SetRepeat(int repeat)
{
    m_stepper.SetRepeat(repeat);
}

bool CPackedFrameAnimation::GetReverse() const
{
    return m_stepper.GetReverse();
}

void CPackedFrameAnimation::SetReverse(bool reverse)
{
    m_stepper.SetReverse(reverse);
}

void CPackedFrameAnimation::UpdateFrame(long long)
{
    if (!m_stepper.IsPlaying())
        return;
    if (!m_pFirstBlock || m_header.frames < 1) {
        StopPlaying();
        return;
    }
    // The index may come from an earlier file with more frames: 50 becomes 9 for a file of 10
    // frames.
    const int cur = std::clamp(m_nCurrentFrame, 0, m_header.frames - 1);
    const long long duration = std::max(m_llFrameDuration, 1LL);
    const CAnimationStepper::SStep step =
        m_stepper.Update(GetClockMilliseconds(), cur, m_header.frames, [duration](int) { return duration; });
    // Compared with the stored index and not with cur, so that a clamped index is shown too, even
    // when no time has passed.
    if (step.frame != m_nCurrentFrame)
        ShowFrame(step.frame);
    // The final frame is decoded first, so stop listeners that query the current frame see the
    // last one.
    if (step.stop)
        StopPlaying();
}

// Orientation and fitting -----------------------------------------------------------------------------------------

void CPackedFrameAnimation::SetFlipTextureU(bool flip)
{
    if (flip == m_bFlipU)
        return;
    m_bFlipU = flip;
    ConfigureTextureBounds();
    Invalidate(true);
}

void CPackedFrameAnimation::SetFlipTextureV(bool flip)
{
    if (flip == m_bFlipV)
        return;
    m_bFlipV = flip;
    ConfigureTextureBounds();
    Invalidate(true);
}

void CPackedFrameAnimation::SetRotateTextureCW(bool rotate)
{
    if (rotate == m_bRotateCW)
        return;
    m_bRotateCW = rotate;
    // At most one rotation is active: turning this one on turns the other off, while turning it
    // off leaves the other alone.
    if (rotate)
        m_bRotateCCW = false;
    ConfigureTextureBounds();
    Invalidate(true);
}

void CPackedFrameAnimation::SetRotateTextureCCW(bool rotate)
{
    if (rotate == m_bRotateCCW)
        return;
    m_bRotateCCW = rotate;
    if (rotate)
        m_bRotateCW = false;
    ConfigureTextureBounds();
    Invalidate(true);
}

void CPackedFrameAnimation::SetScaleType(eImageScaleType type)
{
    if (type == m_eScaleType)
        return;
    m_eScaleType = type;
    // The scale type is an input of OnMeasure, so a change can alter the measured size as well as
    // the drawing.
    RequestLayout();
    Invalidate(true);
}

void CPackedFrameAnimation::SetAdjustViewBounds(bool adjust)
{
    if (adjust == m_bAdjustViewBounds)
        return;
    m_bAdjustViewBounds = adjust;
    // Turning the flag on forces the fit-center scale type; turning it off does not bring the
    // earlier type back.
    if (adjust)
        SetScaleType(IMAGE_SCALE_FIT_CENTER);
}

void CPackedFrameAnimation::ConfigureTextureBounds()
{
    // Before the texture exists there is nothing to fit; Render calls this again right after
    // creating it.
    if (!m_spTexture)
        return;
    int tw = m_header.width;
    int th = m_header.height;
    // A quarter turn exchanges the sides, so a 640 x 360 frame is fitted as 360 x 640.
    if (m_bRotateCW || m_bRotateCCW)
        std::swap(tw, th);
    const int pl = m_nPaddingLeft;
    const int pt = m_nPaddingTop;
    // The frame is fitted into the area inside the padding: a width of 200 with 10 on either side
    // leaves 180.
    const CImageFitting::SFit fit = CImageFitting::Fit(m_eScaleType, pl, pt, m_size.width - pl - m_nPaddingRight,
                                                       m_size.height - pt - m_nPaddingBottom, tw, th);
    CImageFitting::SOrientation orientation;
    orientation.flipU = m_bFlipU;
    orientation.flipV = m_bFlipV;
    orientation.rotateCW = m_bRotateCW;
    orientation.rotateCCW = m_bRotateCCW;
    CImageFitting::Apply(fit, orientation, m_vertexData);
    // Tells PrepareVertexDataToTransform that its adjusted copy is out of date.
    m_bVertexDataChanged = true;
}

void CPackedFrameAnimation::SetColor(const SColor& color)
{
    if (color == m_color)
        return;
    CDisplayObject::SetColor(color);
    m_vertexData.SetUniformColor(color);
    m_bVertexDataChanged = true;
    Invalidate(true);
}

void CPackedFrameAnimation::UpdateVerticesWithSize()
{
    CDisplayObject::UpdateVerticesWithSize();
    m_bVertexDataChanged = true;
    ConfigureTextureBounds();
}

// Measuring, layout, drawing --------------------------------------------------------------------------------------

void CPackedFrameAnimation::OnMeasure(int widthSpec, int heightSpec)
{
    CImageFitting::SMeasure in;
    // This depends on the texture and not on the loaded file, so the frame's sides count only once
    // Render has created the texture.
    in.hasTexture = m_spTexture != nullptr;
    if (in.hasTexture) {
        in.cw = std::max(m_header.width, 1);
        in.ch = std::max(m_header.height, 1);
        if (m_bRotateCW || m_bRotateCCW)
            std::swap(in.cw, in.ch);
    }
    in.adjustViewBounds = m_bAdjustViewBounds;
    in.scaleType = m_eScaleType;
    in.pl = m_nPaddingLeft;
    in.pt = m_nPaddingTop;
    in.pr = m_nPaddingRight;
    in.pb = m_nPaddingBottom;
    in.minW = GetMinimumWidth();
    in.minH = GetMinimumHeight();
    in.maxW = GetMaximumWidth();
    in.maxH = GetMaximumHeight();
    const TSize<int> size = CImageFitting::Measure(
        in, widthSpec, heightSpec,
        [this](int desired, int maximum, int nMeasure) { return ResolveAdjustedSize(desired, maximum, nMeasure); });
    // The object's own size has to be set first, since the children are then measured against
    // exactly that size.
    SetMeasuredDimension(size.width, size.height);
    MeasureChildren(ExactSpec(GetMeasuredWidth()), ExactSpec(GetMeasuredHeight()));
}

void CPackedFrameAnimation::OnLayout(bool, int left, int top, int right, int bottom)
{
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i])
            LayoutChildWithGravity(m_vecChildren[i].get(), left, top, right, bottom, false);
    }
}

void CPackedFrameAnimation::Layout(int left, int top, int right, int bottom)
{
    const bool unchanged = m_ptPos.x == left && m_ptPos.y == top && m_ptPos.x + m_size.width == right &&
                           m_ptPos.y + m_size.height == bottom;
    // The same rectangle still needs a pass over the children if a measurement has happened since
    // the last layout.
    if (unchanged && !(m_uLayoutFlags & LAYOUT_FLAG_MEASURED_SINCE_LAYOUT)) {
        m_uLayoutFlags &= ~(LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT);
        return;
    }
    bool changed = false;
    if (!unchanged) {
        SetPos(TPoint<int>(left, top));
        SetSize(right - left, bottom - top);
        changed = true;
    }
    m_uLayoutFlags &= ~LAYOUT_FLAG_MEASURED_SINCE_LAYOUT;
    // The children are placed in this object's own coordinates, which is why the rectangle starts
    // at 0, 0 and not at left, top.
    OnLayout(changed, 0, 0, m_size.width, m_size.height);
    // Cleared once more, so a flag set on this object while its children were being placed does
    // not remain.
    m_uLayoutFlags &= ~(LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT);
}

void CPackedFrameAnimation::Render(CRenderSupport* support, float parentAlpha)
{
    if (!support)
        return;
    // An object that has no driver yet takes the one it is being drawn with.
    if (!VideoDriver())
        m_spVideoDriver = CVideoDriverHandle::Of(support->GetVideoDriver());
    IVideoDriver* driver = VideoDriver();
    if (!driver)
        return;
    {
        // The lock covers the upload, so the pixels cannot be replaced by another decode halfway
        // through.
        std::lock_guard<std::mutex> lock(m_mtxPixels);
        // If the driver returns no texture, this branch is tried again on the next Render while
        // the pixels are kept.
        if (!m_spTexture && !m_vecPixels.empty()) {
            m_spTexture = driver->AddTexture(m_vecPixels.data(), static_cast<unsigned int>(m_header.width),
                                             static_cast<unsigned int>(m_header.height), ECF_A8R8G8B8, true, false,
                                             false, false);
            m_bPixelsChanged = false;
            ConfigureTextureBounds();
        } else if (m_spTexture && m_bPixelsChanged && !m_vecPixels.empty()) {
            // The existing texture is reused for later frames; its size still fits, because
            // loading another file discards it.
            m_spTexture->UpdateTextureContext(static_cast<const void*>(m_vecPixels.data()));
            m_bPixelsChanged = false;
        }
    }
    if (m_spTexture && m_spTexture->IsValid())
        support->AddQuadBatch(this, parentAlpha, m_spTexture);
}

void CPackedFrameAnimation::CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex,
                                                        const glm::mat4* modelView, bool copyUnits)
{
    CopyVertexDataTransformedToWithProjectionMatrix(target, targetIndex, modelView, copyUnits, nullptr);
}

void CPackedFrameAnimation::CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                                            const glm::mat4* modelView,
                                                                            bool copyUnits,
                                                                            const glm::mat4* projection)
{
    // The quad's four vertices start at index 0. They are taken from the adjusted copy, which is
    // refreshed first if needed.
    PrepareVertexDataToTransform()->CopyTransformedTo(target, targetIndex, modelView, 0, 4, copyUnits, projection);
}

const CVertexData2D* CPackedFrameAnimation::PrepareVertexDataToTransform()
{
    if (m_bVertexDataChanged && m_spTexture) {
        // The adjustment is applied to a fresh copy each time, so the original coordinates stay
        // unadjusted and it cannot add up. Without a texture the flag stays set, and the work is
        // done once there is one.
        m_drawnVertexData = m_vertexData;
        m_spTexture->AdjustVertexData(m_drawnVertexData, 0, 4, 0);
        m_bVertexDataChanged = false;
    }
    return &m_drawnVertexData;
}

// Definitions, properties, stage ----------------------------------------------------------------------------------

void CPackedFrameAnimation::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CLayoutBase::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* v = BoolKey(definition, "flipTextureU"))
        m_bFlipU = v->AsBool();
    if (const CKtvVariant* v = BoolKey(definition, "flipTextureV"))
        m_bFlipV = v->AsBool();
    if (const CKtvVariant* v = BoolKey(definition, "rotateTextureCW")) {
        m_bRotateCW = v->AsBool();
        if (m_bRotateCW)
            m_bRotateCCW = false;
    }
    // Read after the clockwise key, so when both are true the counter-clockwise rotation wins.
    if (const CKtvVariant* v = BoolKey(definition, "rotateTextureCCW")) {
        m_bRotateCCW = v->AsBool();
        if (m_bRotateCCW)
            m_bRotateCW = false;
    }
    if (const CKtvVariant* v = definition.GetFromMap("scaletype"); v && v->GetType() == VariantType::STRING)
        SetScaleType(CImageFitting::ParseScaleTypeString(v->AsString()));
    // Read after "scaletype", so turning the flag on here replaces the scale type given in the
    // same definition.
    if (const CKtvVariant* v = BoolKey(definition, "adjustViewBounds"))
        SetAdjustViewBounds(v->AsBool());
    if (const CKtvVariant* v = NumberKey(definition, "repeat"))
        SetRepeat(v->AsInt());
    if (const CKtvVariant* v = BoolKey(definition, "reverse"))
        SetReverse(v->AsBool());
    // The rate has to be known before "resourceId" loads the file, since PrepareFileData uses the
    // file's own rate only when this one is not above zero.
    if (const CKtvVariant* v = NumberKey(definition, "fps")) {
        m_nDefinitionFps = v->AsInt();
        if (m_nDefinitionFps > 0)
            m_llFrameDuration = DurationForRate(m_nDefinitionFps);
    }
    if (const CKtvVariant* v = definition.GetFromMap("resourceId"); v && v->GetType() == VariantType::STRING)
        SetAnimationFileAssetId(v->AsString());
    // Comes last because Play needs a loaded file, and because the stepper ignores repeat and
    // reverse while playing.
    if (const CKtvVariant* v = BoolKey(definition, "play"))
        Play(v->AsBool());
}

bool CPackedFrameAnimation::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    if (name == "frame") {
        value = CKtvVariant(GetCurrentFrame());
        return true;
    }
    return CLayoutBase::GetPropertyValue(name, value);
}

void CPackedFrameAnimation::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    if (name == "frame") {
        // An index outside the animation is ignored, since ShowFrame refuses it without changing
        // anything.
        ShowFrame(value.AsInt());
        return;
    }
    CLayoutBase::SetPropertyValue(name, value);
}

void* CPackedFrameAnimation::QueryInterface(eDisplayObjectInterfaces id)
{
    // The cast selects the IAnimation part of the object, whose address can differ from the
    // object's own; the receiver must treat the pointer as exactly that type.
    if (id == DISPLAY_OBJECT_INTERFACE_ANIMATION)
        return static_cast<IAnimation*>(this);
    return CLayoutBase::QueryInterface(id);
}

void CPackedFrameAnimation::RegisterWithStage()
{
    // Without a stage this does nothing; the later SetStage call makes up for it.
    if (m_pStage)
        m_pStage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

void CPackedFrameAnimation::OnAddedToParent()
{
    CLayoutBase::OnAddedToParent();
    RegisterWithStage();
}

void CPackedFrameAnimation::SetStage(IStage* stage)
{
    // The base class runs first, because RegisterWithStage reads m_pStage, which this class does
    // not assign itself.
    CLayoutBase::SetStage(stage);
    RegisterWithStage();
}

} // namespace libzarn
