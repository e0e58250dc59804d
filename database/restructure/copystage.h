#pragma once

#include <functional>
#include <string>
#include <vector>

class StepProgress;

// The copy of the database folder that the restructuring of generation 38
// offers before anything changes.

// A file or folder that could not be copied (its source path).
struct CopyError {
  std::string path;
};

// Why a copy is offered: the folder holds legacy employee or person folders
// (the user may keep files of their own there, which the conversion removes),
// or it is the folder the install map names, which older versions open.
enum class CopyReason { None = 0, LegacyFolders = 1, InstallMap = 2 };

// The reason for the folder with its firm and owner IDs.
CopyReason FindCopyReason(const std::string& folder, const std::vector<int>& firms,
                          const std::vector<int>& owners);

// Creates the empty folder proposed as the copy's target beside the database
// folder ("EksBaza", "EksBaza2", ...); its path, or empty when none was made.
std::string ProposeCopyFolder(const std::string& folder);

// The information text of the copy dialog.
std::string CopyDialogText(CopyReason reason);

// Copies the parts of the database folder the restructuring needs into dst
// (an empty folder): root legacy, palette and extension-less files, TEMPLATE,
// USER, the main, template owner and firm databases, every owner's and firm's
// database and folder, database.ini last (its copy marked mod 0, type 1).
// Throws CopyError with the first source that could not be copied.
void CopyDatabaseFolder(const std::string& src, const std::string& dst,
                        const std::vector<int>& firms, const std::vector<int>& owners,
                        StepProgress& progress);

// The copy dialog: gets the text and the proposed folder (empty for none),
// returns 1 (copy into folder), 7 (skip) or 2 (stop) and leaves the chosen
// folder. Set by the database's UI library; without a runner the dialog
// counts as stopped.
using CopyDialogRunner = std::function<int(const std::string& text, std::string& folder)>;
CopyDialogRunner SetCopyDialogRunner(CopyDialogRunner runner);

// The copy stage of the restructuring: the dialog when a reason is found, the
// copy when chosen, with its messages. False when the restructuring stops (the
// user stopped it or the copy failed; the copy's folder is then removed and
// the database folder is unchanged).
bool RunCopyStage(const std::string& folder, const std::vector<int>& firms,
                  const std::vector<int>& owners, StepProgress& progress);
