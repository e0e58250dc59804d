#include "jpk/send/jpkmenu.h"

#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/gateway/jpksettings.h"
#include "shell/app/appstate.h"

namespace {

JpkMenuRunner& MenuSlot() {
  static JpkMenuRunner runner;
  return runner;
}

JpkSaveChooser& ChooserSlot() {
  static JpkSaveChooser chooser;
  return chooser;
}

}  // namespace

JpkMenuRunner SetJpkMenuRunner(JpkMenuRunner runner) {
  return std::exchange(MenuSlot(), std::move(runner));
}

bool RunJpkMenu(JpkMenuRequest& request) { return MenuSlot() && MenuSlot()(request); }

std::vector<std::pair<std::string, int>> JpkSignatureKinds(int action, bool authDataAvailable) {
  if (action != 0 && action != 1) return {};
  std::vector<std::pair<std::string, int>> kinds = {{"kwalifikowany", 0}, {"profil zaufany", 3}};
  if (authDataAvailable) kinds.emplace_back("dane autoryzacyjne", 1);
  return kinds;
}

int LoadJpkSignatureKind() {
  const int kind = GetUserIniInt("JPK", "auth", 0);
  return kind == 2 ? 1 : kind;
}

void StoreJpkSignatureKind(int kind) { SetUserIniInt("JPK", "auth", kind); }

JpkMenuFocus CheckJpkMenuChoice(JpkMenuRequest& request, bool correctionMarked, int kind,
                                int typedNumber) {
  const bool signs = request.action == 0 || request.action == 1;
  if (signs && kind < 0) {
    MsgBox("Trzeba wybrać rodzaj podpisu");
    return JpkMenuFocus::KindList;
  }
  request.signatureKind = signs ? kind : 0;
  StoreJpkSignatureKind(request.signatureKind);
  if (request.action != 5 && IsLoginSecurityOn() && !CheckUserRight(2, 9, request.firmId))
    return JpkMenuFocus::Stay;
  const int style = request.correctionStyle > 2 ? 2 : request.correctionStyle;
  int number = 0;
  if (correctionMarked) {
    number = style == 2 ? typedNumber : 1;
    if (style == 2 && number <= 0) {
      MsgBox("Numer korekty musi być większy od zera");
      return JpkMenuFocus::NumberEdit;
    }
  }
  request.filingsAsked = false;
  {
    const int earlier = request.isV7 ? request.filedBefore : request.earlierFilings;
    // Filed again: said so when a row is known filed, else that it is not
    // known (every row counted is a sending whose answer is not in).
    const std::string filedAgain =
        (request.unknownFilings == 0 || request.filedBefore > request.unknownFilings
             ? "Złożono już " + request.symbol + " za ten okres."
             : "Nie wiadomo, czy " + request.symbol +
                   " za ten okres został już złożony: nie jest znany stan jego wcześniejszej "
                   "wysyłki.") +
        " Czy na pewno chcesz ponownie złożyć dokument, który nie jest korektą?";
    std::string question;
    // Whether the question tells of the period's rows, so the user's Yes
    // covers them.
    bool tellsRows = false;
    if (request.isV7 || style == 0) {
      // The file says whether it is a correction (JPK_V7), or cannot be
      // marked one: only filing it again asks.
      if (!correctionMarked && request.filedBefore != 0 && request.action != 5) {
        question = filedAgain;
        tellsRows = true;
      }
    } else if (correctionMarked && earlier == 0) {
      question = "Nie złożono jeszcze " + request.symbol +
                 " za ten okres.\nCzy na pewno to ma być korekta?";
    } else if (correctionMarked && style == 2 && number != earlier) {
      question = JpkFormat("Kolej na korektę nr %d za ten okres.", earlier) +
                 (request.unknownFilings
                      ? " Nie wiadomo jednak, czy " + request.symbol +
                            " wysłany wcześniej, którego stan nie jest znany, został już złożony."
                      : std::string()) +
                 JpkFormat(" Czy na pewno chcesz złożyć korektę nr %d?", number);
      tellsRows = true;
    } else if (!correctionMarked && request.filedBefore != 0) {
      question = filedAgain;
      tellsRows = true;
    }
    if (!question.empty() &&
        MsgBox(question, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
      return style != 0 ? JpkMenuFocus::CorrectionBox : JpkMenuFocus::Stay;
    request.filingsAsked = tellsRows;
  }
  request.correctionNumber = number;
  return JpkMenuFocus::Accepted;
}

JpkSaveChooser SetJpkSaveChooser(JpkSaveChooser chooser) {
  return std::exchange(ChooserSlot(), std::move(chooser));
}

std::optional<std::string> ChooseJpkSavePath(const std::string& proposedName,
                                              const std::string& filter) {
  if (!ChooserSlot()) return std::nullopt;
  std::optional<std::string> path = ChooserSlot()(proposedName, filter, JpkStartFolder());
  if (path) StoreJpkFolder(*path);
  return path;
}
