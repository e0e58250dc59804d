/*
 * Switches Qt's locale and standard texts to Polish on the first call; later calls return that
 * first result.
 */
#include "baseui/ui/display/qtlanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallQtPolish() {
  static bool loaded = [] {
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    // The locale is set before the load, so dates and numbers follow Polish rules even when the
    // translation is missing.
    QLocale::setDefault(polish);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(polish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QtTranslationsFolder())) {
      delete translator;
      return false;
    }
    return QCoreApplication::installTranslator(translator);
  }();
  return loaded;
}
