#pragma once
// The children of a tournament lobby view's layout for tests and fuzzing: one object per id the view looks for,
// of the type it expects (texts, images, lists, any other as a frame), under ids that begin with the prefix.

#include <string>

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"

namespace ktvclienttest {

// JSON members of a "children" list, each 100 by 20 pixels, separated by commas.
inline std::string LobbyViewLayoutChildren(const std::string& strPrefix)
{
    using View = CTalvekLobbyMttSpecific;
    std::string strChildren;
    for (size_t n = View::OBJ_ROOT + 1; n < View::OBJ_COUNT; ++n) {
        const std::string strSuffix = View::ObjectSuffix(static_cast<View::eObject>(n));
        std::string strType = "framelayout";
        if (strSuffix.rfind("Text", 0) == 0 || strSuffix == "PlayersHeaderColumnChipsText")
            strType = "text";
        else if (strSuffix.rfind("Image", 0) == 0)
            strType = "image";
        else if (strSuffix.rfind("List", 0) == 0 && strSuffix.find("ScrollBar") == std::string::npos)
            strType = "listview";
        strChildren += std::string(n > 1 ? ", " : "") + R"({"type": ")" + strType + R"(", "id": ")" + strPrefix +
                       strSuffix + R"(", "layout_size": [100, 20])" + (strType == "text" ? R"(, "text": "")" : "") +
                       "}";
    }
    return strChildren;
}

} // namespace ktvclienttest
