#include "edeclarations/sending/sendedek.h"

#include <ctime>

#include "base/app/appcontext.h"
#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "base/xml/xmldom.h"
#include "edeclarations/auth/authdata.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/kit/formfamilies.h"
#include "edeclarations/register/sendingrow.h"
#include "edeclarations/signing/xades.h"
#include "edeclarations/upo/upolist.h"
#include "shell/app/appstate.h"

namespace {

constexpr int kMaxSends = 4;

bool InRange(int status, int from, int to) { return status >= from && status <= to; }

std::string AnswerLostHead(std::int64_t sent) {
  return "Deklarację wysłano do Ministerstwa Finansów (" + FormatTime64(sent, true) +
         "), ale odpowiedź bramki nie nadeszła albo nie dała się odczytać: " + kEdekAnswerLostText +
         ".";
}

std::string AnswerLostText(std::int64_t sent) {
  return AnswerLostHead(sent) +
         "\n\nDeklarację zapisano w rejestrze deklaracji z tym stanem. Mogła już zostać "
         "złożona - wysłanie jej ponownie złoży ją po raz drugi.";
}

// A sending the gateway did not file whose row still says it may have been:
// kept (KeepUnsettledSending) to be written before the next sending, or, the
// row unreadable, left as it is: the next sending asks about it as unknown.
std::string UnsettledSendingText(std::string_view ref, bool wentOut, bool kept) {
  const std::string what =
      !wentOut      ? "Deklaracji nie wysłano"
      : ref.empty() ? "Bramka odrzuciła deklarację"
                    : "Bramka odrzuciła deklarację (numer referencyjny " + std::string(ref) + ")";
  return what +
         ", więc nie została złożona, ale nie udało się zapisać tego w rejestrze deklaracji: "
         "jej wysyłka pozostaje w nim ze stanem \"" +
         kEdekAnswerLostText + "\". " +
         (kept ? "Program poprawi ten stan przy następnej wysyłce deklaracji albo pobieraniu UPO, "
                 "jeśli rejestr na to pozwoli; do tego czasu"
               : "Nie udało się też odczytać tej wysyłki w rejestrze, więc program sam tego stanu "
                 "nie poprawi:") +
         " pytanie o tę wysyłkę dotyczy deklaracji, której nie złożono.";
}

}  // namespace

std::string UnregisteredSendingText(std::string_view reference, bool refused, SentKind kind,
                                    bool answerLost) {
  // The forms of the noun and of what refers to it.
  struct Forms {
    const char *accusative, *dative, *genitive, *toIt, *of, *it, *could, *was, *filed;
  };
  static constexpr Forms kDeclaration{"deklarację", "deklaracji", "deklaracji", "jej", "jej",
                                      "ją",         "Mogła",      "została",    "złożona"};
  static constexpr Forms kDocument{"dokument", "dokumentowi", "dokumentu", "mu",     "go",
                                   "go",       "Mógł",        "został",    "złożony"};
  const Forms& f = kind == SentKind::JpkDocument ? kDocument : kDeclaration;
  const std::string twice = std::string(f.could) + " już zostać " + f.filed + " - wysłanie " +
                            f.of + " ponownie złoży " + f.it + " po raz drugi, więc ";
  const std::string until = std::string(", dopóki UPO albo ") +
                            (reference.empty() ? "urząd skarbowy" : "status tego numeru") +
                            " nie potwierdzi, czy " + f.was + " " + f.filed + ".";
  if (reference.empty())
    return std::string("Nie udało się ") + f.of + " zapisać w rejestrze deklaracji. " + twice +
           "nie należy " + f.of + " wysyłać" + until;
  const std::string number = "numer referencyjny " + std::string(reference) +
                             ", ale nie udało się zapisać tego w rejestrze deklaracji.";
  if (refused) return std::string("Bramka nadała ") + f.dative + " " + number;
  if (answerLost)
    return std::string("Bramka nadała ") + f.dative + " " + number + " " + twice +
           "numer należy zachować, a " + f.genitive + " nie wysyłać" + until;
  return std::string("Bramka przyjęła ") + f.accusative + " i nadała " + f.toIt + " " + number +
         " Numer należy zachować; wysłanie " + f.genitive + " ponownie złoży " + f.it +
         " po raz drugi.";
}

std::string UnsendableFormName(const XmlElemRef& root, std::string_view nameSpace) {
  if (!nameSpace.empty()) return {};
  const XmlElemRef code = root.GetChild("Naglowek").GetChild("KodFormularza");
  std::string form = code.GetAttribute("kodSystemowy");
  if (form.empty()) form = code.GetText();
  if (form.empty()) form = root.GetName();
  const std::string version = code.GetAttribute("wersjaSchemy");
  if (!version.empty()) form += " v" + version;
  return form;
}

