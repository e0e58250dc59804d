#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/idblocks.h"
#include "ownertax/deathyear.h"
#include "edeclarations/xml/storedvalues.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/attachments/pit2k.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pitd.h"
#include "ownertax/attachments/pitm.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitzg.h"
#include "ownertax/spouse.h"
#include "pit36/common/values.h"
#include "pit36/edition29/pit36positions.h"

class CMakeSth;
class CIncomeSrcList0;
class WZ1_Pg;
class PITBPg;
class PITUZPg;
namespace pit36 {
class Numbered;
}

// PIT-36 (29), the scale-rate return of the tax year 2021, without windows:
// the main page, the two person pages and the attachment pages, the chain
// of recalculations, the checks, the document both ways and the printout.
namespace PIT36_29 {

inline constexpr int kLastPosition = 528;
inline constexpr const char* kFormName = "PIT-36(29)";
inline constexpr const char* kPrintForm = "PIT36_29";

// 1 for the tax years a newer edition serves, else 0 (the variant index).
constexpr int NeedsNewerEdition(int taxYear) { return static_cast<std::int16_t>(taxYear) >= 2022 ? 1 : 0; }

// The namespace of the PIT-36 (29) document.
std::string DeclarationNamespace();

// The refusal of a year a newer edition serves.
void ShowNewerEditionNeeded();

// "podatnika" or "małżonka".
const char* PersonGenitive(int person);

// The address texts of a person page.
struct PersonAddress {
  std::string countryCode, countryName, voivodeship, county, commune, street, house, flat, town, postalCode;
  bool operator==(const PersonAddress&) const = default;
};

// A person and an address for the identification blocks, and back; the
// post office only where the form carries it.
XmlSubject SubjectOf(const TaxpayerIdFields& p);
XmlAddress AddressOf(const PersonAddress& a, const std::string* postOffice = nullptr);
void TakeAddress(const XmlAddress& x, PersonAddress& a);
void TakePerson(const XmlSubject& s, TaxpayerIdFields& p);

// Sections B to G of one person (dialog 659): amounts by control id.
class SubjPg {
 public:
  int person = 0;
  pit36::Values v;
  // What the section F edits show: the value typed, or the one last shown.
  pit36::Values edit;
  // Section C marks and "Podmiot posiada ważną KDR" (2547) by control id.
  std::map<int, std::uint8_t> marks;
  bool Mark(int control) const {
    const auto it = marks.find(control);
    return it != marks.end() && it->second != 0;
  }
  std::int16_t year7f = 0;  // 6902, "w roku:"
  std::string lossSources;  // 7101
  PersonAddress address;
  std::string postOffice;  // of the address, written by the forms up to 2018
  CAmount exemption63aBasis, businessLossBasis, rentalLossBasis, socialBasis, additionalReductionBasis, sseBasis;
  CAmount incomeWithPitM, incomeAfter63a, incomeAfter63b, incomeAfterLosses;
  bool healthEditable = false;
};

// Sections A and H to N (dialog 231).
class MainPg {
 public:
  pit36::Values v;
  std::string bankAccount, officeName, officeCode;
  int method = 0;   // 6945: 0 "1. indywidualnie" .. 3 "4. dla samotnie wychowujących dzieci"
  int purpose = 0;  // 4318: 0 filing, 1 art. 81, 2 art. 81b §1a
  std::string additionTitles;                 // 6917
  std::string krs, oppPurpose, oppInfo;       // 2532, 2533, 2534
  bool oppConsent = false;                    // 2536
  bool claimTaxpayer = false, claimSpouse = false;  // 2554, 2555
  std::string holder, iban, swift, currency;  // 2550, 2552, 2553, 8292
  int pitDFiler = 0;                          // 2544: "nikt", "podatnik", "małżonek"
  int pitDReturn = 0;                         // 2546: "PIT-28", "PIT-36", "PIT-37"
  std::string spouseOffice;
  CAmount healthBasis[2], healthEntered[2];
  CAmount pitDTaxRelief, pitDTaxReliefLeft;
  bool childReliefContribAuto[2] = {true, true};
};

struct FormLayout;

// The pages of the return, as a failed check names the one to show.
enum class Page { Main, Taxpayer, Spouse, PitB, PitM, PitZG, PitWZ, PitO, PitD, Pit2K, OrdZu };
struct Focus {
  Page page = Page::Main;
  int person = 0;
  int control = 0;
};

class Return : public AttachmentHost {
 public:
  Return(std::int32_t ownerId, std::int16_t taxYear);
  Return(const Return&) = delete;
  Return& operator=(const Return&) = delete;

