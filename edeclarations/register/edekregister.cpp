#include "edeclarations/register/edekregister.h"

#include <strings.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <mutex>
#include <vector>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "base/text/utf8.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

constexpr std::int32_t kMaxLong = 2147483647;

RegisterRowNotifier& RowNotifierSlot() {
  static RegisterRowNotifier notifier;
  return notifier;
}

std::string FieldText(CdbRecordset& rs, std::string_view name) {
  std::string out;
  ReadFieldString(rs, name, &out);
  return out;
}

std::int32_t FieldLong(CdbRecordset& rs, std::string_view name) {
  std::int32_t out = 0;
  ReadFieldAsLong(rs, name, &out);
  return out;
}

bool SameSub(CdbRecordset& rs, const std::string& sub) {
  return strcasecmp(FieldText(rs, "sub").c_str(), sub.c_str()) == 0;
}

// The current row belongs to the key, symbol and period end.
bool RowOfPeriod(CdbRecordset& rs, const std::string& sub, std::string_view symbol,
                 PackedDate lastDay) {
  if (rs.GetNoMatch() || rs.GetEOF() || rs.GetBOF()) return false;
  return SameSub(rs, sub) && FieldText(rs, "symbol") == symbol &&
         static_cast<PackedDate>(FieldLong(rs, "thru_date")) == lastDay;
}

PackedDate DayAfter(PackedDate day) {
  PackedDate next = day;
  if (!PackedDateAddDays(next, 1)) next = day + 1;  // past the calendar: still after the day
  return next;
}

