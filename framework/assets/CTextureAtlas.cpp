/*
 * Cuts one atlas texture into named sub-textures and keeps them in a map ordered by name. Both
 * parsers check a rectangle against the texture size and then pass it to AddRegion, which creates
 * the sub-texture; bad entries are skipped one by one and the rest still load. Region, frame and
 * rotation are not stored here but asked of the sub-texture that GetTexture finds. The mutex is
 * recursive because the locked methods call one another. IsInUse works from reference counts, so
 * an extra stored reference to the atlas texture would change its answer.
 */
#include "framework/assets/CTextureAtlas.h"

#include <algorithm>

#include <tinyxml2.h>

#include "framework/render/CSubTexture.h"

namespace libzarn {

const std::shared_ptr<ITexture> CTextureAtlas::ms_ptrTextureNULL;

namespace {

int IntAttribute(const tinyxml2::XMLElement* pElement, const char* pszName)
{
    // Stays 0 when the attribute is missing or is not a number, since the query then leaves the
    // value alone.
    int value = 0;
    pElement->QueryIntAttribute(pszName, &value);
    return value;
}

// a + b without overflow: the sum saturates at the int range.
int SaturatedSum(int a, int b)
{
    // Added in 64 bits, 2147483600 + 100 is 2147483700 and comes back as 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

// The rectangle of this corner and size, when it lies inside the texture (a region of no width or height names the
// whole texture).
bool RegionInside(int x, int y, int width, int height, const TSize<int>& texture, TRect<int>& region)
{
    // The edges are computed in 64 bits so that a huge x plus width cannot wrap round to a small
    // value and pass the test. Corner (10, 20) with size 30 x 40 gives (10, 20, 40, 60). Once the
    // test has passed, both edges are at most the texture size, so the casts back to int are
    // exact.
    const long long right = static_cast<long long>(x) + width;
    const long long bottom = static_cast<long long>(y) + height;
    if (x < 0 || y < 0 || width < 0 || height < 0 || right > texture.width || bottom > texture.height)
        return false;
    region = TRect<int>(x, y, int(right), int(bottom));
    return true;
}

// The two integers of a VECTOR of exactly two elements; a list or an object in its place is no pair.
bool ReadPair(const CKtvVariant& entry, const char* pszKey, int& first, int& second)
{
    CKtvVariant* pValue = nullptr;
    if (!entry.GetExistingValueRaw(pszKey, pValue) || !pValue || pValue->GetType() != CKtvVariant::Type::VECTOR)
        return false;
    const auto& vec = pValue->AsVector();
    // Null elements and nested containers are refused; other kinds, strings included, go on to
    // AsInt.
    auto scalar = [](const auto& spItem) {
        return spItem && spItem->GetType() != CKtvVariant::Type::VECTOR && spItem->GetType() != CKtvVariant::Type::MAP;
    };
    if (vec.size() != 2 || !scalar(vec[0]) || !scalar(vec[1]))
        return false;
    first = vec[0]->AsInt();
    second = vec[1]->AsInt();
    return true;
}

} // namespace

CTextureAtlas::CTextureAtlas(const std::shared_ptr<ITexture>& spTexture, const CKtvBlob& xml)
    : m_spAtlasTexture(spTexture)
{
    if (xml.IsEmpty() || xml.GetSize() > MAX_ATLAS_XML_SIZE)
        return;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // The length is passed along, so the blob needs no terminating zero. After a parse error the
    // atlas keeps its texture but has no regions.
    if (document.Parse(reinterpret_cast<const char*>(xml.GetData()), xml.GetSize()) != tinyxml2::XML_SUCCESS)
        return;
    if (document.FirstChildElement("TextureAtlas"))
        ParseAtlasXML(&document);
}

CTextureAtlas::CTextureAtlas(const std::shared_ptr<ITexture>& spTexture, tinyxml2::XMLDocument* pDocument)
    : m_spAtlasTexture(spTexture)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ParseAtlasXML(pDocument);
}

CTextureAtlas::CTextureAtlas(const std::shared_ptr<ITexture>& spTexture, const CKtvVariant& slices)
    : m_spAtlasTexture(spTexture)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ParseAtlasSlices(slices);
}

CTextureAtlas::~CTextureAtlas()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Sub-textures that someone else still holds live on; only the map's references end here.
    m_mapRegions.clear();
    m_spAtlasTexture.reset();
}

std::shared_ptr<ITexture> CTextureAtlas::GetTexture(const TKtvString<char>& name) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto it = m_mapRegions.find(name);
    return it != m_mapRegions.end() ? it->second : ms_ptrTextureNULL;
}

const std::shared_ptr<ITexture>& CTextureAtlas::GetAtlasTexture() const
{
    // Read without the lock: the pointer is set at construction and reset only in the destructor.
    // The returned reference is valid only while the atlas lives.
    return m_spAtlasTexture;
}

void CTextureAtlas::GetTextures(const TKtvString<char>& prefix, std::vector<std::shared_ptr<ITexture>>& out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<TKtvString<char>> names;
    // The lock is held from listing the names to looking them up, so no region can be removed in
    // between and leave a null entry in the result.
    GetNames(prefix, names);
    out.reserve(out.size() + names.size());
    for (const auto& name : names)
        out.push_back(GetTexture(name));
}

