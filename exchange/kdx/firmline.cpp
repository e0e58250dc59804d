/*
 * Converts a firm between its line in frm.tsv and a FirmLine, in both directions from one table.
 * ReadFirmLine and WriteFirmLine walk kColumns in the same order and switch on each entry's field:
 * Block entries go to an offset in the busidata block, FlagBit entries to one bit of the record's
 * flags, and the others to a member or accessor of their own. A new kind of field therefore needs
 * a case in both switches. Secrets pass through separate conversions, since the archive and the
 * database may hold them in different forms.
 */
#include "exchange/kdx/firmline.h"

#include "exchange/kdx/secrets.h"

namespace kdx {

namespace {

using K = ColumnKind;
using F = FirmField;
namespace fb = firmblock;
namespace ab = addressblock;

// These helpers fill FirmLineColumn by position: field, kind, width, offset, size, mask. For a
// text the width is both the limit in reading the field and the room it has in the block, so it
// must not exceed the space at that offset.
constexpr FirmLineColumn Text(std::size_t offset, int width) {
  return {F::Block, K::Text, width, offset, 0, 0};
}
constexpr FirmLineColumn Date(std::size_t offset) { return {F::Block, K::Date, 0, offset, 4, 0}; }
// The size picks the reader's call and the number of bytes in the block. Only integers are handled
// by it; the other kinds have their type fixed in the two switches.
constexpr FirmLineColumn Int(std::size_t offset, int size) {
  return {F::Block, K::Integer, 0, offset, size, 0};
}
// A flag with a whole byte of the block to itself, kept as 0 or 1.
constexpr FirmLineColumn Flag(std::size_t offset) { return {F::Block, K::Flag, 0, offset, 1, 0}; }
// A flag sharing a word with others: it is reached by its mask through SetFlag and HasFlag, and
// its offset is not used.
constexpr FirmLineColumn Bit(std::uint32_t mask) { return {F::FlagBit, K::Flag, 0, 0, 0, mask}; }
// The offset stays 0 and must not be used: the case for the field knows where the value lives.
constexpr FirmLineColumn Own(F field, K kind, int width = 0) {
  return {field, kind, width, 0, 0, 0};
}

// An entry's position is its field number in the file, so one inserted in the middle would shift
// all later fields and misread existing archives. The masks do not run in numeric order: field 66
// is 0x8000 and field 67 is 0x80. Entry 73 names an offset, yet the password goes through the
// record's own accessors.
constexpr FirmLineColumn kColumns[kFirmLineFields] = {
    Own(F::Key, K::Number),                                   // 0
    Text(fb::kAlias, 30),                                     // 1
    Own(F::FullName, K::Text, 255),                           // 2: the column holds 255
    Text(fb::kShortName, 60),                                 // 3
    Text(fb::kNip, 15),                                       // 4
    Text(fb::kRegon, 9),                                      // 5
    Text(fb::kCountryCode, 2),                                // 6
    Text(ab::kCountry, 24),                                   // 7
    Text(ab::kVoivodeship, 24),                               // 8
    Text(ab::kDistrict, 24),                                  // 9
    Text(ab::kCommune, 24),                                   // 10
    Text(ab::kTown, 30),                                      // 11
    Text(ab::kStreet, 30),                                    // 12
    Text(ab::kHouse, 7),                                      // 13
    Text(ab::kFlat, 4),                                       // 14
    Own(F::PostalCode, K::Text, 9),                           // 15
    Text(ab::kPostOffice, 30),                                // 16
    Text(ab::kPostBox, 5),                                    // 17
    Text(ab::kPhone, 20),                                     // 18
    Text(ab::kFax, 12),                                       // 19
    Own(F::Email, K::Text, 254),                              // 20
    Text(fb::kTaxOffice, 40),                                 // 21
    Text(fb::kRegAuthority, 60),                              // 22
    Text(fb::kRegName, 60),                                   // 23
    Date(fb::kRegDate),                                       // 24
    Text(fb::kRegNumber, 11),                                 // 25
    Text(fb::kBusinessKind, 50),                              // 26
    Text(fb::kBusinessPlace, 30),                             // 27
    Date(fb::kStartDate),                                     // 28
    Date(fb::kEndDate),                                       // 29
    Text(fb::kNumberFormat, 15),                              // 30
    Int(fb::kAccountSet, 4),                                  // 31
    Date(fb::kStocktakingDate),                               // 32
    {F::Block, K::Amount, 0, fb::kStocktakingTax, 8, 0},      // 33
    Text(fb::kDescr1, 40),                                    // 34
    Int(fb::kDaysDue, 2),                                     // 35
    Text(fb::kInvoiceTitle, 40),                              // 36
    Text(fb::kBillTitle, 40),                                 // 37
    Text(fb::kCorrectionTitle, 40),                           // 38
    Flag(fb::kPrintLogo),                                     // 39
    Int(fb::kLogoX, 2),                                       // 40
    Int(fb::kLogoY, 2),                                       // 41
    Int(fb::kLogoCx, 2),                                      // 42
    Int(fb::kLogoCy, 2),                                      // 43
    Own(F::JpgCx, K::Integer),                                // 44
    Own(F::JpgCy, K::Integer),                                // 45
    Int(fb::kTextOffset, 2),                                  // 46
    Flag(fb::kPrintSeller),                                   // 47
    Date(fb::kAccidentRateFrom),                              // 48
    Int(fb::kAccidentRate, 2),                                // 49
    Text(fb::kZusBranch, 30),                                 // 50
    Text(fb::kZusUnit, 9),                                    // 51
    Text(fb::kNkpEmployment, 10),                             // 52
    Text(fb::kNkpMandate, 10),                                // 53
    Text(fb::kEkd, 10),                                       // 54
    Text(fb::kZusAccount, 40),                                // 55
    Text(fb::kSignerFirstName, 15),                           // 56
    Text(fb::kSignerSurname, 30),                             // 57
    Bit(0x1),                                                 // 58
    Bit(0x8),                                                 // 59
    Bit(0x10),                                                // 60
    Bit(0x20),                                                // 61
    Bit(0x800),                                               // 62
    Bit(0x1000),                                              // 63
    Bit(0x2000),                                              // 64
    Bit(0x4000),                                              // 65
    Bit(0x8000),                                              // 66
    Bit(0x80),                                                // 67
    Bit(0x20000),                                             // 68
    Bit(0x40000),                                             // 69
    Bit(0x100000),                                            // 70
    Bit(0x200000),                                            // 71
    Int(fb::kCodeByte, 1),                                    // 72
    {F::PdfPassword, K::Sealed, 32, fb::kPdfPassword, 0, 0},  // 73
    Int(fb::kMarking, 1),                                     // 74
    Own(F::PpkDate, K::Date),                                 // 75
    Own(F::PpkFund, K::Integer),                              // 76
    Own(F::ZusShortName, K::Text, 31),                        // 77
    Bit(0x400000),                                            // 78
    Own(F::Demo1, K::Flag),                                   // 79
    Own(F::Demo2, K::Flag),                                   // 80
    Own(F::Token1, K::Sealed),                                // 81
    Own(F::Token2, K::Sealed),                                // 82
    Own(F::Interval, K::Integer),                             // 83
    Own(F::Demo2Pdf, K::Flag),                                // 84
    Own(F::CorrectiveBillTitle, K::Text, 40),                 // 85
};

// The casts choose how many bytes are written; a plain 32-bit value in a two-byte member would run
// over its neighbour. They also drop the higher bits, so 65535 and -1 leave the same two bytes.
void SetBlockInt(FirmRecord& r, const FirmLineColumn& c, std::int32_t v) {
  switch (c.size) {
    case 1:
      r.busidata[c.offset] = static_cast<std::uint8_t>(v);
      break;
    case 2:
      r.busidata.Set(c.offset, static_cast<std::int16_t>(v));
      break;
    default:
      r.busidata.Set(c.offset, v);
      break;
  }
}

// One byte comes back unsigned and two bytes signed: a stored -1 is exported as 255 from a
// one-byte member and as -1 from a two-byte one.
std::int32_t BlockInt(const FirmRecord& r, const FirmLineColumn& c) {
  switch (c.size) {
    case 1:
      return r.busidata[c.offset];
    case 2:
      return r.busidata.Get<std::int16_t>(c.offset);
    default:
      return r.busidata.Get<std::int32_t>(c.offset);
  }
}

// A token of the archive as the row is to keep it.
std::string TokenIn(const TsvFields& f, int i, bool sealed, std::uint32_t seed, bool& unreadable) {
  // At most 255 characters of the raw field are taken. A token that cannot be converted becomes an
  // empty text, so the row gets no token rather than the archive's form of it.
  const std::string stored =
      TokenFromArchive(std::string(f.Raw(i).substr(0, 255)), sealed, seed).value_or("");
  // The test opens the very text that the row will keep. Its result only sets the flag, which
  // ImportFirm logs; the text is returned either way.
  unreadable = OpenArchiveSecret(stored, true).unreadable;
  return stored;
}

}  // namespace

// Returned as a reference to the array, so callers keep its length in the type.
const FirmLineColumn (&FirmLineColumns())[kFirmLineFields] { return kColumns; }

// Fields are stored as they are read, so an UnreadField thrown midway leaves the output partly
// filled. ImportFirm then starts again from an empty FirmLine.
void ReadFirmLine(const TsvFields& f, bool archiveSealed, std::uint32_t sourceSeed, FirmLine& out) {
  out = FirmLine();
  FirmRecord& r = out.record;
  for (int i = 0; i < kFirmLineFields; ++i) {
    const FirmLineColumn& c = kColumns[i];
    switch (c.field) {
      case F::Key:
        // Taken as it stands, without a check; ImportFirm tests that it is a plain number before
        // making a path of it.
        out.key = std::string(f.Raw(i));
        break;
      case F::Block:
        // The last branch takes every kind not named before it, so a Block column of a new kind
        // needs a branch of its own or it is treated as an integer.
        if (c.kind == K::Text)
          r.busidata.SetText(c.offset, static_cast<std::size_t>(c.width), f.Text(i, c.width));
        else if (c.kind == K::Date)
          r.busidata.Set(c.offset, f.Date(i));
        else if (c.kind == K::Amount)
          r.busidata.Set(c.offset, f.Amount(i).GetRaw());
        else if (c.kind == K::Flag)
          r.busidata[c.offset] = f.Flag(i) ? 1 : 0;
        else
          SetBlockInt(r, c, c.size == 1 ? f.Byte(i) : c.size == 2 ? f.Short(i) : f.Int(i));
        break;
      case F::FlagBit:
        // Each call touches the bits of its own mask, so the flag columns may come in any order.
        r.SetFlag(c.mask, f.Flag(i));
        break;
      case F::Email:
        r.SetLongEmail(f.Text(i, c.width));
        break;
      case F::PdfPassword: {
        // The password is opened here and set in the record as plain text. A missing key does not
        // fail the line; it is noted for the caller to log.
        const SealedValue v = f.Sealed(i, archiveSealed);
        out.pdfPasswordUnreadable = v.unreadable;
        r.SetPdfPassword(v.plain);
        break;
      }
      case F::FullName:
        r.fullName = f.Text(i, c.width);
        break;
      case F::PostalCode:
        r.postalCode = f.Text(i, c.width);
        break;
      case F::JpgCx:
        // Kept beside the record, not in it: ImportFirm writes both picture sizes to the Firma row
        // itself.
        out.jpgCx = f.Int(i);
        break;
      case F::JpgCy:
        out.jpgCy = f.Int(i);
        break;
      case F::PpkDate:
        r.ppkDate = CDate(f.Date(i));
        break;
      case F::PpkFund:
        r.ppkFund = static_cast<std::int16_t>(f.Short(i));
        break;
      case F::ZusShortName:
        r.zusShortName = f.Text(i, c.width);
        break;
      case F::Demo1:
        r.demo1 = f.Flag(i) ? 1 : 0;
        break;
      case F::Demo2:
        r.demo2 = f.Flag(i) ? 1 : 0;
        break;
      case F::Token1:
        // Unlike the PDF password, a token stays in its stored form and is handed to WriteColumns
        // like that.
        out.storedToken1 = TokenIn(f, i, archiveSealed, sourceSeed, out.token1Unreadable);
        break;
      case F::Token2:
        out.storedToken2 = TokenIn(f, i, archiveSealed, sourceSeed, out.token2Unreadable);
        break;
      case F::Interval:
        r.intvl = static_cast<std::uint8_t>(f.Byte(i));
        break;
      case F::Demo2Pdf:
        r.demo2pdf = f.Flag(i) ? 1 : 0;
        break;
      case F::CorrectiveBillTitle: {
        const std::string title = f.Text(i, c.width);
        // An empty field takes the standard title, so a firm exported without one is exported with
        // it after an import.
        r.docNameRK = title.empty() ? "RACHUNEK KORYGUJĄCY" : title;
        break;
      }
    }
  }
  // Field 1 has put the alias in the block by now. Set after the loop, the flag cannot be cleared
  // by one of the bit columns.
  r.SetFlag(firmflag::kAliasInBlock, true);
}

// The line has no field numbers, only an order, so every case must add exactly one field, an empty
// one included. A case adding none would move all later values one field to the left.
TsvLine WriteFirmLine(const FirmLine& in, std::uint32_t databaseSeed) {
  const FirmRecord& r = in.record;
  TsvLine line;
  for (int i = 0; i < kFirmLineFields; ++i) {
    const FirmLineColumn& c = kColumns[i];
    switch (c.field) {
      case F::Key:
        line.Stored(in.key);
        break;
      case F::Block:
        if (c.kind == K::Text)
          line.Text(r.busidata.Text(c.offset, static_cast<std::size_t>(c.width)));
        else if (c.kind == K::Date)
          line.Date(r.busidata.Get<PackedDate>(c.offset));
        else if (c.kind == K::Amount)
          line.Amount(CAmount::FromRaw(r.busidata.Get<std::int64_t>(c.offset)));
        else if (c.kind == K::Flag)
          line.Flag(r.busidata[c.offset] != 0);
        else
          line.Integer(BlockInt(r, c));
        break;
      case F::FlagBit:
        line.Flag(r.HasFlag(c.mask));
        break;
      case F::Email:
        line.Text(r.Email());
        break;
      case F::PdfPassword:
        // Takes the plain password from the record and leaves the sealing to the line, the reverse
        // of the Sealed call in ReadFirmLine.
        line.Sealed(r.PdfPassword());
        break;
      case F::FullName:
        line.Text(r.fullName);
        break;
      case F::PostalCode:
        line.Text(r.postalCode);
        break;
      case F::JpgCx:
        line.Integer(in.jpgCx);
        break;
      case F::JpgCy:
        line.Integer(in.jpgCy);
        break;
      case F::PpkDate:
        line.Date(r.ppkDate.ToPacked());
        break;
      case F::PpkFund:
        line.Integer(r.ppkFund);
        break;
      case F::ZusShortName:
        line.Text(r.zusShortName);
        break;
      case F::Demo1:
        line.Flag(r.demo1 != 0);
        break;
      case F::Demo2:
        line.Flag(r.demo2 != 0);
        break;
      case F::Token1:
        // The seed is that of the database being exported, the one ReadFirmLine later needs as
        // sourceSeed. A token that cannot be converted leaves an empty field.
        line.Stored(TokenForArchive(in.storedToken1, databaseSeed).value_or(""));
        break;
      case F::Token2:
        line.Stored(TokenForArchive(in.storedToken2, databaseSeed).value_or(""));
        break;
      case F::Interval:
        line.Integer(r.intvl);
        break;
      case F::Demo2Pdf:
        line.Flag(r.demo2pdf != 0);
        break;
      case F::CorrectiveBillTitle:
        line.Text(r.docNameRK);
        break;
    }
  }
  return line;
}

}  // namespace kdx
