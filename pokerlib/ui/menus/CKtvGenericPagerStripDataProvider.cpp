// The pager strip's tab provider: the definition block read once, index paths from the block or from the item
// view's tag, and each tab view filled by the precedence of full image, label and image.

#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"

#include <string_view>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

constexpr int DEVICE_TYPE_DESKTOP = 1;
// Slots of m_vecItemsPatterns, which is sized to 2 before either index is used.
constexpr size_t PORTRAIT_RECORD = 0;
constexpr size_t LANDSCAPE_RECORD = 1;

// An empty map counts as absent, since no item view can be built from it.
bool IsFilledMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

// Null means either no object or an object that is not an image, so callers need a single check.
libzarn::IImage* ImageOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::IImage*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                    : nullptr;
}

libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// Leaves out untouched on failure, which lets ApplyColors reuse one variable for several keys.
// Only numeric values are taken.
bool ReadColor(const CKtvVariant& colors, const char* pszKey, libzarn::SColor& out)
{
    const CKtvVariant* pValue = dbread::Find(colors, pszKey);
    if (!dbread::IsNumber(pValue))
        return false;
    out = libzarn::SColor(dbread::UInt(pValue));
    return true;
}

// An absent key changes neither the path nor the flag, so an earlier path survives. A present key
// replaces the path and marks the record as read, even if parsing yields no indexes.
void ParsePath(const CKtvVariant& paths, const char* pszKey, std::vector<size_t>& out, bool& bRead)
{
    const CKtvVariant* pPath = dbread::Find(paths, pszKey);
    if (!pPath)
        return;
    std::vector<uint64_t> vec;
    CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(dbread::String(pPath), vec);
    out.assign(vec.begin(), vec.end());
    bRead = true;
}

} // namespace

// Succeeds once per provider. Each failing check comes before the first member is written, so a
// refused call leaves the provider as it was and can be repeated with other definitions.
bool CKtvGenericPagerStripDataProvider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!pDefinitions || m_bInitialized || !m_vecItems.empty() || strPrefix.empty())
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + DEF_CONFIG, config))
        return false;
    CKtvVariant landscape;
    CKtvVariant portrait;
    const bool bLandscape =
        pDefinitions->GetParameter(strPrefix + DEF_ITEM_LANDSCAPE, landscape) && IsFilledMap(landscape);
    const bool bPortrait = pDefinitions->GetParameter(strPrefix + DEF_ITEM_PORTRAIT, portrait) && IsFilledMap(portrait);
    // The landscape definition is required on each device type, while the portrait one may be
    // absent on a desktop only.
    if (!bLandscape || (!bPortrait && libzarn::CDevice::GetInstance()->GetDeviceType() != DEVICE_TYPE_DESKTOP))
        return false;
    if (const CKtvVariant* pItems = dbread::Find(config, "items"); dbread::IsVector(pItems)) {
        // A null entry becomes an empty variant, so positions still match the definition and
        // GetDisplayObject can dereference an entry without a check.
        for (const std::shared_ptr<CKtvVariant>& spItem : pItems->AsVector())
            m_vecItems.push_back(spItem ? spItem : std::make_shared<CKtvVariant>());
    }
    if (const CKtvVariant* pColors = dbread::Find(config, "colors"); dbread::IsMap(pColors))
        ApplyColors(*pColors);
    // Both records must exist even when the block has no paths: GetDisplayObject returns nothing
    // with fewer than two, and it fills unread records from the view's tag.
    m_vecItemsPatterns.assign(2, __SItemsPatternsData__());
    if (const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns"))
        ReadChildrenPatternsFromConfig(*pPatterns);
    m_varItemLandscape = landscape;
    // Drops whatever was read when it is not a filled map; a request for a new portrait view then
    // returns empty.
    m_varItemPortrait = bPortrait ? portrait : CKtvVariant();
    // The starting point for NotifyOrientationChanged, which reports only a difference from this
    // value.
    m_nOrientation = libzarn::CDevice::GetInstance()->GetDeviceOrientation();
    m_bInitialized = true;
    return true;
}

