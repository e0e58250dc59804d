#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "base/settings/machineini.h"
#include "edeclarations/kit/edekform.h"

// The outside forms program's stand-in library (tests/data/fakeforms.c, built
// into KALDER_FAKE_FORMS_DIR) put into a folder of the test and named in
// Kalder.ini, and the log of the calls it was given. Uninstalls the kit's
// printer when done.
class FakeFormsProgram {
 public:
  FakeFormsProgram() = default;
  FakeFormsProgram(const FakeFormsProgram&) = delete;
  FakeFormsProgram& operator=(const FakeFormsProgram&) = delete;
  ~FakeFormsProgram() {
    SetFormsProgramPrinter(nullptr);
    if (handle_) dlclose(handle_);
  }

  // variant "full" or "noprint"; gives the library's path. Loaded here first,
  // so that its log is the one the program's load shares.
  std::string Install(const std::string& folder, const std::string& variant) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/VORNA32.so";
    std::filesystem::copy_file(std::string(KALDER_FAKE_FORMS_DIR) + "/" + variant + "/VORNA32.so", path);
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (auto reset = reinterpret_cast<void (*)()>(dlsym(handle_, "FakeForms_Reset"))) reset();
    SetMachineIniString("Formularze", "katalog", folder.c_str());
    return path;
  }

  // The calls so far, one line each, texts in Windows-1250.
  std::string Log() const {
    auto log = handle_ ? reinterpret_cast<const char* (*)()>(dlsym(handle_, "FakeForms_Log")) : nullptr;
    return log ? log() : "";
  }

  void ClearLog() {
    if (auto reset = handle_ ? reinterpret_cast<void (*)()>(dlsym(handle_, "FakeForms_Reset")) : nullptr) reset();
  }

 private:
  void* handle_ = nullptr;
};
