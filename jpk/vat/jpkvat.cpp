// The JPK_VAT writer: the header, the sales side and the hand-over; the
// purchase side is in jpkvatpurchases.cpp.
#include "jpk/vat/jpkvat.h"

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/validators/email.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmlstream.h"
#include "database/pool/dbhelpers.h"
#include "documents/record/damageddoc.h"
#include "documents/record/docrecord.h"
#include "documents/sums/registrationpart.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "jpk/common/jpkfirm.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/common/jpkseams.h"
#include "jpk/vat/jpkvatrun.h"

namespace dao = platform::dao;

namespace {

// Checks the firm and the period, then streams one XML document into a temporary file: the header
// and firm data, the sales rows with their totals, then the purchase rows. Run drives it all and
// settles variant_, which picks the layout used by the row builders. The sales passes share the
// row counter, due_ and groups_; they must run in the fixed order, because ReceiptCorrection takes
// back what the two passes before it collected and the control totals come after the last row. A
// pass returns false when it has refused with a message, and true with cancelled_ set when the
// user stopped it. A finished file goes to the caller through out, or to SaveAndSendJpk.
const JpkVatVariant kVariants[3] = {
    {"JPK_VAT (1)", "1-0", "1", "http://jpk.mf.gov.pl/wzor/2016/03/09/03094/", "1", 10, 23, 36, 38,
     42, 48, 0},
    {"JPK_VAT (2)", "1-0", "2", "http://jpk.mf.gov.pl/wzor/2016/10/26/10261/", "1", 10, 23, 36, 39,
     43, 49, 50},
    {"JPK_VAT (3)", "1-1", "3", "http://jpk.mf.gov.pl/wzor/2017/11/13/1113/", "0", 10, 23, 36, 39,
     43, 49, 50},
};

// Bound to the etd prefix on Podmiot1, in variants 0 and 1 only.
constexpr const char* kEtd = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";

}  // namespace

// The index isn't checked here. Run brings variant_ into 0 to 2 before it uses the table.
const JpkVatVariant& JpkVatVariantOf(int variant) { return kVariants[variant]; }

// Ignores its arguments, so a new file gets variant 2 whatever its month.
int JpkVatVariantFor(int, int) { return 2; }

// Opens the row and leaves it open: the caller adds its K amounts and then calls End. The variants
// differ in the names and the order of the elements, not just in their number, so a new field has
// to be placed in both branches.
void JpkVatRun::StartSalesRow(PackedDate issue, const std::string& name, const std::string& address,
                              const std::string& party, const std::string& number, PackedDate sale) {
  XmlStreamWriter& w = *w_;
  w.Start("SprzedazWiersz");
  if (variant_ <= 1) w.Attribute("typ", "G");
  w.Leaf("LpSprzedazy", std::to_string(++salesRows_));
  // The sale date is written only when it adds something. A sale on the day of issue leaves it
  // out, and so do the summary rows, which pass 0.
  const bool withSale = sale && sale != issue;
  if (variant_ == 0) {
    if (withSale) w.Leaf("DataSprzedazy", FormatXmlDate(sale));
    w.Leaf("DataWystawienia", FormatXmlDate(issue));
    w.Leaf("NrDokumentu", number);
    w.Leaf("NazwaNabywcy", name);
    w.Leaf("AdresNabywcy", address);
  } else {
    w.Leaf("NrKontrahenta", JpkPartyId(party));
    w.Leaf("NazwaKontrahenta", name);
    w.Leaf("AdresKontrahenta", address);
    w.Leaf("DowodSprzedazy", number);
    w.Leaf("DataWystawienia", FormatXmlDate(issue));
    if (withSale) w.Leaf("DataSprzedazy", FormatXmlDate(sale));
  }
}

