#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/xml/idblocks.h"
#include "edeclarations/xml/storedvalues.h"
#include "firms/shares.h"
#include "ownertax/spouse.h"

class CMakeSth;

// What every attachment page of the annual returns shares: its edition rows,
// the element's head, the matching of a stored edition, the position table of
// a stored element, the person blocks, the printed person fields and the print
// commands. Each page keeps its own data and logic; this is the one writer
// and reader under all of them.

namespace attach {

// The official host of the schema namespaces.
inline constexpr std::string_view kNamespaceHost = "http://crd.gov.pl";

// What a PIT/B filled from the sources does not do when a sum is past the
// amount's range.
inline constexpr const char* kPitBNotFilled = "Załącznik PIT/B nie został wypełniony.";

// One edition of an attachment (a row of its variant table).
struct Edition {
  const char* variant;        // WariantFormularza
  const char* systemCode;     // kodSystemowy
  const char* schemaVersion;  // wersjaSchemy
  const char* nsDate;         // "2023/10/23"
  const char* form;           // printed form file
};

// A table of editions of one attachment: the form's code (KodFormularza), the
// namespace folder ("PITD"), the element's name and the title of messages
// and printouts.
struct EditionTable {
  const char* formCode;
  const char* nsFolder;
  const char* element;
  const char* title;       // "PIT/D"
  const char* printStem;   // "PITD"
  const Edition* rows;
  int count;
};

// http://crd.gov.pl/xml/schematy/dziedzinowe/mf/<date>/eD/<folder>/
std::string Namespace(const EditionTable& t, int index);

// A new element of the table's name in the edition's namespace (or the one
// given), with its Naglowek (kodPodatku "PIT" when asked). The caller appends
// it to the return only when it is complete.
XmlElemRef NewAttachment(const EditionTable& t, int index, bool taxCode = true,
                         const std::string* nameSpace = nullptr);

// The row whose WariantFormularza and wersjaSchemy match the stored Naglowek,
// else -1 after "Ta wersja programu nie obsługuje <title>(<variant>) v<ver>"
// when asked. A missing Naglowek matches nothing.
int MatchEdition(const EditionTable& t, const XmlElemRef& element, bool showMessages);

// The texts of the stored positions "P_<n>" by number, 0 to size - 1; other
// names and numbers out of range are ignored.
std::vector<std::string> ReadPositionTexts(const XmlElemRef& element, int size);
// The number in an element's name or a form variant: decimal digits only,
// else -1.
int NumberInName(std::string_view text);

// The values of a stored attachment are read through StoredValues (the
// title names the attachment); a value not read refuses the attachment:
// true after the message (when asked) when one was not read.
[[nodiscard]] bool RefuseUnread(const StoredValues& values, bool showMessages);
// A partnership's share as the pages write it, in per cent; an empty text
// is the whole.
ShareRatio ReadShare(StoredValues& values, std::string_view element, const std::string& text);

// Dates as the bad-debt pages write them: "%02d-%02d-%04d" printed,
// "%04d-%02d-%02d" in the XML (empty for none).
std::string DateDMY(PackedDate d);
std::string DateYMD(PackedDate d);

// "P_%d".
std::string FieldName(int n);
// A difference clamped at zero.
inline CAmount Positive(CAmount a) { return a.IsNegative() ? CAmount() : a; }

// The person as the kit's identification blocks take it.
XmlSubject SubjectOf(const TaxpayerIdFields& person);
// The person as Podmiot<k> (rola the role), NIP when given, else PESEL; the
// children "etd:" prefixed when asked. "" or the message of the kit's block.
std::string AppendPerson(XmlElemRef& parent, const char* element, const char* role,
                         const TaxpayerIdFields& person, bool prefix);
// The person's NIP, names and birth date straight under the element, without
// prefix; "" or the kit's message.
std::string AppendPersonChildren(XmlElemRef& element, const TaxpayerIdFields& person);
// The pair of a return as Podmiot1 "Podatnik" and, when the spouse is there,
// Podmiot2 "Małżonek"; false after the kit's message.
bool AppendTaxpayers(XmlElemRef& element, const TaxpayerIdFields* persons, bool withSpouse, bool prefix);
// Reads a stored person block into the fields; a birth date that is no
// date is noted in values.
void ReadPerson(const XmlElemRef& element, TaxpayerIdFields& person, bool prefix,
                StoredValues& values);
// Whether a stored Podmiot1 names someone else than the person (by NIP, or
// without one by PESEL): the element then belongs to the other spouse.
bool NamesOtherPerson(const XmlElemRef& element, const TaxpayerIdFields* person);

// The printed person: the identifier under its number (digits of the NIP,
// else the PESEL; "NIP "/"PESEL " before it in list mode; in form mode the
// box field "<k>N"/"<k>P" filled with the given underscores).
void PrintPersonId(CMakeSth& out, bool listMode, int k, const TaxpayerIdFields& p,
                   const char* nipBoxes, const char* peselBoxes);
// Surname, first name and birth date ("%02d-%02d-%04d") from the given field number.
void PrintPersonNames(CMakeSth& out, int first, const TaxpayerIdFields& p);
// An amount as printed: 2 decimals, locale separators, grouped, zero empty.
std::string PrintAmount(CAmount a);

// The printed edition of a page for the kit's print commands.
EdekEdition PrintEdition(const EditionTable& t, int index);
// An attachment in the outside forms program (41987): its symbol there
// ("PITO_29") unless the settings name another under the title and variant
// ("PIT/O(29)"), and the viewer's title.
struct FormsProgramForm {
  std::string symbol;
  std::string title;
};
// Runs a print command (41985 list, 41986 form, 41987 forms program, 41988
// filled PDF, locked with the owner's text of GetOwnerNameById). The writer
// gets the output and whether it is the list. False when nothing was made.
bool Print(int command, const EditionTable& t, int index, std::int32_t ownerId, int year,
           const std::function<bool(CMakeSth&, bool listMode)>& write,
           const FormsProgramForm* formsProgram = nullptr);

// Shows a page's message through the message seam.
void Tell(std::string_view text);
// Tells the message and gives the control to focus.
int Refuse(std::string_view text, int control);
// Tells each of PIT/WZ's parts B to E whose read rows do not add up to the
// sum read with them.
void TellWzPartSumMismatches(const std::array<CAmount, 4>& readSums, const std::array<CAmount, 4>& rowSums,
                             const char* suffix);

}  // namespace attach

