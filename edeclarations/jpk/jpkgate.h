#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "platform/dao/database.h"

// What the e-declarations need of the JPK subsystem: its gateway clients, the
// stored parts of a sent package and the viewers of stored JPK files. The JPK
// subsystem installs them (SetJpkServices); until it does, JPK rows of the
// register cannot be opened or asked about, and bulk runs count them as
// failed gateway calls.

// One stored part of a JPK upload: its bytes and name, and the texts the
// upload fills.
struct FilePart {
  std::vector<std::uint8_t> data;
  std::string name;
  std::string extra[5];
};

// The description of a package whose finishing answer was lost and whose
// status could not be asked (status 3000): it may have been filed.
inline constexpr const char* kJpkStatusUnknown = "status nieznany";

// What an upload gives back when its reference keeper stopped it before any
// part went (the keeper has told why): nothing was filed.
inline constexpr const char* kJpkReferenceNotKept =
    "Nie zapisano numeru referencyjnego wysyłki w rejestrze deklaracji, więc plików nie wysłano.";

// The gateway variants: the e-document gateway and the micro-JPK service in
// its older and newer variant.
enum class JpkGateKind { EDocuments, MicroOld, MicroNew };

// A client of the JPK gateway, made on the caller's stack by the JPK
// subsystem's factory. Statuses are program statuses (as the register keeps
// them).
class Gate {
 public:
  virtual ~Gate() = default;

  virtual std::string HostName() const = 0;
  virtual int Port() const { return 443; }
  virtual std::string AgentName() const { return "Kalder"; }
  // Opens the connection: an error text, empty on success.
  virtual std::string Connect() = 0;
  // The status of a sent document: an error text (empty on success), the
  // status, its description and the receipt when there is one.
  virtual std::string QueryStatus(std::string_view ref, int& status, std::string& description,
                                  std::string& upo) = 0;
  // Uploads a signed package with its parts: an error text, empty on success.
  virtual std::string UploadSigned(std::string_view signedDocument,
                                   const std::vector<FilePart>& parts, std::string& ref,
                                   int& status, std::string& description, std::string& upo) = 0;
  virtual void Close() {}

  // Called by an upload once the gateway has given the package's reference,
  // before any part goes: the sending's register row is written then. False
  // stops the upload there (kJpkReferenceNotKept): without its parts and its
  // finishing the package is not filed.
  using ReferenceKeeper = std::function<bool(const std::string& ref)>;
  void SetReferenceKeeper(ReferenceKeeper keeper) { keeper_ = std::move(keeper); }
  bool KeepReference(const std::string& ref) const { return !keeper_ || keeper_(ref); }

  // Brings a register row up to date from the status query (the recordset on
  // the row). 0 no answer (the error text told, or given back in error for
  // a run that tells its failures together), 1 nothing changed, 2 database
  // error, 3 row updated; the in/out texts and status take the new values. A
  // status of 1000 to 1999 is stored raised by 3000.
  int RefreshRowStatus(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                       const PackedDate* firstDay, const PackedDate* lastDay,
                       platform::dao::CdbRecordset& rs, std::string_view symbol,
                       std::string_view ref, std::string& upo, std::string& description,
                       int& status, std::int64_t& timeChanged, bool quiet,
                       std::string* error = nullptr);

 private:
  ReferenceKeeper keeper_;
};

// A stored JPK of one register row, for the viewers.
struct JpkRowRef {
  std::int32_t firmId = 0;
  std::int32_t rowId = 0;
  std::string symbol;
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  bool correction = false;
  std::string ref;
  platform::dao::CdbDatabase db;
  // 1 from the register window, 0 from a preview.
  std::uint8_t edekFlag = 0;
};

struct JpkServices {
  // The gateway client of a variant.
  std::function<std::unique_ptr<Gate>(JpkGateKind kind)> makeGate;
  // Every encrypted part of a sent package's row, in upload order; false after
  // a database error (told), so that no partial package is uploaded.
  std::function<bool(platform::dao::CdbDatabase& db, std::int32_t rowId,
                     std::vector<FilePart>& parts)>
      uploadParts;
  // Viewers of a stored JPK_V7 and of the other kinds.
  std::function<void(const JpkRowRef& row)> openStoredV7;
  std::function<void(const JpkRowRef& row)> openStoredOther;
  // The decrypted XML texts of the row's stored files; with save they are also
  // written to the JPK folder under names made of the period. False when they
  // cannot be read (told).
  std::function<bool(const JpkRowRef& row, bool save, std::vector<std::string>& texts)> storedFiles;
};

// Installs the JPK subsystem's services; returns the previous ones.
JpkServices SetJpkServices(JpkServices services);
const JpkServices& GetJpkServices();
bool HasJpkGateways();
bool HasJpkViewers();

// The gateway client of a row sent through the JPK gateway: the micro-JPK
// service for authorisation kind 2 (the older variant while "OldJPKMicro" is
// on and the test gateway off), else the e-document gateway.
JpkGateKind JpkGateKindOfRow(std::uint8_t auth);
JpkGateKind MicroJpkGateKind();
// Null without the JPK subsystem.
std::unique_ptr<Gate> MakeJpkGate(JpkGateKind kind);

// The parts to upload of a row; false when they cannot be read whole (or the
// JPK subsystem is missing).
bool JpkUploadParts(platform::dao::CdbDatabase& db, std::int32_t rowId,
                    std::vector<FilePart>& parts);

// A lazily connected gateway client, as the runs keep one per variant: the
// first use connects, a failed connection is remembered with its text.
class JpkGateHolder {
 public:
  explicit JpkGateHolder(JpkGateKind kind) : kind_(kind) {}
  ~JpkGateHolder() { Close(); }
  JpkGateHolder(const JpkGateHolder&) = delete;
  JpkGateHolder& operator=(const JpkGateHolder&) = delete;

  // The connected client, null when the JPK subsystem is missing or the
  // connection failed (error() tells why; empty when missing).
  Gate* Connected();
  const std::string& error() const { return error_; }
  bool tried() const { return tried_; }
  void Close();

 private:
  JpkGateKind kind_;
  std::unique_ptr<Gate> gate_;
  bool tried_ = false;
  bool connected_ = false;
  std::string error_;
};