// The purchase twin of StartSalesRow, also left open for the caller. Variant 0 doesn't write the
// invoice date, which is why CheckPurchaseDoc lets it be missing there. A receipt date of 0 writes
// no element.
void JpkVatRun::StartPurchaseRow(PackedDate invoice, const std::string& name,
                                 const std::string& address, const std::string& party,
                                 const std::string& number, PackedDate receipt) {
  XmlStreamWriter& w = *w_;
  w.Start("ZakupWiersz");
  if (variant_ <= 1) w.Attribute("typ", "G");
  w.Leaf("LpZakupu", std::to_string(++purchaseRows_));
  if (variant_ == 0) {
    w.Leaf("NazwaWystawcy", name);
    w.Leaf("AdresWystawcy", address);
    w.Leaf("NrIdWystawcy", JpkPartyId(party));
    w.Leaf("NrFaktury", number);
    if (receipt) w.Leaf("DataWplywuFaktury", FormatXmlDate(receipt));
  } else {
    w.Leaf("NrDostawcy", JpkPartyId(party));
    w.Leaf("NazwaDostawcy", name);
    w.Leaf("AdresDostawcy", address);
    w.Leaf("DowodZakupu", number);
    w.Leaf("DataZakupu", FormatXmlDate(invoice));
    if (receipt) w.Leaf("DataWplywu", FormatXmlDate(receipt));
  }
}

// Net and tax pairs are passed with force true, so that both halves are treated alike; most lone
// amounts leave it false.
void JpkVatRun::K(int number, CAmount amount, bool force) {
  w_->Amount(KFieldName(number), amount, 2, force);
}

// Returns true when the run must stop and false when the row can be written. It may change doc, so
// it has to be called before StartSalesRow reads the name, address, number and tax number from it.
bool JpkVatRun::CheckSalesDoc(DocRecord& doc) {
  const std::string date = FormatPackedDate(doc.DocDate);
  const std::string number = TrimBlanks(doc.GetNumber());
  if (!doc.InvDate) {
    MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo brak daty wystawienia dokumentu sprzedaży nr "
                     "\"%s\" z dnia %s",
                     doc.GetNumber().c_str(), date.c_str()));
    return true;
  }
  // Variant 0 insists only on the document number. Missing buyer data is neither asked about nor
  // replaced there.
  if (variant_ == 0) {
    if (number.empty()) {
      MsgBox(JpkFormat("Nie można utworzyć pliku JPK, bo brak numeru dokumentu sprzedaży z dnia %s",
                       date.c_str()));
      return true;
    }
    return false;
  }
  const bool noName = TrimBlanks(doc.GetContractorName()).empty();
  const bool noAddress = TrimBlanks(doc.GetContractorAddress()).empty();
  const bool noNip = TrimBlanks(doc.GetContractorVatId()).empty();
  // The list is built from its end to its front, and count tells ListSeparator how many items
  // already follow. With the address and the tax number missing, "NIP" is set first and count
  // becomes 1, then "adresu" and the separator for 1 go in front of it.
  std::string list;
  int count = 0;
  if (noNip) {
    list = "NIP";
    ++count;
  }
  if (noAddress) {
    list = "adresu" + ListSeparator(count) + list;
    ++count;
  }
  if (noName) {
    list = "nazwy" + ListSeparator(count) + list;
    ++count;
  }
  if (!list.empty()) list += " nabywcy";
  if (!number.empty() && list.empty()) return false;
  std::string text = list;
  if (!number.empty()) {
    text += " w dokumencie sprzedaży nr " + number;
  } else {
    if (!list.empty()) text += " oraz ";
    text += "numeru dokumentu sprzedaży";
  }
  text += " z dnia " + date;
  // A rebuild must not ask, so it goes straight to the replacements. Otherwise a refusal stops the
  // whole run, not just this document.
  if (!rebuild_ && !doNotAsk_) {
    const JpkMsgBoxAnswer a = JpkMsgBox(
        "Brak " + text +
            ".\nCzy mimo to kontynuować tworzenie JPK_VAT wpisując do niego \"brak\" zamiast "
            "brakujących danych ww. dokumentu?",
        "Tak samo, ale już bez pytania, uzupełnij inne dokumenty sprzedaży bez NIP");
    if (a.button != IDOK) return true;
    // Kept for the rest of the run, so the ticked box also covers the documents met later in
    // OtherTransactions.
    doNotAsk_ = a.checked;
  }
  if (noNip) doc.SetContractorNip("brak");
  if (number.empty()) doc.SetNumber("brak");
  if (noName) doc.SetContractorName("brak");
  if (noAddress) doc.SetContractorAddress("brak");
  return false;
}

