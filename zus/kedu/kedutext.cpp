/*
 * Builds the payer's and the employee's registration texts line by line and writes them to disk.
 * Each build loads its records first, then feeds fixed-width fields to one KeduText, which
 * remembers the first value that does not fit. Building goes on after such a refusal, so the
 * failed flag is tested at the end, before the bytes are handed out. The Write functions chain the
 * steps: build, write the file, and only then enter it among the produced files.
 */
#include "zus/kedu/kedutext.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "bank/banks/bankaccounts.h"
#include "base/dates/clock.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/eerec.h"
#include "payroll/records/employment.h"
#include "platform/win/codepage.h"
#include "platform/win/fileupdate.h"
#include "platform/win/utf8.h"
#include "shell/web/producedfiles.h"

namespace dao = platform::dao;
namespace pw = platform::win;

// 5 March 2024 gives "05032024". The empty text of a missing date becomes blanks once a field pads
// it, so the line keeps its place.
std::string FormatKeduDate(PackedDate date) {
  if (date == 0) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%04d", PackedDay(date), PackedMonth(date), PackedYear(date));
  return text;
}

namespace {

// The lines of one file; the first value longer than its field (and not one
// the layout cuts) stops it.
class KeduText {
 public:
  // The name serves the refusal message alone; nothing is opened here.
  explicit KeduText(std::string fileName) : fileName_(std::move(fileName)) {}

  // Takes the bytes as they are, with no conversion, padding or width check. Use it for tags and
  // for ASCII literals that already have the field's exact width.
  void Line(const std::string& bytes) { lines_.push_back(bytes); }
  void Tag(const std::string& name) { Line("<" + name + ">"); }
  void End(const std::string& name) { Line("</" + name + ">"); }
  // A field of the width: the value converted to ISO-8859-2, cut to the width
  // when the layout cuts it, else refused when longer.
  void Left(const std::string& utf8, std::size_t width, bool cut = false) { Field(utf8, width, cut, false); }
  void Right(const std::string& utf8, std::size_t width) { Field(utf8, width, false, true); }
  void Blank(std::size_t width) { Line(std::string(width, ' ')); }

  bool failed() const { return failed_; }
  // The file, CR LF between lines and "</KEDU>" without a line end.
  std::string Bytes() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      out += lines_[i];
      if (i + 1 < lines_.size()) out += "\r\n";
    }
    return out;
  }

 private:
  // The width counts characters, not UTF-8 bytes, and is tested before the conversion; ISO-8859-2
  // then has one byte a character, so the padding comes out right. "Łódź" is 7 bytes in UTF-8 but
  // 4 characters: in a field of 5 it becomes 4 bytes and one space, the space first when
  // right-aligned.
  void Field(const std::string& utf8, std::size_t width, bool cut, bool right) {
    std::string value = utf8;
    if (pw::Utf8Length(value) > width) {
      if (!cut) {
        // No line is added for a refused value, so the text is now one line short and must not be
        // used; the builders check failed() for this.
        Refuse(value, width);
        return;
      }
      value = std::string(pw::Utf8Prefix(value, width));
    }
    std::string bytes = pw::FromUtf8(value, pw::CodePage::Iso8859_2);
    const std::string pad(width - bytes.size(), ' ');
    Line(right ? pad + bytes : bytes + pad);
  }
  void Refuse(const std::string& value, std::size_t width) {
    // One message a file: later values that do not fit are passed over in silence.
    if (failed_) return;
    failed_ = true;
    char text[512];
    std::snprintf(text, sizeof text, "Nie można utworzyć pliku %s, bo wartość \"%s\" jest dłuższa niż %d znaków",
                  fileName_.c_str(), value.c_str(), static_cast<int>(width));
    MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  }

  std::string fileName_;
  std::vector<std::string> lines_;
  bool failed_ = false;
};

