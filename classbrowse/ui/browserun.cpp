/*
 * Runs one browsing call from list file to chosen code. It maps and parses the file, reports a
 * failure of either in a message box, then opens the main dialog on the tree and copies an
 * accepted code to the caller's buffer.
 */
#include "classbrowse/ui/browserun.h"

#include <QApplication>
#include <algorithm>
#include <cstring>

#include "classbrowse/listfile.h"
#include "classbrowse/ui/base0dlg.h"
#include "classbrowse/ui/browsetexts.h"
#include "classbrowse/ui/maindlg.h"

namespace classbrowse {
namespace {

// The caller's window, when the pointer is one of the application's widgets.
QWidget* KnownWidget(void* parent) {
  if (!parent) return nullptr;
  // Compares addresses only, so a pointer that is no widget is never dereferenced.
  for (QWidget* w : QApplication::allWidgets())
    if (static_cast<void*>(w) == parent) return w;
  return nullptr;
}

}  // namespace

bool RunBrowse(Layout layout, const std::string& listPath, void* parent, int fontLevel, char* code) {
  // Only an application with windows can show the browser.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QWidget* owner = KnownWidget(parent);
  // Declared before the tree and the dialog, so the mapping outlives both.
  MappedFile file;
  if (!file.Open(listPath)) {
    ShowMessage(owner, layout, QMessageBox::Warning,
                Utf8("Nie można odczytać pliku danych klasyfikacji\n") + QString::fromStdString(listPath));
    return false;
  }
  ClassTree tree;
  if (!ParseListFile(file.bytes(), layout, tree)) {
    ShowMessage(owner, layout, QMessageBox::Warning, Utf8("Uszkodzone dane klasyfikacji"));
    return false;
  }
  // Must come before DoModal, which reads the level when it fits the font.
  SetFontLevel(fontLevel);
  // strnlen stops at kMaxCodeText, so a buffer without a zero is not read beyond that.
  const std::string start = code ? std::string(code, ::strnlen(code, kMaxCodeText)) : std::string();
  MainDlg dlg(tree, code != nullptr, start, owner);
  // Without a buffer even an accepted dialog answers false.
  if (dlg.DoModal() != QDialog::Accepted || !code) return false;
  const std::string& chosen = dlg.Code();
  // The cut to kMaxCodeText leaves room for the zero in a buffer of kMaxCodeText + 1 bytes.
  const std::size_t n = std::min(chosen.size(), kMaxCodeText);
  std::memcpy(code, chosen.data(), n);
  code[n] = '\0';
  return true;
}

}  // namespace classbrowse