// Each index of s is an offset from firstSales: were that 10, s[0] would go to position 10 and the
// pair s[5], s[6] to 15 and 16. Slot 13 isn't written here, as it belongs to the special block.
// With negate the same layout serves the row that takes amounts back.
void JpkVatRun::SalesPositions(const Sums14& s, bool negate) {
  const int f = v().firstSales;
  auto val = [&](int i) { return negate ? -s[static_cast<std::size_t>(i)] : s[static_cast<std::size_t>(i)]; };
  for (int i = 0; i <= 4; ++i) K(f + i, val(i), false);
  for (int i = 5; i <= 9; i += 2) {
    // Net and tax go out together or not at all: one nonzero half is enough to write both.
    if (val(i).IsZero() && val(i + 1).IsZero()) continue;
    K(f + i, val(i), true);
    K(f + i + 1, val(i + 1), true);
  }
  K(f + 11, val(11), false);
  K(f + 12, val(12), false);
}

// Writes one row per document and registration date. It relies on the Reg order of SR, which must
// keep the lines with the same RegDate, DocOrd and DocID next to each other.
bool JpkVatRun::SalesRegister() {
  progress_->SetText("Przetwarzanie rejestru dostaw...");
  sr_.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(from_))});
  DocRecord doc;
  while (!sr_.GetEOF()) {
    const auto regDate = static_cast<PackedDate>(sr_.FieldValue("RegDate").lVal());
    if (regDate > to_) break;
    const std::int32_t ord = sr_.FieldValue("DocOrd").lVal();
    const std::int32_t id =
        DocumentKey(*ref_.GetDatabase(), sr_, sr_.FieldIndex("DocID"), "SR", "DocID");
    CAmount sum;
    // Adds up the adjacent lines of one document: 100.00 and 23.00 under the same key give one row
    // for 123.00. This loop also moves the recordset on, so the outer loop has no MoveNext of its
    // own.
    while (!sr_.GetEOF() && static_cast<PackedDate>(sr_.FieldValue("RegDate").lVal()) == regDate &&
           sr_.FieldValue("DocOrd").lVal() == ord && sr_.FieldValue("DocID").lVal() == id) {
      sum += RowAmount(*ref_.GetDatabase(), sr_, sr_.FieldIndex("RegAmt"), "SR", "RegAmt");
      sr_.MoveNext();
    }
    // A cancel returns true because it is no refusal. Run tells the two apart by cancelled_.
    if (!Step(regDate)) return true;
    // A line whose document is gone would leave the register short.
    if (!ReadDoc(id, doc)) ThrowMissingDocument(*ref_.GetDatabase(), "SR", "DocID", id);
    if (CheckSalesDoc(doc)) return false;
    // Scaling works on the amounts as they were read, so it comes before ConvertToPln changes
    // them.
    ScaleToRegisterLine(*ref_.GetDatabase(), RegisterTable::kSales, id, regDate, sum, doc);
    doc.ConvertToPln();
    Sums14 s{};
    // With kArt100 the same net is given twice, in s[1] and again in s[2], so these slots must not
    // be summed as separate sales.
    if (!doc.netNotSubject.IsZero() && !(doc.vatFlags & vatflag::kNotSubjectNoDeduction)) {
      s[1] = doc.netNotSubject;
      if (doc.vatFlags & vatflag::kArt100) s[2] = doc.netNotSubject;
    }
    s[0] = doc.netExempt;
    // Kinds 1 and 2 have slots of their own; the others go to s[3]. For kind 0 with zeroRateArt129
    // set, s[4] repeats the amount: a net of 500.00 stands in both s[3] and s[4].
    switch (doc.zeroRateKind) {
      case 1:
        s[12] = doc.netZero;
        break;
      case 2:
        s[11] = doc.netZero;
        break;
      default:
        s[3] = doc.netZero;
        if (doc.zeroRateKind == 0 && doc.zeroRateArt129) s[4] = doc.netZero;
        break;
    }
    s[5] = doc.netSuperReduced;
    s[6] = doc.vatSuperReduced;
    s[7] = doc.netReduced + doc.netTaxi;
    s[8] = doc.vatReduced + doc.vatTaxi;
    s[9] = doc.netBasic;
    s[10] = doc.vatBasic;
    // Group 1 collects the documents that ReceiptCorrection later takes back in one negative row;
    // the rest go to group 0.
    const int group = doc.group == 1 && doc.jpkDocType == 1 ? 1 : 0;
    for (std::size_t i = 0; i < 13; ++i) groups_[group][i] += s[i];
    StartSalesRow(doc.InvDate, doc.GetContractorName(), doc.GetContractorAddress(),
                  doc.GetContractorVatId(), doc.GetNumber(), doc.DocDate);
    SalesPositions(s, false);
    w_->End();
    // Tax of group 1 is left out of due_, as its row and the correction row cancel out. A document
    // with 23.00 of tax adds 23.00 in its own row and -23.00 in the correction, and
    // ReceiptCorrection doesn't touch due_ either.
    if (group == 0) due_ += doc.VatTotal();
  }
  return true;
}

