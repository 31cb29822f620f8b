#pragma once
// One tiled module as the tiling managers keep it: its game id (-1 while the record is free), the module, its
// tileable face, the set that holds it and its main window. Nothing here is owned.

#include <cstdint>

namespace libzarn {
class IGameModule;
class IWindow;
} // namespace libzarn

namespace ktvpokerlib {

class CTilingLinkedModuleSet;
class IKtvTileableGameModule;

struct STilingLinkedModuleInfo {
    int64_t m_nModuleId = -1;
    libzarn::IGameModule* m_pGameModule = nullptr;
    IKtvTileableGameModule* m_pTileableModule = nullptr;
    CTilingLinkedModuleSet* m_pSet = nullptr;
    libzarn::IWindow* m_pWindow = nullptr;

    void WipeData()
    {
        m_nModuleId = -1;
        m_pGameModule = nullptr;
        m_pTileableModule = nullptr;
        m_pSet = nullptr;
        m_pWindow = nullptr;
    }
};

} // namespace ktvpokerlib
