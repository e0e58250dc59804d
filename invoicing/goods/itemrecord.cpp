/*
 * Moves an item between the Item table and ItemRecord, and checks its code before saving. Load and
 * Save mirror each other column by column, including the description, which is kept in memory as
 * six lines and in the table as one text spread over three columns. SaveItemRecord wraps Save in
 * the add or edit cycle of the recordset; Save alone only fills a row already opened by AddNew or
 * Edit.
 */
#include "invoicing/goods/itemrecord.h"

#include <string>
#include <vector>

#include "bank/currency/conversions.h"
#include "base/msgbox/msgbox.h"
#include "base/text/lines.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "invoicing/goods/barcodes.h"

namespace dao = platform::dao;

namespace {

// Counts code points and not bytes, so a Polish letter of two UTF-8 bytes is one character and is
// never cut in half.
std::string FirstChars(std::string_view text, std::size_t n) {
  const std::u32string chars = ToCodePoints(text);
  return FromCodePoints(std::u32string_view(chars).substr(0, n));
}

// For optional texts, as opposed to SetFieldString, which Save uses for the code, the currency and
// the description.
void SetItemText(dao::CdbRecordset& rs, std::string_view name, std::string_view text) {
  rs.SetField(name, TextToVariantOrNull(text));
}

}  // namespace

ItemDescription SplitDescription(std::string_view text) {
  ItemDescription lines;
  const std::vector<std::string> all = TextLines(text);
  // Lines missing from the text stay empty strings.
  for (std::size_t i = 0; i < all.size() && i < lines.size(); ++i) lines[i] = FirstChars(all[i], 41);
  return lines;
}

std::string JoinDescription(const ItemDescription& lines) {
  // Stays -1 when no line is filled, which makes the loop below add nothing. Lines "a", "", "b"
  // and three empty ones give "a", an empty line and "b".
  int last = -1;
  for (int i = 0; i < 6; ++i)
    if (!lines[static_cast<std::size_t>(i)].empty()) last = i;
  std::string out;
  for (int i = 0; i <= last; ++i) {
    if (i) out += '\n';
    out += lines[static_cast<std::size_t>(i)];
  }
  return out;
}

bool DescrLinesDiffer(const ItemDescription& a, const ItemDescription& b) { return a != b; }

int DescrLineCount(const ItemDescription& lines) {
  int count = 1;
  for (int i = 0; i < 6; ++i)
    if (!lines[static_cast<std::size_t>(i)].empty()) count = i + 1;
  return count;
}

void ItemRecord::Load(dao::CdbRecordset& rs) {
  ReadFieldString(rs, "Code", &code);
  std::uint8_t b = 0;
  ReadFieldBool(rs, "Goods", &b);
  stock = b != 0;
  ReadFieldString(rs, "SWW", &symbol);
  ReadFieldString(rs, "Unit", &unit);
  ReadFieldAsShort(rs, "TaxID", &rateCode);
  ReadFieldDouble(rs, "Qty", &quantity);
  ReadFieldDouble(rs, "MinQty", &minimum);
  ReadFieldDouble(rs, "MaxQty", &maximum);
  ReadFieldDouble(rs, "spare2", &reserved);
  ReadFieldString(rs, "Account", &account);
  ReadFieldByte(rs, "GTU", &gtu);
  ReadFieldString(rs, "cy_code", &currency);
  // Price code compares the currency with "PLN", so an empty column must not stay empty.
  if (currency.empty()) currency = "PLN";
  ReadFieldByte(rs, "zw_typ", &exemptKind);
  ReadFieldString(rs, "zw_basis", &exemptBasis);
  ReadFieldBool(rs, "art100", &b);
  art100 = b != 0;
  ReadFieldBool(rs, "appx15", &b);
  annex15 = b != 0;
  ReadFieldAsShort(rs, "spare3", &grossFlags);
  GetAmountField(rs, "Price0", prices[0]);
  GetAmountField(rs, "Price1", prices[1]);
  GetAmountField(rs, "Price2", prices[2]);
  GetAmountField(rs, "BasePrice", basePrice);
  std::string d1, d2, d3;
  ReadFieldString(rs, "Descr", &d1);
  ReadFieldString(rs, "Descr2", &d2);
  ReadFieldString(rs, "Descr3", &d3);
  // Joined without a separator: Save cuts the text by length alone, possibly in the middle of a
  // line, and the line breaks are part of the text.
  description = SplitDescription(d1 + d2 + d3);
}