// Walks the ledger itself rather than the register, and stops at the first DocDate after to_, so
// the Master index must deliver documents in date order. It fills slot 13 of groups_, which
// SalesRegister leaves alone.
bool JpkVatRun::OtherTransactions() {
  progress_->SetText(
      "Przetwarzanie pozostałych transakcji dla rozliczenia podatku należnego...");
  master_.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(from_))});
  DocRecord doc;
  for (; !master_.GetEOF(); master_.MoveNext()) {
    ReadRow(master_, doc);
    if (doc.DocDate > to_) break;
    if (!Step(doc.DocDate)) return true;
    if (!doc.IsVatInBook()) continue;
    doc.ConvertToPln();
    CAmount net, vat;
    int position = -1;  // from the first position of the special block
    bool pair = true;
    // These documents carry a net amount only: vat stays zero, so due_ doesn't change, and a
    // single position is written instead of a pair.
    if (doc.group == 1) {
      net = doc.NetTotal();
      position = 8;
      pair = false;
      const int group = doc.jpkDocType == 1 ? 1 : 0;
      groups_[group][13] += net;
    } else {
      vat = doc.VatTotal();
      net = doc.TaxedNetTotal();
      // Picks the offset of the net position; the tax goes to the next one. Were special 23, kind
      // 2 would use 27 and 28, or 29 and 30 with kArt28b. Kind 2 also adds the exempt net, which
      // TaxedNetTotal doesn't bring in by itself.
      switch (doc.vatDueKind) {
        case 1:
          position = 0;
          break;
        case 2:
          net += doc.netExempt;
          position = (doc.vatFlags & vatflag::kArt28b) ? 6 : 4;
          break;
        case 3:
          position = (doc.docFlags & docflag::kArt17Point7or8) ? 11 : 9;
          break;
        case 4:
          position = 2;
          break;
        default:
          break;
      }
    }
    // Comes before CheckSalesDoc, so a document with nothing to report can't stop the run over
    // missing data.
    if (net.IsZero() && vat.IsZero()) continue;
    if (CheckSalesDoc(doc)) return false;
    StartSalesRow(doc.InvDate, doc.GetContractorName(), doc.GetContractorAddress(),
                  doc.GetContractorVatId(), doc.GetNumber(), doc.DocDate);
    if (position >= 0) {
      if (pair) {
        K(v().special + position, net, true);
        K(v().special + position + 1, vat, true);
      } else {
        K(v().special + position, net, false);
      }
    }
    w_->End();
    due_ += vat;
  }
  return true;
}

// Takes back the group 1 amounts in one negative row. It must follow SalesRegister and
// OtherTransactions, which fill slots 0 to 12 and slot 13. With nothing collected it writes no row
// and sets no condition on the period.
bool JpkVatRun::ReceiptCorrection() {
  bool any = !groups_[1][13].IsZero();
  for (std::size_t i = 0; i < 13; ++i) any = any || !groups_[1][i].IsZero();
  if (!any) return true;
  // A month picked in Run passes this test, since from_ and to_ are then its first and last day.
  if (PackedYear(from_) != PackedYear(to_) || PackedMonth(from_) != PackedMonth(to_) ||
      to_ != PackedLastDayOfMonth(PackedYear(to_), PackedMonth(to_))) {
    MsgBox("Ze względu na konieczność uwzględnienia korekty dotyczącej faktur wystawionych do "
           "paragonów, plik JPK_VAT nie może być utworzony za okres inny niż jeden pełny miesiąc");
    return false;
  }
  StartSalesRow(to_, "Korekta raportu fiskalnego o faktury VAT wystawione do paragonów",
                "nie dotyczy", "brak", "nie dotyczy", 0);
  Sums14 s{};
  for (std::size_t i = 0; i < 13; ++i) s[i] = groups_[1][i];
  SalesPositions(s, true);
  // Slot 13 needs its own call, at the same position where OtherTransactions wrote the amounts,
  // because SalesPositions skips it.
  K(v().special + 8, -groups_[1][13], false);
  w_->End();
  return true;
}

