// The skeletal animation object's runtime side: loading, the animation state and its events, playing and seeking,
// and the runtime's texture and file hooks. Layout and drawing are in CSpineAnimationRender.cpp.

#include "pokerlib/displayobject/platform/CSpineAnimation.h"

#include <standin/spine.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/events/CEvent.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/IStage.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvMemoryMappedFile.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/files/KtvPathFunctions.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;

// Skeleton texts up to the runtime's own limit.
constexpr int64_t kMaxFileBytes = SP_SKELETON_MAX_JSON_BYTES;

// Texture names used in atlas files, mapped to the asset ids to load in their place. One map
// serves all animation objects, hence its own mutex apart from the instances' one.
struct STexturesMap {
    std::recursive_mutex mutex;
    std::map<std::string, std::string> names;
};

// Built on first use, so it also works when called during the static initialisation of other code.
STexturesMap& TexturesMap()
{
    static STexturesMap s_map;
    return s_map;
}

libzarn::CAssetsManager* SharedAssets()
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    return boss ? boss->GetSharedAssetsManager() : nullptr;
}

// The size is checked before the buffer is allocated, so an oversized file costs no memory. An
// empty file and a short read both count as failure.
bool ReadFileWhole(const std::string& path, std::string& out)
{
    CKtvFile file(TKtvString<char>(path.c_str()), CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.OpenFile())
        return false;
    const int64_t size = file.GetSize();
    if (size <= 0 || size > kMaxFileBytes)
        return false;
    out.resize(static_cast<size_t>(size));
    return file.Read(out.data(), static_cast<unsigned int>(size)) == static_cast<unsigned int>(size);
}

// Copies the mapped bytes into a string. The copy does not depend on the mapping's lifetime and
// ends in a zero, which the JSON reader needs from c_str().
bool ReadMemoryFile(const std::string& path, std::string& out)
{
    libzarn::CAssetsManager* assets = SharedAssets();
    std::shared_ptr<CKtvMemoryMappedFile> file = assets ? assets->GetMemoryFile(TKtvString<char>(path.c_str())) : nullptr;
    if (!file || !file->GetMemoryBuffer() || file->GetSize() == 0 || file->GetSize() > static_cast<size_t>(kMaxFileBytes))
        return false;
    out.assign(reinterpret_cast<const char*>(file->GetMemoryBuffer()), file->GetSize());
    return true;
}

// Seconds of animation time as whole milliseconds, kept in the int range.
int Milliseconds(float seconds)
{
    // Milliseconds serve as frame numbers throughout this class. Fractions are cut off, so 1.2345
    // s gives 1234. The negated comparison below also sends NaN to 0, and the upper bound is
    // tested before the cast because casting an out-of-range double is undefined.
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (!(ms > 0))
        return 0;
    return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

void Listener(spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent* event)
{
    CSpineAnimation::AnimationEventListener(state, static_cast<int>(type), entry, event);
}

// Relies on the numeric types lying in one unbroken run from BYTE to DOUBLE in the enumeration. A
// new type placed between them would count as a number.
bool IsNumber(const CKtvVariant& value)
{
    return value.GetType() >= VariantType::BYTE && value.GetType() <= VariantType::DOUBLE;
}

} // namespace

// A later mapping for the same name replaces the earlier one. Names are looked up while an atlas
// is being created, so a mapping has to be in place before SetSpineAtlasFile and does not change
// pages already loaded.
void CSpineAnimation::MapSpineTexture(const std::string& spineName, const std::string& textureId)
{
    STexturesMap& map = TexturesMap();
    std::lock_guard<std::recursive_mutex> lock(map.mutex);
    map.names[spineName] = textureId;
}

// A name without a mapping stands for itself. The result is a copy, so it stays valid after the
// lock is released.
std::string CSpineAnimation::ResolveSpineTextureName(const std::string& spineName)
{
    STexturesMap& map = TexturesMap();
    std::lock_guard<std::recursive_mutex> lock(map.mutex);
    const auto found = map.names.find(spineName);
    return found == map.names.end() ? spineName : found->second;
}

void CSpineAnimation::ClearSpineTexturesMap()
{
    STexturesMap& map = TexturesMap();
    std::lock_guard<std::recursive_mutex> lock(map.mutex);
    map.names.clear();
}

