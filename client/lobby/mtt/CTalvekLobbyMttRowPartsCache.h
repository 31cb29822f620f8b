#pragma once
// The parts of the rows a list fills, found along their paths once per row object the list hands back and kept
// for a bounded number of rows, with the last amounts each row showed so that an unchanged amount is not formatted
// again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "shared/text/TKtvString.h"

namespace libzarn {
class IDisplayObject;
class IImage;
class ITextField;
} // namespace libzarn

class CTalvekLobbyMttRowPartsCache {
public:
    using Path = std::vector<uint64_t>;
    static constexpr size_t ROWS = 64;
    static constexpr size_t AMOUNTS = 3;

    struct SParts {
        std::weak_ptr<libzarn::IDisplayObject> wpRow;
        size_t nLayout = 0;
        // Per path: the part (null when the path is empty or leads nowhere) and its text or image interface.
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecChildren;
        std::vector<libzarn::ITextField*> vecTexts;
        std::vector<libzarn::IImage*> vecImages;
        std::array<bool, AMOUNTS> amountKnown{};
        std::array<int64_t, AMOUNTS> amountValue{};
        std::array<TKtvString<char>, AMOUNTS> amountText;
    };

    // The parts of the row under the paths of that layout.
    SParts& PartsOf(const std::shared_ptr<libzarn::IDisplayObject>& spRow, size_t nLayout,
                    const std::vector<Path>& vecPaths);
    // The text of the number in the row's slot, formatted only when the number changed.
    template <typename TFormat>
    static const TKtvString<char>& Amount(SParts& parts, size_t nSlot, int64_t llAmount, TFormat fnFormat)
    {
        if (!parts.amountKnown[nSlot] || parts.amountValue[nSlot] != llAmount) {
            parts.amountText[nSlot] = fnFormat(llAmount);
            parts.amountValue[nSlot] = llAmount;
            parts.amountKnown[nSlot] = true;
        }
        return parts.amountText[nSlot];
    }
    void Clear();

private:
    std::vector<SParts> m_vecParts;
    // The slot of each row seen, by its address (checked against the slot's row, which may have gone).
    std::unordered_map<const libzarn::IDisplayObject*, size_t> m_mapSlots;
    size_t m_nNext = 0;
};
