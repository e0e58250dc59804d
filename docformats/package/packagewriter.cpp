#include "docformats/package/packagewriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bank/currency/ratetext.h"
#include "base/amount/amountrange.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/xml/xmlstream.h"
#include "database/pool/dbhelpers.h"
#include "docformats/package/packageforms.h"
#include "documents/record/doccodes.h"
#include "platform/win/fileerrors.h"
#include "platform/win/replacingfile.h"
#include "vatrates/rates/vatrates.h"

namespace {

// Through the writer's own amounts: one past the range fails it, never "błąd".
void Amount(XmlStreamWriter& out, std::string_view name, CAmount value) {
  out.Amount(name, value, 2, true);
}

// The `dekret` of a document; empty outside the table.
std::string_view Dekret(const DocRecord& d) {
  switch (d.group) {
    case 1:
      if (d.subKind == 1) return d.specialForm == 1 && d.inBook && !d.inVat ? "utarg" : "sprz";
      return d.subKind == 2 ? "przych" : "";
    case 2:
      return "zakup";
    case 3:
      return "koszt";
    case 4:
      return d.subKind == 1 ? "reklama" : d.subKind == 2 ? "wynagr" : d.subKind == 3 ? "wydatek" : "";
    case 5:
      return "st";
    case 6:
      return "BR";
    default:
      return "";
  }
}

void RateSum(XmlStreamWriter& out, std::string_view rate, CAmount net, CAmount vat, bool withVat,
             std::string_view ext = {}) {
  if (!withVat) vat = CAmount();
  if (net.IsZero() && vat.IsZero()) return;
  out.Start("suma");
  out.Attribute("stawka", rate);
  if (!ext.empty()) out.Attribute("ext", ext);
  if (!net.IsZero()) Amount(out, "netto", net);
  if (!vat.IsZero()) Amount(out, "VAT", vat);
  out.End();
}

std::string Joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

bool HasMarginMark(const DocRecord& d) { return d.proc & (procmark::kMR_T | procmark::kMR_UZ); }

void WriteVatEntry(XmlStreamWriter& out, const DocRecord& d, int vehicleClass) {
  out.Start("rejVAT");
  if (!d.deductVat)
    out.Attribute("odlicz", d.vatFlags & vatflag::kFuel       ? "paliwa"
                            : d.vatFlags & vatflag::kVehicles ? "pojazdy"
                                                              : "nie");
  if (!d.netToBook || (vehicleClass >= 2 && (d.docFlags & docflag::kUndeductedHalfToBook)))
    out.Attribute("do_ksiegi", "brutto");
  const bool sale = d.group == 1;
  if (sale) {
    if (d.vatDueKind == 3) {
      out.Attribute("nalezny", "DPN");
      if (d.docFlags & docflag::kBuyerLiableServices) out.Attribute("art17ust1pkt", "8");
    } else if (HasMarginMark(d) && !d.remarks.empty()) {
      out.Attribute("marza", d.remarks);
    }
  } else {
    if (d.salesRelation == 2) out.Attribute("sprz", "zw");
    if (d.salesRelation == 3) out.Attribute("sprz", "zw+op");
    switch (d.vatDueKind) {
      case 1:
        out.Attribute("nalezny", "WN");
        break;
      case 2:
        out.Attribute("nalezny", "IU");
        if (d.vatFlags & vatflag::kArt28b) out.Attribute("art28b", "tak");
        break;
      case 3:
        out.Attribute("nalezny", "DPN");
        if (d.docFlags & docflag::kArt17Point7or8) out.Attribute("art17ust1pkt", "7lub8");
        break;
      case 4:
        out.Attribute("nalezny", "IT");
        break;
      default:
        break;
    }
  }
  if (d.group == 2 && d.specialForm == 1) out.Attribute("pozastrukt", "tak");
  if ((d.vatFlags & vatflag::kTriangular) && (d.vatDueKind == 1 || d.zeroRateKind == 2))
    out.Attribute("trojkat", "tak");

  out.Leaf("data", FormatPackageDate(d.DataVAT));
  if (sale) {
    out.Leaf("TypSprz", SalesDocTypeName(d.jpkDocType));
    out.Leaf("ProcSprz", Joined(ProcedureMarkNames(d.proc, true)));
    std::vector<std::string> gtu;
    GtuFlagsToList(d.GTU & 0x1FFF, gtu);
    out.Leaf("GTU", Joined(gtu));
    out.Leaf("SprzKor", FormatPackageDate(d.sprz_kor));
    if (d.VATZD) out.Leaf("ZD", FormatXmlMonth(d.VATZD));
  } else {
    out.Leaf("TypZak", PurchaseDocTypeName(d.jpkDocType));
    out.Leaf("ProcZak", Joined(ProcedureMarkNames(d.proc, false)));
    if (vehicleClass != 0) {
      out.Start("pojazd");
      if (vehicleClass >= 2) out.Leaf("odlicz", "50");
      out.End();
    }
  }
  if (d.vatRateSet >= 1 && d.vatRateSet <= 3)
    out.Leaf("skala", FormatXmlMonth(VatScaleStartMonth(static_cast<std::uint8_t>(d.vatRateSet - 1))));

  RateSum(out, "zw", d.netExempt, {}, false);
  std::string_view npExt;
  if (sale && (d.vatFlags & vatflag::kNotSubjectNoDeduction))
    npExt = "BO";
  else if (sale && (d.vatFlags & vatflag::kArt100))
    npExt = "art100";
  RateSum(out, "NP", d.netNotSubject, {}, false, npExt);
  static const char* const kZeroNames[] = {"0K", "0E", "0F"};
  if (d.zeroRateKind <= 2)
    RateSum(out, d.zeroRateKind == 0 && d.zeroRateArt129 ? "0R" : kZeroNames[d.zeroRateKind], d.netZero,
            {}, false);
  RateSum(out, "TAXI", d.netTaxi, d.vatTaxi, true);
  RateSum(out, "RR", d.netFarmer, d.vatFarmer, true);
  RateSum(out, "super", d.netSuperReduced, d.vatSuperReduced, true);
  RateSum(out, "obniz", d.netReduced, d.vatReduced, true);
  RateSum(out, "podst", d.netBasic, d.vatBasic, true);
  out.End();
}

}  // namespace