std::shared_ptr<CSpineAnimation> CSpineAnimation::Create()
{
    CSpineAnimation* object = new (std::nothrow) CSpineAnimation();
    if (!object)
        return {};
    return std::shared_ptr<CSpineAnimation>(object);
}

// A definition that is not a map still yields an object, just one with default properties.
std::shared_ptr<libzarn::IDisplayObject> CSpineAnimation::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CSpineAnimation> object = Create();
    if (object && definition.GetType() == VariantType::MAP)
        object->SetPropertiesAsVariant(definition);
    return object;
}

CSpineAnimation::CSpineAnimation()
{
    SetColor(libzarn::SColor(0xFFFFFFFFu));
    SetGPUProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
    m_vecVertices.reserve(2048);
}

// The vertex buffer is handed to the video driver for disposal, as long as the handle still leads
// to a driver.
CSpineAnimation::~CSpineAnimation()
{
    if (m_spVertexBuffer && m_spVideoDriverHandle) {
        if (libzarn::IVideoDriver* driver = m_spVideoDriverHandle->Get())
            driver->GarbageGPUBufferObject(std::move(m_spVertexBuffer));
    }
    DisposeRuntimeObjects(true);
}

// Frees the runtime's objects from the dependent ones down to what they refer to: state, state
// data, clipper, skeleton, skeleton data and finally the atlas. The entry pointer is cleared first
// because track entries belong to the state. Passing false keeps the atlas, so another skeleton
// can be read against it.
void CSpineAnimation::DisposeRuntimeObjects(bool includingAtlas)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    m_pCurrentEntry = nullptr;
    m_pCurrentAnimation = nullptr;
    spAnimationState_dispose(m_pState);
    m_pState = nullptr;
    spAnimationStateData_dispose(m_pStateData);
    m_pStateData = nullptr;
    spSkeletonClipping_dispose(m_pClipper);
    m_pClipper = nullptr;
    spSkeleton_dispose(m_pSkeleton);
    m_pSkeleton = nullptr;
    spSkeletonData_dispose(m_pSkeletonData);
    m_pSkeletonData = nullptr;
    m_nDuration = 0;
    m_nCurrentFrame = -1;
    m_strCurrentAnimationId.clear();
    if (includingAtlas) {
        spAtlas_dispose(m_pAtlas);
        m_pAtlas = nullptr;
    }
}

// Refused during playback, and a path that is already loaded is ignored. The skeleton goes
// together with the old atlas because its attachments point into it. An empty path just unloads.
void CSpineAnimation::SetSpineAtlasFile(const TKtvString<char>& path)
{
    const std::string strPath(path.c_str());
    if (m_bPlaying || (m_pAtlas && strPath == m_strAtlasFile))
        return;
    DisposeRuntimeObjects(true);
    m_strAtlasFile.clear();
    if (strPath.empty())
        return;
    std::string data;
    // The file system is tried first, then the assets manager's in-memory files.
    if (!ReadFileWhole(strPath, data))
        ReadMemoryFile(strPath, data);
    if (data.empty() || data.size() > static_cast<size_t>(SP_ATLAS_MAX_TEXT_BYTES))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    // The runtime calls _spAtlasPage_createTexture for each page during this call, so the textures
    // are looked up here.
    m_pAtlas = spAtlas_create(data.data(), static_cast<int>(data.size()), "", this);
    m_bPremultipliedAlpha = false;
    if (!m_pAtlas)
        return;
    m_strAtlasFile = strPath;
    // The first page's premultiplied flag decides for the whole atlas. It has an effect only if
    // m_bUseAnimationBlending was switched on before the atlas was set.
    if (m_pAtlas->pages && m_pAtlas->pages->pma && m_bUseAnimationBlending) {
        m_bPremultipliedAlpha = true;
        SetBlendingFunction(libzarn::SBlendFunc(1, 771, 1, 771));
    }
}