std::string UnsendableDeclarationText(const XmlElemRef& root, std::string_view nameSpace) {
  const std::string form = UnsendableFormName(root, nameSpace);
  if (form.empty()) return {};
  const std::string_view ift = "IFT-1";
  if (form.compare(0, ift.size(), ift) == 0)
    // The office takes IFT-1/IFT-1R only electronically (PIT act art. 45ba):
    // printing is no filing.
    return "Nie można wysłać informacji " + form +
           " do Ministerstwa Finansów: program nie zna przestrzeni nazw schematu tej postaci "
           "formularza, więc bramka by jej nie przyjęła. Informację można wydrukować i zarejestrować, ale "
           "urzędowi skarbowemu składa się ją wyłącznie elektronicznie - trzeba ją wysłać w inny sposób, np. "
           "formularzem interaktywnym e-Deklaracji Ministerstwa Finansów.";
  return "Nie można wysłać deklaracji " + form +
         " do Ministerstwa Finansów: program nie zna przestrzeni nazw schematu tej postaci "
         "formularza, więc bramka by jej nie przyjęła. Deklarację można wydrukować i zarejestrować.";
}

std::string UnsendableStoredDeclaration(std::string_view document) {
  std::string nameSpace;
  const XmlElemRef root = ParseXmlStrict(document, "Deklaracja", nameSpace);
  // Only a declaration known to lack its namespace is held back here.
  return root ? UnsendableFormName(root, nameSpace) : std::string();
}

bool SendWithResends(EdekGatewaySession& session, std::string_view text, bool unsignedDocument,
                     std::string& ref, int& status, std::string& description, bool quiet,
                     int pauseMs) {
  if (!session.SendDocument(text, unsignedDocument, ref, status, description, quiet)) return false;
  // "Please resend" without a reference: the document was not taken; with a
  // reference it was, and sending it again would file it twice.
  for (int sends = 1; status % 1000 == 101 && ref.empty() && sends < kMaxSends; ++sends) {
    if (pauseMs > 0) GatewaySleep(pauseMs);
    if (!session.SendDocument(text, unsignedDocument, ref, status, description, quiet))
      return false;
  }
  return true;
}