void WriteXmlPackageDocument(XmlStreamWriter& out, const DocRecord& d,
                             std::span<const DocPayment> payments, bool notLumpSum) {
  out.Start("dokument");
  const std::string_view dekret = Dekret(d);
  if (!dekret.empty()) out.Attribute("dekret", dekret);
  out.Leaf("data", FormatPackageDate(d.DocDate));
  if (d.cy_date != d.DocDate) out.Leaf("data_walut", FormatPackageDate(d.cy_date));
  if (IsForeignCode(d.cy_code)) {
    out.Leaf("waluta", d.cy_code);
    out.Leaf("kurs", FormatExchangeRate(d.xrate, RateTextForm::Point));
  }
  out.Leaf("data_wystawienia", FormatPackageDate(d.InvDate));
  out.Leaf("termin", FormatPackageDate(d.AgeDate));
  out.Leaf("numer", d.GetNumber());
  out.Leaf("KSeF", d.ref);

  const std::string nip = d.GetContractorVatId();
  const std::string name = d.GetContractorName();
  const std::string address = d.GetContractorAddress();
  const bool notPayer = d.docFlags & docflag::kNotActiveVatPayer;
  if (!nip.empty() || !name.empty() || !address.empty() || notPayer) {
    out.Start("kontrahent");
    if (notPayer) out.Attribute("VAT", "nie");
    out.Leaf("NIP", nip);
    out.Leaf("nazwa", name);
    out.Leaf("adres", address);
    out.End();
  }
  out.Leaf("konto", d.account);
  out.Leaf("opis", d.description);
  if (!(d.group == 1 && d.inVat && HasMarginMark(d))) out.Leaf("uwagi", d.remarks);

  const int vehicleClass = d.GetVehicleMode();
  if (d.inBook) {
    out.Start("ksieguj");
    const std::string rate = notLumpSum ? std::string() : LumpSumRateText(d.lumpSumRate);
    if (!rate.empty()) out.Attribute("ryczalt", rate);
    Amount(out, "razem", d.totalAmount);
    // The tax book's free column, only when it holds something: readers
    // before it pass over an element they do not know.
    if (!d.freeColumnAmount.IsZero()) Amount(out, "kolumna_wolna", d.freeColumnAmount);
    if (vehicleClass == 3) out.Leaf("procent", "75");
    if (vehicleClass >= 4) out.Leaf("procent", "20");
    if (d.kaso_pit) out.Leaf("kasowo", "1");
    if (d.np_zdrow) out.Leaf("np_zdrow", "1");
    if (!notLumpSum)
      out.Leaf("data", FormatPackageDate(d.entryDate));
    else if (d.group == 6)
      out.Leaf("opis_BR", d.RD);
    out.End();
  }
  if (d.inVat) WriteVatEntry(out, d, vehicleClass);

  if (d.hasPayments) {
    if (payments.empty()) {
      out.Start("zaplata");
      out.End();
    }
    for (const DocPayment& p : payments) {
      out.Start("zaplata");
      out.Leaf("data", FormatPackageDate(p.date));
      Amount(out, "kwota", p.amount);
      if (IsForeignCode(p.currency)) {
        out.Leaf("waluta", p.currency);
        out.Leaf("kurs1", FormatExchangeRate(p.rate1, RateTextForm::Point));
        out.Leaf("kurs2", FormatExchangeRate(p.rate2, RateTextForm::Point));
      }
      out.Leaf("forma", DocPayment::GetMethodName(p.method));
      out.End();
    }
  }
  out.End();
}

