#pragma once

#include <QString>

// Qt's own texts in Polish: the default locale becomes Polish (Poland) and
// Qt's translation of its base module (qtbase_pl from Qt's translations
// folder) is loaded once, so that standard dialogs, the file and folder
// choosers and the context menus of text fields speak Polish. False when the
// translation file is missing; the program then runs with Qt's English texts.
bool InstallQtPolish();

// Where Qt's translations are looked for.
QString QtTranslationsFolder();