bool SendEdekDeclaration(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                         std::string_view sub, const XmlElemRef& document,
                         const EdekFillerData& filler, const PackedDate* birthHint,
                         std::string_view symbol, std::string_view name, PackedDate firstDay,
                         PackedDate lastDay, std::uint8_t korekta, std::uint8_t authKind,
                         std::string* ref, const void* sideDocument, std::size_t sideLength) {
  if (IsLoginSecurityOn() && !CheckUserRight(owner + 2, 9, id)) return false;
  if (ref) {
    // Refused before anything is signed or reaches the gateway.
    std::string refusal = NewerEditionText(symbol, PackedYear(firstDay));
    if (refusal.empty()) refusal = UnsendableDeclarationText(document, document.GetAttribute("xmlns"));
    if (!refusal.empty()) {
      MsgBox(refusal, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  WaitCursorScope wait;
  const EdekRegKey key(owner, id, sub);
  // What an earlier refusal left unwritten first: the rows below see it.
  if (ref) RetryUnsettledSendings(key);
  // The sendings of the declaration the question below tells of: the row of
  // this one is written only while no other has appeared since.
  SentDocument declaration;
  declaration.symbol = symbol;
  declaration.lastDay = lastDay;
  declaration.korekta = korekta;
  std::vector<SentRow> seen;
  if (ref) FindSentRows(key, declaration, seen);
  if (!key.ConfirmNewFiling(symbol, &lastDay, korekta, false)) return false;
  if (ref && !InstallEdekRootCert()) return false;

  const bool withAuthData = authKind == 1;
  const std::string text =
      withAuthData ? BuildAuthorizedDocument(document, birthHint) : SignXmlXades(document, true);
  if (text.empty()) return false;

  if (!ref)
    return key.SaveToRegister(symbol, name, firstDay, lastDay, korekta, kEdekSigned, authKind,
                              filler, text, "", "", "", "", sideDocument, sideLength);

  const std::string what =
      withAuthData ? "Deklaracja z \"danymi autoryzującymi\"" : "Podpisana deklaracja";
  if (MsgBox(what + " zostanie teraz wysłana" + (GetTestGateway() ? " NA NIBY" : "") +
                 " do Ministerstwa Finansów",
             MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return false;

  // On disk before it goes: a kill, a lost answer or another workstation's
  // sending of the same declaration finds the row.
  std::vector<std::int32_t> known = SentRowIds(seen);
  std::vector<SentRow> appeared;
  std::int32_t rowId = 0;
  for (;;) {
    const SendingRowResult registered =
        RegisterEdekSending(key, symbol, name, firstDay, lastDay, korekta, authKind, filler, text,
                            sideDocument, sideLength, known, appeared, rowId);
    if (registered == SendingRowResult::Written) break;
    if (registered == SendingRowResult::Conflict &&
        ConfirmAppearedSending(symbol, korekta, appeared, known))
      continue;
    if (registered == SendingRowResult::Failed)
      MsgBox("Nie udało się zapisać wysyłki w rejestrze deklaracji, więc deklaracji nie wysłano.",
             MB_OK | MB_ICONWARNING);
    return false;
  }

  // Nothing went out: the row goes.
  const auto notSent = [&] {
    if (!DropSendingRow(key, rowId))
      MsgBox(UnsettledSendingText("", false, KeepUnsettledSending(key, rowId, 0, "", "")),
             MB_OK | MB_ICONWARNING);
    return false;
  };
  EdekGatewaySession session;
  if (!session.Open()) return notSent();
  std::string reference, description, upo;
  int status = 0;
  if (!SendWithResends(session, text, withAuthData, reference, status, description, false, 1000)) {
    // Refused before it went out: nothing to keep. Gone out without an
    // answer: the gateway may have filed it, and the row says so (with the
    // reference an unreadable answer carried).
    if (!session.AnswerLost()) return notSent();
    session.Close();
    *ref = reference;
    const std::int64_t sent = session.LastRequestTime();
    if (!SettleEdekSending(key, rowId, symbol, lastDay, kEdekAnswerLost, reference,
                           kEdekAnswerLostText, "", &sent) &&
        !reference.empty()) {
      // The row says it may have been filed, without the number that tells.
      key.NoteUnregisteredSending(symbol, lastDay, korekta, sent, reference);
      MsgBox(AnswerLostHead(sent) + "\n\n" +
                 UnregisteredSendingText(reference, false, SentKind::Declaration, true),
             MB_OK | MB_ICONWARNING);
      return true;
    }
    MsgBox(AnswerLostText(sent), MB_OK | MB_ICONWARNING);
    return true;
  }
  *ref = reference;
  const bool refused = IsRefusedEdekStatus(status);
  const std::string answer = "Odpowiedź z Ministerstwa Finansów (kod " +
                             std::to_string(status % 1000) + "):\n" + description + ".";
  if (reference.empty()) {
    session.Close();
    if (refused) {
      // Refused at once: nothing was filed.
      if (DropSendingRow(key, rowId)) {
        MsgBox(answer, MB_OK | MB_ICONINFORMATION);
        return false;
      }
      const bool kept = KeepUnsettledSending(key, rowId, 0, "", "");
      MsgBox(answer + "\n\n" + UnsettledSendingText("", true, kept), MB_OK | MB_ICONWARNING);
      return false;
    }
    // Neither refused nor given a number: the gateway may have taken it, and
    // its row, written before it went, stays saying so.
    MsgBox(answer +
               "\n\nBramka nie nadała deklaracji numeru referencyjnego, ale jej nie odrzuciła: " +
               kEdekAnswerLostText +
               ".\nDeklarację zapisano w rejestrze deklaracji z tym stanem. Mogła już zostać "
               "złożona - wysłanie jej ponownie złoży ją po raz drugi.",
           MB_OK | MB_ICONWARNING);
    return true;
  }
  // The answer is written before anything else is asked; the receipt then.
  const bool written =
      SettleEdekSending(key, rowId, symbol, lastDay, status, reference, description, "");
  const bool kept =
      !written && refused && KeepUnsettledSending(key, rowId, status, reference, description);
  if (!written && !refused)
    key.NoteUnregisteredSending(symbol, lastDay, korekta, std::time(nullptr), reference);
  bool upoWritten = false;
  if (!refused) {
    GatewaySleep(1000);
    std::string upoDescription;
    int upoStatus = 0;
    if (session.RequestUpo(reference, upo, upoStatus, upoDescription, false)) {
      description = upoDescription;
      status = upoStatus;
      if (!upo.empty()) AddUpoToPrintList(displayName, owner, id, symbol, firstDay, lastDay, upo);
      upoWritten = written && SettleEdekSending(key, rowId, symbol, lastDay, status, reference,
                                                description, upo);
    } else {
      upo.clear();
    }
  }
  session.Close();

  if (InRange(status, 2000, 2999) && !upo.empty() && upoWritten) {
    MsgBoxId(65363, MB_OK | MB_ICONINFORMATION);
  } else {
    std::string message = "Odpowiedź z Ministerstwa Finansów (kod " +
                          std::to_string(status % 1000) + "):\n" + description + ".";
    if (!upo.empty() && upoWritten)
      message += "\n\nPobrano i zapisano Urzędowe Potwierdzenie Odbioru.";
    else if (!written && refused)
      message += "\n\n" + UnsettledSendingText(reference, true, kept);
    else if (!written)
      message += "\n\n" + UnregisteredSendingText(reference, refused);
    else if (!reference.empty())
      message += "\nDeklaracji nadano numer referencyjny: " + reference;
    MsgBox(message, MB_OK | MB_ICONINFORMATION);
  }
  // The row holds the document, answered or not.
  return true;
}
