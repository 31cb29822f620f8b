#pragma once
// A shader library: the functions registered under one library id when the library was created.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "standin/shader.h"

namespace standin::gpu {

namespace detail {
struct PassKey;
}
class Function;

class Library {
 public:
  Library(const detail::PassKey&, std::string id, std::vector<shader::FunctionDecl> functions);

  const std::string& Id() const { return m_id; }
  // The function of that name, or null when the library has none.
  std::shared_ptr<Function> NewFunction(std::string_view name) const;

 private:
  std::string m_id;
  std::vector<shader::FunctionDecl> m_functions;
};

}  // namespace standin::gpu
