/*
 * Reads a stored JPK_V7 file as a stream of XML events and merges it into the document. Depth 2
 * elements choose the current part; start events prepare rows and recognise the variant, and end
 * events deliver the texts. Taxpayer data, declaration positions and register rows are gathered in
 * locals and handed over when their element closes, while header values go straight into the
 * document. Unreadable values are noted in stored and reading goes on, so the whole file is
 * refused only at the end. Because loaded parts are skipped, the order in which files are read
 * decides which one supplies a part.
 */
#include <map>

#include "base/validators/euvat.h"
#include "base/xml/xmldate.h"
#include "jpk/common/jpkhelpers.h"
#include "base/xml/pullreader.h"
#include "documents/record/doccodes.h"
#include "jpk/v7/v7document.h"

namespace {

// "P_<digits>" with its number, -1 otherwise.
int PNumber(std::string_view name) {
  // A bare "P_" is too short, and "P_ORDZU" fails at its first letter, so both give -1.
  if (name.size() < 3 || name.substr(0, 2) != "P_") return -1;
  int n = 0;
  for (char c : name.substr(2)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    // Stopping here keeps a long run of digits from overflowing the int.
    if (n > 100000) return -1;
  }
  return n;
}

int KNumber(std::string_view name) {
  if (name.size() < 3 || name.substr(0, 2) != "K_") return -1;
  int n = 0;
  for (char c : name.substr(2)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    if (n > 1000) return -1;
  }
  return n;
}

// The number after KodKrajuNadaniaTIN (already in number): with the country
// it makes an EU VAT number, or the country stays apart.
void ReadRowNumber(std::string& number, bool& countryApart, const std::string& text) {
  // The check must run before the text is appended, while number still holds just the country.
  // With no country given, countryApart is false whatever the text is.
  countryApart = !number.empty() && !IsValidEuVatNumber(number + text, false);
  number += text;
}

bool IsEtd(std::string_view ns) {
  // Elements of this namespace are accepted whichever variant it belongs to, as the file's own
  // variant may not be known yet.
  for (int v = 0; v < kV7VariantCount; ++v)
    if (ns == V7VariantOf(v).etdNamespace) return true;
  return false;
}

}  // namespace

