// The atlas text reader: pages separated by blank lines, each a name line and "key: value" lines, followed by its
// regions, each a name line and indented "key: value" lines.

#include <standin/spine.h>

#include <charconv>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Holds everything the public pointers refer to. Deques are needed because adding at the end
// leaves existing elements where they are, so next links and name pointers stay valid. The pages
// and regions members hide the base's list heads of the same names, hence the spAtlas::
// qualification elsewhere.
struct SAtlas : spAtlas {
    std::deque<spAtlasPage> pages;
    std::deque<spAtlasRegion> regions;
    std::deque<std::string> names;
    // The page's own "size" line, per page in order.
    std::deque<std::pair<int, int>> declaredSizes;
};

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The comma-separated integers of a value; false when one is not a whole number in the int range.
bool ReadInts(std::string_view value, std::vector<int>& out)
{
    out.clear();
    while (true) {
        const size_t comma = value.find(',');
        const std::string_view item = Trim(value.substr(0, comma));
        int number = 0;
        const auto result = std::from_chars(item.data(), item.data() + item.size(), number);
        // from_chars stops at the first character it cannot use, so the end pointer is compared to
        // refuse "12x". An empty item, as in "1,,2" or after a trailing comma, is refused too.
        if (item.empty() || result.ec != std::errc() || result.ptr != item.data() + item.size())
            return false;
        out.push_back(number);
        if (comma == std::string_view::npos)
            return true;
        value.remove_prefix(comma + 1);
    }
}

// A region being read, with whether every value so far was acceptable.
struct SRegionDraft {
    spAtlasRegion region{};
    bool ok = true;
    bool originalGiven = false;
};

// A bad value only clears draft.ok, which no later key sets again; FinishRegion then drops this
// one region and reading goes on.
void ApplyRegionKey(SRegionDraft& draft, std::string_view key, std::string_view value)
{
    spAtlasRegion& r = draft.region;
    std::vector<int> v;
    if (key == "rotate") {
        if (value == "false" || value == "true") {
            r.degrees = value == "true" ? 90 : 0;
        } else if (ReadInts(value, v) && v.size() == 1 && v[0] >= 0 && v[0] < 360 && v[0] % 90 == 0) {
            r.degrees = v[0];
        } else {
            draft.ok = false;
        }
        return;
    }
    const bool known = key == "bounds" || key == "offsets" || key == "xy" || key == "size" || key == "orig" ||
                       key == "offset" || key == "index";
    if (!known)
        return; // split, pad and anything newer: not needed
    if (!ReadInts(value, v)) {
        draft.ok = false;
        return;
    }
    // On a wrong count the comma expression clears ok and yields false, so the branch is not
    // entered and no field is half written.
    auto need = [&](size_t count) { return v.size() == count || ((draft.ok = false), false); };
    if (key == "bounds" && need(4)) {
        r.x = v[0], r.y = v[1], r.width = v[2], r.height = v[3];
    } else if (key == "offsets" && need(4)) {
        r.offsetX = v[0], r.offsetY = v[1], r.originalWidth = v[2], r.originalHeight = v[3];
        draft.originalGiven = true;
    } else if (key == "xy" && need(2)) {
        r.x = v[0], r.y = v[1];
    } else if (key == "size" && need(2)) {
        r.width = v[0], r.height = v[1];
    } else if (key == "orig" && need(2)) {
        r.originalWidth = v[0], r.originalHeight = v[1];
        draft.originalGiven = true;
    } else if (key == "offset" && need(2)) {
        r.offsetX = v[0], r.offsetY = v[1];
    } else if (key == "index" && need(1)) {
        r.index = v[0];
    }
}

// Reads the text in one pass. A page header or region stays open while its key lines arrive and is
// settled by the next name line, a blank line or the end of the text. A header is closed before
// the page's first region opens, so the page size is settled by the time regions are checked and
// given texture coordinates.
class CAtlasReader {
public:
    CAtlasReader(SAtlas& atlas, std::string dir) : m_atlas(atlas), m_strDir(std::move(dir)) {}

