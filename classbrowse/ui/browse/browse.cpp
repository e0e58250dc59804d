// The one export of libnomexa.so and libklasora.so, built from this source
// with CLASSBROWSE_LAYOUT naming the library's layout.
#include <dlfcn.h>

#include <string>

#include "classbrowse/layout.h"
#include "classbrowse/ui/browserun.h"

extern "C" __attribute__((visibility("default"))) bool Browse(void* parent, int fontIndex, char* code) {
  try {
    // The list file lies beside the library, which the program loads only
    // from its own folder by its absolute path; anything else is refused.
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&Browse), &info) || !info.dli_fname || info.dli_fname[0] != '/')
      return false;
    std::string folder = info.dli_fname;
    folder.erase(folder.find_last_of('/'));
    constexpr classbrowse::Layout layout = classbrowse::Layout::CLASSBROWSE_LAYOUT;
    const std::string list = folder + "/" + classbrowse::ListFileName(layout);
    return classbrowse::RunBrowse(layout, list, parent, fontIndex, code);
  } catch (...) {
    // Nothing may cross into the caller but the answer.
    return false;
  }
}