  std::int32_t ownerId;
  std::int16_t taxYear;
  std::uint8_t formVariant = 0;
  bool isNew = false;
  TaxpayerIdFields persons[2];
  bool joint = false;
  // Why the spouses may not be taxed jointly (art. 6 ust. 8 pkt 1), as the
  // filling found it in both owners' records; empty when nothing bars it.
  // The check refuses a joint return with it.
  std::string jointRefusal;
  bool sameAddress = false;  // the spouse lives at the taxpayer's address
  std::string referenceNo;
  int pitBMode = 0;
  // The days of the year the taxpayer's own part covers: in the year of his
  // death those before it (the filling of the editions from 2019 takes it by
  // the owner record).
  YearPart part;
  std::string justification;  // ORD-ZU
  // The spouse as an owner of the database (0: not one), whose records the
  // fill reads for a joint return.
  std::int32_t spouseOwnerId = 0;
  // The housing expenses of the PIT-5 data, per person.
  CAmount pitDHousingFromPit5[2];

  MainPg mainPage;
  SubjPg subjectPages[2];
  PITB17Pg pitB[2];
  PITMPg pitM[2];
  PITZGPg pitZG[2];
  WZ2_Pg pitWZ[2];
  PITOPg pitO;
  PITDPg pitD;
  PIT2KPg pit2K;

  SubjPg& S(int person) { return subjectPages[person]; }
  const SubjPg& S(int person) const { return subjectPages[person]; }
  CAmount& M(int control) { return mainPage.v[control]; }
  CAmount M(int control) const { return mainPage.v.Get(control); }
  // The amount under a form position (0 where the form has none).
  CAmount At(int position) const;
  CAmount& AtRef(int position);
  // The persons the return computes: the spouse only on a joint return.
  int PersonCount() const { return joint ? 2 : 1; }
  bool SpousePresent() const { return !IsNipPeselEmpty(persons[1]); }

  // The attachments' editions of the variant, with the tax year.
  virtual void SetAttachmentEditions();
  // The form variant's names, texts and numbering.
  virtual const FormLayout& Layout() const;

  // What the pages' edits do: the value stored, then the chain from there.
  void EnterSubject(int person, int control, CAmount a);
  void EnterMain(int control, CAmount a);
  // The taxation method combo: false when the choice does not fit the
  // return (undone).
  bool SelectMethod(int index);
  // Whether the combo allows the choice on this return.
  virtual bool MethodFits(int index) const { return joint ? (index == 1 || index == 2) : (index == 0 || index == 3); }
  // The KRS edit: emptied sets the amount to 0, filled computes it.
  void EnterKrs(const std::string& krs);

  // The chain (show: the values go to their controls; typing: the user is
  // in that very edit, which is not rewritten).
  void RecalcRow(int person, int row, bool show);
  void TakePitBResult(int person, bool show);
  void SumRevenue(int person, bool show);
  void SumCosts(int person);
  void SumIncome(int person, bool show);
  void SumAdvances(int person, bool show);
  void RecalcExemption63a(int person, bool show, bool typing);
  void RecalcExemption63b(int person, bool show, bool typing);
  void RecalcLosses(int person, bool show, bool typing);
  virtual void RecalcSocial(int person, bool show, bool typing);
  virtual void TakeFarmLoss(int person);
  virtual void RecalcIncomeDeductions(bool show);
  // The deductions of the forms up to 2020 against each person's and the
  // joint income left (PIT/O and PIT/BR per person, the PIT/D interest, the
  // additional reduction, the housing expenses, SSE): the joint income left.
  CAmount DeductFromJointIncome();
  // Section H and the income to tax (an edition's own steps).
  virtual void RecalcLossSection(bool show);
  void RecalcIncomeForTax(bool show);
  void RecalcTaxBase(bool show);
  void RecalcScaleTax(bool show);
  void RecalcTax(bool show);
  void RecalcTaxDeductions(bool show);
  void RecalcSettlement();
  void ShowAdvancesPaid();
  virtual void RecalcSpecialTax();
  void RecalcAmountDue();
  virtual void RecalcRefund();
  void RecalcChildReliefRefund(bool show, bool refund);
  void RecalcOppAmount();
  CAmount GetChildReliefContributions(int person) const;
  // A person's contributions were typed (7104, 7151, 7152): the refund's
  // contributions that follow the return take them.
  virtual void FollowContributions(int person) {
    if (mainPage.childReliefContribAuto[person]) RecalcChildReliefRefund(true, false);
  }
  // After reading: whether each person's refund contributions follow the
  // return.
  virtual void MarkFollowedContributions();
  // Everything, nothing shown; the method follows `joint` (a "3." or "4."
  // the combo allows is kept). False (told, with the consequence) on a
  // position past the amount's range.
  bool RecalcAll(const char* consequence = "Zeznanie nie zostało przeliczone.");
  // The preparation's section H of a person: the business loss against the
  // deductions lost (7123, 7125, 7129) and the farm loss.
  virtual void PrepareBusinessLoss(int person);
  // An advance edit (7036, 7039, 7050, 7057, 7069, 7083): "Wpłacone
  // zaliczki" follows the change.
  void EnterAdvance(int person, int control, CAmount a);