// Goes from general to specific keys, so the order of the steps matters, and absent keys keep the
// current colors. With itemNormal A, itemSelected B and imageMainNormal C, the text gets A and B
// and the image gets C and B. Without itemSelected, the text is A in both states and the image C
// in both.
void CKtvGenericPagerStripDataProvider::ApplyColors(const CKtvVariant& colors)
{
    libzarn::SColor color;
    if (ReadColor(colors, "itemNormal", color))
        m_clrTextNormal = m_clrTextSelected = m_clrImageNormal = m_clrImageSelected = color;
    const bool bSelected = ReadColor(colors, "itemSelected", color);
    if (bSelected)
        m_clrTextSelected = m_clrImageSelected = color;
    if (ReadColor(colors, "imageMainNormal", color)) {
        m_clrImageNormal = color;
        // The normal image color also serves as the selected one, unless itemSelected has already
        // set that.
        if (!bSelected)
            m_clrImageSelected = color;
    }
    if (ReadColor(colors, "imageMainSelected", color))
        m_clrImageSelected = color;
}

void CKtvGenericPagerStripDataProvider::ReadChildrenPatternsFromConfig(const CKtvVariant& patterns)
{
    // Initialize calls this with the mutex already held, so the mutex has to be recursive.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_vecItemsPatterns.size() < 2)
        m_vecItemsPatterns.assign(2, __SItemsPatternsData__());
    // An orientation without a map here stays unread and takes its paths from the item view's tag
    // later.
    if (const CKtvVariant* pPortrait = dbread::Find(patterns, "portrait"); dbread::IsMap(pPortrait))
        ReadPatterns(*pPortrait, m_vecItemsPatterns[PORTRAIT_RECORD]);
    if (const CKtvVariant* pLandscape = dbread::Find(patterns, "landscape"); dbread::IsMap(pLandscape))
        ReadPatterns(*pLandscape, m_vecItemsPatterns[LANDSCAPE_RECORD]);
}

void CKtvGenericPagerStripDataProvider::ReadPatterns(const CKtvVariant& paths, __SItemsPatternsData__& record)
{
    // The four calls share one flag, so a single present key marks the whole record as read. A
    // block that names only "text" therefore also rules out the tag as a source for the other
    // three paths.
    ParsePath(paths, "text", record.text, record.read);
    ParsePath(paths, "image", record.image, record.read);
    ParsePath(paths, "imageFull", record.imageFull, record.read);
    ParsePath(paths, "highlight", record.highlight, record.read);
    // Children found at the old paths no longer count.
    record.children = CKtvRecycledViewChildren();
}

int CKtvGenericPagerStripDataProvider::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_vecItems.size());
}

bool CKtvGenericPagerStripDataProvider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    {
        // The inner scope releases the lock before the observers are told. An observer that waits
        // for another thread which needs this provider would otherwise deadlock.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (static_cast<int>(eOrientation) == m_nOrientation)
            return false;
        m_nOrientation = static_cast<int>(eOrientation);
    }
    NotifyObserversOnChanged();
    return true;
}

