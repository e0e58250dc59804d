#pragma once

#include <optional>
#include <string>

namespace kalder::testing {

// A fresh folder under the temporary folder, removed with its content at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() joined with a relative name.
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

// Sets (or, with nullopt, unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// KALDER_CONFIG_DIR and KALDER_DATA_DIR pointed at fresh temporary folders for
// the scope, so a test reads and writes no real settings.
class ScopedSandbox {
 public:
  ScopedSandbox();
  const std::string& configDir() const { return config_.path(); }
  const std::string& dataDir() const { return data_.path(); }

 private:
  TempDir config_;
  TempDir data_;
  ScopedEnv configEnv_;
  ScopedEnv dataEnv_;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes a whole file; false on failure.
bool WriteFile(const std::string& path, const std::string& content);
// The golden file's text at path; with KALDER_UPDATE_GOLDEN set in the
// environment, actual is written there first (the golden files renewed).
std::string GoldenFileText(const std::string& path, const std::string& actual);

}  // namespace kalder::testing