  // The PIT/WZ of 2019-2020 a person's page shows in place of `pitWZ`.
  virtual WZ1_Pg* OldPitWz(int) { return nullptr; }
  // The PIT/B of editions 12 to 16 a person's page shows in place of `pitB`.
  virtual PITBPg* OldPitB(int) { return nullptr; }
  // Whether the sheet lists a person's attachment page (PIT/B, PIT/M,
  // PIT/ZG) on this return.
  virtual bool ShowsAttachment(Page, int) const { return true; }
  // The edition's PIT/UZ and whether the sheet shows it now.
  virtual PITUZPg* PitUz() { return nullptr; }
  virtual bool ShowsPitUz() const { return false; }
  // A person's PIT/WZ pages (the edition's attachment), and their printing.
  virtual int PitWzPageCount(int person) const { return pitWZ[person].GetPageCount(); }
  virtual bool PrintPitWz(int person, int command) { return pitWZ[person].PrintByCommand(command); }

  // The four tests of the writer, the checks and the printout.
  virtual bool HasAttachments() const;
  bool IsPitDAttached() const;
  virtual bool IsPitOUsed() const;
  virtual bool UsesHousingRelief() const;
  // PIT/D is named on another return (positions 520 to 522).
  bool PitDElsewhere() const;

  // The checks; false after the message, with the page and control.
  bool Validate(bool checkAttachments, Focus& focus);
  int ValidateSubject(int person);
  int ValidateMain();
  // The titles of the additions to the tax (6917) are asked for.
  virtual bool NeedsAdditionTitles() const { return true; }
  // The pages of a person's PIT/B.
  virtual int BusinessPages(int person) const { return pitB[person].GetPageCount(); }
  // A person's PIT/B, PIT/ZG and PIT/WZ; false with the focus set.
  virtual bool ValidatePersonAttachments(int person, Focus& focus);

  // The document of the return; false after the message (or a refused
  // question, a failed check, a wrong person, a numbering error).
  bool WriteXml(XmlElemRef& root, std::string& formName, EdekFillerData& filler, std::string& symbol,
                bool sending, Focus& focus);
  // What an edition's document says of itself.
  struct DocumentForm {
    std::string formPath, etdPath;  // the namespaces' paths on the ministry's host
    const char *systemCode, *schema, *variant;
    bool instructionsFirst;  // "Pouczenia" before the attachments
    const char* code = "PIT-36";  // KodFormularza and the register's symbol
  };
  virtual DocumentForm Form() const;
  // The edition's refusals before the checks (the year's form, the form
  // the return is written in); false after the message, the focus set
  // where it names a field.
  virtual bool CheckEdition(std::string& formName, bool sending, Focus& focus);
  // The form's attachments into Zalaczniki; false when one failed.
  virtual bool WriteAttachments(XmlElemRef& att) const;
  // Podmiot1 and Podmiot2; the error text of the identification blocks.
  virtual std::string AppendPersons(XmlElemRef& doc) const;
  // "Oswiadczenie" and, when before the attachments, "Pouczenia".
  virtual void AppendStatements(XmlElemRef& doc) const;
  // Podmiot1 (person 0) or Podmiot2 (person 1) of a stored document.
  virtual void ReadPerson(int person, const XmlElemRef& element);
  // Podmiot2 with the person block and, when not at the taxpayer's, the
  // address block.
  std::string AppendSpouse(XmlElemRef& doc, bool withPostOffice = false) const;
  void ReadSpouse(const XmlElemRef& element, XmlSubject& s);
  // The persons' PIT/B and PIT/WZ (the edition's own attachments) from
  // Zalaczniki; false when one was refused.
  virtual bool ReadOwnAttachments(const XmlElemRef& attachments, bool interactive);
  // The header's variant and schema version: true when this edition reads
  // them (setting its variant).
  virtual bool AcceptsVariant(const std::string& variant, const std::string& schema);
  // A person's PIT/WZ from Zalaczniki (negative: failed).
  virtual int ReadPitWz(int person, const XmlElemRef& attachments, bool interactive);
  // A stored document; interactive shows the refusals (and the caller then
  // runs the refresh check).
  [[nodiscard]] bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler,
                             bool interactive);
  // PozycjeSzczegolowe numbered by the running counter; false after string
  // 11105 when it misses the last position.
  virtual bool WritePositions(XmlElemRef& into) const;
  // The monthly tables given (both persons, whole złoty), the number after
  // them and the organisation's five positions.
  void WriteTablesAndOrganisation(pit36::Numbered& w, std::initializer_list<int> tables) const;
  // The positions of a stored document (550 places; odd names ignored).
  virtual void ReadPositions(const XmlElemRef& document);
  // The values of the stored document being read that could not be read.
  StoredValues stored;
  EdekFillerData FillerData() const;