// Builds or reuses the tab view for a position and fills it under the lock. Returns empty without
// a creator, for a position outside the items, before the records exist, or when a new view cannot
// be created.
std::shared_ptr<libzarn::IDisplayObject>
CKtvGenericPagerStripDataProvider::GetDisplayObject(int nPosition,
                                                    const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!pCreator || nPosition < 0 || static_cast<size_t>(nPosition) >= m_vecItems.size() ||
        m_vecItemsPatterns.size() < 2)
        return {};
    // Any orientation other than landscape uses the portrait definition and record.
    const bool bLandscape = m_nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    std::shared_ptr<libzarn::IDisplayObject> spView = recycled;
    if (!spView) {
        const CKtvVariant& definition = bLandscape ? m_varItemLandscape : m_varItemPortrait;
        spView = IsFilledMap(definition) ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
        if (!spView)
            return {};
    }
    __SItemsPatternsData__& record = m_vecItemsPatterns[bLandscape ? LANDSCAPE_RECORD : PORTRAIT_RECORD];
    if (!record.read) {
        if (const CKtvVariant* pPaths = dbread::Find(spView->GetTag(), "childrenPatterns"); dbread::IsMap(pPaths))
            ReadPatterns(*pPaths, record);
        // Set even when the tag held no paths, so the tag is consulted once per record. The first
        // view filled in an orientation thus settles the paths for the later ones.
        record.read = true;
    }
    const SItemFields item = ReadItemFields(*m_vecItems[static_cast<size_t>(nPosition)]);
    const bool bSelected = GetSelectedStateInt(nPosition, spView.get()) != 0;
    // The order of this list fixes the indexes used below: 0 full image, 1 label, 2 image, 3
    // highlight. Change both together.
    const std::vector<Object>& vecChildren =
        record.children.Of(spView, {&record.imageFull, &record.text, &record.image, &record.highlight});
    // Has to run first, because its result decides whether the label and the image are shown or
    // hidden.
    const bool bFullImage = FillFullImage(nPosition, vecChildren[0], bSelected);
    FillLabel(nPosition, vecChildren[1], item, bSelected, bFullImage);
    FillImage(nPosition, vecChildren[2], item, bSelected, bFullImage);
    FillHighlight(nPosition, vecChildren[3], bSelected);
    // A reused view may just have received a text or texture of another size.
    if (recycled)
        spView->RequestLayout();
    return spView;
}

// Returns true only when the full image is really shown. If the view has no such image child, the
// result is false even when a texture exists for the position, so the label and the image still
// appear.
bool CKtvGenericPagerStripDataProvider::FillFullImage(int nPosition, const Object& spFull, bool bSelected)
{
    libzarn::IImage* pImage = ImageOf(spFull);
    if (!pImage)
        return false;
    TKtvString<char> strTexture;
    const bool bShown = GetFullImageTextureIdForPosition(nPosition, strTexture);
    if (bShown) {
        pImage->SetTexture(std::string(strTexture));
        spFull->SetColor(bSelected ? m_clrImageSelected : m_clrImageNormal);
    }
    // Also hides the image when there is no texture, as a recycled view may still show one from
    // another tab.
    spFull->SetVisible(bShown);
    return bShown;
}

// The returned pointers are borrowed from the item and stay valid only while it is unchanged;
// GetDisplayObject uses them up under its lock.
CKtvGenericPagerStripDataProvider::SItemFields CKtvGenericPagerStripDataProvider::ReadItemFields(const CKtvVariant& item)
{
    // A tab's item holds a few entries: they are walked once, names compared in place, rather than searched for
    // each name on every fill; a larger item is searched. Names are unique, so both find the same entries.
    constexpr size_t WALKED_ENTRIES = 8;
    SItemFields fields;
    // An item that is not a map yields null for each field, which sends the fill methods to the
    // per-position getters.
    if (item.GetType() != CKtvVariant::Type::MAP)
        return fields;
    if (item.AsMap().size() > WALKED_ENTRIES) {
        fields.pLangId = dbread::Find(item, "langId");
        fields.pText = dbread::Find(item, "text");
        fields.pTexture = dbread::Find(item, "texture");
        return fields;
    }
    for (const auto& [strName, spValue] : item.AsMap()) {
        const std::string_view svName(strName.data(), strName.size());
        if (svName == "langId")
            fields.pLangId = spValue.get();
        else if (svName == "text")
            fields.pText = spValue.get();
        else if (svName == "texture")
            fields.pTexture = spValue.get();
    }
    return fields;
}

