/*
 * Finds a function by exact, case-sensitive name among the library's declarations; the first match
 * wins and an unknown name gives null.
 */
#include "standin/gpu/Library.h"

#include <algorithm>

#include "gpu/PassKey.h"
#include "standin/gpu/Function.h"

namespace standin::gpu {

Library::Library(const detail::PassKey&, std::string id, std::vector<shader::FunctionDecl> functions)
    : m_id(std::move(id)), m_functions(std::move(functions)) {}

std::shared_ptr<Function> Library::NewFunction(std::string_view name) const {
  auto it = std::find_if(m_functions.begin(), m_functions.end(),
                         [&](const shader::FunctionDecl& f) { return f.name == name; });
  if (it == m_functions.end()) return nullptr;
  // Repeated lookups of one name return distinct objects, so pointers don't identify a function.
  return std::make_shared<Function>(detail::PassKey{}, *it);
}

}  // namespace standin::gpu