    // False when the text is malformed as a whole.
    bool Read(std::string_view text)
    {
        bool pageExpected = true;
        while (!text.empty()) {
            const size_t end = text.find('\n');
            const std::string_view raw = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            const std::string_view line = Trim(raw);
            // Runs of blank lines do no harm, since both Finish calls return early when nothing is
            // open.
            if (line.empty()) {
                FinishRegion();
                FinishPageHeader();
                pageExpected = true;
                continue;
            }
            const size_t colon = line.find(':');
            // The colon alone tells a key line from a name line; indentation is already trimmed
            // away and plays no part.
            if (colon == std::string_view::npos) {
                if (!NameLine(line, pageExpected))
                    return false;
                pageExpected = false;
                continue;
            }
            if (!m_pPage)
                return false;
            KeyLine(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        FinishRegion();
        FinishPageHeader();
        return m_pPage != nullptr;
    }

private:
    bool NameLine(std::string_view name, bool page)
    {
        FinishRegion();
        if (!page) {
            FinishPageHeader();
            // Regions over the limit are skipped and the atlas still loads, whereas a page over
            // its limit fails the whole read. Dropped regions are not in the count.
            if (m_atlas.regions.size() + 1 > SP_ATLAS_MAX_REGIONS) {
                m_bSkippingRegion = true;
                return true;
            }
            m_draft = SRegionDraft();
            m_draft.region.name = Keep(name);
            m_draft.region.index = -1;
            m_bInRegion = true;
            return true;
        }
        if (m_atlas.pages.size() >= SP_ATLAS_MAX_PAGES)
            return false;
        spAtlasPage& added = m_atlas.pages.emplace_back();
        added.atlas = &m_atlas;
        added.name = Keep(name);
        if (m_pPage)
            m_pPage->next = &added;
        m_pPage = &added;
        m_atlas.declaredSizes.emplace_back(0, 0);
        m_bHeaderOpen = true;
        return true;
    }

    void KeyLine(std::string_view key, std::string_view value)
    {
        // Tested first because "size" is a key of both regions and page headers.
        if (m_bInRegion) {
            ApplyRegionKey(m_draft, key, value);
            return;
        }
        if (m_bSkippingRegion || !m_bHeaderOpen)
            return;
        std::vector<int> v;
        // A malformed page size is ignored, not an error; the declared size then stays as it was,
        // 0 by 0 at first.
        if (key == "size" && ReadInts(value, v) && v.size() == 2 && v[0] >= 0 && v[1] >= 0)
            m_atlas.declaredSizes.back() = {v[0], v[1]};
        else if (key == "pma")
            m_pPage->pma = value == "true";
    }

    // The page's header is complete: its texture is asked for, and its size settled.
    void FinishPageHeader()
    {
        if (!m_bHeaderOpen)
            return;
        m_bHeaderOpen = false;
        const std::string path = m_strDir.empty() ? std::string(m_pPage->name) : m_strDir + "/" + m_pPage->name;
        _spAtlasPage_createTexture(m_pPage, path.c_str());
        // A size set by the texture callback wins; the declared one is used only when the callback
        // leaves either side at zero or less.
        if (m_pPage->width <= 0 || m_pPage->height <= 0) {
            m_pPage->width = m_atlas.declaredSizes.back().first;
            m_pPage->height = m_atlas.declaredSizes.back().second;
        }
    }

    void FinishRegion()
    {
        m_bSkippingRegion = false;
        if (!m_bInRegion)
            return;
        m_bInRegion = false;
        spAtlasRegion& r = m_draft.region;
        // Without an original size the region counts as untrimmed, so its own size is used. This
        // must come before Fits, which checks the original size as well.
        if (!m_draft.originalGiven) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        if (!m_draft.ok || !Fits(r))
            return;
        r.page = m_pPage;
        const float pw = static_cast<float>(m_pPage->width);
        const float ph = static_cast<float>(m_pPage->height);
        const bool turned = r.degrees == 90 || r.degrees == 270;
        // Width and height are those of the upright image, so a quarter turn swaps them on the
        // page. A 30 by 10 region at x 100, turned by 90 on a page 200 wide, covers 10 columns: u
        // is 0.5 and u2 is 0.55.
        const long long packedW = turned ? r.height : r.width;
        const long long packedH = turned ? r.width : r.height;
        // With an unknown page size the texture coordinates stay 0, as the draft was initialised.
        if (pw > 0 && ph > 0) {
            r.u = static_cast<float>(r.x) / pw;
            r.v = static_cast<float>(r.y) / ph;
            r.u2 = static_cast<float>(r.x + packedW) / pw;
            r.v2 = static_cast<float>(r.y + packedH) / ph;
        }
        spAtlasRegion& added = m_atlas.regions.emplace_back(r);
        if (m_pLastRegion)
            m_pLastRegion->next = &added;
        else
            m_atlas.spAtlas::regions = &added;
        m_pLastRegion = &added;
    }

    // Sizes are not negative, and the packed rectangle lies on the page (when the page's size is known).
    bool Fits(const spAtlasRegion& r) const
    {
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.originalWidth < 0 || r.originalHeight < 0)
            return false;
        const bool turned = r.degrees == 90 || r.degrees == 270;
        // Widened before adding, so that two large int values cannot overflow and pass as a small
        // sum.
        const long long right = static_cast<long long>(r.x) + (turned ? r.height : r.width);
        const long long bottom = static_cast<long long>(r.y) + (turned ? r.width : r.height);
        const int pw = m_pPage->width;
        const int ph = m_pPage->height;
        return pw <= 0 || ph <= 0 || (right <= pw && bottom <= ph);
    }

    // The returned pointer lives as long as the atlas, since names only grows.
    const char* Keep(std::string_view text) { return m_atlas.names.emplace_back(text).c_str(); }

    SAtlas& m_atlas;
    std::string m_strDir;
    spAtlasPage* m_pPage = nullptr;
    spAtlasRegion* m_pLastRegion = nullptr;
    SRegionDraft m_draft;
    bool m_bInRegion = false;
    bool m_bSkippingRegion = false;
    bool m_bHeaderOpen = false;
};

} // namespace