// Reads the skeleton against the current atlas, so it does nothing until an atlas is loaded. The
// old skeleton is released before reading, and a failed read leaves the object without one.
void CSpineAnimation::SetSpineDataFile(const TKtvString<char>& path)
{
    const std::string strPath(path.c_str());
    if (m_bPlaying || strPath == m_strDataFile || !m_pAtlas)
        return;
    DisposeRuntimeObjects(false);
    m_strDataFile.clear();
    if (strPath.empty())
        return;
    std::string data;
    spSkeletonData* skeletonData = nullptr;
    if (ReadFileWhole(strPath, data)) {
        // For a file read from disk the extension chooses the parser: "json" means the text
        // format, and the rest is read as binary.
        if (KtvExtractExtention(path) == "json") {
            spSkeletonJson* json = spSkeletonJson_create(m_pAtlas);
            skeletonData = spSkeletonJson_readSkeletonData(json, data.c_str());
            spSkeletonJson_dispose(json);
        } else {
            spSkeletonBinary* binary = spSkeletonBinary_create(m_pAtlas);
            skeletonData = spSkeletonBinary_readSkeletonData(
                binary, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
            spSkeletonBinary_dispose(binary);
        }
    } else if (ReadMemoryFile(strPath, data)) {
        // A memory file is not judged by its extension: the binary reader goes first, and the JSON
        // reader gets the same bytes if that one returns nothing.
        spSkeletonBinary* binary = spSkeletonBinary_create(m_pAtlas);
        skeletonData = spSkeletonBinary_readSkeletonData(binary, reinterpret_cast<const unsigned char*>(data.data()),
                                                         static_cast<int>(data.size()));
        spSkeletonBinary_dispose(binary);
        if (!skeletonData) {
            spSkeletonJson* json = spSkeletonJson_create(m_pAtlas);
            skeletonData = spSkeletonJson_readSkeletonData(json, data.c_str());
            spSkeletonJson_dispose(json);
        }
    }
    if (!skeletonData)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
        m_pSkeletonData = skeletonData;
        m_pSkeleton = spSkeleton_create(m_pSkeletonData);
        // Turns the skeleton upside down, since the runtime's y axis points up. It has to be set
        // before the world transform is computed, which takes the scale in.
        m_pSkeleton->scaleY = -1;
        m_pClipper = spSkeletonClipping_create();
        // Gives the bones valid positions at once, so the skeleton has a pose even if no animation
        // is ever chosen.
        spSkeleton_setToSetupPose(m_pSkeleton);
        spSkeleton_updateWorldTransform(m_pSkeleton);
        m_pStateData = spAnimationStateData_create(m_pSkeletonData);
        // Locks m_mtxInstance a second time on this thread, which works because the mutex is
        // recursive.
        CreateAnimationState();
    }
    // The default animation is selected and shown at frame 0. It does not start playing here.
    if (!m_strDefaultAnimationId.empty())
        SetSpineAnimationId(TKtvString<char>(m_strDefaultAnimationId.c_str()));
    // The path is remembered only after success, so setting the same path again after a failure
    // tries once more.
    if (m_pStateData)
        m_strDataFile = strPath;
    RequestLayout();
}

// Can be called repeatedly: an existing state is kept and reported as true. A new one takes over
// m_fSpeed, so a speed set before the skeleton was loaded is not lost.
bool CSpineAnimation::CreateAnimationState()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    if (m_pState || !m_pStateData)
        return m_pState != nullptr;
    m_pState = spAnimationState_create(m_pStateData);
    m_pState->listener = Listener;
    // AnimationEventListener compares this pointer with the entry's userData before it forwards an
    // event.
    m_pState->rendererObject = this;
    m_pState->timeScale = m_fSpeed;
    return true;
}

// Selects an animation and poses the skeleton at its first frame without playing. It is refused
// during playback. An empty or unknown id clears the selection and returns false. Selecting the
// current id again skips the search but still goes back to frame 0.
bool CSpineAnimation::SetSpineAnimationId(const TKtvString<char>& id)
{
    if (m_bPlaying || !m_pState)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    m_pCurrentEntry = nullptr;
    m_nDuration = 0;
    m_nCurrentFrame = -1;
    const std::string strId(id.c_str());
    spAnimation* animation = nullptr;
    if (!strId.empty())
        animation = strId == m_strCurrentAnimationId && m_pCurrentAnimation
                        ? m_pCurrentAnimation
                        : spSkeletonData_findAnimation(m_pSkeletonData, strId.c_str());
    if (!animation) {
        m_strCurrentAnimationId.clear();
        m_pCurrentAnimation = nullptr;
        return false;
    }
    m_pCurrentAnimation = animation;
    m_strCurrentAnimationId = strId;
    m_nDuration = Milliseconds(animation->duration);
    ShowFrame(0);
    return true;
}