bool V7Document::ReadStoredXml(bool quarterly, std::string_view xml) {
  quarterly_ = quarterly;
  XmlPullReader in;
  in.OpenMemory(xml);

  enum Part { kNone, kHeader, kTaxpayer, kDeclaration, kRegisters };
  Part part = kNone;
  // Tells whether this file supplies the current part; it stays false for a part an earlier file
  // already gave.
  bool take = false;
  std::string rootNs;
  // The variant of this file alone. The member variant keeps that of the first file read, so the
  // two may differ.
  int fileVariant = -1;
  bool headerSeen = false;
  V7Taxpayer taxpayer;
  bool firstTaxpayerChild = true;
  // Texts are kept by position number until Deklaracja closes, so their order in the file does not
  // matter; a repeated position keeps its last text.
  std::map<int, std::string> positions;
  std::string ordzu;
  bool hasOrdzu = false;
  SprzedazRow sale;
  ZakupRow purchase;
  int rowKind = 0;  // 1 sales row, 2 purchase row
  bool readRegisters = false;
  CAmount salesCtrl, purchaseCtrl;
  bool hasSalesCtrl = false, hasPurchaseCtrl = false;
  // Started afresh on each call, so the final check judges this file's values only.
  stored = StoredValues(quarterly ? "JPK_V7K" : "JPK_V7M");
  const std::array<bool, 4> loadedBefore = partsLoaded;
  const auto amount = [this](const std::string& element, const std::string& text) {
    return stored.Amount(element, text);
  };
  const auto date = [this](const std::string& element, const std::string& text) {
    return stored.Date(element, text);
  };
  // A mark is 1 or a value not read; a document kind is one of the schema's
  // texts as they stand (an xsd:string keeps its blanks).
  const auto mark = [this](const std::string& element, const std::string& text) {
    return stored.Note(element, text, ReadJpkMark(text));
  };
  const auto docType = [this](const std::string& element, const std::string& text, std::uint8_t kind) {
    // A kind of 0 means the parser did not know the text; noting it makes the file unreadable
    // instead of leaving the row with no document kind.
    if (!kind) (void)stored.Note(element, text, ReadAnswer::NotRead("nieznane oznaczenie dowodu"));
    return kind;
  };
  // The row's KSeF number or marker (variant (3)): the schema's choice has
  // one; a second one or an empty number is a value not read.
  const auto ksef = [&](const std::string& element, const std::string& text, std::string& number,
                        std::uint8_t& ksefMark) {
    if (!number.empty() || ksefMark != v7ksef::kNone) {
      (void)stored.Note(element, text, ReadAnswer::NotRead("drugie oznaczenie KSeF wiersza"));
    } else if (element == "NrKSeF") {
      number = text;
      if (number.empty()) (void)stored.Note(element, text, ReadAnswer::NotRead("pusty numer KSeF"));
    } else if (mark(element, text)) {
      ksefMark = V7KsefMarkOfName(element);
    }
  };
  // Amounts the program keeps no place for (the deposit tax of art. 17b,
  // K_360 and P_360 of variant (3)): a file with one is not read as if it
  // had none.
  const auto noPlace = [this, &amount](const std::string& element, const std::string& text) {
    // A zero amount passes, since nothing is lost by not storing it.
    if (!amount(element, text).IsZero())
      (void)stored.Note(element, text, ReadAnswer::NotRead("program nie obsługuje tej kwoty"));
  };

  // Rows of this file go to the stored lists only when no earlier file gave
  // them; a failure leaves those lists empty.
  auto fail = [&]() {
    // The lists are cleared only if this file began to fill them, so rows from an earlier file
    // survive a later file's failure.
    if (readRegisters) {
      rows_->Clear(V7RowStore::kFileSales);
      rows_->Clear(V7RowStore::kFilePurchases);
      partsLoaded[3] = false;
    }
    return false;
  };

  for (;;) {
    const XmlPullReader::Event e = in.Next();
    if (e == XmlPullReader::Event::kEof) break;
    if (e == XmlPullReader::Event::kError) return fail();
    const std::string& name = in.LocalName();
    const int depth = in.Depth();
    if (depth == 1) {
      if (e == XmlPullReader::Event::kStart) {
        if (name != "JPK") return fail();
        // The root's namespace is kept for two uses: to pass over foreign elements below, and to
        // confirm the variant found in the header.
        rootNs = in.Namespace();
      }
      continue;
    }
    if (in.Namespace() != rootNs && !IsEtd(in.Namespace())) continue;

    if (e == XmlPullReader::Event::kStart) {
      if (depth == 2) {
        part = name == "Naglowek"      ? kHeader
               : name == "Podmiot1"    ? kTaxpayer
               : name == "Deklaracja"  ? kDeclaration
               : name == "Ewidencja"   ? kRegisters
                                       : kNone;
        // The part is set even when it is not taken, because KodFormularza must still be read from
        // every file to learn its variant.
        take = part == kHeader        ? !partsLoaded[0]
               : part == kTaxpayer    ? !partsLoaded[1]
               : part == kDeclaration ? !partsLoaded[2]
               : part == kRegisters   ? !partsLoaded[3]
                                      : false;
        if (part == kTaxpayer) {
          taxpayer = V7Taxpayer();
          firstTaxpayerChild = true;
        }
        if (part == kRegisters && take) {
          readRegisters = true;
          // Clearing comes before the first row, so the lists hold nothing but this file's rows.
          rows_->Clear(V7RowStore::kFileSales);
          rows_->Clear(V7RowStore::kFilePurchases);
        }
        continue;
      }
      if (part == kHeader && name == "KodFormularza") {
        const int v = V7VariantOfCodes(quarterly, in.Attribute("kodSystemowy"),
                                       in.Attribute("wersjaSchemy"));
        // Codes and root namespace must point to the same variant; otherwise fileVariant stays -1
        // and the end of the header refuses the file.
        if (v >= 0 && rootNs == V7VariantOf(v).formNamespace[quarterly ? 1 : 0]) fileVariant = v;
      } else if (part == kTaxpayer && depth == 3 && firstTaxpayerChild) {
        // The first child of Podmiot1 alone decides the kind of person; its fields follow one
        // level deeper, at depth 4.
        taxpayer.natural = name == "OsobaFizyczna";
        firstTaxpayerChild = false;
      } else if (part == kRegisters && depth == 3) {
        if (name == "SprzedazWiersz") {
          sale = SprzedazRow();
          // The defaults of a new row would hide that an element is absent. ReadRowNumber also
          // relies on an empty number: with "brak" left in place it would take that for a country.
          sale.number.clear();
          sale.name.clear();
          sale.document.clear();
          rowKind = 1;
        } else if (name == "ZakupWiersz") {
          purchase = ZakupRow();
          purchase.number.clear();
          purchase.name.clear();
          purchase.document.clear();
          rowKind = 2;
        } else {
          // Children of any other element at this depth, such as the control sums, must not be
          // read as fields of the last row.
          rowKind = 0;
        }
      }
      continue;
    }

    // End events.
    const std::string& text = in.Text();
    if (depth == 2) {
      if (part == kHeader) {
        headerSeen = true;
        // This runs for every file, taken or not, so a file of unknown variant is refused even if
        // its header is not needed.
        if (fileVariant < 0) return fail();
        if (variant < 0) variant = fileVariant;
        partsLoaded[0] = true;
      } else if (part == kTaxpayer && take) {
        fileTaxpayer = taxpayer;
        partsLoaded[1] = true;
      } else if (part == kDeclaration && take) {
        // Refund terms and P_660 depend on the variant, so a declaration closed before the header
        // has told it cannot be read.
        if (fileVariant < 0) return fail();
        auto value = [&](int n) {
          auto it = positions.find(n);
          return it == positions.end() ? std::string() : it->second;
        };
        for (int n = 10; n <= 69; ++n) {
          // Of the numbers above 54 only 60, 62, 68 and 69 are read as amounts; P_61 is a text and
          // P_63 to P_67 are marks, handled further down.
          if ((n > 54 && n != 60 && n != 62 && n != 68 && n != 69)) continue;
          const CAmount a = amount("P_" + std::to_string(n), value(n));
          if (V7RegSums::IndexOf(n) >= 0) {
            fileSums.P(n) = a;
          } else {
            declaration.P(n) = a;
            // Only entry positions go into the snapshot, as IsDeclarationEdited compares no other
            // amounts.
            if (IsV7EntryPosition(n)) snapshot.P(n) = a;
          }
        }
        // A mark left out is not set; one written is 1 or a value not read.
        auto flag = [&](int n) {
          const std::string text = value(n);
          return !text.empty() && mark("P_" + std::to_string(n), text);
        };
        const auto& terms = V7VariantOf(fileVariant).refundTerms;
        // With no term marked, the last one of the variant is taken: of five terms, index 4. An
        // empty list gives -1, which means none. If several are marked, the first wins.
        int term = static_cast<int>(terms.size()) - 1;
        for (std::size_t i = 0; i < terms.size(); ++i)
          if (flag(PNumber(terms[i].element))) {
            term = static_cast<int>(i);
            break;
          }
        declaration.refundTerm = snapshot.refundTerm = term;
        // A declaration without P_61 replaces the default text with an empty one, while a missing
        // P_ORDZU leaves the justification as it was.
        declaration.p61 = snapshot.p61 = value(61);
        declaration.p63 = snapshot.p63 = flag(63);
        declaration.p64 = snapshot.p64 = flag(64);
        declaration.p65 = snapshot.p65 = flag(65);
        declaration.p66 = snapshot.p66 = flag(66);
        declaration.p660 = snapshot.p660 = fileVariant >= 1 && flag(660);
        if (positions.count(360)) noPlace("P_360", value(360));
        declaration.p67 = snapshot.p67 = flag(67);
        if (hasOrdzu) declaration.ordzu = snapshot.ordzu = ordzu;
        partsLoaded[2] = true;
      } else if (part == kRegisters && take) {
        // The stated sums are set after the rows have been appended, and only when the file has
        // them, so a missing sum is not taken for zero.
        if (hasSalesCtrl) rows_->SetControlSum(V7RowStore::kFileSales, salesCtrl);
        if (hasPurchaseCtrl) rows_->SetControlSum(V7RowStore::kFilePurchases, purchaseCtrl);
        partsLoaded[3] = true;
      }
      part = kNone;
      continue;
    }
    // Only values of parts taken from this file pass; the depth 2 work above had to come first
    // because the header is checked in any case.
    if (!take) continue;
    if (part == kHeader) {
      // A value of 2 marks a correction. Year and month replace those the document was constructed
      // with, so its period follows the file.
      if (name == "CelZlozenia") correction = stored.Integer(name, text, 1, 2, 1) == 2;
      else if (name == "KodUrzedu") taxOfficeCode = text;
      else if (name == "Rok") year_ = stored.Integer(name, text, 1, 9999);
      else if (name == "Miesiac") month_ = stored.Integer(name, text, 1, 12);
    } else if (part == kTaxpayer && depth == 4) {
      if (name == "NIP") taxpayer.nip = text;
      else if (name == "ImiePierwsze") taxpayer.firstName = text;
      else if (name == "Nazwisko") taxpayer.surname = text;
      else if (name == "DataUrodzenia") taxpayer.birthDate = date(name, text);
      else if (name == "PelnaNazwa") taxpayer.fullName = text;
      else if (name == "Email") taxpayer.email = text;
      else if (name == "Telefon") taxpayer.phone = text;
    } else if (part == kDeclaration && depth == 4) {
      const int n = PNumber(name);
      // The limit lets P_360 and P_660 through; P_ORDZU has no number and falls to the next
      // branch.
      if (n >= 0 && n <= 660) positions[n] = text;
      else if (name == "P_ORDZU") {
        ordzu = text;
        hasOrdzu = true;
      }
    } else if (part == kRegisters && depth == 3) {
      // The row is complete only when its element closes, after its children have filled it.
      if (name == "SprzedazWiersz" && rowKind == 1) rows_->Append(V7RowStore::kFileSales, sale);
      else if (name == "ZakupWiersz" && rowKind == 2)
        rows_->Append(V7RowStore::kFilePurchases, purchase);
      rowKind = 0;
    } else if (part == kRegisters && depth == 4 && rowKind == 1) {
      SprzedazRow& r = sale;
      // This assigns while ReadRowNumber appends, so the country has to come before the number; in
      // the other order it would overwrite it.
      if (name == "KodKrajuNadaniaTIN") r.number = text;
      else if (name == "NrKontrahenta") ReadRowNumber(r.number, r.countryApart, text);
      else if (name == "NazwaKontrahenta") r.name = text;
      else if (name == "DowodSprzedazy") r.document = text;
      else if (name == "DataWystawienia") r.issueDate = date(name, text);
      else if (name == "DataSprzedazy") r.saleDate = date(name, text);
      else if (name == "TypDokumentu") r.docType = docType(name, text, ParseSalesDocType(text));
      else if (name == "NrKSeF" || V7KsefMarkOfName(name)) ksef(name, text, r.ksefNumber, r.ksefMark);
      else if (const int n = JpkGtuNumber(name)) {
        // GTU_07 sets bit 6, the value 0x40.
        if (mark(name, text)) r.gtu |= 1u << (n - 1);
      } else if (name == "KorektaPodstawyOpodt") {
        // The mark means a correction without a date until TerminPlatnosci or DataZaplaty follows
        // and changes the kind to 1 or 2; read after them, it would set 3 again.
        if (mark(name, text)) r.correctionKind = 3;
      } else if (name == "TerminPlatnosci") {
        r.correctionDate = date(name, text);
        r.correctionKind = 1;
      } else if (name == "DataZaplaty") {
        r.correctionDate = date(name, text);
        r.correctionKind = 2;
      } else if (name == "SprzedazVAT_Marza") {
        r.margin = true;
        r.marginAmount = amount(name, text);
      } else if (const int k = KNumber(name); k >= 0) {
        // K() indexes its array unchecked, so the range test is what keeps other numbers out: K_36
        // is index 26, the last of 27. K_360 passes the outer test only to reach noPlace.
        if (k >= 10 && k <= 36) r.K(k) = amount(name, text);
        if (k == 360) noPlace(name, text);
      } else if (const auto bit = static_cast<std::uint32_t>(ParseProcedureMark(name))) {
        if (mark(name, text)) r.marks |= bit;
      }
    } else if (part == kRegisters && depth == 4 && rowKind == 2) {
      ZakupRow& r = purchase;
      if (name == "KodKrajuNadaniaTIN") r.number = text;
      else if (name == "NrDostawcy") ReadRowNumber(r.number, r.countryApart, text);
      else if (name == "NazwaDostawcy") r.name = text;
      else if (name == "DowodZakupu") r.document = text;
      else if (name == "DataZakupu") r.purchaseDate = date(name, text);
      else if (name == "DataWplywu") r.receiptDate = date(name, text);
      else if (name == "DokumentZakupu") r.docType = docType(name, text, ParsePurchaseDocType(text));
      else if (name == "NrKSeF" || V7KsefMarkOfName(name)) ksef(name, text, r.ksefNumber, r.ksefMark);
      else if (name == "MPP") {
        if (mark(name, text)) r.marks |= v7mark::kMPP;
      } else if (name == "IMP") {
        if (mark(name, text)) r.marks |= v7mark::kIMP;
      } else if (name == "ZakupVAT_Marza") {
        r.margin = true;
        r.marginAmount = amount(name, text);
      } else if (const int k = KNumber(name); k >= 40 && k <= 47) {
        // K_40 to K_47 map to indexes 0 to 7; the condition above keeps every other number away
        // from the array.
        r.K(k) = amount(name, text);
      }
    } else if (part == kRegisters && depth == 4) {
      // Reached only with rowKind 0, outside a row. The sums wait in locals until Ewidencja
      // closes.
      if (name == "PodatekNalezny") {
        salesCtrl = amount(name, text);
        hasSalesCtrl = true;
      } else if (name == "PodatekNaliczony") {
        purchaseCtrl = amount(name, text);
        hasPurchaseCtrl = true;
      }
    }
  }
  // A file with a value not read is unreadable: none of its parts is kept.
  if (!stored.AllRead()) {
    // Parts counted as loaded by earlier files stay so; those this file added are open again for
    // the next one.
    partsLoaded = loadedBefore;
    return fail();
  }
  // Well-formed XML without a Naglowek gives false, as no variant was ever confirmed.
  return headerSeen;
}