namespace {

// A file beside the target, synced and renamed over it when complete.
class PackageFile {
 public:
  explicit PackageFile(const std::string& path) {
    if (replacing_.Open(path)) file_ = replacing_.OpenStream();
  }
  ~PackageFile() {
    if (file_) std::fclose(file_);
  }
  std::FILE* file() const { return file_; }
  // The errno of the failed opening or commit, 0 while none.
  int error() const { return error_ ? error_ : replacing_.error(); }
  bool Commit() {
    const bool flushed = std::fflush(file_) == 0;
    if (!flushed) error_ = errno;
    const bool closed = std::fclose(file_) == 0;
    if (!closed && !error_) error_ = errno;
    file_ = nullptr;
    return flushed && closed && replacing_.Commit();
  }

 private:
  platform::win::ReplacingFile replacing_;
  std::FILE* file_ = nullptr;
  int error_ = 0;
};

void YesNoAttribute(XmlStreamWriter& out, const char* name, int value) {
  if (value != 1) out.Attribute(name, value == 2 ? "tak" : "nie");
}

}  // namespace

PackageWriteResult WriteXmlDocumentPackage(const std::string& path, CDocsSrc& source,
                                           std::uint16_t month, bool ksefTest, int book, int vat) {
  PackageFile file(path);
  bool empty = true;
  bool saved = false;
  bool stopped = false;
  int error = file.error();
  if (file.file()) {
    XmlStreamWriter out(file.file());
    out.SetEncoding(XmlStreamWriter::Encoding::kWindows1250);
    out.KeepAttributeOrder();
    out.Declaration();
    out.Start("paczka");
    out.Attribute("wersja", "18");
    out.Attribute("miesiac", FormatXmlMonth(month));
    YesNoAttribute(out, "ksiega", book);
    YesNoAttribute(out, "VAT", vat);
    if (ksefTest) out.Attribute("KSeF", "demo");
    try {
      DocRecord doc;
      std::vector<DocPayment> payments;
      payments.reserve(kMaxDocPayments);
      const bool any = source.Open() == 0;
      while (any && source.Next(doc, payments)) {
        if (doc.inBook && doc.totalAmount.IsZero() && !doc.bookAmount.IsZero()) {
          if (doc.inVat)
            doc.ComputeTotals();
          else
            doc.totalAmount = doc.bookAmount;
        }
        if (payments.size() > kMaxDocPayments) payments.resize(kMaxDocPayments);
        WriteXmlPackageDocument(out, doc, payments, book != 0);
        empty = false;
        payments.clear();
      }
      source.Close();
    } catch (const platform::dao::CdbException& e) {
      // A document the source could not read whole: no package without it.
      ShowDaoError(e);
      stopped = true;
    }
    if (!out.nullAmount().empty()) {
      ShowTotalOutOfRange("Kwota „" + out.nullAmount() + "”",
                          FormatMonthYear(month / 12, month % 12 + 1),
                          "Plik nie został utworzony.");
      return PackageWriteResult::kNotSaved;
    }
    errno = 0;
    const bool finished = !stopped && out.Finish();
    const int writeError = stopped ? 0 : errno;
    saved = finished && file.Commit();
    error = finished ? file.error() : writeError;
  }
  if (!saved) {
    std::string text = "Nie udało się zapisać dokumentów w formacie XML";
    if (error) text += "\nPrzyczyna: " + platform::win::FileErrorText(error, path);
    MsgBox(text, MB_OK);
    return PackageWriteResult::kNotSaved;
  }
  if (empty) {
    MsgBox("Utworzony plik nie zawiera żadnych dokumentów", MB_ICONINFORMATION);
    return PackageWriteResult::kEmpty;
  }
  return PackageWriteResult::kWritten;
}
