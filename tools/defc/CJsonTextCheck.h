#pragma once
// CJsonTextCheck: the check of a JSON text the bundle ships (the language files): it must read as one object with
// the project's JSON reader, and its labels must be texts.

#include <string>

#include <vector>

#include "shared/variant/CKtvObject.h"

class CJsonTextCheck {
public:
    // False with the reason in strError when the text is not one JSON object of texts and objects.
    static bool Check(const std::string& strText, CKtvObject& object, std::string& strError);
    // The dotted label of every text in the object ("a": {"b": "x"} gives "a.b").
    static void CollectLabels(const CKtvObject& object, std::vector<std::string>& vecLabels);

    CJsonTextCheck() = delete;
};
