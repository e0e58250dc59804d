#include "baseui/ui/report/bookdlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/report/reportdocumentservice.h"

namespace report {

BookDlg::BookDlg(const ReportContent& content, QWidget* parent)
    : BaseDlg(830, 0, parent), content_(content) {
  setWindowTitle(QStringLiteral("Dokumenty do zarejestrowania"));
}

void BookDlg::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  auto* text = new QLabel(QString::fromStdString(content_.bookingText));
  text->setObjectName(QStringLiteral("1692"));
  text->setWordWrap(true);
  layout->addWidget(text);
  int n = std::min<int>(kMaxButtons, static_cast<int>(content_.bookEntries.size()));
  for (int i = 0; i < n; ++i) {
    auto* b = new QPushButton(QString::fromStdString(content_.bookEntries[i].label) +
                              QStringLiteral("..."));
    b->setObjectName(QString::number(kFirstButtonId + i));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] { Post(i); });
    layout->addWidget(b);
  }
}

void BookDlg::Post(int entry) {
  if (ReportDocumentService* service = GetReportDocumentService()) {
    service->PostDocument(content_.objectId, *content_.bookEntries[entry].document,
                          content_.editorModeA, content_.editorModeB, content_.editorModeC);
  }
}

}  // namespace report
