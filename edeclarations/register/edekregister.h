#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "base/text/utf8.h"
#include "base/xml/xmlelemref.h"

namespace platform::dao {
class CdbRecordset;
}
class DbRef;

// The program's own statuses of a register row; a gateway status c is kept as
// c + (c / 100) * 1000, and a row counts as filed from 32 to 3999.
inline constexpr int kEdekPreparing = 0;
inline constexpr int kEdekReady = 16;
inline constexpr int kEdekSigned = 24;
inline constexpr int kEdekHandedOver = 32;
inline constexpr int kEdekFiledOutside = 48;
inline constexpr int kEdekFiledByMistake = 4000;
// A declaration that went out to the gateway whose answer was lost (none
// came, or none that could be read): the gateway may have filed it. Such a
// row has no reference; no gateway status is 0, so no answer becomes 3000.
inline constexpr int kEdekAnswerLost = 3000;
inline constexpr const char* kEdekAnswerLostText = "nie wiadomo, czy bramka przyjęła deklarację";

// The program status of a gateway status.
int ProgramStatusOfGateway(int gatewayStatus);
// Filed: 32 to 3999.
bool IsFiledEdekStatus(int status);
// The gateway refused the document, nothing filed: its statuses 1xx and 4xx
// (1000 to 1999 and 4000 to 4999 as kept; a JPK status's classes 1 and 4
// alike). A status past those the gateways give is no refusal: the document
// may have been filed.
bool IsRefusedEdekStatus(int status);
// The same for a JPK document's status, but for 4300: the JPK gateway's 300
// (a reference it does not know yet, right after a sending) is asked again,
// never taken for a refusal.
bool IsRefusedJpkStatus(int status);
// A sending whose answer is not known (3000: no status came): it counts as
// filed wherever a second filing is asked about, and is shown as unknown,
// never as filed.
bool IsUnknownEdekStatus(int status);

// Who filled a declaration; travels with it into the register row.
struct EdekFillerData {
  PackedDate date_filled = 0;
  std::string US;  // the tax office's name
  std::string kraj1;
  std::string kraj2;
  std::string first_name;
  std::string last_name;
  std::string phone;
};

// Opens the owner's (owner set) or the firm's database into the handle; a
// failure reaches the caller as the database exception.
void OpenRegisterDatabase(DbRef& db, std::uint8_t owner, std::int32_t id);

// A table of an open register database as a table recordset on the index.
platform::dao::CdbRecordset OpenRegisterTable(DbRef& db, const std::string& table,
                                              const char* index, bool readOnly);

// The tables of the current mode: the test twins while the test gateway is on.
std::string EdekRegisterTableName();
std::string EdekAttachmentTableName();
std::string EdekLastSeenTableName();

// A sending that went out but whose row the register could not take, as the
// program keeps it while it runs (EdekRegKey::NoteUnregisteredSending).
struct UnregisteredSending {
  std::int64_t sent = 0;
  std::string reference;  // the gateway's; empty when its answer was lost
  // Of a JPK upload: its first day (0: not known) and the files it announced
  // (none: any file).
  PackedDate firstDay = 0;
  std::vector<std::string> fileNames;
};

// The address of one declaration register: a firm's or an owner's database and
// the sub key of a person (empty for the firm's or owner's own declarations).
class EdekRegKey {
 public:
  EdekRegKey(std::uint8_t ownerFlag, std::int32_t id, std::string_view sub);

  std::uint8_t owner;
  std::int32_t id;
  std::string sub;  // upper case

  // Asks before a declaration of the period is made again (or a correction of
  // one never filed); true when the caller may go on.
  bool ConfirmNewFiling(std::string_view symbol, const PackedDate* lastDay, std::uint8_t korekta,
                        bool creatingAnew) const;
  // The question asked before the declaration (the symbol, period and
  // correction) goes out again after a sending whose answer was lost, or
  // when the register cannot be read (told); empty when there was none.
  // ConfirmNewFiling asks it in place of its own.
  std::string AnswerLostQuestion(std::string_view symbol, PackedDate lastDay,
                                 std::uint8_t korekta) const;
  // A sending of the declaration that went out (at sent) but whose row the
  // register could not take; reference: the gateway's number, empty when its
  // answer was lost. The register cannot tell of it, so it is kept while the
  // program runs, and the next sending of the declaration asks first (a JPK
  // upload: finds out by its reference, EarlierJpkUploadHold). A JPK upload
  // gives its first day and the files it announced too.
  void NoteUnregisteredSending(std::string_view symbol, PackedDate lastDay, std::uint8_t korekta,
                               std::int64_t sent, std::string_view reference,
                               PackedDate firstDay = 0,
                               std::vector<std::string> fileNames = {}) const;
  // Those kept of the declaration, the newest first.
  std::vector<UnregisteredSending> UnregisteredSendings(std::string_view symbol,
                                                        PackedDate lastDay,
                                                        std::uint8_t korekta) const;
  // The question asked before the declaration goes out again after such a
  // sending (AnswerLostQuestion asks it first); empty when there was none.
  std::string UnregisteredSendingQuestion(std::string_view symbol, PackedDate lastDay,
                                          std::uint8_t korekta) const;
  // The document of the newest row of the symbol and period that is filed or
  // ready (16 to 3999; any status with anyStatus), empty when none.
  std::string FindLatestFiled(std::string_view symbol, PackedDate lastDay, bool anyStatus,
                              EdekFillerData* filler) const;
  // The filler data of the newest row whose symbol begins with the prefix.
  bool LoadLatestFillerData(std::string_view symbolPrefix, EdekFillerData& out) const;