// Puts the values known only from the declaration into one row. All are written as they stand, but
// they enter due_ with different signs: 100 of stocktaking tax, 50 of cash register refund, 30 of
// transport tax and 20 of fuel tax give 100 + 50 - 30 - 20 = 100. Variant 0 has no fuel position,
// so fuel tax alone makes no row there.
void JpkVatRun::DeclarationSales() {
  const bool fuel = variant_ >= 1 && !vat7_.fuelTax.IsZero();
  if (vat7_.stocktakingTax.IsZero() && vat7_.cashRegisterRefund.IsZero() &&
      vat7_.transportTax.IsZero() && !fuel)
    return;
  StartSalesRow(to_, "nie dotyczy", "nie dotyczy", "brak", "nie dotyczy", 0);
  const int d = v().declOnly;
  K(d, vat7_.stocktakingTax, false);
  K(d + 1, vat7_.cashRegisterRefund, false);
  K(d + 2, vat7_.transportTax, false);
  if (variant_ >= 1) K(d + 3, vat7_.fuelTax, false);
  w_->End();
  due_ += vat7_.stocktakingTax + vat7_.cashRegisterRefund - vat7_.transportTax;
  if (variant_ >= 1) due_ -= vat7_.fuelTax;
}

// Moves the progress by day of the month and lets the user cancel. Once set, cancelled_ stays set,
// so later calls return false too.
bool JpkVatRun::Step(PackedDate date) {
  progress_->SetPos(static_cast<int>(PackedDay(date)));
  if (progress_->Pump()) cancelled_ = true;
  return !cancelled_;
}

// Seeks on ledger_, a recordset apart from the registers, so a lookup doesn't disturb the walk of
// its caller. False means no such document; a damaged one throws from ReadRow.
bool JpkVatRun::ReadDoc(std::int32_t id, DocRecord& doc) {
  ledger_.Seek("=", {dao::Variant::Long(id)});
  if (ledger_.GetNoMatch()) return false;
  ReadRow(ledger_, doc);
  return true;
}

void JpkVatRun::ReadRow(dao::CdbRecordset& rs, DocRecord& doc) {
  if (!doc.ReadLedgerRow(rs, true)) {
    MsgBox(JpkFormat(kDamagedDocument, static_cast<long>(rs.FieldValue("ID").lVal())));
    // The user has already been told, so Run catches this type without a second message.
    throw ShownFailure();
  }
}

