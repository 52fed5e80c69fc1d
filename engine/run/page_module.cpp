#include "engine/run/page_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr const char* kModuleName = "tavu-pages.so";

// The folder of the program being run, from the system's own record of it.
std::string own_folder() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string p(path, static_cast<std::size_t>(n));
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

}  // namespace

std::string page_module_path() {
  if (const char* named = std::getenv("TAVU_PAGES_MODULE"); named && *named) return named;
  return own_folder() + "/../lib/tavu/modules/" + kModuleName;
}

const tavu_page_calls* page_module(std::string& why) {
  static const tavu_page_calls* calls = nullptr;
  if (calls) return calls;
  const std::string path = page_module_path();
  // Kept loaded for the program's life: cairo and fontconfig keep caches of their own.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* e = ::dlerror();
    why = "module des pages introuvable : " + std::string(e ? e : path);
    return nullptr;
  }
  auto entry = reinterpret_cast<tavu_page_entry>(::dlsym(module, "tavu_pages_entry"));
  if (!entry || !entry()) {
    why = "module des pages inutilisable : " + path;
    return nullptr;
  }
  calls = entry();
  return calls;
}