extern "C" spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject)
{
    if (!data || length <= 0 || length > SP_ATLAS_MAX_TEXT_BYTES)
        return nullptr;
    auto* atlas = new SAtlas();
    atlas->spAtlas::pages = nullptr;
    atlas->spAtlas::regions = nullptr;
    atlas->rendererObject = rendererObject;
    CAtlasReader reader(*atlas, dir ? dir : "");
    const bool ok = reader.Read(std::string_view(data, static_cast<size_t>(length)));
    // Set only after reading, so during the texture callbacks the atlas's page list is still null.
    // It must precede the failure check only in order, not for disposal, which walks the deque.
    atlas->spAtlas::pages = atlas->pages.empty() ? nullptr : &atlas->pages.front();
    if (!ok) {
        // Disposing here also releases the textures of pages read before the failure.
        spAtlas_dispose(atlas);
        return nullptr;
    }
    return atlas;
}

extern "C" void spAtlas_dispose(spAtlas* atlas)
{
    if (!atlas)
        return;
    auto* owned = static_cast<SAtlas*>(atlas);
    // Textures go first, while the page objects handed to the callback still exist.
    for (spAtlasPage& page : owned->pages)
        _spAtlasPage_disposeTexture(&page);
    delete owned;
}

extern "C" spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name)
{
    if (!atlas || !name)
        return nullptr;
    // Searches in file order, so with duplicate names the first is returned and later ones are
    // reached only through next.
    for (spAtlasRegion* region = atlas->regions; region; region = region->next) {
        if (std::string_view(region->name) == name)
            return region;
    }
    return nullptr;
}
