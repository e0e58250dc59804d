#include "jpk/send/saveandsend.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "base/app/browser.h"
#include "base/dates/clock.h"
#include "base/files/fileerror.h"
#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "edeclarations/auth/authdata.h"
#include "edeclarations/kit/runprogress.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/register/sendingrow.h"
#include "edeclarations/sending/sendedek.h"
#include "edeclarations/signing/trustedprofile.h"
#include "edeclarations/signing/xades.h"
#include "edeclarations/upo/fetchupo.h"
#include "edeclarations/upo/upolist.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"
#include "jpk/gateway/jpkgateway.h"
#include "jpk/send/jpkmenu.h"
#include "jpk/send/jpkregister.h"
#include "platform/crypto/aes.h"
#include "platform/win/replacingfile.h"

namespace {

std::string Printf(const char* format, int a, const std::string& b) {
  char text[512];
  std::snprintf(text, sizeof text, format, a, b.c_str());
  return text;
}

std::string CelZlozenia(int n) { return "<CelZlozenia>" + std::to_string(n) + "</CelZlozenia>"; }

int StatusOfAction(int action) {
  switch (action) {
    case 1:
      return 24;
    case 2:
      return 16;
    case 3:
      return 32;
    case 4:
      return 48;
  }
  return 0;
}

// Writes a file where the user chose: the text, or a copy of the writer's
// file, beside the target and renamed over it once whole, so a failure (a
// full disk, a kill) leaves an older copy as it was.
bool WriteJpkCopy(const JpkFile& file, const std::string& target) {
  const bool ok = file.IsFile() ? platform::win::CopyFileReplacing(file.path, target)
                                : platform::win::WriteFileReplacing(target, file.text);
  if (!ok) ShowFileException(FileError::FromErrno(errno, target));
  return ok;
}

// The progress window of a hand-over: steps counted, cancel remembered.
class HandOverProgress {
 public:
  explicit HandOverProgress(int range) : window_(CreateRunProgress(true)) {
    window_->SetRange(range);
  }
  void Text(std::string_view text) { window_->SetText(text); }
  void Step() { window_->SetPos(++position_); }
  // True once the user cancelled.
  bool Cancelled() {
    if (!cancelled_) cancelled_ = window_->Pump();
    return cancelled_;
  }
  bool WasCancelled() const { return cancelled_; }
  RunProgress* window() { return window_.get(); }
  int position() const { return position_; }
  void Close() { window_.reset(); }

