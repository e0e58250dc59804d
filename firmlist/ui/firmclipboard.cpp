/*
 * Carries a cut firm's text over the desktop clipboard under a private MIME type, so ordinary text
 * is not seen as a firm.
 */
#include "firmlist/ui/firmclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

bool QtFirmClipboard::Put(const std::string& text) {
  QClipboard* clipboard = QApplication::clipboard();
  if (!clipboard) return false;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kMimeType), QByteArray::fromStdString(text));
  // The clipboard takes ownership of data, so it must not be deleted here.
  clipboard->setMimeData(data);
  return true;
}

std::optional<std::string> QtFirmClipboard::Take() {
  QClipboard* clipboard = QApplication::clipboard();
  // Holds also covers a missing clipboard, which makes the pointer usable below.
  if (!Holds()) return std::nullopt;
  const QByteArray bytes = clipboard->mimeData()->data(QString::fromLatin1(kMimeType));
  // The bytes are copied before clearing, which drops the MIME data; clearing makes a cut firm
  // paste only once.
  clipboard->clear();
  return bytes.toStdString();
}

bool QtFirmClipboard::Holds() const {
  const QClipboard* clipboard = QApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data && data->hasFormat(QString::fromLatin1(kMimeType));
}