void ItemRecord::Save(dao::CdbRecordset& rs) const {
  SetFieldString(rs, "Code", code);
  WriteFieldBool(rs, "Goods", stock);
  SetItemText(rs, "SWW", symbol);
  SetItemText(rs, "Unit", unit);
  SetFieldInt16(rs, "TaxID", rateCode);
  SetFieldDouble(rs, "Qty", quantity);
  SetFieldDouble(rs, "MinQty", minimum);
  SetFieldDouble(rs, "MaxQty", maximum);
  SetFieldDouble(rs, "spare2", reserved);
  SetItemText(rs, "Account", account);
  SetFieldByte(rs, "GTU", gtu);
  SetFieldString(rs, "cy_code", currency);
  if (rateCode == 3) {
    SetFieldByte(rs, "zw_typ", exemptKind);
    SetItemText(rs, "zw_basis", exemptBasis);
  } else {
    // Written as null rather than skipped, so that an edited row loses the exemption it had under
    // its former rate code.
    rs.SetField("zw_typ", dao::Variant::Null());
    rs.SetField("zw_basis", dao::Variant::Null());
  }
  WriteFieldBool(rs, "art100", rateCode == 9 && art100);
  WriteFieldBool(rs, "appx15", annex15);
  const char* priceFields[3] = {"Price0", "Price1", "Price2"};
  for (int i = 0; i < 3; ++i) WriteFieldAmount(rs, priceFields[i], &prices[i]);
  WriteFieldAmount(rs, "BasePrice", &basePrice);
  // Only the four price bits are kept, whatever else the field held or an import brought.
  SetFieldInt16(rs, "spare3", static_cast<std::int16_t>(grossFlags & 0x0F));
  // Cut by characters, not bytes. Six lines of 41 characters with five line breaks make 251, so a
  // description from SplitDescription fits in Descr alone.
  const std::u32string chars = ToCodePoints(JoinDescription(description));
  const std::u32string_view all = std::u32string_view(chars).substr(0, 512);
  SetFieldString(rs, "Descr", FromCodePoints(all.substr(0, 255)));
  // Written even when empty: text left from a longer description would be appended to the new one
  // by Load.
  SetFieldString(rs, "Descr2", all.size() > 255 ? FromCodePoints(all.substr(255, 255)) : std::string());
  SetFieldString(rs, "Descr3", all.size() > 510 ? FromCodePoints(all.substr(510, 2)) : std::string());
}

std::vector<ItemFinding> ItemCodeFindings(const ItemRecord& item) {
  std::vector<ItemFinding> out;
  const unsigned question = MB_YESNO | MB_ICONSTOP;
  // Nothing else can be said about an empty code, so the other checks are skipped.
  if (item.code.empty()) {
    out.push_back({MB_OK | MB_ICONEXCLAMATION, "Trzeba podać kod towaru", 0, 1});
    return out;
  }
  const std::string kind = FailedBarcodeKind(item.code);
  if (!kind.empty())
    out.push_back({question,
                   "Kod towaru wygląda na " + kind + ", ale nie zgadza się cyfra kontrolna. Poprawiamy?", IDNO, 1});
  // The loose check admits 6 to 14 digits, so a 13-digit code passes, while 15 digits or 11
  // characters with a letter are refused. Length is counted in characters.
  if (!IsBarcodeLike(item.code, false) && ToCodePoints(item.code).size() > 10) {
    out.push_back(
        {MB_OK | MB_ICONEXCLAMATION, "Tylko kody złożone z samych cyfr mogą mieć więcej niż 10 znaków", 0, 1});
    return out;
  }
  return out;
}

bool SaveItemRecord(dao::CdbRecordset& rs, const ItemRecord& item, bool isNew) {
  try {
    // An edit changes the row the recordset stands on, so the caller must have positioned it.
    if (isNew)
      rs.AddNew();
    else
      rs.Edit();
    item.Save(rs);
    rs.Update();
    return true;
  } catch (const dao::CdbException& e) {
    // Leaves the recordset usable for another try. The mode is tested because AddNew or Edit may
    // itself have failed, with no change pending.
    if (rs.GetEditMode() != 0) rs.CancelUpdate();
    if (e.Number() == dao::err::kDuplicateKey)
      MsgBox("Jest już towar o takim kodzie", MB_OK | MB_ICONEXCLAMATION);
    else
      ShowDaoError(e);
    return false;
  }
}
