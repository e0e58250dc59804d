#include "jpk/fa/jpkfa.h"

#include <array>
#include <map>
#include <memory>
#include <string>

#include "base/amount/amountrange.h"
#include "base/dates/clock.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "platform/win/utf8.h"
#include "base/validators/euvat.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmlelemref.h"
#include "base/xml/xmlstream.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicerow.h"
#include "invoicing/model/orderadvances.h"
#include "invoicing/model/zwbases.h"
#include "jpk/common/jpkfirm.h"
#include "ksef/fa/ksefinvoice.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/common/jpkseams.h"
#include "shell/app/apphelpers.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {

struct FaVariant {
  const char* systemCode;
  const char* variantText;
  const char* ns;
  const char* etd;
};

const FaVariant kFaVariants[4] = {
    {"JPK_FA (1)", "1", "http://jpk.mf.gov.pl/wzor/2016/03/09/03095/",
     "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/"},
    {"JPK_FA (2)", "2", "http://jpk.mf.gov.pl/wzor/2019/03/21/03211/",
     "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/"},
    {"JPK_FA (3)", "3", "http://jpk.mf.gov.pl/wzor/2019/09/27/09271/",
     "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/"},
    {"JPK_FA (4)", "4", "http://jpk.mf.gov.pl/wzor/2022/02/17/02171/",
     "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/"},
};

// A refusal already told the user: the writer ends without a file.
struct Stop {};

// Ends the writer; a failure is told (an amount past the range by its
// element and the file's period) and stops the file.
void FinishOrStop(XmlStreamWriter& w, bool finished, PackedDate from, PackedDate to) {
  if (finished) return;
  if (!w.nullAmount().empty())
    ShowTotalOutOfRange("Kwota " + w.nullAmount(), FormatPeriod(from, to), "Plik JPK_FA nie został utworzony.");
  else
    MsgBox("Nie można zapisać pliku tymczasowego JPK_FA.");
  throw Stop();
}

// One output file while the invoices are read: its three parts are written
// to temporary files as they come and joined at the end.
struct Part {
  std::unique_ptr<JpkTempFile> file;
  std::unique_ptr<XmlStreamWriter> writer;
  bool Open(const char* prefix) {
    file = std::make_unique<JpkTempFile>();
    if (!file->Create(prefix, "part")) return false;
    writer = std::make_unique<XmlStreamWriter>(file->stream());
    return true;
  }
  bool Finish() { return writer->Finish() && file->Close(); }
};

struct Bucket {
  std::string currency;
  Part invoices, lines, orders;
  unsigned invoiceCount = 0;
  long lineCount = 0;
  long orderCount = 0;
  CAmount invoiceSum, lineSum, orderSum;
};

bool CopyInto(XmlStreamWriter& w, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) w.Raw(std::string_view(buf, n));
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

class FaWriter {
 public:
  FaWriter(std::int32_t firmId, const FirmRecord& firm, int variant, PackedDate from, PackedDate to)
      : firmId_(firmId), firm_(firm), v_(variant), from_(from), to_(to) {}

  bool CheckFirm();
  void Scan(std::string_view series);
  // The files of the buckets with invoices and lines.
  std::vector<JpkOutFile> Files();
  bool rateSetsDiffer() const { return rateSetsDiffer_; }
  // The numbers of the invoices whose unit prices have more decimals than
  // the schema's two, in the order of the file.
  const std::vector<std::string>& roundedPrices() const { return roundedPrices_; }

 private:
  void Invoice(dao::CdbDatabase& db, dao::CdbRecordset& row, dao::CdbRecordset& byId, dao::CdbRecordset& prevAdv);
  XmlElemRef LineRow(const InvLine& line, const std::string& number, bool gross, bool reverse,
                     std::uint8_t rateSet, bool negate, CAmount& value);
  XmlElemRef OrderRow(const InvLine& line, const std::string& number, bool gross, bool reverse, bool margin,
                      std::uint8_t rateSet, bool negate, CAmount& value);
  bool CashMethod(PackedDate date);
  Bucket& BucketFor(const std::string& currency);
  // A unit price written with the schema's two decimals; one of more is
  // noted by its invoice, to be told before the file is made.
  void AddPrice(XmlElemRef& row, const char* name, CAmount price, const std::string& number);