void CSpineAnimation::StartSpineAnimation(const TKtvString<char>& id, bool loop)
{
    if (m_bPlaying)
        return;
    if (SetSpineAnimationId(id)) {
        // SetRepeat has to come before Play: Play copies the repeat count into the remaining runs,
        // and SetRepeat is ignored once playing. 0 stands for endless.
        SetRepeat(loop ? 0 : 1);
        Play(true);
    }
}

bool CSpineAnimation::IsAnimationExist(const TKtvString<char>& id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    return m_pState && !id.empty() && spSkeletonData_findAnimation(m_pSkeletonData, id.c_str()) != nullptr;
}

// Puts the selected animation on track 0 and marks a seek to frame. The skeleton does not move
// here: the next UpdateFrame carries out the seek.
bool CSpineAnimation::StartSpineAnimationTrackEntry(int frame)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    if (!m_pState && !CreateAnimationState())
        return false;
    if (!m_pCurrentAnimation)
        return false;
    // The last argument turns off the runtime's own looping, so each run reports one completion
    // and OnAnimationEvent can count the repeats.
    spTrackEntry* entry = spAnimationState_setAnimationByName(m_pState, 0, m_strCurrentAnimationId.c_str(), 0);
    if (!entry)
        return false;
    m_pCurrentEntry = entry;
    // AnimationEventListener ignores events of an entry without userData, so events for this entry
    // get through only from here on.
    entry->userData = this;
    // Read before the stop time shortens animationEnd, so GetFrameCount keeps reporting the full
    // length.
    m_nDuration = Milliseconds(entry->animationEnd);
    if (m_nStopFrame >= 0)
        entry->animationEnd = m_fStopTime;
    m_nCurrentFrame = frame;
    m_bSeekPending = true;
    m_bPlaying = true;
    return true;
}

void CSpineAnimation::AnimationEventListener(spAnimationState* state, int type, spTrackEntry* entry, spEvent*)
{
    if (!state || !entry || !entry->userData || entry->userData != state->rendererObject)
        return;
    static_cast<CSpineAnimation*>(entry->userData)->OnAnimationEvent(type, entry);
}

// Counts the runs. With a repeat of 3 the remaining count is 3, 2 and 1 at the three completions:
// the first two restart the animation and the third stops it. Event types other than dispose and
// complete are ignored.
void CSpineAnimation::OnAnimationEvent(int type, spTrackEntry* entry)
{
    if (type == SP_ANIMATION_DISPOSE) {
        // The runtime frees the entry after this event, so the pointer must not outlive it. An
        // older entry being disposed leaves the current one untouched.
        if (entry == m_pCurrentEntry)
            m_pCurrentEntry = nullptr;
        return;
    }
    if (type != SP_ANIMATION_COMPLETE)
        return;
    // Records the end as the current frame before the entry is let go, so a finished animation
    // reports its last frame.
    if (m_pCurrentEntry)
        m_nCurrentFrame = Milliseconds(m_pCurrentEntry->animationEnd);
    m_pCurrentEntry = nullptr;
    const int before = m_nRemainingRepeats--;
    if (before > 1) {
        StartSpineAnimationTrackEntry(0);
    } else if (m_nRepeat == 0) {
        // Undoes the decrement above. Otherwise an endless animation would count further down with
        // every run.
        m_nRemainingRepeats = m_nRepeat;
        StartSpineAnimationTrackEntry(0);
    } else {
        Play(false);
    }
}

// Returns false when the call changes nothing or no skeleton is loaded.
bool CSpineAnimation::Play(bool play)
{
    if (play == m_bPlaying || !m_pState)
        return false;
    if (play) {
        std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
        m_nRemainingRepeats = m_nRepeat;
        // Playing goes on from the current frame: after a stop at 400 it resumes at 400. At or
        // beyond the duration no entry is started. StartSpineAnimation gets round this by
        // selecting the animation again, which puts the frame back to 0.
        if (m_nCurrentFrame < m_nDuration)
            StartSpineAnimationTrackEntry(std::max(m_nCurrentFrame, 0));
    } else {
        StopPlaying();
    }
    Invalidate(true);
    return true;
}

// The end of a run is reported from inside the runtime's update, while the lock is held. A handler
// called at that point could load another file and free the state still in use, so in that case
// the notices are left for UpdateFrame to send.
void CSpineAnimation::StopPlaying()
{
    bool deferred = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
        m_bPlaying = false;
        m_bSeekPending = false;
        deferred = m_bInsideUpdate;
        m_bStopNoticePending = m_bStopNoticePending || deferred;
    }
    if (!deferred)
        RaiseStopNotices();
}

