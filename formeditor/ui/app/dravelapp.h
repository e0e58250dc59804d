#pragma once

#include <QObject>
#include <string>
#include <vector>

namespace dravel {

class CFieldFrame;
class CMainFrame;

// The form editor's application: the forms folder, the current form set and
// its name, the main window, and opening, creating and saving forms.
class CApp : public QObject {
  Q_OBJECT
 public:
  CApp();
  ~CApp() override;

  // Start-up: the program's style, Qt's Polish texts, the display settings and
  // the message box; the forms folder and the set; the ".frm" type on the
  // desktop; the main window; a form named on the command line opened. False
  // when the named form cannot be opened.
  bool InitInstance(const std::vector<std::string>& arguments);

  CMainFrame* MainFrame() const { return frame_; }
  const std::string& FormsFolder() const { return formsFolder_; }
  int CurrentSet() const { return currentSet_; }
  const std::string& SetName() const { return setName_; }
  void SetCurrentSetName(const std::string& name);

  // The form of the active window, or none.
  CFieldFrame* GetActiveForm() const;
  // Opens a form file in a new window; the messages window lists its faulty
  // lines. "Nie można otworzyć formy" and none when it cannot be read.
  CFieldFrame* OpenDocumentFile(const std::string& path);
  // Appends a line to the messages window.
  void AddMessage(const std::string& text);

  // Save (or "Zapisz jako" when asked or when the form has no file yet);
  // false when nothing was written (the reason told).
  bool SaveDocument(CFieldFrame& form, bool saveAs);

  bool IsCommandEnabled(int id) const;
  void OnCommand(int id);

  void OnFileNew();
  void OnFileOpen();
  void OnChangeFormsFolder();
  void OnChangeSet();

 private:
  void OpenRecent(int index);

  CMainFrame* frame_ = nullptr;
  std::string formsFolder_;
  int currentSet_ = 0;
  std::string setName_;
};

// The application object of the run.
CApp* TheApp();

}  // namespace dravel