void CTextureAtlas::GetNames(const TKtvString<char>& prefix, std::vector<TKtvString<char>>& out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Names sort by bytes, so the names with the prefix form one run starting at its lower bound.
    for (auto it = m_mapRegions.lower_bound(prefix); it != m_mapRegions.end(); ++it) {
        // With the names "idle", "run_1", "run_2" and "walk", the prefix "run_" starts at "run_1"
        // and stops at "walk". An empty prefix starts at the first name and matches them all.
        if (it->first.compare(0, prefix.size(), prefix) != 0)
            break;
        out.push_back(it->first);
    }
    std::sort(out.begin(), out.end());
}

size_t CTextureAtlas::GetSubTexturesCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_mapRegions.size();
}

TRect<int> CTextureAtlas::GetRegion(const TKtvString<char>& name) const
{
    TRect<int> region;
    if (const auto spTexture = GetTexture(name))
        if (!spTexture->GetTextureRegion(region))
            region = TRect<int>();
    return region;
}

TRect<int> CTextureAtlas::GetFrame(const TKtvString<char>& name) const
{
    TRect<int> frame;
    if (const auto spTexture = GetTexture(name))
        if (!spTexture->GetTextureFrame(frame))
            frame = TRect<int>();
    return frame;
}

bool CTextureAtlas::GetRotation(const TKtvString<char>& name) const
{
    const auto spTexture = GetTexture(name);
    // For an unknown name the pointer is null, the cast gives null and the answer is false.
    const auto* pSub = dynamic_cast<const CSubTexture*>(spTexture.get());
    return pSub && pSub->GetRotation();
}

void CTextureAtlas::AddRegion(const TKtvString<char>& name, const TRect<int>& region, const TRect<int>& frame,
                              bool bRotated)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_spAtlasTexture)
        return;
    // A replaced sub-texture stays alive for whoever still holds it.
    m_mapRegions[name] = std::make_shared<CSubTexture>(m_spAtlasTexture, region, frame, bRotated);
}

void CTextureAtlas::RemoveRegion(const TKtvString<char>& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_mapRegions.erase(name);
}

bool CTextureAtlas::IsInUse() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_spAtlasTexture)
        return false;
    // Expects one reference from this atlas and one from each stored sub-texture: with three
    // regions the count is 4 when nobody else holds the texture. A fifth reference, for instance
    // from a removed region still held elsewhere, means it is in use.
    if (static_cast<size_t>(m_spAtlasTexture.use_count()) != 1 + m_mapRegions.size())
        return true;
    // Someone holding a stored sub-texture does not raise the atlas texture's count, so each
    // entry's own count is checked too.
    return std::any_of(m_mapRegions.begin(), m_mapRegions.end(),
                       [](const auto& entry) { return entry.second.use_count() > 1; });
}

void CTextureAtlas::ParseAtlasXML(tinyxml2::XMLDocument* pDocument)
{
    if (!pDocument || !m_spAtlasTexture)
        return;
    const tinyxml2::XMLElement* pAtlas = pDocument->FirstChildElement("TextureAtlas");
    if (!pAtlas)
        return;
    const TSize<int> size = m_spAtlasTexture->GetSize();
    for (const tinyxml2::XMLElement* pElement = pAtlas->FirstChildElement("SubTexture"); pElement;
         pElement = pElement->NextSiblingElement()) {
        const char* pszName = pElement->Attribute("name");
        if (!pszName)
            continue;
        const int x = IntAttribute(pElement, "x");
        const int y = IntAttribute(pElement, "y");
        const int frameX = IntAttribute(pElement, "frameX");
        const int frameY = IntAttribute(pElement, "frameY");
        bool bRotated = false;
        pElement->QueryBoolAttribute("rotated", &bRotated);
        TRect<int> region;
        if (!RegionInside(x, y, IntAttribute(pElement, "width"), IntAttribute(pElement, "height"), size, region))
            continue;
        // The frame is not checked against the texture and may start below zero: frameX -2 with
        // frameWidth 36 gives left -2 and right 34. Without frame attributes it is (0, 0, 0, 0).
        const TRect<int> frame(frameX, frameY, SaturatedSum(frameX, IntAttribute(pElement, "frameWidth")),
                               SaturatedSum(frameY, IntAttribute(pElement, "frameHeight")));
        AddRegion(pszName, region, frame, bRotated);
    }
}

void CTextureAtlas::ParseAtlasSlices(const CKtvVariant& slices)
{
    if (slices.GetType() != CKtvVariant::Type::VECTOR || slices.AsVector().empty() || !m_spAtlasTexture)
        return;
    const TSize<int> size = m_spAtlasTexture->GetSize();
    for (const auto& spEntry : slices.AsVector()) {
        if (!spEntry)
            continue;
        CKtvVariant* pId = nullptr;
        if (!spEntry->GetExistingValueRaw("id", pId) || !pId || pId->GetType() != CKtvVariant::Type::STRING)
            continue;
        int x = 0, y = 0, w = 0, h = 0;
        if (!ReadPair(*spEntry, "pos", x, y) || !ReadPair(*spEntry, "size", w, h))
            continue;
        TRect<int> region;
        // Position [8, 0] with size [16, 16] gives the region (8, 0, 24, 16); in a texture 16 wide
        // it is skipped, as 24 exceeds 16. Slices carry no frame or rotation.
        if (RegionInside(x, y, w, h, size, region))
            AddRegion(pId->AsString(), region, TRect<int>(), false);
    }
}

} // namespace libzarn