bool JpkVatRun::Run(const FirmRecord& firm, JpkOutFile* out) {
  std::string nip;
  if (!JpkFirmNip(firm, nip)) return false;
  if (firm.fullName.empty()) {
    MsgBox("Brak pełnej nazwy firmy");
    return false;
  }
  const std::string email = firm.Email();
  if (!email.empty() && !ValidateEmailAddress(email).empty()) {
    MsgBox("Trzeba poprawić lub usunąć adres e-mail z danych firmy, bo niepoprawnego nie można "
           "zapisać do pliku JPK_VAT");
    return false;
  }
  // The limits on the year and month below hold only for a period asked for here; given dates skip
  // them.
  if (!from_ || !to_) {
    int year = 0, month = 0;
    if (!AskJpkMonth(year, month)) return false;
    if (year < 2016) {
      MsgBox("Nie można tworzyć plików JPK_VAT dla okresu zaczynającego się przed rokiem 2016");
      return false;
    }
    if (year < 2018 && !firm.HasFlag(firmflag::kJpkVatBefore2018) &&
        MsgBox("W danych firmy nie jest zaznaczone że ma składać JPK_VAT przed rokiem 2018.\nMimo "
               "to kontynuować?",
               MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return false;
    // Months are counted as year * 12 + month - 1. September 2020 gives 24248 and passes, October
    // gives 24249 and is refused.
    if (year * 12 + month - 1 >= 2020 * 12 + 9) {
      MsgBox("Od października 2020 r. nie składa się JPK_VAT, tylko JPK_V7");
      return false;
    }
    from_ = MakePackedDate(year, month, 1);
    to_ = PackedLastDayOfMonth(year, month);
  }
  // A new file is always of the current schema; the older ones are written
  // only to compare a stored file.
  if (variant_ < 0 || !rebuild_) variant_ = JpkVatVariantFor(PackedYear(to_), PackedMonth(to_));
  // Keeps the index into the variant table in range.
  if (variant_ > 2) variant_ = 2;
  std::string office;
  // Only variants 0 and 1 write the tax office code, so variant 2 doesn't ask for it.
  if (variant_ <= 1) {
    if (!JpkTaxOfficeCode(firm, office)) return false;
    if (firm.Regon().empty()) {
      MsgBox("Brak numeru REGON firmy");
      return false;
    }
  }
  const std::string country = firm.CountryCode();
  if (variant_ == 0 && !country.empty() && country != "PL") {
    MsgBox("Firma musi mieć polski adres");
    return false;
  }
  if (variant_ >= 1 && country.empty()) {
    MsgBox("Brak kodu kraju firmy");
    return false;
  }
  if (firm.Town().empty()) {
    MsgBox("Brak miejscowości w adresie firmy");
    return false;
  }
  // Variant 0 needs the full address; the first missing part is reported and ends the run.
  if (variant_ == 0) {
    const struct {
      std::string value;
      const char* message;
    } parts[] = {{firm.Voivodeship(), "Brak województwa w adresie firmy"},
                 {firm.District(), "Brak powiatu w adresie firmy"},
                 {firm.Commune(), "Brak gminy w adresie firmy"},
                 {firm.HouseNumber(), "Brak numeru domu w adresie firmy"},
                 {firm.postalCode, "Brak kodu pocztowego w adresie firmy"},
                 {firm.PostOffice(), "Brak poczty w adresie firmy"}};
    for (const auto& p : parts)
      if (p.value.empty()) {
        MsgBox(p.message);
        return false;
      }
  }
  const int year = PackedYear(to_), month = PackedMonth(to_);
  const int kind = GetVatPeriodKind(firmId_, year, month);
  const bool quarterly = kind == 2 || kind == 3;
  // Rounds the month up to the end of its quarter: for May, (5 + 2) / 3 * 3 = 6, so the settlement
  // runs from 1 April to 30 June while from_ and to_ still cover May.
  const int lastOfQuarter = ((month + 2) / 3) * 3;
  if (quarterly) {
    settlementFrom_ = MakePackedDate(year, lastOfQuarter - 2, 1);
    settlementTo_ = PackedLastDayOfMonth(year, lastOfQuarter);
  } else {
    settlementFrom_ = from_;
    settlementTo_ = to_;
  }
  // A quarterly settlement has its declaration values loaded only in the last month of the
  // quarter. In April and May vat7_ stays as it was, so these values aren't reported three times.
  if (!quarterly || month == lastOfQuarter) {
    if (!LoadRegisteredVat7ForJpk(firmId_, year, month, quarterly, vat7_, rebuild_)) return false;
  }

  // Created after the checks on the firm and period, so those refusals leave no file behind. The
  // writer works on this file's stream, so file_ must stay open until Finish.
  file_ = std::make_unique<JpkTempFile>();
  if (!file_->Create("JPK_VAT", "xml")) {
    MsgBox("Nie można utworzyć pliku tymczasowego JPK_VAT.");
    return false;
  }
  w_ = std::make_unique<XmlStreamWriter>(file_->stream());
  XmlStreamWriter& w = *w_;
  w.Declaration();
  w.Start("JPK");
  w.Attribute("xmlns", v().ns);
  w.Start("Naglowek");
  w.Start("KodFormularza");
  w.Attribute("kodSystemowy", v().systemCode);
  w.Attribute("wersjaSchemy", v().version);
  w.Text("JPK_VAT");
  w.End();
  w.Leaf("WariantFormularza", v().variantText);
  w.Leaf("CelZlozenia", v().purpose);
  w.Leaf("DataWytworzeniaJPK", JpkCreationTime());
  w.Leaf("DataOd", FormatXmlDate(from_));
  w.Leaf("DataDo", FormatXmlDate(to_));
  if (variant_ <= 1) {
    w.Leaf("DomyslnyKodWaluty", "PLN");
    w.Leaf("KodUrzedu", office);
  } else {
    w.Leaf("NazwaSystemu", "Kalder");
  }
  w.End();
  w.Start("Podmiot1");
  if (variant_ <= 1) {
    w.Attribute("xmlns:etd", kEtd);
    WriteJpkFirmIdentity(w, firm, nip, true, true);
    WriteJpkFirmAddress(w, firm, country, variant_ == 0, true);
  } else {
    w.Leaf("NIP", nip);
    w.Leaf("PelnaNazwa", firm.fullName);
    w.Leaf("Email", email);
  }
  w.End();

  progress_ = CreateRunProgress(true);
  progress_->SetRange(static_cast<int>(PackedDay(to_)));
  bool ok = false;
  try {
    OpenFirmDatabase(ref_, firmId_);
    dao::CdbDatabase& db = *ref_.GetDatabase();
    // Three recordsets on the same table, each with its own index and place: by ID for single
    // lookups, Master for the walk by date and IVA for the walk by correction month.
    ledger_ = JpkOpenForReading(db, "Ledger", "ID");
    master_ = JpkOpenForReading(db, "Ledger", "Master");
    iva_ = JpkOpenForReading(db, "Ledger", "IVA");
    docPay_ = JpkOpenForReading(db, "doc_pay", "PrimaryKey");
    sr_ = JpkOpenForReading(db, "SR", "Reg");
    inputVat_ = JpkOpenForReading(db, "InputVAT", "Reg");
    // The registers are walked by date, the corrections by month: no row may
    // lie outside every range.
    CheckUndatedRows(db, {DatedRows::kDocuments, DatedRows::kSalesLines, DatedRows::kPurchaseLines,
                          DatedRows::kCorrectionMonths});
    // A cancelled pass returns true, so cancelled_ is tested before each next pass. This way ok
    // stays true after a cancel and the user gets the message about it further down.
    ok = SalesRegister() && (cancelled_ || OtherTransactions()) &&
         (cancelled_ || ReceiptCorrection());
    if (ok && !cancelled_) {
      DeclarationSales();
      // Follows DeclarationSales, which can still add a row and change due_. Without any sales row
      // the control element is left out.
      if (salesRows_ > 0) {
        w.Start("SprzedazCtrl");
        w.Leaf("LiczbaWierszySprzedazy", std::to_string(salesRows_));
        w.Amount("PodatekNalezny", due_, 2, true);
        w.End();
      }
      ok = PurchaseSide();
    }
  } catch (const dao::CdbException& e) {
    // The progress display is taken down before the error is shown.
    progress_.reset();
    ShowDaoError(e);
    return false;
  } catch (const ShownFailure&) {
    progress_.reset();
    return false;
  }
  progress_.reset();
  ref_.Release();
  if (!ok) return false;
  if (cancelled_) {
    MsgBox("Tworzenie JPK_VAT przerwane przez użytkownika");
    return false;
  }
  // Finish comes first, as the writer still needs the open stream; the file is usable only when
  // both succeed.
  if (!w.Finish() || !file_->Close()) {
    MsgBox("Nie można zapisać pliku tymczasowego JPK_VAT.");
    return false;
  }
  if (out) {
    // Ownership of the temporary file moves to the caller. In the other branch file_ stays with
    // this object, and the request carries only its path, so the object must live until
    // SaveAndSendJpk returns.
    out->file = std::move(file_);
    out->name = "JPK_VAT";
    return true;
  }
  JpkSaveRequest request;
  request.firmId = firmId_;
  request.nip = nip;
  request.shortName = firm.ShortName();
  request.kind = "JPK_VAT";
  request.systemCode = v().systemCode;
  request.schemaVersion = v().version;
  request.files.push_back({file_->path(), "JPK_VAT"});
  request.firstDay = from_;
  request.lastDay = to_;
  request.correctionStyle = variant_;
  std::string reference;
  SaveAndSendJpk(request, reference);
  return true;
}

void WriteJpkVat(std::int32_t firmId, const FirmRecord& firm, PackedDate dateFrom, PackedDate dateTo,
                 int variant, JpkOutFile* out) {
  // A given out marks the run as a rebuild. The result of Run is dropped, since it has shown its
  // own messages.
  JpkVatRun run(firmId, dateFrom, dateTo, variant, out != nullptr);
  run.Run(firm, out);
}
