#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/app/desktop.h"
#include "database/folder/stepprogress.h"
#include "platform/dao/database.h"
#include "platform/dao/engine.h"

// The frame every upgrade step that changes firm or owner databases shares:
// the progress window, the step's own engine, the IDs of the firms or owners
// from MAIN.MDB, the walk over the template and the files of those IDs with
// the version test, the count of failures and the closing message.
class UpgradeStepFrame {
 public:
  // How a file of an unexpected version is met: the earlier steps report it
  // and count a failure; the later ones ask whether to go on.
  enum class WrongVersion { Report, Ask };

  // One conversion of files of a kind: the versions a file must have, the
  // version it gets, and the changes (a database error passes out of them).
  struct Conversion {
    std::vector<int> expected;
    int target = 0;
    std::function<void(platform::dao::CdbDatabase& db, bool isTemplate, long id)> convert;
  };

  explicit UpgradeStepFrame(std::string folder, WrongVersion wrongVersion = WrongVersion::Ask,
                            bool waitCursor = true);
  ~UpgradeStepFrame();
  UpgradeStepFrame(const UpgradeStepFrame&) = delete;
  UpgradeStepFrame& operator=(const UpgradeStepFrame&) = delete;

  // Opens MAIN.MDB exclusively, runs the step's changes of it (when given) and
  // reads the IDs of table (Firma or Wsl) in the order of its index ID, at
  // most 10 000. A database error is shown and counted; false then, with the
  // IDs read so far kept.
  bool ReadIds(const char* table,
               const std::function<void(platform::dao::CdbDatabase& main)>& mainChanges = {});

  // Visits the template (templateName, e.g. "FRM.MDB") and then the file of
  // every ID (pattern, e.g. "FRM%04ld.MDB"); missing files are passed over.
  void ConvertFiles(const char* templateName, const char* pattern, const Conversion& conversion);

  // Closes the progress window; shows the failure message when any failure
  // was counted. True when none was.
  bool Finish();

  void CountFailure() { ++failures_; }
  int failures() const { return failures_; }
  const std::vector<long>& ids() const { return ids_; }
  const std::string& folder() const { return folder_; }
  platform::dao::CdbDBEngine& engine() { return engine_; }
  StepProgress& progress() { return *progress_; }

  static constexpr std::size_t kMaxIds = 10000;

 private:
  void ConvertFile(const std::string& name, bool isTemplate, long id, const Conversion& conversion);

  std::string folder_;
  WrongVersion wrongVersion_;
  std::optional<WaitCursorScope> wait_;
  std::unique_ptr<StepProgress> progress_;
  platform::dao::CdbDBEngine engine_;
  std::vector<long> ids_;
  int failures_ = 0;
  int position_ = 0;
};

// "Wersja bazy danych %s jest niewłaściwa - ta baza danych nie zostanie
// zmodyfikowana" with the file name.
std::string WrongVersionText(const std::string& fileName);
