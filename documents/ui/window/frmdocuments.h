#pragma once

#include <QMenuBar>
#include <cstdint>
#include <functional>
#include <string>

#include "baseui/ui/browser/childframe.h"
#include "firms/firmrecord.h"

class CDocForm;
class CFrmDocBrowser;
class QSplitter;

// What a command of the documents window served by another subsystem gets:
// the window's firm, month and register kind and its current document.
struct DocumentsCall {
  int command = 0;
  std::int32_t firmId = 0;
  const FirmRecord* firm = nullptr;
  int year = 0;
  int month = 0;
  int registerKind = 0;
  const class DocRecord* current = nullptr;  // null without rows
  QWidget* parent = nullptr;
  std::string title;  // the window's title
};
using DocumentsCommand = std::function<void(const DocumentsCall& call)>;
// The commands of the documents window that other subsystems carry out (VAT
// registers and declarations, JPK, printouts and analyses of the book, fixed
// assets, the partner system, the export and import wizards): each shows
// disabled until its subsystem registers it.
void RegisterDocumentsCommand(int id, DocumentsCommand command);
bool IsDocumentsCommandRegistered(int id);
void UnregisterDocumentsCommands();

// The documents window of one firm and one month: the browser of the firm's
// register kind beside the current document's form, and the window's menu
// (109, 407, 421 or 413).
class CFrmDocuments : public CChildFrame {
  Q_OBJECT
 public:
  // The program's messages the window answers.
  static constexpr int kMsgFind = 1224;
  static constexpr int kMsgFirmChanged = 1322;
  static constexpr int kMsgRepaint = 1323;
  static constexpr int kMsgDocumentsChanged = 1328;

  CFrmDocuments(std::int32_t firmId, const FirmRecord& firm, int year, int month, int kind,
                int entryFlag);
  ~CFrmDocuments() override;

  // Makes the window an MDI child; false when it cannot (nothing is left).
  bool Create();

  int GetWindowKind() const override { return kDocuments; }
  std::string GetInstanceKey() const override;
  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  bool OwnsCommand(int id) const override;
  QMenuBar* FrameMenuBar() const override { return menuBar_; }
  void OnMDIActivate(bool active, CChildFrame* other) override;

  CFrmDocBrowser* Browser() const { return browser_; }
  CDocForm* Form() const { return form_; }
  bool IsClosed() const { return closed_; }
  bool RefillPending() const { return refillPending_; }
  std::string Title() const;
  std::string WindowCaption() const;
  // The window's menu as built for its kind and month (for the tests).
  QMenuBar* Menu() const { return menuBar_; }

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void BuildMenu();
  void DocumentsChanged(std::int32_t firmId);
  void CloseMonth();
  void Transfer();
  void PostingsReport();
  void AccountEntries();
  void ShowKsef(bool html);
  bool HasRightFor(int id) const;
  // A new document goes into the window's month; while the toolbar shows
  // another month that is asked first. False when the user says no.
  bool AddsToOwnMonth();

  std::int32_t firmId_;
  FirmRecord firm_;
  int year_;
  int month_;
  int kind_;
  int entryFlag_;
  int agreedWorkMonth_ = -1;  // the toolbar's month the user agreed to add beside
  bool closed_ = false;
  bool refillPending_ = false;
  int listener_ = 0;
  QMenuBar* menuBar_ = nullptr;
  QSplitter* splitter_ = nullptr;
  CFrmDocBrowser* browser_ = nullptr;
  CDocForm* form_ = nullptr;
};

// Opens the documents window of a firm and month (or activates the open
// one); the firm list's command 32811.
CFrmDocuments* OpenDocumentsWindow(std::int32_t firmId, const FirmRecord& firm, int year, int month,
                                   int kind, int entryFlag);
// The key under which the window of a firm and month answers.
std::string DocumentsKey(std::int32_t firmId, int year, int month);
