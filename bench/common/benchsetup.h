#pragma once

// What a benchmark sets up before it fills a firm: the program's database
// folder with its main database, and messages told on stderr instead of shown.
#include <cstdio>
#include <string>

#include "base/msgbox/msgbox.h"
#include "base/app/appcontext.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "docgen/callbacks.h"
#include "platform/testing/tempdir.h"

namespace bench {

// Every message box answered OK, its text on stderr; with reports, also the
// report generator's messages, its files not opened.
inline void TellMessagesOnStderr(bool reports = false) {
  SetMsgBoxHandler([](const MsgBoxRequest& r) {
    std::fprintf(stderr, "%s\n", r.text.c_str());
    return IDOK;
  });
  if (!reports) return;
  quorin::SetMessageHandler([](const std::string& text, unsigned) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
  });
  quorin::SetOpenFileHandler([](const std::string&) { return true; });
}

// folder made the program's database folder with a new, open main database.
inline void OpenMainDatabaseIn(kalder::testing::TempDir& folder) {
  SetDatabaseFolder(folder.path());
  schema::CreateDatabaseFile(folder.file("MAIN.MDB"), schema::MainSchema());
  SetMainDatabase(GetDbEngine().OpenDatabase(folder.file("MAIN.MDB")));
}

}  // namespace bench