// Opens the elements KEDU, ZUS..DP and ZUS.. that Footer closes in reverse, so both must be given
// the same symbol. With "ZUA" they are ZUSZUA.DP and, inside it, ZUSZUA.
void Header(KeduText& t, const std::string& sym) {
  t.Line("<!DOCTYPE KEDU PUBLIC '-//ZUS//DTD KEDU 1.3//PL'[");
  t.Line("<!ENTITY wersja '001.300' >");
  t.Line("<!ENTITY strona.kodowa 'ISO 8859-2' >]>");
  t.Tag("KEDU");
  t.Tag("naglowek.KEDU");
  t.Blank(139);
  t.End("naglowek.KEDU");
  t.Tag("ZUS" + sym + ".DP");
  t.Tag("naglowek.DP");
  t.Blank(245);
  t.End("naglowek.DP");
  t.Tag("ZUS" + sym);
}

void Footer(KeduText& t, const std::string& sym) {
  t.End("ZUS" + sym);
  t.Tag("stopka.DP");
  t.End("stopka.DP");
  t.End("ZUS" + sym + ".DP");
  t.Tag("stopka.KEDU");
  t.End("stopka.KEDU");
  t.End("KEDU");
}

// The firm and, for a natural person's firm, its sole owner; false after a
// database error (shown) or without the firm.
struct Payer {
  FirmRecord firm;
  OwnerRecord owner;
  bool natural = false;
  std::string nip;
};

// A false answer from GetOwnerShareInFirm has two meanings, told apart by failed: an error ends
// the load, while no sole owner leaves the payer as not natural and still succeeds. A legal person
// is settled before owners are looked up. For a natural person the owner's NIP replaces the
// firm's.
bool LoadPayer(std::int32_t firmId, Payer& p) {
  if (!p.firm.Load(firmId)) return false;
  p.nip = DigitsOnly(p.firm.Nip());
  if (p.firm.HasFlag(firmflag::kLegalPerson)) return true;
  bool failed = false;
  std::int32_t ownerId = 0;
  if (GetOwnerShareInFirm(firmId, nullptr, &ownerId, &failed)) {
    if (!p.owner.Load(ownerId)) return false;
    p.natural = true;
    p.nip = DigitsOnly(p.owner.Nip());
  } else if (failed) {
    return false;
  }
  return true;
}

// The employee's registration calls this for both kinds of payer. The personal fields are then
// blank for a payer who is not a natural person, but their lines are still written, as a field is
// known by its position.
void Dipl(KeduText& t, const Payer& p) {
  t.Tag("DIPL");
  t.Left(p.nip, 10);
  t.Left(p.firm.Regon(), 14);
  t.Left(p.natural ? p.owner.Pesel() : "", 11);
  t.Right("", 10);
  t.Left(p.firm.ShortName(), 31, true);
  t.Left(p.natural ? p.owner.Surname() : "", 31);
  t.Left(p.natural ? p.owner.FirstName() : "", 22);
  t.Right(p.natural ? FormatKeduDate(p.owner.BirthDate()) : "", 8);
  t.Right("", 34);
  t.End("DIPL");
}

// The nine fields of an address; town and telephone are cut.
template <class Record>
void Address(KeduText& t, const std::string& tag, const Record& r, const std::string& postalCode) {
  // The postal code comes as an argument because the firm keeps it in a data member and the owner
  // behind a method; the other values are read by the same names from both.
  t.Tag(tag);
  t.Left(DigitsOnly(postalCode), 5);
  t.Left(r.Town(), 26, true);
  t.Left(r.Commune(), 26);
  t.Left(r.Street(), 30);
  t.Left(r.HouseNumber(), 7);
  t.Left(r.FlatNumber(), 7);
  t.Left(r.Phone(), 12, true);
  t.Left(r.Fax(), 12);
  t.Right("", 30);
  t.End(tag);
}

// The whole content is one blank line of the given width, not a line for each field inside.
void EmptyElement(KeduText& t, const std::string& tag, std::size_t width) {
  t.Tag(tag);
  t.Right("", width);
  t.End(tag);
}