  // Writes one row (replacing an unfiled row of the same period as the rules
  // say) and its side document; true when the row was written. rowId, when
  // given, receives the new row's id; timeSent, when given, is the time of
  // sending of a filed row (else now).
  bool SaveToRegister(std::string_view symbol, std::string_view name, PackedDate firstDay,
                      PackedDate lastDay, std::uint8_t korekta, int status, std::uint8_t authKind,
                      const EdekFillerData& filler, std::string_view document, std::string_view ref,
                      std::string_view info, std::string_view upo, std::string_view note,
                      const void* sideDocument, std::size_t sideLength,
                      std::int32_t* rowId = nullptr, const std::int64_t* timeSent = nullptr) const;
};

// The columns every new register row takes, a declaration's and a JPK
// hand-over's alike: its key, kind, status and reference, who changed it and
// when (now), and when it was filed (timeSent, else now; none below 32).
struct EdekRowHead {
  std::string_view sub{}, symbol{}, name{}, ref{};
  PackedDate firstDay = 0, lastDay = 0;
  std::uint8_t korekta = 0, authKind = 0, type = 0;
  int status = 0;
  const std::int64_t* timeSent = nullptr;
};
// Sets them on the recordset's new row (after AddNew).
void SetEdekRowHead(platform::dao::CdbRecordset& rs, const EdekRowHead& head);

// What a new e-declaration row holds (SaveToRegister, and a sending's row
// written before it goes).
struct EdekRowText {
  EdekRowHead head{};
  const EdekFillerData* filler = nullptr;
  std::string_view document{}, info{}, upo{}, note{};
};
// A side document compressed for the attachment table (told, and none, when
// it cannot be).
std::vector<std::uint8_t> PackSideDocument(const void* sideDocument, std::size_t sideLength);
// Adds the row (the register table's recordset, in the caller's transaction)
// and its packed side document; the new row's id.
std::int32_t AddEdekRow(DbRef& db, platform::dao::CdbRecordset& rs, const EdekRowText& row,
                        const std::vector<std::uint8_t>& packedSide);

// Reads the filler data of the current row of an open register recordset.
void ReadEdekFillerData(platform::dao::CdbRecordset& rs, EdekFillerData& out);

// The side document of a row of an owner's register, parsed as Zalaczniki.
bool ReadEdekAttachmentBlob(std::int32_t ownerId, std::int32_t rowId, XmlElemRef& out);

std::string EdekStatusText(int status, std::string_view info);
std::string EdekStatusTextFitted(int status, std::string_view info, std::size_t maxChars);
std::string AuthKindText(int auth);
int FormVersionFromName(std::string_view symbol, std::string_view name);
bool IsPayerDeclarationSymbol(std::string_view symbol);
bool IsVatDeclarationSymbol(std::string_view symbol);

// "p<id>" for an owner's register, "b<id>" for a firm's.
std::string FormatRegisterOwnerKey(std::uint8_t ownerFlag, std::int32_t id);
// The correction column: "", "X", or the correction number.
std::string FormatKorektaMark(std::uint8_t korekta);
inline constexpr int MaxForeignIdKind() { return 9; }
void StripAuthorizationData(XmlElemRef& root, int kind);
void StripSignature(XmlElemRef& root);

// Stores now as the time the current user last looked at the register's sub key.
void MarkRegisterSeen(std::uint8_t ownerFlag, std::int32_t id, std::string_view sub);

// An open register window of the key is told to show the new row. The UI
// installs the notifier (the frame messages 1246 and 1330); headless nothing
// is told.
using RegisterRowNotifier = std::function<void(const EdekRegKey& key, std::int32_t rowId)>;
RegisterRowNotifier SetRegisterRowNotifier(RegisterRowNotifier notifier);
void NotifyRegisterRow(const EdekRegKey& key, std::int32_t rowId);