 private:
  std::unique_ptr<RunProgress> window_;
  int position_ = 0;
  bool cancelled_ = false;
};

void TellCancelled() { MsgBox("Operacja została przerwana przez użytkownika"); }

// What became of one file of a hand-over.
struct FileOutcome {
  bool written = false;  // its register row
  bool stop = false;     // the hand-over ends: cancelled, or a step failed (told)
  std::string ref;
  std::int32_t rowId = 0;
};

// Packs, encrypts, describes, signs, sends (action 0, through the connected
// gate) and registers one file as a package of its own. An earlier upload of
// the same file that the gateway may have filed is asked about first; while
// it is taken or in processing the file does not go out again. known: the
// rows of the period the user was asked about in the dialog; its row is
// written only while no other sending of the file has appeared since.
FileOutcome HandOverFile(const JpkHandOver& h, const JpkFile& file, int action, int kind,
                         std::uint8_t korekta, JpkAuthData& auth, const JpkWorkFolder& folder,
                         eDokumenty& gate, std::vector<std::int32_t> known) {
  FileOutcome outcome;
  outcome.stop = true;
  // Messages of a set name their file.
  const std::string named = h.files.size() > 1 ? file.prefix + ".xml:\n" : std::string();
  const std::string fileName = file.prefix + ".xml";
  if (action == 0) {
    const std::string held = EarlierJpkUploadHold(gate, h.displayName, h.firmId, h.symbol,
                                                  h.lastDay, korekta, {file.prefix + ".xml"}, false);
    if (!held.empty()) {
      MsgBox(named + held, MB_OK | MB_ICONWARNING);
      outcome.stop = false;
      return outcome;
    }
  }
  const bool signs = (action == 0 || action == 1) && (kind == 0 || kind == 3);
  const bool authorises = (action == 0 || action == 1) && kind == 1;
  HandOverProgress progress(4 + (kind == 1 ? 1 : 0) + (kind == 0 || kind == 3 ? 1 : 0) +
                            (action == 0 ? 4 : 0));
  progress.Text("Pakowanie...");
  const platform::crypto::Bytes key = platform::crypto::RandomBytes(32);
  const platform::crypto::Bytes iv = platform::crypto::RandomBytes(16);
  if (key.size() != 32 || iv.size() != 16) {
    MsgBox(Printf("wystąpił błąd nr %x podczas szyfrowania pliku", errno, ""));
    return outcome;
  }
  std::vector<PackedJpkPart> parts(1);
  std::string error = PackJpkFile(file, folder, key, iv, parts[0]);
  if (!error.empty()) {
    progress.Close();
    MsgBox(error, MB_OK | MB_ICONWARNING);
    return outcome;
  }
  if (progress.Cancelled()) {
    progress.Close();
    TellCancelled();
    return outcome;
  }

  progress.Step();
  progress.Text("Szyfrowanie...");
  InitUploadSpec call;
  call.symbol = h.symbol;
  call.systemCode = h.systemCode;
  call.schemaVersion = h.schemaVersion;
  call.formCode = h.formCode;
  call.iv = iv;
  call.parts = parts;
  call.wrappedKey = WrapPackageKey(key, error);
  if (!error.empty()) {
    progress.Close();
    MsgBox(error, MB_OK | MB_ICONWARNING);
    return outcome;
  }
  progress.Step();

  if (authorises) {
    progress.Text("Oczekiwanie na dane autoryzacyjne...");
    PackedDate birth = auth.birthDate;
    const CAmount income =
        AskAuthorizationData(!auth.nip.empty(), auth.nip, auth.pesel, auth.firstName, auth.surname,
                             birth, GetToday().year() - 2);
    if (income < CAmount::FromRaw(0)) return outcome;
    auth.birthDate = birth;
    auth.income = income;
    platform::crypto::Bytes encrypted;
    if (!platform::crypto::Aes256CbcEncrypt(key, iv, BuildJpkAuthDataDocument(auth), encrypted)) {
      progress.Close();
      MsgBox("Nie powiodło się szyfrowanie danych autoryzacyjnych", MB_OK | MB_ICONWARNING);
      return outcome;
    }
    call.authData = Base64Encode(encrypted.data(), encrypted.size(), false);
    progress.Step();
    if (progress.Cancelled()) {
      progress.Close();
      TellCancelled();
      return outcome;
    }
  }

  progress.Text("Tworzenie dokumentu wysyłki...");
  const XmlElemRef description = BuildInitUpload(call);
  progress.Step();
  if (progress.Cancelled()) {
    progress.Close();
    TellCancelled();
    return outcome;
  }
  std::string document;
  if (signs) {
    progress.Text("Oczekiwanie na podpis...");
    document = kind == 3 ? SignWithTrustedProfile(description, "InitUpload.xml")
                         : SignXmlXades(description, true);
    if (document.empty()) return outcome;
    progress.Step();
    if (progress.Cancelled()) {
      progress.Close();
      TellCancelled();
      return outcome;
    }
  } else {
    document = description.ToXmlText(true);
  }

  int status = StatusOfAction(action);
  std::string ref, info, upo;
  JpkRegisterEntry entry;
  entry.symbol = h.symbol;
  for (char c : h.systemCode)
    if (c != ' ') entry.name += c;
  entry.firstDay = h.firstDay;
  entry.lastDay = h.lastDay;
  entry.korekta = korekta;
  entry.auth = static_cast<std::uint8_t>(kind);
  entry.doc = document;
  entry.us = h.shortText;
  const EdekRegKey firmRegister(0, h.firmId, "");
  std::int32_t reserved = 0;
  if (action == 0) {
    progress.Text("Nawiązywanie połączenia z Min. Fin...");
    std::vector<FilePart> upload(1);
    upload[0].name = parts[0].AesName();
    if (!ReadWholeFile(parts[0].aesPath, upload[0].data))
      error = "Nie udało się odczytać pliku " + parts[0].AesName();
    // On disk with its reference before the first part goes: a kill, a lost
    // answer or another workstation's upload of the file finds the row.
    gate.SetReferenceKeeper([&](const std::string& reference) {
      JpkRegisterEntry sending = entry;
      sending.status = 3000;
      sending.info = kJpkStatusUnknown;
      sending.ref = reference;
      std::vector<SentRow> appeared;
      for (;;) {
        const SendingRowResult kept =
            ReserveJpkSending(h.firmId, sending, parts, fileName, known, appeared, reserved);
        if (kept == SendingRowResult::Written) return true;
        if (kept == SendingRowResult::Failed) {
          MsgBox(named + "Nie udało się zapisać wysyłki w rejestrze deklaracji, więc dokumentu "
                         "nie wysłano.",
                 MB_OK | MB_ICONWARNING);
          return false;
        }
        // Another upload of the file appeared meanwhile: what the gateway
        // says of it decides, else the user.
        const std::string held = EarlierJpkUploadHold(gate, h.displayName, h.firmId, h.symbol,
                                                      h.lastDay, korekta, {fileName}, false);
        if (!held.empty()) {
          MsgBox(named + held, MB_OK | MB_ICONWARNING);
          return false;
        }
        if (!ConfirmAppearedSending(h.symbol, korekta, appeared, known)) return false;
      }
    });
    if (error.empty())
      error = gate.Upload(document, upload, ref, status, info, upo, true, progress.window(),
                          progress.position());
    gate.SetReferenceKeeper({});
    // Nothing was filed: the row of the upload goes.
    if (!error.empty() || (status >= 1000 && status < 2000)) {
      if (reserved) DropSendingRow(firmRegister, reserved);
      reserved = 0;
    }
    if (!error.empty()) {
      progress.Close();
      if (error != kJpkReferenceNotKept) MsgBox(named + error, MB_OK | MB_ICONWARNING);
      return outcome;
    }
    if (status >= 1000 && status < 2000) {
      progress.Close();
      MsgBox(named + Printf("Ministerstwo Finansów nie przyjęło dokumentu (kod %u):\n%s",
                            status % 1000, info),
             MB_OK | MB_ICONWARNING);
      return outcome;
    }
    if (!upo.empty())
      AddUpoToPrintList(h.displayName, 0, h.firmId, h.symbol, h.firstDay, h.lastDay, upo);
  }

  if (status < 1000 && progress.WasCancelled()) {
    progress.Close();
    TellCancelled();
    return outcome;
  }
  progress.Text("Zapis w bazie danych...");
  entry.status = status;
  entry.ref = ref;
  entry.upo = upo;
  entry.info = info;
  bool written = false;
  if (reserved) {
    written = SettleJpkSending(h.firmId, reserved, entry);
    outcome.rowId = reserved;
  } else {
    written = WriteJpkRegisterRow(h.firmId, entry, parts, outcome.rowId) ==
              JpkRegisterResult::Written;
  }
  progress.Close();
  outcome.written = written;
  outcome.ref = ref;
  outcome.stop = false;

  if (status < 1000) {
    if (outcome.written) MsgBoxTimed("Dokument został zarejestrowany", 1200);
  } else if (!outcome.written) {
    // Gone out, and its answer not in the register: the row written before
    // it went keeps the reference, which the next upload of the file asks
    // the gateway about first; no more files of a set go out to a register
    // that cannot take them.
    const bool refused = status >= 4000 && IsRefusedJpkStatus(status);
    const bool lost = status == 3000 && info == kJpkStatusUnknown;
    std::string message =
        named + Printf("Odpowiedź z Ministerstwa Finansów (kod %d):\n%s.", status % 1000, info) +
        "\n\n" + UnregisteredSendingText(ref, refused, SentKind::JpkDocument, lost);
    if (!refused)
      message += "\n\nPonowna wysyłka dokumentu najpierw sprawdzi w bramce status tego numeru.";
    if (&file != &h.files.back()) {
      outcome.stop = true;
      message += "\n\nPozostałych plików zestawu nie wysłano.";
    }
    MsgBox(message, MB_OK | MB_ICONWARNING);
  } else if (status >= 2000 && status < 3000 && !upo.empty()) {
    MsgBox(named +
               "Ministerstwo Finansów zakończyło poprawnie przetwarzanie dokumentu i przesłało "
               "Urzędowe Potwierdzenie Odbioru",
           MB_OK | MB_ICONINFORMATION);
  } else {
    std::string message =
        named + Printf("Odpowiedź z Ministerstwa Finansów (kod %d):\n%s.", status % 1000, info);
    if (!upo.empty())
      message += "\n\nPobrano i zapisano Urzędowe Potwierdzenie Odbioru.";
    else if (!ref.empty())
      message += "\nDokumentowi nadano numer referencyjny: " + ref;
    if (status == 3000 && info == kJpkStatusUnknown)
      message +=
          "\n\nOdpowiedź na zakończenie wysyłki nie nadeszła, więc nie wiadomo, czy Ministerstwo "
          "Finansów przyjęło dokument. Jego status zostanie sprawdzony przy pobieraniu "
          "brakujących UPO, a ponowna wysyłka najpierw zapyta o ten numer referencyjny.";
    MsgBox(message, MB_OK | MB_ICONINFORMATION);
  }
  return outcome;
}

}  // namespace

