#include "annualreturn/commands.h"

#include "annualreturn/frame.h"
#include "base/msgbox/msgbox.h"
#include "edeclarations/auth/authdata.h"
#include "edeclarations/kit/edekkit.h"
#include "shell/app/appstate.h"

namespace annual {

int StatusOfCommand(int command) {
  const int status = RegisterStatusOfCommand(command);
  return status >= 0 ? status : kStatusReady;
}

bool RunReturnCommand(int command, const EdekEdition& edition, const EdekTarget& target,
                      const DeclarationBuilder& build, const std::string* sideDocument,
                      const ReturnCommand& context, std::string& ref) {
  const bool signs = command >= edekcmd::kSendSigned && command <= edekcmd::kRegisterAuthData;
  const bool sending = command == edekcmd::kSendSigned || command == edekcmd::kSendAuthData;
  if (signs && GetProgramSettings().remindAppendix && context.hasAttachments) {
    const std::string text = std::string("Wraz z deklaracją ") + (sending ? "wysłane" : "zarejestrowane") +
                             " zostaną załączniki.\nCzy sprawdziłeś ich poprawność?";
    if (MsgBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  if (sending && context.showPouczenie && GetProgramSettings().instructions) {
    if (!context.statement.empty() &&
        MsgBoxCaption(context.statement, "Oświadczenie", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
      return false;
    const std::string penalty =
        "Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi "
        "odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";
    const bool own = !context.instruction.empty();
    const std::string text = !own ? penalty : context.penalty ? context.instruction + "\n\n" + penalty
                                                               : context.instruction;
    if (MsgBoxCaption(text, own ? "Pouczenia" : "Pouczenie", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return false;
  }
  const bool written = RunEdekCommand(command, edition, target, build, ref, sideDocument);
  if (StoresPriorYearIncome(StatusOfCommand(command), written)) {
    SavePriorYearIncome(context.nip, context.pesel, context.year, context.income);
    if (!context.spouseNip.empty() || !context.spousePesel.empty())
      SavePriorYearIncome(context.spouseNip, context.spousePesel, context.year, context.spouseIncome);
  }
  return ClearsModified(written);
}

std::optional<bool> AskPrintAttachments(std::string_view form) {
  const int answer = MsgBox("Bieżąca strona to część formularza " + std::string(form) +
                                "; wydrukowany zostanie cały.\n"
                                "Czy wydrukować też załączniki?",
                            MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return std::nullopt;
  return answer == IDYES;
}

bool ConfirmMadeElsewhere(bool pitBr, bool pitIp) {
  if (pitBr && MsgBox("Załącznik PIT/BR trzeba sporządzić poza programem",
                      MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return false;
  return !pitIp || MsgBox("Załącznik PIT/IP trzeba sporządzić poza programem",
                          MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

OrdZuPerson OrdZuPersonOf(const TaxpayerIdFields& who) {
  OrdZuPerson person;
  person.isNip = !who.nip.empty();
  person.id = who.nip.empty() ? who.pesel : who.nip;
  person.firstName = who.firstName;
  person.surname = who.lastName;
  person.birth = who.birthDate;
  return person;
}

OrdZuIdentity OrdZuIdentityOf(const TaxpayerIdFields& taxpayer, const TaxpayerIdFields* spouse) {
  OrdZuIdentity identity;
  identity.taxpayer = OrdZuPersonOf(taxpayer);
  if (spouse) identity.spouse = OrdZuPersonOf(*spouse);
  return identity;
}

}  // namespace annual
