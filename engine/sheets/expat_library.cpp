#include "engine/sheets/expat_library.h"

#include <dlfcn.h>

namespace {

// The name Debian's libexpat1 gives the library, the one its headers describe.
constexpr const char* kSoname = "libexpat.so.1";

struct Loaded {
  ExpatLibrary library{};
  const char* why = nullptr;
  bool ok = false;
};

template <typename F>
bool bind(void* handle, const char* name, F& into) {
  into = reinterpret_cast<F>(dlsym(handle, name));
  return into != nullptr;
}

Loaded load() {
  Loaded l;
  void* h = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    l.why = dlerror();
    return l;
  }
  ExpatLibrary& e = l.library;
  l.ok = bind(h, "XML_ParserCreate", e.ParserCreate) && bind(h, "XML_ParserFree", e.ParserFree) &&
         bind(h, "XML_SetUserData", e.SetUserData) &&
         bind(h, "XML_SetElementHandler", e.SetElementHandler) && bind(h, "XML_Parse", e.Parse) &&
         bind(h, "XML_GetErrorCode", e.GetErrorCode) && bind(h, "XML_ErrorString", e.ErrorString) &&
         bind(h, "XML_GetCurrentLineNumber", e.GetCurrentLineNumber);
  if (!l.ok) l.why = dlerror();
  // Kept loaded for the program's life: the handle is never closed.
  return l;
}

}  // namespace

const ExpatLibrary* expat_library(const char** why) {
  static const Loaded loaded = load();
  if (why) *why = loaded.why;
  return loaded.ok ? &loaded.library : nullptr;
}
