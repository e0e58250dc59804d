#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/dates/packeddate.h"
#include "jpk/send/jpkpackage.h"

// What the JPK options dialog (249 "Opcje JPK") is shown and gives back.
struct JpkMenuRequest {
  std::int32_t firmId = 0;
  int fileCount = 1;
  int correctionStyle = 0;  // 0, 1 or 2
  int earlierFilings = 0;
  std::string symbol;
  bool authDataAvailable = false;
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  const std::vector<JpkFile>* files = nullptr;  // for the preview
  std::string shortText;
  bool isV7 = false;
  // The filed or unsettled rows of the period (a JPK_V7's earlierFilings
  // tells whether the file is a correction), and of them those whose outcome
  // is not known (a sending whose answer is not in): a question counting
  // only such rows says it is not known whether the document was filed.
  int filedBefore = 0;
  int unknownFilings = 0;
  // Set by the checks of OK: a question told of those rows and the user
  // answered Yes, so the file's upload need not ask about them again; any
  // other row of the file the upload meets is asked about then.
  bool filingsAsked = false;

  // The choice: 0 send, 1 register with a signature, 2 register as ready,
  // 3 save and register as handed over, 4 save and register as filed
  // outside, 5 only save; the signature kind 0 qualified, 1 authorisation
  // data, 3 trusted profile; the correction number, 0 for none. The dialog
  // opens on only saving: Enter alone never sends a file or registers it.
  int action = 5;
  int signatureKind = 0;
  int correctionNumber = 0;
};

// The dialog; false when cancelled. The UI installs it; headless every
// hand-over is cancelled.
using JpkMenuRunner = std::function<bool(JpkMenuRequest& request)>;
JpkMenuRunner SetJpkMenuRunner(JpkMenuRunner runner);
bool RunJpkMenu(JpkMenuRequest& request);

// The signature kinds the list offers for an action, in list order with their
// item data: "kwalifikowany" 0, "profil zaufany" 3, "dane autoryzacyjne" 1
// (the last only with authorisation data); none for actions 2 to 5.
std::vector<std::pair<std::string, int>> JpkSignatureKinds(int action, bool authDataAvailable);
// The kind kept in the user's settings ("JPK", "auth"; a stored 2 reads as 1).
int LoadJpkSignatureKind();
void StoreJpkSignatureKind(int kind);

// Where the checks of OK send the focus when they keep the dialog open.
enum class JpkMenuFocus { Accepted, KindList, NumberEdit, CorrectionBox, Stay };
// The checks of OK with the dialog's state (kind -1: none selected; the
// number typed for style 2), each told: the signature kind, the right (2, 9)
// unless only saving, the correction number and the questions about filing a
// correction or filing again (a JPK_V7, which carries its own purpose, and a
// file that cannot be marked a correction: only the question before filing
// again, not only saving, a document that is no correction, whenever the
// period holds a filed or unsettled row). Accepted fills the request's kind,
// correction number and filingsAsked and stores the kind.
JpkMenuFocus CheckJpkMenuChoice(JpkMenuRequest& request, bool correctionMarked, int kind,
                                int typedNumber);

// Where a file is saved: the proposed name, the filter ("JPK_FA (*.xml)|*.xml||")
// and the start folder; nothing when cancelled. The UI installs it; headless
// nothing is saved.
using JpkSaveChooser = std::function<std::optional<std::string>(
    const std::string& proposedName, const std::string& filter, const std::string& folder)>;
JpkSaveChooser SetJpkSaveChooser(JpkSaveChooser chooser);
std::optional<std::string> ChooseJpkSavePath(const std::string& proposedName,
                                              const std::string& filter);
