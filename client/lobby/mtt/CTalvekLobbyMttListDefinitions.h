#pragma once
// The definitions the tournament lobby's lists are built from: a prefix's configuration, its regular and empty row
// layouts per orientation, the child-index paths of a row's parts and the row colours; and the look-ups of a row's
// parts along those paths (missing or of another kind: null).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CDisplayObjectsCreator;
class IDisplayObject;
class IImage;
class ITextField;
} // namespace libzarn

class CTalvekLobbyMttListDefinitions {
public:
    using Path = std::vector<uint64_t>;
    static constexpr size_t PORTRAIT = 0;
    static constexpr size_t LANDSCAPE = 1;
    static constexpr int ORIENTATION_LANDSCAPE = 2;
    static constexpr int DEVICE_TYPE_DESKTOP = 1;

    // Index 0 portrait, 1 landscape.
    struct SLayouts {
        CKtvVariant config;
        std::array<CKtvVariant, 2> item;
        std::array<CKtvVariant, 2> emptyItem;
    };

    // Reads "Config" (required), "ItemLandscape" (a non-empty map), "EmptyItemLandscape", "ItemPortrait" (a
    // non-empty map except on the desktop) and "EmptyItemPortrait" after the prefix; false when one is wanting.
    static bool ReadLayouts(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix, SLayouts& out);
    // The paths of "childrenPatterns"."portrait" and ."landscape", one per key in the order of the keys.
    static void ReadPaths(const CKtvVariant& config, const char* const* ppKeys, size_t nKeys,
                          std::array<std::vector<Path>, 2>& out);
    // The same paths kept as their texts, for look-ups by index pattern.
    static void ReadPathTexts(const CKtvVariant& config, const char* const* ppKeys, size_t nKeys,
                              std::array<std::vector<TKtvString<char>>, 2>& out);
    // "colors"."itemDefault" into every colour, then each key (null: none) over its own colour.
    static void ReadColors(const CKtvVariant& config, const char* const* ppOverrides, size_t nColors,
                           libzarn::SColor* pOut);

    static bool IsFilledMap(const CKtvVariant& value);
    static size_t LayoutIndex(int nOrientation) { return nOrientation == ORIENTATION_LANDSCAPE ? LANDSCAPE : PORTRAIT; }
    static int DeviceOrientation();
    // A row made from the layout by the creator; null when there is no creator or it makes nothing.
    static std::shared_ptr<libzarn::IDisplayObject> CreateRow(libzarn::CDisplayObjectsCreator* pCreator,
                                                              const CKtvVariant& layout);

    static std::shared_ptr<libzarn::IDisplayObject> Child(libzarn::IDisplayObject* pRow, const Path& path);
    static libzarn::ITextField* AsText(libzarn::IDisplayObject* pObject);
    static libzarn::IImage* AsImage(libzarn::IDisplayObject* pObject);
    // The text and its colour.
    static void SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText, libzarn::SColor color);
};