// Takes the text from the first source present: "langId", then "text", then GetTextForPosition. An
// item with both "langId" and "text" therefore shows the localized one.
void CKtvGenericPagerStripDataProvider::FillLabel(int nPosition, const Object& spLabel, const SItemFields& item,
                                                  bool bSelected, bool bFullImage)
{
    libzarn::ITextField* pText = TextOf(spLabel);
    if (!pText)
        return;
    // The full image replaces the label, so text and color are left alone while it is hidden.
    if (bFullImage) {
        spLabel->SetVisible(false);
        return;
    }
    TKtvString<char> strText;
    if (const CKtvVariant* pLangId = item.pLangId) {
        libzarn::CLangLocalizer* pLocalizer =
            libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        const TKtvString<char> strLangId = dbread::String(pLangId);
        // Without a localizer the id itself is shown.
        pText->SetText(pLocalizer ? pLocalizer->GetText(strLangId, true) : strLangId);
    } else if (const CKtvVariant* pText2 = item.pText) {
        if (pText2->GetType() == CKtvVariant::Type::STRING)
            pText->SetText(pText2->AsString());
        else
            pText->SetText(TKtvString<char>());
    } else if (GetTextForPosition(nPosition, strText)) {
        pText->SetText(strText);
    }
    pText->SetFontColor(bSelected ? m_clrTextSelected : m_clrTextNormal);
    spLabel->SetVisible(true);
}

// Follows the same pattern as the label: the item's "texture" entry wins over
// GetTextureIdForPosition, and an entry that is not a string gives an empty texture.
void CKtvGenericPagerStripDataProvider::FillImage(int nPosition, const Object& spImage, const SItemFields& item,
                                                  bool bSelected, bool bFullImage)
{
    libzarn::IImage* pImage = ImageOf(spImage);
    if (!pImage)
        return;
    if (!bFullImage) {
        TKtvString<char> strTexture;
        if (const CKtvVariant* pTexture = item.pTexture)
            pImage->SetTexture(pTexture->GetType() == CKtvVariant::Type::STRING ? pTexture->AsString()
                                                                                  : TKtvString<char>());
        else if (GetTextureIdForPosition(nPosition, strTexture))
            pImage->SetTexture(std::string(strTexture));
        spImage->SetColor(bSelected ? m_clrImageSelected : m_clrImageNormal);
    }
    // Set on both paths, since a recycled view may have been hidden by an earlier full image.
    spImage->SetVisible(!bFullImage);
}

// Works on any display object, as it needs only color and visibility. The color changes just for a
// selected tab whose position has one; otherwise the object keeps the color it has.
void CKtvGenericPagerStripDataProvider::FillHighlight(int nPosition, const Object& spHighlight, bool bSelected)
{
    if (!spHighlight)
        return;
    libzarn::SColor color;
    if (bSelected && GetHighlightColorForPosition(nPosition, color))
        spHighlight->SetColor(color);
    spHighlight->SetVisible(bSelected);
}

// False means there is no text for the position and leaves the argument unwritten, so FillLabel
// sets only color and visibility.
bool CKtvGenericPagerStripDataProvider::GetTextForPosition(int, TKtvString<char>&)
{
    return false;
}

// False leaves the texture of the image as it is; FillImage still applies the color.
bool CKtvGenericPagerStripDataProvider::GetTextureIdForPosition(int, TKtvString<char>&)
{
    return false;
}

// False lets the highlight of a selected tab appear in its present color.
bool CKtvGenericPagerStripDataProvider::GetHighlightColorForPosition(int, libzarn::SColor&)
{
    return false;
}

// False makes FillFullImage hide the full image, which leaves the tab to its label and image.
bool CKtvGenericPagerStripDataProvider::GetFullImageTextureIdForPosition(int, TKtvString<char>&)
{
    return false;
}

// Takes the state from the view and ignores the position, so a null view counts as not selected.
// GetDisplayObject treats any nonzero result as selected.
int CKtvGenericPagerStripDataProvider::GetSelectedStateInt(int, libzarn::IDisplayObject* pView)
{
    return pView && pView->GetSelectedState() ? 1 : 0;
}

} // namespace ktvpokerlib
