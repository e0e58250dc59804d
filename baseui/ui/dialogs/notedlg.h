#pragma once

#include <QString>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"

class QPlainTextEdit;

// "Adnotacje (<name>)": the free-text note of a firm, person or other object,
// with a print command that puts it on PDF pages.
class CNoteDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 874;

  explicit CNoteDlg(const QString& name, QWidget* parent = nullptr);

  // Set before the run; read after OK.
  QString text;

  QPlainTextEdit* Edit() const { return edit_; }
  // The lines of the note as the edit wraps them on the screen.
  std::vector<std::string> WrappedLines() const;

  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QString name_;
  QPlainTextEdit* edit_;
};

// Makes the notes dialog the editor of notes files (EditNotesFile).
void InstallNoteEditorDialog();
