/*
 * Keeps two independent maps by library id, one of functions and one of blob texts. Register
 * merges into the first and Snapshot copies out of it, while Blob fills the second on demand, even
 * for an id with no functions. The free functions forward to the single instance.
 */
#include "gpu/ShaderRegistry.h"

#include <algorithm>

namespace standin::gpu::detail {

ShaderRegistry& ShaderRegistry::Instance() {
  static ShaderRegistry registry;
  return registry;
}

void ShaderRegistry::Register(std::string id, std::vector<shader::FunctionDecl> functions) {
  std::lock_guard lock(m_mutex);
  auto& lib = m_libraries[std::move(id)];
  for (auto& f : functions) {
    auto same = std::find_if(lib.begin(), lib.end(), [&](const shader::FunctionDecl& g) { return g.name == f.name; });
    // A function of the same name is replaced in place; others registered earlier under this id
    // stay.
    if (same != lib.end()) {
      *same = std::move(f);
    } else {
      lib.push_back(std::move(f));
    }
  }
}

gpu::LibraryBlob ShaderRegistry::Blob(const std::string& id) {
  std::lock_guard lock(m_mutex);
  auto& text = m_blobs[id];
  // Created once per id and never replaced, so the returned pointer stays valid after the lock is
  // released.
  if (!text) text = std::make_unique<const std::string>(std::string(kBlobPrefix) + id);
  return {text->data(), text->size()};
}

std::optional<std::vector<shader::FunctionDecl>> ShaderRegistry::Snapshot(const std::string& id) const {
  std::lock_guard lock(m_mutex);
  auto it = m_libraries.find(id);
  if (it == m_libraries.end()) return std::nullopt;
  return it->second;
}

}  // namespace standin::gpu::detail

namespace standin::shader {

void RegisterLibrary(std::string id, std::vector<FunctionDecl> functions) {
  gpu::detail::ShaderRegistry::Instance().Register(std::move(id), std::move(functions));
}

gpu::LibraryBlob BlobFor(const char* id) { return gpu::detail::ShaderRegistry::Instance().Blob(id ? id : ""); }

}  // namespace standin::shader