std::string FormatJpkDate(PackedDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", PackedYear(date), PackedMonth(date),
                PackedDay(date));
  return text;
}

std::string SuggestedJpkFileName(std::string_view prefix, PackedDate firstDay, PackedDate lastDay,
                                 std::string_view nip, int correctionStyle, int correctionNumber,
                                 PackedDate today) {
  std::string name = std::string(prefix) + "od" + FormatJpkDate(firstDay) + "do" +
                     FormatJpkDate(lastDay) + "nip" + std::string(nip);
  if (correctionStyle >= 2) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "nr%02d", correctionNumber);
    name += suffix;
  } else {
    name += "dn" + FormatJpkDate(today);
  }
  return name;
}

bool MarkJpkCorrection(JpkFile& file, int correctionStyle, int number,
                       const JpkWorkFolder& folder) {
  const std::string from = CelZlozenia(correctionStyle >= 2 ? 0 : 1);
  const std::string to = CelZlozenia(correctionStyle >= 2 ? number : 2);
  if (!file.IsFile()) {
    for (std::size_t at = 0; (at = file.text.find(from, at)) != std::string::npos; at += to.size())
      file.text.replace(at, from.size(), to);
    return true;
  }
  // A pattern cut by a piece boundary is completed by the next piece: the
  // last pattern length less one byte waits.
  const std::string target = folder.NewFile(file.prefix + ".xml");
  std::FILE* out = target.empty() ? nullptr : std::fopen(target.c_str(), "wb");
  JpkFileReader reader(file);
  bool ok = out && reader.ok();
  std::string pending;
  std::vector<char> buffer(1 << 16);
  long n = 0;
  while (ok && (n = reader.Read(buffer.data(), buffer.size())) > 0) {
    pending.append(buffer.data(), static_cast<std::size_t>(n));
    for (std::size_t at = 0; (at = pending.find(from, at)) != std::string::npos; at += to.size())
      pending.replace(at, from.size(), to);
    const std::size_t keep = std::min(pending.size(), from.size() - 1);
    const std::size_t flush = pending.size() - keep;
    ok = std::fwrite(pending.data(), 1, flush, out) == flush;
    pending.erase(0, flush);
  }
  ok = ok && n == 0 && std::fwrite(pending.data(), 1, pending.size(), out) == pending.size();
  if (out && std::fclose(out) != 0) ok = false;
  if (ok) file.path = target;
  return ok;
}