// The notifications of the attachment pages to the return that holds them.
enum class AttachNote {
  Pit2KToggled = 1345,
  InterestChanged = 1346,
  HousingChanged = 1347,
  TaxReliefChanged = 1348,
  ChildReliefChanged = 1349,
  IncomeDeductionsChanged = 1355,
  TaxDeductionsChanged = 1356,
  SummaryIncomeChanged = 1358,
  SummaryAdvancesChanged = 1359,
  ExemptIncomeChanged = 1365,
  CreditChanged = 1367,
  WzPartB = 1371,
  WzPartC = 1372,
  WzPartD = 1373,
  WzPartE = 1374,
  EnteredAmountChanged = 1375,
};

// The answer to the check of the relief for one child: allowed, or a
// message-box type (a warning, or a Yes/No question) and its text.
struct ChildReliefAnswer {
  bool allowed = true;
  unsigned boxType = 0;
  std::string text;
};

// The most a person's IKZE payments may lower the income of a tax year
// (PIT act art. 26 ust. 1 pkt 2b up to the limit of the IKZE act art. 13a),
// as the return answers PIT/O: nothing to check (years before 2022), the
// limit of the year and the person's status, or unknown (why: the text to
// show; empty after a failure already shown).
struct IkzeLimitAnswer {
  enum class State { kUnchecked, kKnown, kUnknown };
  State state = State::kUnchecked;
  CAmount limit;
  bool business = false;  // the person runs a non-agricultural business
  std::string why;
};

// What a return sheet does for the pages it holds, in place of the window
// messages: notifications (sent only while the page is displayed) and the
// queries of PIT/O.
class AttachmentHost {
 public:
  virtual ~AttachmentHost() = default;
  // page: the sending page; person: 0 taxpayer, 1 spouse, where the note has one.
  virtual void Notify(AttachNote note, const void* page, int person) = 0;
  virtual ChildReliefAnswer CheckOneChildRelief() { return {}; }
  virtual bool IsFamilyReliefDue() { return false; }
  virtual bool IsAttachmentNeeded() { return false; }
  virtual IkzeLimitAnswer IkzeLimitOf(int /*person*/) { return {}; }
};
