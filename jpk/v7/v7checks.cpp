#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "documents/record/doccodes.h"
#include "documents/record/docrecord.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/common/jpkseams.h"
#include "jpk/v7/v7document.h"

namespace {

std::string Trimmed(std::string_view t) { return TrimBlanks(t); }

// The document's texts the checks test, looked at in place: most documents
// have them all, and each made as a trimmed string costs more than the test.
bool HasText(std::string_view t) { return t.find_first_not_of(" \t\r\n") != std::string_view::npos; }
// GetNumber is both parts of the number.
bool HasNumber(const DocRecord& d) { return HasText(d.number) || HasText(d.NrCont); }
bool HasName(const DocRecord& d) { return HasText(d.name.empty() ? d.contractorName : d.name); }
// GetContractorVatId is this number, or it with a country before it.
bool HasVatIdNumber(const DocRecord& d) { return HasText(d.tin.empty() ? d.nip : d.tin); }


}  // namespace

bool CheckSalesDocForJpk(DocRecord& doc, bool asking, PackedDate defaultIssueDate,
                         bool& doNotAskAgain) {
  if (!doc.InvDate) {
    if (asking) {
      MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo brak daty wystawienia dokumentu sprzedaży "
                  "nr \"%s\" z dnia %s",
                  doc.GetNumber().c_str(), FormatPackedDate(doc.DocDate).c_str()));
      return true;
    }
    doc.InvDate = defaultIssueDate;
  }
  if (HasNumber(doc) && HasName(doc) && HasVatIdNumber(doc)) return false;
  // A fiscal cash report has no buyer: its record carries "brak" for the
  // buyer by the schema's rule, which is nothing to ask about.
  if (doc.jpkDocType == kJpkRO && HasNumber(doc)) {
    if (!HasVatIdNumber(doc)) doc.SetContractorNip("brak");
    if (!HasName(doc)) doc.SetContractorName("brak");
    return false;
  }
  const std::string number = Trimmed(doc.GetNumber());
  const std::string name = Trimmed(doc.GetContractorName());
  const std::string nip = Trimmed(doc.GetContractorVatId());
  std::string missing;
  if (name.empty()) missing = "nazwy";
  if (nip.empty()) missing += missing.empty() ? "NIP" : " i NIP";
  if (!missing.empty()) missing += " nabywcy";
  if (!number.empty() && missing.empty()) return false;
  std::string text = missing;
  if (!number.empty()) {
    text += " w dokumencie sprzedaży nr " + number;
  } else {
    if (!missing.empty()) text += " oraz ";
    text += "numeru dokumentu sprzedaży";
  }
  text += " z dnia " + FormatPackedDate(doc.DocDate);
  if (asking && !doNotAskAgain) {
    const JpkMsgBoxAnswer a = JpkMsgBox(
        "Brak " + text +
            ".\nCzy mimo to kontynuować tworzenie JPK_V7 wpisując do niego \"brak\" zamiast "
            "brakujących danych ww. dokumentu?",
        "Tak samo, ale już bez pytania, uzupełnij inne dokumenty sprzedaży bez NIP");
    if (a.button != IDOK) return true;
    doNotAskAgain = a.checked;
  }
  if (nip.empty()) doc.SetContractorNip("brak");
  if (number.empty()) doc.SetNumber("brak");
  if (name.empty()) doc.SetContractorName("brak");
  return false;
}

bool CheckPurchaseDocForJpk(DocRecord& doc, bool asking, PackedDate defaultIssueDate) {
  // The date is written out only for a message (most documents need none).
  const auto eventDate = [&doc] { return FormatPackedDate(doc.DocDate); };
  if (!HasName(doc)) {
    if (asking) {
      MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo brak nazwy dostawcy w dokumencie nr \"%s\" z "
                  "dnia %s",
                  doc.GetNumber().c_str(), eventDate().c_str()));
      return true;
    }
    doc.SetContractorName("brak");
  }
  if (!HasVatIdNumber(doc)) {
    if (asking &&
        MsgBox(JpkFormat("Brak NIP dostawcy w dokumencie nr \"%s\" z dnia %s.\nCzy mimo to kontynuować "
                    "tworzenie JPK_V7 wpisując do niego \"brak\" zamiast tego NIP?",
                    doc.GetNumber().c_str(), eventDate().c_str()),
               MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return true;
    doc.SetContractorNip("brak");
  }
  if (!HasNumber(doc)) {
    if (asking) {
      MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo brak numeru w dokumencie zakupu z dnia %s",
                       eventDate().c_str()));
      return true;
    }
    doc.SetNumber("brak");
  }
  if (!doc.InvDate) {
    if (asking) {
      MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo brak daty wystawienia dokumentu zakupu nr "
                  "\"%s\" z dnia %s",
                  doc.GetNumber().c_str(), eventDate().c_str()));
      return true;
    }
    doc.InvDate = defaultIssueDate;
  }
  return false;
}