  // The fields of the return into a printout (mode 1 the list of
  // positions, 0 the forms).
  virtual void PrintInto(CMakeSth& out, int mode, bool printDocNumber) const;
  // The attachments printed before the others (PIT/B; up to 2018 PIT/UZ
  // first); false when none was made.
  virtual bool PrintLeadingAttachments(int command);
  // A print command (41985, 41986, 41988): the question about the
  // attachments, the checks, the return and each attachment; false when
  // stopped or nothing was made.
  bool PrintRun(int command, bool printDocNumber, Focus& focus);
  virtual EdekEdition KitEdition() const;
  // What is shown before sending: the statement (empty: none) and the
  // form's instructions.
  virtual std::string StatementText() const;
  virtual std::string InstructionText() const;
  EdekTarget KitTarget() const;
  // An e-declaration command (42331 to 42338); true when a register row was
  // written.
  bool RunCommand(int command, Focus& focus);

  // A new return from the owner's records; false after a failure (told) or
  // when the user stopped it.
  virtual bool FillFromRecords(const CIncomeSrcList0& businessSources, const CIncomeSrcList0& rentalSources,
                               bool ask, bool jointDefault);
  bool FillIncomeAndAdvances(int person, const CIncomeSrcList0& rentalSources, bool flatRate, int advancesKind,
                             bool ask);
  // The estate's return takes none of the deceased's personal items of the
  // advance data (rental losses, contributions, housing).
  virtual bool Deceased() const { return false; }
  // The December rules of the forms up to 2018 (the tax paid instead of
  // December's advance; before 2012 December paid with November, or with
  // September quarterly).
  virtual bool DecemberRules() const { return false; }
  // The spouse owner's lump-sum amounts into PIT/D's spouse parts.
  void ReadSpouseLumpSums();
  // Section M from PIT/O: the child relief left and the contributions that
  // cap its refund, as the records give them.
  void FillChildReliefRefund();

  // A stored return against a return filled from the records now: the
  // changed items asked about, the return updated on Yes (the caller marks
  // the sheet modified when this gives true after an update). False when
  // the return is not to be shown.
  bool CheckUpToDate();
  // Whether the last check updated the return.
  bool updated = false;
  // A return of the same edition for the check and for last year's return.
  virtual std::unique_ptr<Return> Scratch(std::int32_t owner, std::int16_t year) const;
  // The variant the fill gives the tax year.
  virtual std::uint8_t VariantOfTaxYear() const { return static_cast<std::uint8_t>(NeedsNewerEdition(taxYear)); }
  // A person's PIT/WZ from the books; false when that failed.
  virtual bool FillPitWz(int person, const CIncomeSrcList0& books);
  // The check's edition steps: the PIT/WZ totals into scratch return B;
  // whether the housing expenses are compared as the PIT-5 data gave them
  // (else as PIT/D's amount against income, the forms up to 2020); a
  // person's PIT/B against a fresh return's, and taken from it; the
  // partnership answer the fill keeps.
  virtual void CopyPitWzSums(Return& into) const;
  virtual bool HousingOfPit5() const { return true; }
  virtual bool BusinessDiffers(int person, const Return& fresh) const;
  virtual void TakeBusiness(int person, Return& fresh);
  virtual int& PartnershipAnswer() { return pitBMode; }
  // The check compares and takes the addresses whole, the country's name
  // and the post office with them (the forms up to 2018).
  virtual bool FullAddress() const { return false; }
  // Whether the form keeps the months' paid advances to compare.
  virtual bool KeepsPaidMonths() const { return true; }
  // Last year's filed return, read quietly: the donees without amounts and
  // the children with a year's relief where one was claimed.
  void TakePreviousReturn();