  std::int32_t firmId_;
  const FirmRecord& firm_;
  int v_;
  PackedDate from_, to_;
  std::string nip_;
  std::string office_;
  std::uint8_t periodSet_ = 0;
  bool rateSetsDiffer_ = false;
  std::vector<std::string> roundedPrices_;
  std::vector<std::unique_ptr<Bucket>> buckets_;
  std::map<int, bool> cashByMonth_;
};

bool FaWriter::CheckFirm() {
  if (!JpkTaxOfficeCode(firm_, office_)) return false;
  if (!JpkFirmNip(firm_, nip_)) return false;
  return true;
}

bool FaWriter::CashMethod(PackedDate date) {
  const int key = PackedYear(date) * 12 + PackedMonth(date);
  auto it = cashByMonth_.find(key);
  if (it != cashByMonth_.end()) return it->second;
  const int kind = GetVatPeriodKind(firmId_, PackedYear(date), PackedMonth(date));
  return cashByMonth_[key] = kind == 3 || kind == 4;
}

Bucket& FaWriter::BucketFor(const std::string& currency) {
  const std::string key = v_ <= 1 ? currency : std::string();
  for (auto& b : buckets_)
    if (b->currency == key) return *b;
  if (buckets_.size() >= 32) {
    MsgBox("W zadanym okresie fakturowano w zbyt wielu walutach obcych");
    throw Stop();
  }
  auto b = std::make_unique<Bucket>();
  b->currency = key;
  if (!b->invoices.Open("jpkfa_inv") || !b->lines.Open("jpkfa_lin") ||
      !b->orders.Open("jpkfa_ord")) {
    MsgBox("Nie można utworzyć pliku tymczasowego JPK_FA.");
    throw Stop();
  }
  buckets_.push_back(std::move(b));
  return *buckets_.back();
}

void FaWriter::AddPrice(XmlElemRef& row, const char* name, CAmount price, const std::string& number) {
  if (AmountDecimals(price, 2) > 2 && (roundedPrices_.empty() || roundedPrices_.back() != number))
    roundedPrices_.push_back(number);
  row.AddChildAmount(name, price, 2, true);
}

XmlElemRef FaWriter::LineRow(const InvLine& line, const std::string& number, bool gross,
                             bool reverse, std::uint8_t rateSet, bool negate, CAmount& value) {
  XmlElemRef row = XmlElemRef::New("FakturaWiersz");
  if (v_ <= 1) row.SetAttribute("typ", "G");
  row.AddChildText("P_2B", number);
  row.AddChildText("P_7", line.NotesText());
  row.AddChildText("P_8A", line.Unit());
  CAmount qty = line.QuantityAsAmount();
  value = line.Value();
  if (negate) {
    qty = -qty;
    value = -value;
  }
  row.AddChildAmount("P_8B", qty, 4, false);
  AddPrice(row, gross ? "P_9B" : "P_9A", line.price, number);
  row.AddChildAmount(gross ? "P_11A" : "P_11", value, 2, true);
  row.AddChildText("P_12", line.RateText(reverse, rateSet, v_ >= 1));
  return row;
}

XmlElemRef FaWriter::OrderRow(const InvLine& line, const std::string& number, bool gross, bool reverse,
                              bool margin, std::uint8_t rateSet, bool negate, CAmount& value) {
  XmlElemRef row = XmlElemRef::New("ZamowienieWiersz");
  row.AddChildText("P_7Z", line.NotesText());
  row.AddChildText("P_8AZ", line.Unit());
  CAmount unitNet, net, vat;
  line.SplitAmounts(gross, rateSet, unitNet, net, vat);
  CAmount qty = line.QuantityAsAmount();
  if (negate) {
    qty = -qty;
    net = -net;
    vat = -vat;
  }
  row.AddChildAmount("P_8BZ", qty, 4, false);
  AddPrice(row, "P_9AZ", unitNet, number);
  row.AddChildAmount("P_11NettoZ", net, 2, true);
  row.AddChildAmount("P_11VatZ", vat, 2, true);
  if (!margin) row.AddChildText("P_12Z", line.RateText(reverse, rateSet, true));
  value = net + vat;
  return row;
}