// Both callers get here after leaving their locked block, so handlers may call back into this
// object.
void CSpineAnimation::RaiseStopNotices()
{
    PostFrameworkMessage(libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    DispatchEventWith(libzarn::CEvent::EVENT_ANIMATION_STOP, false, nullptr);
}

// Returns 0 on success and -1 for a negative frame, a missing state or no selected animation.
// Frames past the end become the last one. During playback the track entry is restarted there,
// otherwise the skeleton is posed directly.
int CSpineAnimation::ShowFrame(int frame)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    if (frame < 0 || !m_pState)
        return -1;
    frame = std::min(frame, m_nDuration);
    if (m_bPlaying)
        return StartSpineAnimationTrackEntry(frame) ? 0 : -1;
    if (!m_pCurrentAnimation)
        return -1;
    // Applies the animation at one point in time, 250 becoming 0.25 s, without the state and
    // without collecting events. Full weight over the setup pose makes the result for the keyed
    // properties independent of what was shown before.
    spAnimation_apply(m_pCurrentAnimation, m_pSkeleton, -1.0f, static_cast<float>(frame) / 1000.0f, 0, nullptr,
                      nullptr, 1.0f, SP_MIX_BLEND_SETUP, SP_MIX_DIRECTION_IN);
    spSkeleton_updateWorldTransform(m_pSkeleton);
    m_nCurrentFrame = frame;
    Invalidate(true);
    return 0;
}

int CSpineAnimation::GetStopAtFrameValue()
{
    return m_nStopFrame;
}

// A frame at or past the end is refused with -1. Before a skeleton is loaded the frame count is 0,
// so no frame can be set then. A negative frame removes the stop.
int CSpineAnimation::StopAtFrame(int frame)
{
    if (frame >= GetFrameCount())
        return -1;
    m_nStopFrame = frame < 0 ? -1 : frame;
    m_fStopTime = frame < 0 ? -1.0f : static_cast<float>(frame) / 1000.0f;
    if (m_bPlaying) {
        std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
        if (m_pCurrentEntry) {
            // A running entry takes the new end only while it has not passed it. Otherwise the
            // stop applies from the next run, when StartSpineAnimationTrackEntry reads
            // m_fStopTime.
            if (frame >= 0 && m_fStopTime > m_pCurrentEntry->animationLast)
                m_pCurrentEntry->animationEnd = m_fStopTime;
            else if (frame < 0)
                m_pCurrentEntry->animationEnd = static_cast<float>(m_nDuration) / 1000.0f;
        }
    }
    return 0;
}

int CSpineAnimation::GetFrameCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    return m_pState ? m_nDuration : 0;
}

int CSpineAnimation::GetCurrentFrame()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    return m_pState ? m_nCurrentFrame : -1;
}

// Real playing time in milliseconds: 2000 at speed 2 gives 1000. SetSpeed does not store zero or a
// negative value, which this division relies on.
long long CSpineAnimation::GetTimeLength()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    return m_pState ? static_cast<long long>(static_cast<double>(m_nDuration) / m_fSpeed) : 0;
}

bool CSpineAnimation::IsPlaying() const
{
    return m_bPlaying;
}

float CSpineAnimation::GetSpeed() const
{
    return m_fSpeed;
}

// Ignored during playback. Zero, negative and infinite speeds become 0.01, because GetTimeLength
// and the seek in UpdateFrame divide by the speed. Without a state the value waits in m_fSpeed for
// CreateAnimationState.
void CSpineAnimation::SetSpeed(float speed)
{
    if (m_bPlaying || speed == m_fSpeed)
        return;
    // NaN counts as no speed at all.
    m_fSpeed = speed > 0.0f && std::isfinite(speed) ? speed : 0.01f;
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    if (m_pState)
        m_pState->timeScale = m_fSpeed;
}

int CSpineAnimation::GetRepeat() const
{
    return m_nRepeat;
}

// Values below 1 are stored as 0, which means endless. Ignored during playback, so the count of a
// running animation stays as it was.
void CSpineAnimation::SetRepeat(int repeat)
{
    if (m_bPlaying || repeat == m_nRepeat)
        return;
    m_nRepeat = repeat < 1 ? 0 : repeat;
}