bool Produce(const std::string& path, const std::string& bytes) {
  if (pw::WriteFileReplacing(path, bytes)) return true;
  // The write may fail with errno at 0, which would read as no error; EIO stands in for it.
  ShowFileException(FileError::FromErrno(errno ? errno : EIO, path));
  return false;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Loads the payer as the build does, so the symbol and the file's content follow the same rule.
bool PayerKeduSymbol(std::int32_t firmId, std::string& symbol) {
  Payer p;
  if (!LoadPayer(firmId, p)) return false;
  symbol = p.natural ? "ZFA" : "ZPA";
  return true;
}

bool BuildPayerKeduText(std::int32_t firmId, PackedDate today, const std::string& fileName, std::string& bytes) {
  Payer p;
  if (!LoadPayer(firmId, p)) return false;
  std::string account;
  try {
    // The firm's database is held just long enough to copy the account out; the text is built
    // after the reference is gone.
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    account = GetFirmHomeAccount(*ref.GetDatabase());
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  const FirmRecord& f = p.firm;
  const std::string sym = p.natural ? "ZFA" : "ZPA";
  KeduText t(fileName);
  Header(t, sym);
  t.Tag("DOZPF");
  t.Line("X");
  t.Right("", 15);
  t.End("DOZPF");
  if (p.natural) {
    Dipl(t, p);
    t.Tag("DEPL");
    t.Left(p.owner.SecondName(), 22);
    t.Left(p.owner.BirthPlace(), 26);
    t.Left("POLSKIE", 22);
    t.End("DEPL");
    t.Tag("PPDB");
    t.Line("11");
    t.Left(f.RegNumber(), 15);
    t.Left(f.RegAuthority(), 72);
    t.Right(FormatKeduDate(f.RegDate()), 8);
    t.Right("", 8);
    t.End("PPDB");
  } else {
    t.Tag("DAIP");
    t.Left(p.nip, 10);
    t.Left(f.Regon(), 14);
    t.Left(f.ShortName(), 31, true);
    t.Right("", 34);
    t.End("DAIP");
    t.Tag("DAPL");
    t.Left(f.fullName, 62);
    t.Right("", 33);
    // The mark depends on the register number alone. The date after it is written either way, and
    // once more behind the number.
    t.Line(f.RegNumber().empty() ? " " : "X");
    t.Right(FormatKeduDate(f.RegDate()), 8);
    t.Left(f.RegNumber(), 15);
    t.Left(f.RegAuthority(), 72);
    t.Right(FormatKeduDate(f.RegDate()), 8);
    t.Right("", 8);
    t.End("DAPL");
  }
  t.Tag("DORB");
  t.Left(account, 36, true);
  t.Line(" ");
  t.End("DORB");
  if (p.natural) {
    t.Tag("IDOP");
    t.Right("", 17);
    t.Right(FormatKeduDate(f.RegDate()), 8);
    t.Line(" ");
    t.End("IDOP");
  } else {
    EmptyElement(t, "IDO1", 18);
  }
  // The firm's address goes under ASPL for a natural person, whose own address then takes ASZP;
  // otherwise the firm's address itself is the ASZP.
  Address(t, p.natural ? "ASPL" : "ASZP", f, f.postalCode);
  if (p.natural) Address(t, "ASZP", p.owner, p.owner.PostalCode());
  EmptyElement(t, "ADKP", 146);
  EmptyElement(t, "DOBR", 89);
  t.Tag("OPL2");
  t.Right("", 6);
  t.Right(FormatKeduDate(today), 8);
  t.End("OPL2");
  Footer(t, sym);
  // bytes is assigned only past this test, so a failed build leaves the caller's string as it was.
  if (t.failed()) return false;
  bytes = t.Bytes();
  return true;
}

bool BuildZuaKeduText(std::int32_t firmId, std::int32_t employeeId, PackedDate today, const std::string& fileName,
                      std::string& bytes, std::string* title) {
  Payer p;
  if (!LoadPayer(firmId, p)) return false;
  EeRec ee;
  EeParmsRec params;
  std::vector<EmploymentRec> employments;
  try {
    if (!ee.Load(firmId, employeeId)) return false;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // Only a negative result stops the build; zero and above go on with what params holds.
  if (params.LoadAt(firmId, employeeId, CMonth(PackedYear(today), PackedMonth(today))) < 0) return false;
  if (!EmploymentRec::LoadAt(firmId, employeeId, employments)) return false;
  std::string workTime;
  // Goes from the back of the list and stops at the first employment that has begun by today. One
  // starting later is skipped, and one with numerator 0 leaves the working time blank without
  // looking further back.
  for (auto it = employments.rbegin(); it != employments.rend(); ++it) {
    if (it->from_date > today) continue;
    if (it->fraction.numerator != 0) {
      char text[16];
      // Half time, 1/2, becomes "001002". A part above 999 makes the text longer than 6
      // characters, and the field then refuses it.
      std::snprintf(text, sizeof text, "%03d%03d", it->fraction.numerator, it->fraction.denominator);
      workTime = text;
    }
    break;
  }

  KeduText t(fileName);
  Header(t, "ZUA");
  t.Tag("DOZUA");
  t.Line("X");
  t.Right("", 16);
  t.End("DOZUA");
  Dipl(t, p);
  t.Tag("DAU");
  t.Left(ee.PESEL, 11);
  t.Left(DigitsOnly(ee.NIP), 10);
  // An identity card wins over a passport when both are filled. The kind and the number are chosen
  // by the same two flags, so they cannot disagree; with neither, both fields are blank.
  const bool card = !ee.dow_osob_nr.empty();
  const bool passport = !card && !ee.passport.empty();
  t.Line(card ? "1" : passport ? "2" : " ");
  t.Left(card ? ee.dow_osob_nr : passport ? ee.passport : "", 9);
  t.Left(ee.nazwisko, 31);
  t.Left(ee.imie1, 22);
  t.Right(FormatKeduDate(ee.data_urodz), 8);
  t.Right("", 34);
  t.End("DAU");
  t.Tag("DEOZ");
  t.Left(ee.imie2, 22);
  t.Left(ee.nazwisko_rod, 31);
  t.Left(ee.obywatelstwo, 22);
  t.Line(ee.male ? "M" : "K");
  t.Line("  ");
  t.End("DEOZ");
  t.Tag("TYUB");
  t.Left(params.tytul_ub, 6);
  t.Right("", 16);
  t.End("TYUB");
  t.Tag("DOWP");
  t.Right(workTime, 6);
  t.Right("", 8);
  t.Line("XXXX");
  t.End("DOWP");
  EmptyElement(t, "DOOU", 8);
  EmptyElement(t, "DOBU", 27);
  EmptyElement(t, "DODU", 17);
  EmptyElement(t, "IODZ", 77);
  t.Tag("DOKC");
  t.Left(ee.oddzial_NFZ, 3);
  t.Left("", 31);
  t.End("DOKC");
  // Written out here rather than through Address, whose cut telephone and trailing blank field
  // this element does not have.
  t.Tag("AZMO");
  t.Left(DigitsOnly(ee.kod_poczt), 5);
  t.Left(ee.miejscowosc, 26, true);
  t.Left(ee.gmina, 26);
  t.Left(ee.ulica, 30);
  t.Left(ee.nr_domu, 7);
  t.Left(ee.nr_lokalu, 7);
  t.Left(ee.tel, 12);
  t.Left(ee.fax, 12);
  t.End("AZMO");
  EmptyElement(t, "ADZA", 125);
  EmptyElement(t, "ADKB", 134);
  t.Tag("OPL1");
  t.Right(FormatKeduDate(today), 8);
  t.End("OPL1");
  Footer(t, "ZUA");
  if (t.failed()) return false;
  bytes = t.Bytes();
  // The title is set only on success, and a caller that does not need it passes null.
  if (title) *title = "ZUS ZUA " + ee.imie1 + " " + ee.nazwisko;
  return true;
}

bool WritePayerKeduText(std::int32_t firmId, const std::string& path) {
  std::string symbol, bytes;
  if (!PayerKeduSymbol(firmId, symbol)) return false;
  // The order of the two calls matters: Produce runs only on a complete text, so a refused value
  // leaves an earlier file at the path untouched.
  if (!BuildPayerKeduText(firmId, GetToday().ToPacked(), BaseName(path), bytes) || !Produce(path, bytes))
    return false;
  AddProducedFile(0, firmId, path, "ZUS " + symbol, symbol);
  return true;
}

bool WriteZuaKeduText(std::int32_t firmId, std::int32_t employeeId, const std::string& path) {
  std::string bytes, title;
  if (!BuildZuaKeduText(firmId, employeeId, GetToday().ToPacked(), BaseName(path), bytes, &title) ||
      !Produce(path, bytes))
    return false;
  // Reached only with the file on disk, so the list gets no entry for a file that was not written.
  AddProducedFile(0, firmId, path, title, "ZUA");
  return true;
}