void FaWriter::Scan(std::string_view series) {
  periodSet_ = VatScaleForYearMonth(PackedYear(from_), PackedMonth(from_));
  DbRef ref;
  try {
    OpenFirmDatabase(ref, firmId_);
    dao::CdbDatabase& db = *ref.GetDatabase();
    dao::CdbRecordset scan = JpkOpenForReading(db, "Invoice", "DateNr");
    dao::CdbRecordset byId = JpkOpenForReading(db, "Invoice", "PrimaryKey");
    dao::CdbRecordset prevAdv = JpkOpenForReading(db, "prev_adv", "ord");
    scan.Seek(">=", {dao::Variant(std::string(series)),
                     dao::Variant::Date(CDate(from_).ToOleDateValue())});
    for (; !scan.GetEOF(); scan.MoveNext()) {
      std::string rowSeries;
      ReadFieldString(scan, "series", &rowSeries);
      if (rowSeries != series) break;
      CDate date;
      GetDateField(scan, "DocDate", date);
      if (date.ToPacked() > to_) break;
      std::int16_t type = 0;
      ReadFieldAsShort(scan, "Type", &type);
      if (type < 0) continue;
      Invoice(db, scan, byId, prevAdv);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    throw Stop();
  }
}

void FaWriter::Invoice(dao::CdbDatabase& db, dao::CdbRecordset& row, dao::CdbRecordset& byId,
                       dao::CdbRecordset& prevAdv) {
  ClipInvoice inv;
  const std::int16_t spare2 = ReadInvoiceColumns(row, inv);
  const std::string number = inv.FullNumber();
  CAmount docAmt;
  GetAmountField(row, "DocAmt", docAmt);
  std::int32_t proc = 0, applyTo = 0;
  ReadFieldAsLong(row, "proc", &proc);
  ReadFieldAsLong(row, "ApplyToID", &applyTo);
  std::string reason;
  ReadFieldString(row, "reason", &reason);
  std::string notes[3];
  ReadFieldString(row, "note1", &notes[0]);
  ReadFieldString(row, "note2", &notes[1]);
  ReadFieldString(row, "note3", &notes[2]);
  const bool correction = inv.type >= 2;
  const bool splitPayment = proc & 1;

  // The currency, pricing, margin, reverse charge and rate set: a
  // correction's come from the invoice it corrects.
  CurrencyRate currency = inv.currency;
  std::uint16_t storedSpare2 = static_cast<std::uint16_t>(spare2);
  PackedDate rateDate = inv.issueDate.ToPacked();
  ClipInvoice corrected;
  InvLineBlock correctedBlock;
  bool correctedFound = false;
  if (correction) {
    byId.Seek("=", {dao::Variant::Long(applyTo)});
    if (byId.GetNoMatch()) {
      // The correction would be written with no rows and made-up sums.
      MsgBox(JpkFormat("Nie znaleziono faktury, którą koryguje korekta nr %s", number.c_str()));
      throw Stop();
    }
    storedSpare2 = static_cast<std::uint16_t>(ReadInvoiceColumns(byId, corrected));
    correctedBlock.ReadFromRecord(byId);
    correctedFound = true;
    currency = corrected.currency;
    rateDate = corrected.issueDate.ToPacked();
  }
  const std::uint8_t option = storedSpare2 & 0xFF;
  const bool gross = PricesIncludeVat(option);
  const std::uint8_t marginKind = (option & 0x08) ? ((option >> 5) & 3) + 1 : 0;
  const bool reverse = option & 0x10;
  const std::uint8_t rateSet =
      (storedSpare2 >> 8) ? static_cast<std::uint8_t>((storedSpare2 >> 8) - 1)
                          : VatScaleForYearMonth(PackedYear(rateDate), PackedMonth(rateDate));
  if (WarnUnknownVatScale(rateSet, false)) throw Stop();
  if (rateSet != periodSet_) rateSetsDiffer_ = true;
  const std::string currencyCode = currency.Code();

  const bool advance = (inv.type == 0 || inv.type == 2) && inv.typex == 1;
  XmlElemRef order;
  XmlElemRef orderValueElem;
  CAmount orderValue;
  long orderRows = 0;
  if (v_ >= 2 && advance) {
    order = XmlElemRef::New("Zamowienie");
    order.AddChildText("P_2AZ", number);
    orderValueElem = XmlElemRef::New("WartoscZamowienia");
    order.AppendChild(orderValueElem);
  }
  std::vector<XmlElemRef> rows;
  CAmount lineSum;
  ZwBases bases;
  bool exemptLines = false;
  RateSummary sums{};

  auto addLine = [&](const InvLine& line, bool negate) {
    CAmount value;
    rows.push_back(LineRow(line, number, gross, reverse, rateSet, negate, value));
    if (!gross) lineSum += value;
  };
  auto addOrder = [&](const InvLine& line, bool negate) {
    CAmount value;
    order.AppendChild(OrderRow(line, number, gross, reverse, marginKind != 0, rateSet, negate, value));
    orderValue += value;
    ++orderRows;
  };

  if (!correction) {
    InvLineBlock block;
    block.ReadFromRecord(row);
    LinePtrArray lines;
    block.GetLines(lines);
    ClipInvoice model;
    model.typex = inv.typex;
    model.marginKind = inv.type == 0 ? marginKind : 0;
    model.reverseCharge = reverse;
    model.type = inv.type;
    model.grossPricing = gross;
    model.taxByItem = inv.taxByItem;
    model.rateSet = rateSet;
    model.currency = currency;
    if (inv.type == 0 && (inv.typex == 1 || inv.typex == 2)) model.advanceAmount = docAmt;
    if (inv.type == 0 && inv.typex == 2) {
      // The final invoice owes the order's rates less its advances', as the
      // invoice itself and its FA do (art. 106f ust. 3 of the VAT act).
      model.id = inv.id;
      model.applyToId = inv.applyToId;
      if (!ReadAdvanceRows(db, model)) throw Stop();
    }
    for (int i = 0; i < lines.Size(); ++i) {
      const InvLine* line = lines.At(i);
      if (!line) continue;
      if (line->rateCode == 3) {
        bases.Add(line->exemptKind, line->ExemptText());
        exemptLines = true;
      }
      if (WarnUnknownVatRate(line->rateCode)) throw Stop();
      model.lines.push_back(*line);
      if (inv.type == 0 && inv.typex == 1) {
        if (v_ >= 2) addOrder(*line, false);
      } else {
        addLine(*line, false);
      }
    }
    CAmount g, n, art100;
    model.ComputeTotals(g, n, sums, art100);
    if (!bases.Empty()) exemptLines = false;
  } else if (correctedFound) {
    const PackedDate corrDate = inv.issueDate.ToPacked();
    const int index = correctedBlock.FindCorrection(corrDate, inv.number);
    if (index >= 0) {
      LinePtrArray before, after;
      correctedBlock.LinesBeforeCorrection(index, before);
      correctedBlock.CorrectionLinesAt(index, after);
      // The sums of the correction: the differences its lines make.
      KsefInvoice k;
      if (!k.Load(firmId_, inv.id)) throw Stop();
      CAmount total, net, art100;
      k.VatTotals(total, net, sums, art100);
      ZwBases basesBefore;
      const bool advanceCorrection = inv.type == 2 && inv.typex == 1 && v_ >= 2;
      const int size = std::max(before.Size(), after.Size());
      for (int i = 0; i < size; ++i) {
        const InvLine* b = before.At(i);
        const InvLine* a = after.At(i);
        if (b && WarnUnknownVatRate(b->rateCode)) throw Stop();
        if (a && WarnUnknownVatRate(a->rateCode)) throw Stop();
        if (b && b->rateCode == 3) basesBefore.Add(b->exemptKind, b->ExemptText());
        if (a && a->rateCode == 3) {
          bases.Add(a->exemptKind, a->ExemptText());
          exemptLines = true;
        }
        if (!a && b && b->rateCode == 3) bases.Add(b->exemptKind, b->ExemptText());
        if (!a || !b) continue;
        if (advanceCorrection) {
          addOrder(*b, true);
          addOrder(*a, false);
        } else {
          addLine(*b, true);
          addLine(*a, false);
        }
      }
      if (advanceCorrection && orderRows == 0)
        for (int i = 0; i < before.Size(); ++i)
          if (const InvLine* b = before.At(i)) {
            addOrder(*b, true);
            addOrder(*b, false);
          }
      if (!bases.Empty()) {
        exemptLines = false;
        if (bases.Equals(basesBefore)) bases = ZwBases();
      }
    }
  }

  // The Faktura element.
  XmlElemRef f = XmlElemRef::New("Faktura");
  if (v_ <= 1) f.SetAttribute("typ", "G");
  if (v_ >= 2) f.AddChildText("KodWaluty", currencyCode);
  f.AddChildText("P_1", FormatXmlDate(inv.issueDate.ToPacked()));
  f.AddChildText("P_2A", number);
  f.AddChildText("P_3A", inv.name);
  f.AddChildText("P_3B", inv.address);
  f.AddChildText("P_3C", firm_.fullName);
  f.AddChildText("P_3D", firm_.FormatAddress());
  f.AddChildText("P_4A", "PL");
  f.AddChildText("P_4B", nip_);
  if (!inv.nip.empty()) {
    if (!IsValidEuVatNumber(inv.nip, false)) {
      MsgBox("W fakturze nr " + number + " jest niepoprawny NIP nabywcy");
      throw Stop();
    }
    if (IsValidNip(inv.nip, false)) {
      f.AddChildText("P_5B", DigitsOnly(inv.nip));
    } else {
      std::string prefix, rest = inv.nip;
      if (rest.size() >= 2 && rest[0] >= 'A' && rest[0] <= 'Z' && rest[1] >= 'A' && rest[1] <= 'Z') {
        prefix = rest.substr(0, 2);
        rest = rest.substr(2);
      }
      f.AddChildText("P_5A", prefix);
      if (v_ != 0 || IsValidNip(rest, false)) f.AddChildText("P_5B", rest);
    }
  }
  f.AddChildText("P_6", FormatXmlDate(inv.shipDate.ToPacked()));
  const bool foreign = currencyCode != "PLN";
  if (reverse) {
    f.AddChildAmount("P_13_4", docAmt, 2, true);
    f.AddChildText("P_14_4", "0");
  } else {
    struct Group {
      int code;
      const char *net, *vat, *vatW;
      int fromVariant;
    };
    static const Group kGroups[] = {{0, "P_13_1", "P_14_1", "P_14_1W", 0},
                                    {1, "P_13_2", "P_14_2", "P_14_2W", 0},
                                    {7, "P_13_3", "P_14_3", "P_14_3W", 0},
                                    {11, "P_13_4", "P_14_4", "P_14_4W", 1}};
    for (const Group& g : kGroups) {
      const RateRow& r = sums[static_cast<std::size_t>(g.code)];
      if (v_ < g.fromVariant || (r.value.IsZero() && r.vat.IsZero())) continue;
      f.AddChildAmount(g.net, gross ? r.value - r.vat : r.value, 2, true);
      f.AddChildAmount(g.vat, r.vat, 2, true);
      if (v_ >= 2 && foreign) f.AddChildAmount(g.vatW, r.vatPln, 2, true);
    }
    if (!sums[9].value.IsZero()) {
      f.AddChildAmount("P_13_5", sums[9].value, 2, true);
      if (v_ <= 1) f.AddChildText("P_14_5", "0");
    }
    f.AddChildAmount("P_13_6", sums[2].value, 2, false);
    f.AddChildAmount("P_13_7", sums[3].value, 2, false);
  }
  f.AddChildAmount("P_15", docAmt, 2, true);
  f.AddChildText("P_16", CashMethod(inv.issueDate.ToPacked()) ? "true" : "false");
  f.AddChildText("P_17", "false");
  f.AddChildText("P_18", reverse ? "true" : "false");
  if (v_ >= 2) f.AddChildText("P_18A", splitPayment ? "true" : "false");
  f.AddChildText("P_19", !bases.Empty() || exemptLines ? "true" : "false");
  if (!bases.Empty()) {
    const char* names[] = {"P_19A", "P_19B", "P_19C"};
    f.AddChildText(names[bases.Kind() <= 2 ? bases.Kind() : 2], bases.JoinedText());
  } else if (exemptLines) {
    std::string text = notes[0] + notes[1] + notes[2];
    const char* name = text.find("2006/112/WE") != std::string::npos         ? "P_19B"
                       : text.find("(P_19C w JPK_FA)") != std::string::npos ? "P_19C"
                                                                             : "P_19A";
    const std::size_t semi = text.find(';');
    if (semi != std::string::npos && semi > 0) text.resize(semi);
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    text = TrimBlanks(text);
    if (text.empty() && inv.type == 1) {
      name = "P_19A";
      text = "art. 113 ust. 1 lub ust. 9";
    }
    if (text.size() > 256) text = std::string(platform::win::Utf8Prefix(text, 256));
    f.AddChildText(name, text);
  }
  f.AddChildText("P_20", "false");
  f.AddChildText("P_21", "false");
  if (v_ >= 2) f.AddChildText("P_22", "false");
  f.AddChildText("P_23", "false");
  f.AddChildText("P_106E_2", marginKind == 1 ? "true" : "false");
  f.AddChildText("P_106E_3", marginKind >= 2 ? "true" : "false");
  static const char* const kMargin3A[] = {"procedura marży – towary używane",
                                          "procedura marży – dzieła sztuki",
                                          "procedura marży – przedmioty kolekcjonerskie i antyki"};
  if (marginKind >= 2) f.AddChildText("P_106E_3A", kMargin3A[marginKind - 2]);
  if (inv.type == 1)
    f.AddChildText("RodzajFaktury", v_ == 0 ? "POZ" : "VAT");
  else if (inv.type == 0)
    f.AddChildText("RodzajFaktury", inv.typex == 1 ? "ZAL" : "VAT");
  else
    f.AddChildText("RodzajFaktury", "KOREKTA");
  if (inv.type == 0 && v_ <= 1 && inv.typex == 1) {
    f.AddChildAmount("ZALZaplata", docAmt, 2, true);
    CAmount vat;
    for (const RateRow& r : sums) vat += r.vat;
    f.AddChildAmount("ZALPodatek", vat, 2, true);
  }
  if (correction) {
    if (v_ <= 2 && TrimBlanks(reason).empty()) {
      MsgBox("Brak przyczyny korekty nr " + number);
      throw Stop();
    }
    f.AddChildText("PrzyczynaKorekty", reason);
    f.AddChildText("NrFaKorygowanej", corrected.FullNumber());
    // The period of a discount on every supply of a period (art. 106j ust.
    // 3): a correction of one invoice has none. Only JPK_FA (1) requires it.
    if (v_ == 0)
      f.AddChildText("OkresFaKorygowanej", FormatXmlDate(corrected.issueDate.ToPacked()));
  }
  if (v_ >= 2 && (inv.type == 0 || inv.type == 2) && (inv.typex == 1 || inv.typex == 2)) {
    std::vector<PrevAdvance> advances;
    if (!ReadPreviousAdvances(prevAdv, inv.id, advances)) throw Stop();
    std::string joined;
    for (const PrevAdvance& a : advances) {
      if (a.fullNumber.empty()) continue;
      const std::string next = joined.empty() ? a.fullNumber : joined + "," + a.fullNumber;
      if (platform::win::Utf8Length(next) > 256) break;
      joined = next;
    }
    f.AddChildText("NrFaZaliczkowej", joined);
  }

  // Filing into its file.
  Bucket& b = BucketFor(currencyCode);
  ++b.invoiceCount;
  b.lineCount += static_cast<long>(rows.size());
  b.invoiceSum += docAmt;
  b.lineSum += lineSum;
  b.invoices.writer->Tree(f);
  for (const XmlElemRef& r : rows) b.lines.writer->Tree(r);
  if (order && orderRows > 0) {
    orderValueElem.SetAmountText(orderValue, 2);
    b.orders.writer->Tree(order);
    ++b.orderCount;
    b.orderSum += orderValue;
  }
}

std::vector<JpkOutFile> FaWriter::Files() {
  const FaVariant& fv = kFaVariants[v_];
  std::vector<JpkOutFile> files;
  for (auto& bp : buckets_) {
    Bucket& b = *bp;
    for (Part* part : {&b.invoices, &b.lines, &b.orders}) FinishOrStop(*part->writer, part->Finish(), from_, to_);
    // A file of invoices without a single line row is not a valid JPK_FA.
    if (b.invoiceCount == 0 || b.lineCount == 0) continue;
    JpkOutFile out;
    out.file = std::make_unique<JpkTempFile>();
    out.name = v_ <= 1 ? "JPK_FA_" + b.currency : "JPK_FA";
    if (!out.file->Create(out.name, "xml")) {
      MsgBox("Nie można utworzyć pliku tymczasowego JPK_FA.");
      throw Stop();
    }
    XmlStreamWriter w(out.file->stream());
    w.Declaration();
    w.Start("JPK");
    w.Attribute("xmlns", fv.ns);
    w.Start("Naglowek");
    w.Start("KodFormularza");
    w.Attribute("kodSystemowy", fv.systemCode);
    w.Attribute("wersjaSchemy", "1-0");
    w.Text("JPK_FA");
    w.End();
    w.Leaf("WariantFormularza", fv.variantText);
    w.Leaf("CelZlozenia", "1");
    w.Leaf("DataWytworzeniaJPK", JpkCreationTime());
    w.Leaf("DataOd", FormatXmlDate(from_));
    w.Leaf("DataDo", FormatXmlDate(to_));
    if (v_ <= 1) w.Leaf("DomyslnyKodWaluty", b.currency);
    w.Leaf("KodUrzedu", office_);
    w.End();
    w.Start("Podmiot1");
    w.Attribute("xmlns:etd", fv.etd);
    WriteJpkFirmIdentity(w, firm_, nip_, v_ <= 2, v_ <= 1);
    const std::string country = firm_.CountryCode();
    const bool foreignAddress = !country.empty() && country != "PL";
    if (foreignAddress) {
      w.Start("AdresPodmiotu2");
      w.Leaf("KodKraju", country, true);
      w.Leaf("KodPocztowy", firm_.postalCode, true);
      w.Leaf("Miejscowosc", firm_.Town(), true);
      w.Leaf("Ulica", firm_.Street(), true);
      w.Leaf("NrDomu", firm_.HouseNumber(), true);
      w.Leaf("NrLokalu", firm_.FlatNumber(), true);
      w.End();
    } else {
      WriteJpkFirmAddress(w, firm_, v_ <= 1 ? country : "PL", true, v_ <= 1);
    }
    w.End();
    bool ok = CopyInto(w, b.invoices.file->path());
    w.Start("FakturaCtrl");
    w.Leaf("LiczbaFaktur", std::to_string(b.invoiceCount));
    w.Amount("WartoscFaktur", b.invoiceSum, 2, true);
    w.End();
    if (v_ <= 1) {
      w.Start("StawkiPodatku");
      int i = 1;
      for (std::uint8_t code : {vatcode::kBasic, vatcode::kReduced, vatcode::kSuperReduced}) {
        CAmount rate = CAmount::FromRaw(VatRateForCode(code, periodSet_).GetValue());
        std::string text = rate.FormatEx(false, 4, true, false, false);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        w.Leaf("Stawka" + std::to_string(i++), text);
      }
      w.Leaf("Stawka4", "0");
      w.Leaf("Stawka5", "0");
      w.End();
    }
    ok = ok && CopyInto(w, b.lines.file->path());
    w.Start("FakturaWierszCtrl");
    w.Leaf("LiczbaWierszyFaktur", std::to_string(b.lineCount));
    w.Amount("WartoscWierszyFaktur", b.lineSum, 2, true);
    w.End();
    if (v_ >= 2 && b.orderCount > 0) {
      ok = ok && CopyInto(w, b.orders.file->path());
      w.Start("ZamowienieCtrl");
      w.Leaf("LiczbaZamowien", std::to_string(b.orderCount));
      w.Amount("WartoscZamowien", b.orderSum, 2, true);
      w.End();
    }
    const bool finished = w.Finish();
    FinishOrStop(w, finished && ok && out.file->Close(), from_, to_);
    files.push_back(std::move(out));
  }
  return files;
}

// The warning of prices the file rounds, naming the first invoices.
std::string RoundedPricesText(const std::vector<std::string>& numbers) {
  constexpr std::size_t kNamed = 5;
  std::string named;
  for (std::size_t i = 0; i < numbers.size() && i < kNamed; ++i) named += (i ? ", " : "") + numbers[i];
  if (numbers.size() > kNamed) {
    const std::size_t more = numbers.size() - kNamed;
    named += " i " + std::to_string(more) + (more == 1 ? " innej" : " innych");
  }
  return "Plik JPK_FA podaje ceny jednostkowe z dwoma miejscami po przecinku, więc ceny o większej "
         "liczbie miejsc zostaną w nim zaokrąglone do groszy (wartości pozycji pozostają bez zmian). "
         "Dotyczy to faktur: " +
         named;
}

}  // namespace