JpkHandOverResult SaveAndSendJpk(const JpkHandOver& in) {
  JpkHandOverResult result;
  JpkHandOver h = in;
  h.correctionStyle = h.correctionStyle > 2 ? 2 : h.correctionStyle;
  if (h.files.empty() || h.files.size() > 16) return result;
  const bool isV7 = h.symbol.rfind("JPK_V7", 0) == 0;

  // Who could authorise the package instead of a signature: the sole owner
  // of a firm that is not a legal person.
  JpkAuthData auth;
  bool authAvailable = false;
  if (isV7 || h.symbol == "JPK_VAT") {
    FirmRecord firm;
    OwnerRecord owner;
    if (firm.Load(h.firmId) && !firm.IsLegalPerson() && GetOwnerShareInFirm(h.firmId, &owner)) {
      auth.nip = DigitsOnly(owner.Nip());
      auth.pesel = owner.Pesel();
      auth.firstName = owner.FirstName();
      auth.surname = owner.Surname();
      auth.birthDate = owner.BirthDate();
      authAvailable = true;
    }
  }

  JpkMenuRequest menu;
  menu.firmId = h.firmId;
  menu.fileCount = static_cast<int>(h.files.size());
  menu.correctionStyle = h.correctionStyle;
  // One read of the register: the questions of the dialog count it, and
  // whatever lands in it after is asked about when a file goes.
  const JpkPeriodFilings filings = ReadJpkPeriodFilings(h.firmId, h.symbol, h.lastDay);
  if (!filings.read)
    MsgBox("Nie udało się odczytać rejestru deklaracji, więc nie wiadomo, czy " + h.symbol +
               " za ten okres został już złożony.",
           MB_OK | MB_ICONWARNING);
  menu.earlierFilings = CountEarlierFilings(filings, h.symbol, h.correctionStyle, h.files.front());
  menu.filedBefore = filings.Count(false);
  menu.unknownFilings = filings.Unknown();
  menu.symbol = h.symbol;
  menu.authDataAvailable = authAvailable;
  menu.firstDay = h.firstDay;
  menu.lastDay = h.lastDay;
  menu.files = &h.files;
  menu.shortText = h.shortText;
  menu.isV7 = isV7;
  if (!RunJpkMenu(menu)) return result;
  const int action = menu.action;
  const int kind = menu.signatureKind;
  const int number = menu.correctionNumber;
  if (h.files.size() > 1 && action >= 1 && action <= 4) {
    // One row per period holds one document: a set is only sent, file by
    // file, or saved.
    MsgBox("Zestawu plików JPK nie można zarejestrować bez wysłania. Można go wysłać (każdy plik "
           "osobno) albo tylko zapisać do plików.",
           MB_OK | MB_ICONWARNING);
    return result;
  }

  JpkWorkFolder folder;
  if (!folder.ok()) {
    ShowFileException(FileError::FromErrno(errno, "jpk"));
    return result;
  }
  if (!isV7 && number > 0) {
    for (JpkFile& file : h.files) {
      if (!MarkJpkCorrection(file, h.correctionStyle, number, folder)) {
        ShowFileException(FileError::FromErrno(errno, file.prefix + ".xml"));
        return result;
      }
    }
  }

  if (action >= 3) {
    const PackedDate today = GetToday().ToPacked();
    std::vector<std::string> written;
    for (const JpkFile& file : h.files) {
      const std::optional<std::string> path =
          ChooseJpkSavePath(SuggestedJpkFileName(file.prefix, h.firstDay, h.lastDay, h.nip,
                                                 h.correctionStyle, number, today),
                            h.symbol + " (*.xml)|*.xml||");
      if (!path) return result;
      if (!WriteJpkCopy(file, *path)) return result;
      written.push_back(*path);
    }
    if (MsgBox(written.size() == 1 ? "Plik zapisano pomyślnie. Czy go otworzyć?"
                                   : "Pliki zapisano pomyślnie. Czy je otworzyć?",
               MB_YESNO | MB_ICONINFORMATION) == IDYES)
      for (const std::string& path : written) OpenInBrowser(path);
    if (action == 5) {
      result.filesSaved = true;
      return result;
    }
  }

  // Each file is a package of its own (the gateway takes one document per
  // announcement), sent and registered on its own.
  const std::uint8_t korekta =
      static_cast<std::uint8_t>(number == 0 ? 0 : number + (h.correctionStyle == 2 ? 1 : 0));
  eDokumenty gate;
  if (action == 0) {
    const std::string error = gate.Connect();
    if (!error.empty()) {
      MsgBox(error, MB_OK | MB_ICONWARNING);
      return result;
    }
  }
  // Only rows the user was asked about go unasked; any other of the file is
  // met under the register's lock and asked about there.
  const std::vector<std::int32_t> known =
      menu.filingsAsked ? SentRowIds(filings.rows) : std::vector<std::int32_t>{};
  bool allWritten = true;
  for (const JpkFile& file : h.files) {
    FileOutcome outcome = HandOverFile(h, file, action, kind, korekta, auth, folder, gate, known);
    if (result.ref.empty()) result.ref = outcome.ref;
    if (outcome.rowId) result.rowId = outcome.rowId;
    allWritten = allWritten && outcome.written;
    if (outcome.stop) break;
  }
  gate.Close();
  result.rowWritten = allWritten;
  return result;
}