// The order matters: update advances the track time, apply writes the pose into the bones, and the
// world transform makes it ready for drawing. Apply can also report a completed run, so
// m_pCurrentEntry may be null or a new entry afterwards. Callers must have checked that the state
// exists.
void CSpineAnimation::UpdateSpineAnimationState(float seconds)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    spAnimationState_update(m_pState, seconds);
    spAnimationState_apply(m_pState, m_pSkeleton);
    spSkeleton_updateWorldTransform(m_pSkeleton);
    Invalidate(true);
}

void CSpineAnimation::UpdateFrame(long long elapsedMs)
{
    CQuad::UpdateFrame(elapsedMs);
    bool notify = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
        if (!m_pSkeleton)
            return;
        // While this is set, StopPlaying only notes that notices are due and does not send them.
        m_bInsideUpdate = true;
        if (m_bPlaying && m_pState) {
            float seconds = static_cast<float>(elapsedMs) / 1000.0f;
            if (m_bSeekPending) {
                // A seek lands on the frame whatever the speed: the step is taken back out of the time scale.
                m_bSeekPending = false;
                // The runtime multiplies the step by the time scale, so a seek to 600 at speed 2
                // passes 0.3 s and lands on 0.6 s. The elapsed time of this call is not used.
                seconds = static_cast<float>(std::max(m_nCurrentFrame, 0)) / 1000.0f / m_pState->timeScale;
            }
            UpdateSpineAnimationState(seconds);
            // animationLast is negative until the entry has been applied. After a restart during
            // this update the check therefore keeps the frame set for the pending seek.
            if (m_pCurrentEntry && m_pCurrentEntry->animationLast >= 0)
                m_nCurrentFrame = Milliseconds(m_pCurrentEntry->animationLast);
        }
        m_bInsideUpdate = false;
        notify = m_bStopNoticePending;
        m_bStopNoticePending = false;
    }
    // Sent after the lock is released, so handlers run with the update finished.
    if (notify)
        RaiseStopNotices();
}

// The order of reading matters. Texture names and blending come before the atlas, the default
// animation before the data file, and the atlas before the data file that needs it. Repeat and
// speed must precede play, which blocks them. The stop frame needs the loaded duration. Values of
// the wrong type are skipped.
void CSpineAnimation::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CQuad::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    auto find = [&definition](const char* key, VariantType type) -> const CKtvVariant* {
        const CKtvVariant* value = definition.GetFromMap(key);
        return value && value->GetType() == type ? value : nullptr;
    };
    auto number = [&definition](const char* key) -> const CKtvVariant* {
        const CKtvVariant* value = definition.GetFromMap(key);
        // Non-finite numbers are dropped here because std::clamp would let NaN through to the
        // integer cast.
        return value && IsNumber(*value) && std::isfinite(value->AsDouble()) ? value : nullptr;
    };
    auto toInt = [](const CKtvVariant& value) {
        return static_cast<int>(std::clamp(value.AsDouble(), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    };
    // A list of pairs, each holding the name used in the atlas and the asset id. An entry with
    // another shape is skipped and the rest are still read.
    if (const CKtvVariant* map = find("texturesMap", VariantType::VECTOR)) {
        for (const auto& pair : map->AsVector()) {
            if (!pair || pair->GetType() != VariantType::VECTOR || pair->GetSize() != 2)
                continue;
            const CKtvVariant& name = *pair->AsVector()[0];
            const CKtvVariant& id = *pair->AsVector()[1];
            if (name.GetType() == VariantType::STRING && id.GetType() == VariantType::STRING)
                MapSpineTexture(name.AsString().c_str(), id.AsString().c_str());
        }
    }
    if (const CKtvVariant* v = find("disableCulling", VariantType::BOOL))
        m_bDisableCulling = v->AsBool();
    if (const CKtvVariant* v = find("triangleFaceCW", VariantType::BOOL))
        m_bFrontFacesCounterClockwise = !v->AsBool();
    if (const CKtvVariant* v = find("texture", VariantType::STRING)) {
        libzarn::CAssetsManager* assets = SharedAssets();
        m_wpFallbackTexture = assets ? assets->GetTexture(v->AsString()) : nullptr;
    }
    if (const CKtvVariant* v = find("useSpineClipping", VariantType::BOOL))
        m_bUseClipping = v->AsBool();
    if (const CKtvVariant* v = number("repeat"))
        SetRepeat(toInt(*v));
    // Bounded before narrowing to float. A negative speed passes through here and becomes 0.01 in
    // SetSpeed.
    if (const CKtvVariant* v = number("speed"))
        SetSpeed(static_cast<float>(std::clamp(v->AsDouble(), -1.0e6, 1.0e6)));
    if (const CKtvVariant* v = find("defaultAnimation", VariantType::STRING))
        m_strDefaultAnimationId = v->AsString().c_str();
    if (const CKtvVariant* v = find("useAnimationBlending", VariantType::BOOL))
        m_bUseAnimationBlending = v->AsBool();
    if (const CKtvVariant* v = find("boundingBoxId", VariantType::STRING))
        m_strBoundingBoxSlotId = v->AsString().c_str();
    if (const CKtvVariant* v = find("legacyLayoutMode", VariantType::BOOL))
        m_bLegacyLayoutMode = v->AsBool();
    if (const CKtvVariant* v = find("atlas", VariantType::STRING))
        SetSpineAtlasFile(v->AsString());
    if (const CKtvVariant* v = find("dataFile", VariantType::STRING))
        SetSpineDataFile(v->AsString());
    if (const CKtvVariant* v = number("stopFrame"))
        StopAtFrame(toInt(*v));
    if (const CKtvVariant* v = find("play", VariantType::BOOL))
        Play(v->AsBool());
}

// "frame" is the current position in milliseconds, or -1 while no skeleton is loaded.
bool CSpineAnimation::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    if (name == "frame") {
        value = CKtvVariant(GetCurrentFrame());
        return true;
    }
    return CQuad::GetPropertyValue(name, value);
}

