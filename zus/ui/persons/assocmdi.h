#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/browser/listframe.h"
#include "database/pool/dbpool.h"
#include "firms/ui/recordbrowser.h"
#include "zus/persons/asorec.h"

// One owner's cooperating persons (aso of the owner's database) in the order
// of the index "name".
class CAssocBro : public RecordBrowser {
  Q_OBJECT
 public:
  explicit CAssocBro(std::int32_t ownerId) : ownerId_(ownerId) {}

  std::int32_t id = 0;
  std::string nazwisko, imie1, pesel;
  bool hasNotes = false;

  platform::dao::CdbRecordset& Table() { return rs_; }

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;
  void FetchRow() override;
  void AfterFill() override;

 private:
  std::int32_t ownerId_;
  DbRef db_;
};

// "Osoby współpracujące" of one owner: adding, editing and deleting persons,
// their notes, individual ZUS settings and contribution-free periods. One
// window per owner (its instance key).
class CAssocMDI : public CListFrame {
  Q_OBJECT
 public:
  static constexpr unsigned kMenuId = 737;
  static constexpr int kZusSettings = 42015, kFreePeriods = 42236, kNotes = 42080, kTransfer = 32836;

  explicit CAssocMDI(std::int32_t ownerId);
  bool Create(const std::string& title);

  int GetWindowKind() const override { return kCooperating; }
  std::string GetInstanceKey() const override;
  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  int GetCommandCheck(int id) const override;
  // "Adnotacje" stands in the working month's place on the main toolbar
  // while a window of this kind is active.
  void OnMDIActivate(bool active, CChildFrame* other) override;
  CAssocBro* Browser() const { return browser_; }

  void NewPerson();
  void EditPerson();
  void DeletePerson();
  void EditNotes();
  void EditZusSettings();
  void EditFreePeriods();

 protected:
  bool HasRows() const override;
  void AddRecord() override { NewPerson(); }
  void EditRecord() override { EditPerson(); }
  void DeleteRecord() override { DeletePerson(); }

 private:
  // The current person read whole; false after an error (shown).
  bool ReadCurrent(AsoRec& out);
  // Moves to the person's row in the name order.
  void ShowPerson(const AsoRec& r);
  std::int32_t ownerId_;
  CAssocBro* browser_;
};

// The key of an owner's cooperating persons window.
std::string AssocWindowKey(std::int32_t ownerId);
// Opens the window of the owner or activates the open one.
CAssocMDI* OpenAssocWindow(std::int32_t ownerId, const std::string& title);
