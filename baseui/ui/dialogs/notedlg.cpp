/*
 * Edits a free-text note and prints it as it is wrapped on the screen. The text member goes into
 * the edit and comes back through DoDataExchange, while the print command reads the edit directly
 * through WrappedLines and so prints changes not yet confirmed. InstallNoteEditorDialog makes this
 * dialog the editor behind the notes functions.
 */
#include "baseui/ui/dialogs/notedlg.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "base/notes/notesfile.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/noteprint.h"

CNoteDlg::CNoteDlg(const QString& name, QWidget* parent)
    : BaseDlg(kTemplateId, 11, parent), name_(name) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Adnotacje"));
  auto* box = new QVBoxLayout(Body());
  edit_ = new QPlainTextEdit(Body());
  SetCtrlId(edit_, 4061);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit_->setTabChangesFocus(true);
  const DialogUnits du = DialogUnits::Of(font());
  edit_->setMinimumSize(du.X(300), du.Y(180));
  box->addWidget(edit_);
}

bool CNoteDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  setWindowTitle(QStringLiteral("Adnotacje (") + name_ + QLatin1Char(')'));
  DoDataExchange(false);
  edit_->moveCursor(QTextCursor::End);
  edit_->setFocus();
  return false;
}

bool CNoteDlg::DoDataExchange(bool save) {
  if (save)
    text = edit_->toPlainText();
  else
    edit_->setPlainText(text);
  return true;
}

std::vector<std::string> CNoteDlg::WrappedLines() const {
  std::vector<std::string> lines;
  // An empty document still has one block; the early return gives no lines instead of one empty
  // line, and PrintNoteLines then does nothing.
  if (edit_->document()->isEmpty()) return lines;
  for (QTextBlock block = edit_->document()->begin(); block.isValid(); block = block.next()) {
    const QString blockText = block.text();
    const QTextLayout* layout = block.layout();
    // A block without a finished layout goes out whole as one line, so its text is not lost.
    if (!layout || layout->lineCount() == 0) {
      lines.push_back(blockText.toStdString());
      continue;
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      // The layout's start and length count from the beginning of the block, so they index
      // blockText directly.
      lines.push_back(blockText.mid(line.textStart(), line.textLength()).toStdString());
    }
  }
  return lines;
}

void CNoteDlg::OnCommand(int id) {
  if (id == ID_CMD_PRINT) {
    PrintNoteLines(name_.toStdString(), WrappedLines());
    return;
  }
  BaseDlg::OnCommand(id);
}

void InstallNoteEditorDialog() {
  SetNoteEditor([](const std::string& title, std::string& note) {
    CNoteDlg dlg(QString::fromStdString(title));
    dlg.text = QString::fromStdString(note);
    // Without OK the caller's note stays untouched and false tells that nothing is to be saved.
    if (dlg.DoModal() != IDOK) return false;
    note = dlg.text.toStdString();
    return true;
  });
}