  // AttachmentHost: the pages' notes restart the chain where they count.
  void Notify(AttachNote note, const void* page, int person) override;
  ChildReliefAnswer CheckOneChildRelief() override;
  bool IsAttachmentNeeded() override { return IsPitOUsed(); }

  // Called after the chain ran on a note or an entry (the sheet refreshes).
  void SetRecalcListener(std::function<void()> listener) { recalcListener_ = std::move(listener); }

 protected:
  void Recalculated() {
    if (recalcListener_) recalcListener_();
  }

  // The sections the editions' writers share, each passing the counter over
  // its positions; the numbers outside the table are the layout's.
  // A and B: the method, the art. 29 marks, the purpose; the counter at 36.
  void WriteOpening(pit36::Numbered& w) const;
  // Section C from 36 on (of an excluding pair the first wins) with the year
  // of art. 44 ust. 7f under its suffixed number; the counter after the year.
  void WriteMarks(pit36::Numbered& w) const;
  // Both persons' amount of each control, the taxpayer's first.
  void WritePairs(pit36::Numbered& w, std::initializer_list<int> controls) const;
  // Each person's rows of section E, of them the rows and columns the
  // layout's table numbers.
  void WriteIncomeRows(pit36::Numbered& w, std::span<const Row> rows) const;
  // Crosswise (pit36::Numbered::Crosswise): a person page's control and the
  // next; the main page's `count` amounts of each person from `first` on,
  // the spouse's beside the taxpayer's.
  void WritePersonCrosswise(pit36::Numbered& w, int control, std::size_t forced) const;
  void WriteMainCrosswise(pit36::Numbered& w, int first, int count, std::size_t forced) const;
  // Section H and the losses left after it.
  void WriteLossSection(pit36::Numbered& w) const;
  // The income to tax, the foreign income, the base and the tax on it.
  void WriteIncomeForTax(pit36::Numbered& w) const;
  // The tax paid abroad and the tax after it.
  void WriteTaxAfterForeign(pit36::Numbered& w) const;
  // The tax due, the advances due and their one difference.
  void WriteSettlement(pit36::Numbered& w) const;
  // The monthly advances under the table's numbers, "należne" before
  // "zapłacone"; the counter past their 104 numbers.
  void WriteMonthlyAdvances(pit36::Numbered& w) const;
  // Section M: the child relief's refund, all of it or nothing.
  void WriteReliefRefund(pit36::Numbered& w) const;
  // Section N: the advances paid, the flat-rate taxes, the amount to pay or
  // the overpayment, and the whole refund.
  void WriteFinalSettlement(pit36::Numbered& w) const;
  // From the tax after PIT/O to the organisation as (27) to (29) number it:
  // the tax, housing, the settlement, the months, sections M and N, the
  // monthly tables and the organisation.
  void WriteTaxDueToOrganisation(pit36::Numbered& w) const;
  // The persons with each attachment (PIT/ZG: its countries), written from
  // PIT/B to PIT/ZG with PIT/D's and PIT-2K's marks. What the form places
  // out of its numbers' order stands where it does: the PIT/D trio named
  // elsewhere after the PIT/IP count or after PIT-2K's mark, the PIT/WZ
  // count after PIT/BR's or (left to the caller) in its place.
  struct AttachmentCounts {
    int pitB = 0, pitBR = 0, pitIP = 0, pitM = 0, countries = 0, pitWZ = 0;
  };
  AttachmentCounts WriteAttachmentCounts(pit36::Numbered& w, bool trioAfterPit2K, bool pitWZAfterPitBR) const;
  // PIT/D named on another return, at the layout's three numbers.
  void WritePitDElsewhere(XmlElemRef& into) const;
  // The refund account and the large-family cards at the layout's numbers.
  void WriteAccountAndCards(XmlElemRef& into) const;
  // PIT/D with PIT-2K, PIT/M, PIT/O and PIT/ZG; false when one failed.
  bool WritePersonalAttachments(XmlElemRef& att, bool estate) const;
  // The reader's pieces: the organisation from its KRS number on, and the
  // PIT/D trio (filer, return, the spouse named there) from `first` on.
  void ReadOrganisation(const std::function<std::string(int)>& text, int krs);
  void ReadPitDElsewhere(const std::function<std::string(int)>& text, int first);

 private:
  std::function<void()> recalcListener_;
};

}  // namespace PIT36_29