// The side documents are zlib streams of any length (no length is stored).
bool InflateAll(const std::vector<std::uint8_t>& in, std::string& out) {
  constexpr std::size_t kLimit = 64u << 20;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  out.clear();
  char buffer[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    if (out.size() > kLimit) rc = Z_MEM_ERROR;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

// A sending the register could not take (NoteUnregisteredSending), by the
// register and declaration it belongs to.
struct NotedSending {
  std::string database;  // the register's file
  bool test = false;     // the test gateway's register
  std::string sub, symbol;
  PackedDate lastDay = 0;
  std::uint8_t korekta = 0;
  UnregisteredSending sending;
};

std::mutex& UnregisteredMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<NotedSending>& NotedSendings() {
  static std::vector<NotedSending> sendings;
  return sendings;
}

// By its file, so that another folder's firm of the same number is not taken for it.
std::string RegisterDatabasePath(std::uint8_t owner, std::int32_t id) {
  return owner ? GetOwnerDatabasePath(id) : GetFirmDatabasePath(id);
}

std::string LostQuestion(std::string_view symbol, std::uint8_t korekta, std::int64_t sent,
                         std::string_view more) {
  const std::string when = FormatTime64(sent, false);
  return std::string("Wcześniejsza wysyłka ") + (korekta ? "korekty " : "deklaracji ") +
         std::string(symbol) + " za ten okres" + (when.empty() ? "" : " (" + when + ")") +
         " nie doczekała się odpowiedzi bramki: " + kEdekAnswerLostText + std::string(more) +
         ".\nDeklaracja mogła już zostać złożona - wysłanie jej ponownie złoży ją po raz drugi."
         "\nCzy mimo to kontynuować?";
}

}  // namespace

CdbRecordset OpenRegisterTable(DbRef& ref, const std::string& table, const char* index,
                               bool readOnly) {
  CdbRecordset rs = ref.GetDatabase()->OpenRecordset(table, platform::dao::dbOpenTable,
                                                     readOnly ? platform::dao::dbReadOnly : 0);
  rs.SetIndex(index);
  return rs;
}

void OpenRegisterDatabase(DbRef& db, std::uint8_t owner, std::int32_t id) {
  if (owner)
    OpenOwnerDatabase(db, id);
  else
    OpenFirmDatabase(db, id);
}

int ProgramStatusOfGateway(int gatewayStatus) {
  return gatewayStatus + (gatewayStatus / 100) * 1000;
}

bool IsFiledEdekStatus(int status) { return status >= 32 && status <= 3999; }

bool IsUnknownEdekStatus(int status) { return status == kEdekAnswerLost; }

bool IsRefusedEdekStatus(int status) {
  return (status >= 1000 && status <= 1999) || (status >= 4000 && status <= 4999);
}

bool IsRefusedJpkStatus(int status) { return IsRefusedEdekStatus(status) && status != 4300; }

std::string EdekRegisterTableName() { return GetTestGateway() ? "edektest" : "edeklar"; }
std::string EdekAttachmentTableName() { return GetTestGateway() ? "appx0" : "appx1"; }
std::string EdekLastSeenTableName() { return GetTestGateway() ? "edektesti" : "edeklari"; }

RegisterRowNotifier SetRegisterRowNotifier(RegisterRowNotifier notifier) {
  RegisterRowNotifier old = std::move(RowNotifierSlot());
  RowNotifierSlot() = std::move(notifier);
  return old;
}

void NotifyRegisterRow(const EdekRegKey& key, std::int32_t rowId) {
  if (RowNotifierSlot()) RowNotifierSlot()(key, rowId);
}

EdekRegKey::EdekRegKey(std::uint8_t ownerFlag, std::int32_t objectId, std::string_view subKey)
    : owner(ownerFlag), id(objectId), sub(subKey) {
  for (char& c : sub) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool EdekRegKey::ConfirmNewFiling(std::string_view symbol, const PackedDate* lastDay,
                                  std::uint8_t korekta, bool creatingAnew) const {
  if (!creatingAnew) {
    const std::string lost = AnswerLostQuestion(symbol, *lastDay, korekta);
    if (!lost.empty()) return MsgBox(lost, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) == IDYES;
  }
  int declarations = 0;
  int corrections = 0;
  int unknown = 0;  // of them, sendings whose answer is not known
  try {
    DbRef ref;
    OpenRegisterDatabase(ref, owner, id);
    CdbRecordset rs = OpenRegisterTable(ref, EdekRegisterTableName(), "symbol", true);
    rs.Seek(">=", {Variant(sub), Variant(symbol), Variant(static_cast<std::int32_t>(*lastDay))});
    while (RowOfPeriod(rs, sub, symbol, *lastDay)) {
      std::int16_t status = 0;
      ReadFieldAsShort(rs, "status", &status);
      if (creatingAnew || IsFiledEdekStatus(status)) {
        std::uint8_t k = 0;
        ReadFieldByte(rs, "korekta", &k);
        (k ? corrections : declarations)++;
        if (IsUnknownEdekStatus(status)) ++unknown;
      }
      rs.MoveNext();
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  std::string question;
  if (!korekta && (declarations || corrections)) {
    std::string what;
    if (declarations) what = "deklarację";
    if (declarations && corrections) what += " i ";
    if (corrections) what += corrections == 1 ? "korektę" : "korekty";
    if (!creatingAnew && unknown == declarations + corrections)
      // Only sendings whose answer is not known: not told as filed.
      question = "Nie wiadomo, czy złożono już " + what + " " + std::string(symbol) +
                 " za ten okres: nie jest znany stan " +
                 (unknown == 1 ? "wcześniejszej wysyłki" : "wcześniejszych wysyłek") +
                 ".\nCzy mimo to kontynuować?";
    else
      question = FormatStringId(creatingAnew ? 65375 : 65366, {what, symbol});
  } else if (korekta && !declarations && !corrections) {
    question = FormatStringId(65365, {symbol});
  }
  if (question.empty()) return true;
  return MsgBox(question, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) == IDYES;
}

std::string EdekRegKey::AnswerLostQuestion(std::string_view symbol, PackedDate lastDay,
                                           std::uint8_t korekta) const {
  const std::string unregistered = UnregisteredSendingQuestion(symbol, lastDay, korekta);
  if (!unregistered.empty()) return unregistered;
  std::int64_t sent = -1;
  try {
    DbRef ref;
    OpenRegisterDatabase(ref, owner, id);
    CdbRecordset rs = OpenRegisterTable(ref, EdekRegisterTableName(), "symbol", true);
    rs.Seek(">=", {Variant(sub), Variant(symbol), Variant(static_cast<std::int32_t>(lastDay))});
    for (; RowOfPeriod(rs, sub, symbol, lastDay); rs.MoveNext()) {
      std::int16_t status = 0;
      std::uint8_t type = 0, k = 0;
      ReadFieldAsShort(rs, "status", &status);
      ReadFieldByte(rs, "type", &type);
      ReadFieldByte(rs, "korekta", &k);
      if (status != kEdekAnswerLost || type != 0 || k != korekta) continue;
      std::int64_t time = 0;
      ReadFieldTime(rs, "time_sent", &time);
      sent = std::max(sent, time);
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
    // A register that cannot be read cannot tell that no sending was lost.
    return std::string("Nie udało się sprawdzić w rejestrze deklaracji, czy wcześniejsza wysyłka ") +
           (korekta ? "korekty " : "deklaracji ") + std::string(symbol) +
           " za ten okres doczekała się odpowiedzi bramki.\nJeśli deklaracja została już "
           "złożona, wysłanie jej ponownie złoży ją po raz drugi.\nCzy mimo to kontynuować?";
  }
  if (sent < 0) return {};
  return LostQuestion(symbol, korekta, sent, "");
}

void EdekRegKey::NoteUnregisteredSending(std::string_view symbol, PackedDate lastDay,
                                         std::uint8_t korekta, std::int64_t sent,
                                         std::string_view reference, PackedDate firstDay,
                                         std::vector<std::string> fileNames) const {
  NotedSending s;
  s.database = RegisterDatabasePath(owner, id);
  s.test = GetTestGateway();
  s.sub = sub;
  s.symbol = symbol;
  s.lastDay = lastDay;
  s.korekta = korekta;
  s.sending.sent = sent;
  s.sending.reference = reference;
  s.sending.firstDay = firstDay;
  s.sending.fileNames = std::move(fileNames);
  std::lock_guard<std::mutex> lock(UnregisteredMutex());
  NotedSendings().push_back(std::move(s));
}

std::vector<UnregisteredSending> EdekRegKey::UnregisteredSendings(std::string_view symbol,
                                                                  PackedDate lastDay,
                                                                  std::uint8_t korekta) const {
  const std::string database = RegisterDatabasePath(owner, id);
  const bool test = GetTestGateway();
  std::vector<UnregisteredSending> found;
  {
    std::lock_guard<std::mutex> lock(UnregisteredMutex());
    // The last noted first among those of the same second.
    const std::vector<NotedSending>& noted = NotedSendings();
    for (auto s = noted.rbegin(); s != noted.rend(); ++s)
      if (s->database == database && s->test == test && s->sub == sub && s->symbol == symbol &&
          s->lastDay == lastDay && s->korekta == korekta)
        found.push_back(s->sending);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const UnregisteredSending& a, const UnregisteredSending& b) {
                     return a.sent > b.sent;
                   });
  return found;
}

std::string EdekRegKey::UnregisteredSendingQuestion(std::string_view symbol, PackedDate lastDay,
                                                    std::uint8_t korekta) const {
  const std::vector<UnregisteredSending> found = UnregisteredSendings(symbol, lastDay, korekta);
  if (found.empty()) return {};
  const UnregisteredSending& newest = found.front();
  if (newest.reference.empty())
    return LostQuestion(symbol, korekta, newest.sent,
                        ", a nie udało się zapisać jej w rejestrze deklaracji");
  const std::string when = FormatTime64(newest.sent, false);
  return std::string("Wcześniejszej wysyłce ") + (korekta ? "korekty " : "deklaracji ") +
         std::string(symbol) + " za ten okres" + (when.empty() ? "" : " (" + when + ")") +
         " bramka nadała numer referencyjny " + newest.reference +
         ", ale nie udało się zapisać go w rejestrze deklaracji.\nDeklaracja mogła już "
         "zostać złożona - wysłanie jej ponownie złoży ją po raz drugi.\nCzy mimo to kontynuować?";
}

std::string EdekRegKey::FindLatestFiled(std::string_view symbol, PackedDate lastDay, bool anyStatus,
                                        EdekFillerData* filler) const {
  try {
    DbRef ref;
    OpenRegisterDatabase(ref, owner, id);
    CdbRecordset rs = OpenRegisterTable(ref, EdekRegisterTableName(), "symbol", true);
    rs.Seek("<",
            {Variant(sub), Variant(symbol), Variant(static_cast<std::int32_t>(DayAfter(lastDay)))});
    while (RowOfPeriod(rs, sub, symbol, lastDay)) {
      std::int16_t status = 0;
      ReadFieldAsShort(rs, "status", &status);
      // Rejected rows and rows filed by mistake are no filings.
      if (anyStatus || (status >= kEdekReady && status < kEdekFiledByMistake)) {
        if (filler) ReadEdekFillerData(rs, *filler);
        return FieldText(rs, "doc");
      }
      rs.MovePrevious();
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  return {};
}

bool EdekRegKey::LoadLatestFillerData(std::string_view prefix, EdekFillerData& out) const {
  try {
    DbRef ref;
    OpenRegisterDatabase(ref, owner, id);
    CdbRecordset rs = OpenRegisterTable(ref, EdekRegisterTableName(), "symbol", true);
    std::string key = std::string(prefix) + "zzzzzzzz";
    key.resize(std::min<std::size_t>(key.size(), 12));
    rs.Seek("<", {Variant(sub), Variant(key), Variant(kMaxLong)});
    if (rs.GetNoMatch() || !SameSub(rs, sub)) return false;
    if (FieldText(rs, "symbol").compare(0, prefix.size(), prefix) != 0) return false;
    ReadEdekFillerData(rs, out);
    return true;
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  return false;
}

void ReadEdekFillerData(CdbRecordset& rs, EdekFillerData& out) {
  std::int32_t filled = 0;
  ReadFieldAsLong(rs, "date_filled", &filled);
  out.date_filled = static_cast<PackedDate>(filled);
  out.US = FieldText(rs, "US");
  out.kraj1 = FieldText(rs, "kraj1");
  out.kraj2 = FieldText(rs, "kraj2");
  out.first_name = FieldText(rs, "first_name");
  out.last_name = FieldText(rs, "last_name");
  out.phone = FieldText(rs, "phone");
}

bool ReadEdekAttachmentBlob(std::int32_t ownerId, std::int32_t rowId, XmlElemRef& out) {
  out.Release();
  std::string text;
  try {
    DbRef ref;
    OpenOwnerDatabase(ref, ownerId);
    CdbRecordset rs = OpenRegisterTable(ref, EdekAttachmentTableName(), "PrimaryKey", true);
    rs.Seek(">=", {Variant(rowId)});
    if (rs.GetNoMatch() || FieldLong(rs, "edek_id") != rowId) return false;
    const Variant& blob = rs.FieldValue("blob");
    if (blob.vt() != platform::dao::VT_BINARY || blob.bytes().empty()) return false;
    if (!InflateAll(blob.bytes(), text)) {
      MsgBox("Nie udało się odczytać załącznika PIT/WZ");
      return false;
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // The forms store the text with its terminating zero byte.
  while (!text.empty() && text.back() == '\0') text.pop_back();
  out = ParseXml(text, "Zalaczniki", true);
  return !out.IsNull();
}

std::string EdekStatusText(int status, std::string_view info) {
  switch (status) {
    case kEdekPreparing:
      return "w przygotowaniu";
    case kEdekReady:
      return "gotowa (do podpisu)";
    case kEdekSigned:
      return "podpisana";
    case kEdekHandedOver:
      return "przekazana osobie upoważnionej do złożenia";
    case kEdekFiledOutside:
      return "złożona poza programem";
    default:
      return status < 1000 ? std::string() : std::string(info);
  }
}

std::string EdekStatusTextFitted(int status, std::string_view info, std::size_t maxChars) {
  const std::string text = EdekStatusText(status, info);
  const std::u32string points = ToCodePoints(text);
  if (points.size() <= maxChars) return text;
  std::size_t n = 0;
  while (n < maxChars && (IsLetterOrDigitPl(points[n]) || points[n] == U' ')) ++n;
  while (n > 0 && points[n - 1] == U' ') --n;
  return FromCodePoints(std::u32string_view(points).substr(0, n)) + "...";
}

std::string AuthKindText(int auth) {
  switch (auth) {
    case 0:
      return "kwalifikowany";
    case 1:
    case 2:
      return "dane autoryzacyjne";
    case 3:
      return "profil zaufany";
    default:
      return {};
  }
}

int FormVersionFromName(std::string_view symbol, std::string_view name) {
  std::size_t prefix = symbol.size();
  if (name.substr(0, 7) == "VAT-UEK")
    prefix = 7;
  else if (name.substr(0, 6) == "IFT-1R")
    prefix = 6;
  if (name.size() <= prefix + 2) return 0;
  int n = 0;
  for (char c : name.substr(prefix + 1, name.size() - prefix - 2)) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool IsPayerDeclarationSymbol(std::string_view s) {
  return s == "PIT-11" || s == "PIT-40" || s == "PIT-4R" || s == "PIT-8AR";
}

bool IsVatDeclarationSymbol(std::string_view s) {
  return s == "VAT-7" || s == "VAT-8" || s == "VAT-9M" || s == "VAT-12" || s == "VAT-UE" ||
         s == "VAT-27" || s == "VIU-DO";
}

std::string FormatRegisterOwnerKey(std::uint8_t ownerFlag, std::int32_t id) {
  std::string key(ownerFlag ? "p" : "b");
  key += std::to_string(id);
  return key;
}

std::string FormatKorektaMark(std::uint8_t korekta) {
  if (korekta == 0) return {};
  if (korekta == 1) return "X";
  return std::to_string(korekta - 1);
}

void StripAuthorizationData(XmlElemRef& root, int kind) {
  if (kind == 1) {
    root.RemoveChild("AuthData");
    return;
  }
  root.RemoveChild("DaneAutoryzujace");
  root.RemoveChild("podp:DaneAutoryzujace");
}

void StripSignature(XmlElemRef& root) { root.RemoveChild("ds:Signature"); }

void MarkRegisterSeen(std::uint8_t ownerFlag, std::int32_t id, std::string_view sub) {
  try {
    DbRef ref;
    OpenRegisterDatabase(ref, ownerFlag, id);
    CdbRecordset rs = OpenRegisterTable(ref, EdekLastSeenTableName(), "PrimaryKey", false);
    const std::int32_t user = static_cast<std::int32_t>(GetCurrentUserId());
    rs.Seek("=", {Variant(user), Variant(sub)});
    if (rs.GetNoMatch()) {
      rs.AddNew();
      SetFieldLong(rs, "user_id", user);
      SetFieldString(rs, "sub", sub);
    } else {
      rs.Edit();
    }
    const std::int64_t now = std::time(nullptr);
    WriteFieldTime(rs, "last_seen", &now);
    rs.Update();
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
}

namespace {

// The wording of the row a registration would replace.
std::string ReplacedRowText(int status, int auth) {
  if (status == kEdekReady) return "gotową do podpisu";
  if (status == kEdekSigned) {
    if (auth == 1 || auth == 2) return "zawierającą dane autoryzacyjne";
    if (auth == 3) return "podpisaną profilem zaufanym";
    return "podpisaną";
  }
  return "o wyższym statusie";
}

}  // namespace

std::vector<std::uint8_t> PackSideDocument(const void* sideDocument, std::size_t sideLength) {
  std::vector<std::uint8_t> packed;
  if (sideLength == 0) return packed;
  uLongf size = compressBound(static_cast<uLong>(sideLength));
  packed.resize(size);
  if (compress(packed.data(), &size, static_cast<const Bytef*>(sideDocument),
               static_cast<uLong>(sideLength)) == Z_OK) {
    packed.resize(size);
  } else {
    packed.clear();
    MsgBox("Nie udało się zapisać załącznika, który nie jest częścią deklaracji");
  }
  return packed;
}

void SetEdekRowHead(CdbRecordset& rs, const EdekRowHead& head) {
  SetFieldString(rs, "sub", head.sub);
  SetFieldLong(rs, "from_date", static_cast<std::int32_t>(head.firstDay));
  SetFieldLong(rs, "thru_date", static_cast<std::int32_t>(head.lastDay));
  SetFieldString(rs, "symbol", head.symbol);
  SetFieldString(rs, "name", head.name);
  SetFieldByte(rs, "korekta", head.korekta);
  SetFieldShort(rs, "status", head.status);
  SetFieldString(rs, "ref", head.ref);
  SetFieldByte(rs, "auth", head.authKind);
  WriteFieldBool(rs, "complete", true);
  SetFieldByte(rs, "type", head.type);
  const std::int64_t now = std::time(nullptr);
  const std::int64_t none = 0;
  WriteFieldTime(rs, "time_chgd", &now);
  WriteFieldTime(rs, "time_sent",
                 head.status < kEdekHandedOver ? &none : head.timeSent ? head.timeSent : &now);
  SetFieldLong(rs, "chgd_by", static_cast<std::int32_t>(GetCurrentUserId()));
}

std::int32_t AddEdekRow(DbRef& db, CdbRecordset& rs, const EdekRowText& row,
                        const std::vector<std::uint8_t>& packedSide) {
  rs.AddNew();
  SetEdekRowHead(rs, row.head);
  const EdekFillerData& filler = *row.filler;
  SetFieldLong(rs, "date_filled", static_cast<std::int32_t>(filler.date_filled));
  SetFieldString(rs, "first_name", CutToChars(filler.first_name, 15));
  SetFieldString(rs, "last_name", CutToChars(filler.last_name, 30));
  SetFieldString(rs, "phone", CutToChars(filler.phone, 12));
  SetFieldString(rs, "US", CutToChars(filler.US, 40));
  SetFieldString(rs, "kraj1", CutToChars(filler.kraj1, 24));
  SetFieldString(rs, "kraj2", CutToChars(filler.kraj2, 24));
  SetFieldString(rs, "doc", row.document);
  rs.SetField("UPO", TextToVariantOrNull(row.upo));
  rs.SetField("note", TextToVariantOrNull(row.note));
  rs.SetField("info", TextToVariantOrNull(row.info));
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
  const std::int32_t newId = FieldLong(rs, "id");
  if (!packedSide.empty()) {
    CdbRecordset appx =
        db.GetDatabase()->OpenRecordset(EdekAttachmentTableName(), platform::dao::dbOpenTable);
    appx.AddNew();
    SetFieldLong(appx, "edek_id", newId);
    SetFieldString(appx, "name", "");
    appx.SetField("blob", Variant::Binary(packedSide.data(), packedSide.size()));
    appx.Update();
  }
  return newId;
}

bool EdekRegKey::SaveToRegister(std::string_view symbol, std::string_view name, PackedDate firstDay,
                                PackedDate lastDay, std::uint8_t korekta, int status,
                                std::uint8_t authKind, const EdekFillerData& filler,
                                std::string_view document, std::string_view ref,
                                std::string_view info, std::string_view upo, std::string_view note,
                                const void* sideDocument, std::size_t sideLength,
                                std::int32_t* rowId, const std::int64_t* timeSent) const {
  const std::vector<std::uint8_t> packed = PackSideDocument(sideDocument, sideLength);
  std::int32_t newId = 0;
  bool inTransaction = false;
  try {
    DbRef db;
    OpenRegisterDatabase(db, owner, id);
    CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "symbol", false);
    // The unfiled rows of the period that the new row replaces, asked about
    // before anything is written.
    std::vector<std::vector<std::uint8_t>> replaced;
    rs.Seek("<",
            {Variant(sub), Variant(symbol), Variant(static_cast<std::int32_t>(DayAfter(lastDay)))});
    while (RowOfPeriod(rs, sub, symbol, lastDay)) {
      std::int16_t current = 0;
      std::uint8_t rowAuth = 0;
      ReadFieldAsShort(rs, "status", &current);
      ReadFieldByte(rs, "auth", &rowAuth);
      if (current < kEdekHandedOver) {
        const bool ask = status < current ||
                         (status == kEdekSigned && current == kEdekSigned &&
                          (authKind == 1 || authKind == 2) && (rowAuth == 0 || rowAuth == 3));
        if (ask && MsgBox("Ta deklaracja zastąpi w rejestrze deklarację " +
                              ReplacedRowText(current, rowAuth),
                          MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK)
          return false;
        replaced.push_back(rs.GetBookmark());
      }
      rs.MovePrevious();
    }

    platform::dao::CdbDBEngine& engine = GetDbEngine();
    engine.BeginTrans();
    inTransaction = true;
    for (const auto& bookmark : replaced) {
      rs.SetBookmark(bookmark);
      rs.Delete();
    }
    const EdekRowText row{.head = {.sub = sub,
                                   .symbol = symbol,
                                   .name = name,
                                   .ref = ref,
                                   .firstDay = firstDay,
                                   .lastDay = lastDay,
                                   .korekta = korekta,
                                   .authKind = authKind,
                                   .status = status,
                                   .timeSent = timeSent},
                          .filler = &filler,
                          .document = document,
                          .info = info,
                          .upo = upo,
                          .note = note};
    newId = AddEdekRow(db, rs, row, packed);
    engine.CommitTrans();
    inTransaction = false;
  } catch (const CdbException& e) {
    if (inTransaction) {
      try {
        GetDbEngine().Rollback();
      } catch (const CdbException&) {
      }
    }
    ShowDaoError(e);
    return false;
  }
  if (rowId) *rowId = newId;
  NotifyRegisterRow(*this, newId);
  if (status < 1000) MsgBoxTimed("Deklaracja została zarejestrowana", 1200);
  return true;
}