void CSpineAnimation::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    if (name == "frame") {
        // Fractions are cut off, so 12.7 shows frame 12. Negative values below -1 become -1, which
        // ShowFrame refuses. A value that is not a finite number is dropped without reaching
        // CQuad.
        if (IsNumber(value) && std::isfinite(value.AsDouble()))
            ShowFrame(static_cast<int>(std::clamp(value.AsDouble(), -1.0, static_cast<double>(INT_MAX))));
        return;
    }
    CQuad::SetPropertyValue(name, value);
}

void* CSpineAnimation::QueryInterface(libzarn::eDisplayObjectInterfaces id)
{
    if (id == libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION)
        return static_cast<libzarn::IAnimation*>(this);
    return CQuad::QueryInterface(id);
}

// Covers an object that already has its stage when it gets a parent. SetStage does the same
// registration when the stage arrives.
void CSpineAnimation::OnAddedToParent()
{
    CQuad::OnAddedToParent();
    if (m_pStage)
        m_pStage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

void CSpineAnimation::SetStage(libzarn::IStage* stage)
{
    CQuad::SetStage(stage);
    if (stage)
        stage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

} // namespace ktvpokerlib

// ---- The runtime's hooks ------------------------------------------------------------------------------------------

extern "C" void _spAtlasPage_createTexture(spAtlasPage* page, const char* path)
{
    if (!page || !path)
        return;
    std::string name(path);
    const size_t slash = name.find_last_of(CKtvPathResolver::GetPathDelimiter());
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    name = KtvRemoveExtention(TKtvString<char>(name.c_str())).c_str();
    name = ktvpokerlib::CSpineAnimation::ResolveSpineTextureName(name);
    libzarn::CAssetsManager* assets = ktvpokerlib::SharedAssets();
    const std::shared_ptr<libzarn::ITexture> texture = assets ? assets->GetTexture(TKtvString<char>(name.c_str())) : nullptr;
    if (!texture)
        return;
    // The page holds the texture weakly: textures belong to the assets manager.
    page->rendererObject = new std::weak_ptr<libzarn::ITexture>(texture);
    // The texture's original size replaces the page size held so far.
    page->width = texture->GetOriginalSize().width;
    page->height = texture->GetOriginalSize().height;
}

// Frees the weak pointer allocated in _spAtlasPage_createTexture. The cast must name the same
// type, since rendererObject is untyped. A page that got no texture holds null, and deleting that
// does nothing.
extern "C" void _spAtlasPage_disposeTexture(spAtlasPage* page)
{
    if (!page)
        return;
    delete static_cast<std::weak_ptr<libzarn::ITexture>*>(page->rendererObject);
    page->rendererObject = nullptr;
}

// The runtime gets no file access of its own: this hook reports an empty result, and the class
// reads files itself and passes their contents in memory.
extern "C" char* _spUtil_readFile(const char*, int* length)
{
    if (length)
        *length = 0;
    return nullptr;
}