const char* JpkFaNamespace(int variant) { return kFaVariants[variant].ns; }

int JpkFaVariantForMonth(int monthIndex) {
  if (monthIndex < 24239) return 1;
  if (monthIndex < 24267) return 2;
  return 3;
}

void WriteJpkFa(std::int32_t firmId, const FirmRecord& firm, std::string_view series,
                PackedDate from, PackedDate to, std::vector<JpkOutFile>* outFiles, int* outCount,
                int variant) {
  try {
    {
      std::string code;
      if (!JpkTaxOfficeCode(firm, code)) return;
      std::string nip;
      if (!JpkFirmNip(firm, nip)) return;
    }
    if (!from || !to) {
      const CDate today = GetToday();
      CMonth prev(today.year(), today.month());
      prev.AddMonths(-1);
      from = MakePackedDate(prev.year(), prev.month(), 1);
      to = PackedLastDayOfMonth(prev.year(), prev.month());
      if (!AskJpkDateRange(from, to)) return;
      if (from < MakePackedDate(2016, 7, 1)) {
        MsgBox("Nie można tworzyć plików JPK_FA dla okresu zaczynającego się przed " +
               FormatPackedDate(MakePackedDate(2016, 7, 1), true));
        return;
      }
    }
    if (variant < 0) {
      const CDate today = GetToday();
      variant = JpkFaVariantForMonth(today.year() * 12 + today.month() - 1);
    }
    if (variant > 3) variant = 3;
    if (firm.fullName.empty()) {
      MsgBox("Brak pełnej nazwy firmy");
      return;
    }
    if (variant <= 1 && firm.Regon().empty()) {
      MsgBox("Brak numeru REGON firmy");
      return;
    }
    const std::string country = firm.CountryCode();
    const bool foreign = !country.empty() && country != "PL";
    if (foreign && variant <= 1) {
      MsgBox("Firma musi mieć polski adres");
      return;
    }
    const struct {
      std::string value;
      const char* message;
      bool check;
    } address[] = {
        {firm.Town(), "Brak miejscowości w adresie firmy", true},
        {firm.Voivodeship(), "Brak województwa w adresie firmy", !foreign},
        {firm.District(), "Brak powiatu w adresie firmy", !foreign},
        {firm.Commune(), "Brak gminy w adresie firmy", !foreign},
        {firm.HouseNumber(), "Brak numeru domu w adresie firmy", !foreign},
        {firm.postalCode, "Brak kodu pocztowego w adresie firmy", !foreign},
        {firm.PostOffice(), "Brak poczty w adresie firmy", !foreign && variant <= 1},
    };
    for (const auto& a : address)
      if (a.check && a.value.empty()) {
        MsgBox(a.message);
        return;
      }

    FaWriter writer(firmId, firm, variant, from, to);
    if (!writer.CheckFirm()) return;
    writer.Scan(series);
    if (writer.rateSetsDiffer() &&
        MsgBox("W pliku JPK_FA uwzgledniono faktury ze stawkami VAT innymi niż obowiązujące w "
               "zadanym okresie - plik JPK_FA może być niepoprawny",
               MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
      return;
    if (!writer.roundedPrices().empty() &&
        MsgBox(RoundedPricesText(writer.roundedPrices()), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
      return;
    std::vector<JpkOutFile> files = writer.Files();
    if (outCount) {
      *outCount = static_cast<int>(files.size());
      if (!outFiles) return;
    }
    if (outFiles) {
      *outFiles = std::move(files);
      return;
    }
    if (files.empty()) {
      MsgBox("Nie utworzono pliku JPK_FA, bo w zadanym okresie nie wystawiono faktur",
             MB_OK | MB_ICONINFORMATION);
      return;
    }
    JpkSaveRequest request;
    request.firmId = firmId;
    request.nip = DigitsOnly(firm.Nip());
    request.shortName = firm.ShortName();
    request.kind = "JPK_FA";
    request.systemCode = kFaVariants[variant].systemCode;
    request.schemaVersion = "1-0";
    for (const JpkOutFile& f : files) request.files.push_back({f.file->path(), f.name});
    request.firstDay = from;
    request.lastDay = to;
    request.us = std::string(series);
    std::string reference;
    SaveAndSendJpk(request, reference);
  } catch (const Stop&) {
  }
}
