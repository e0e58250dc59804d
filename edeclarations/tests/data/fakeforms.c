/* A stand-in for the outside forms program's library in tests: remembers
   every call in a log the test reads. Built once whole and once without
   PrintFormul. */
#include <stdio.h>
#include <string.h>

static char log_text[65536];

static void Note(const char* line) {
  strncat(log_text, line, sizeof log_text - strlen(log_text) - 2);
  strcat(log_text, "\n");
}

const char* FakeForms_Log(void) { return log_text; }
void FakeForms_Reset(void) { log_text[0] = 0; }

int CreateFormul(const char* symbol, const char* name, int flags) {
  char line[256];
  snprintf(line, sizeof line, "Create %s|%s|%d", symbol, name, flags);
  Note(line);
  return strcmp(symbol, "BRAK") == 0 ? 0 : 7;
}
int SetTextFormul(int form, const char* text, int kind, int extra) {
  char line[8192];
  snprintf(line, sizeof line, "SetText %d|%s|%d|%d", form, text, kind, extra);
  Note(line);
  return 1;
}
int OpenWidokFormul(int form, const char* title, void* window, int flags) {
  char line[256];
  (void)window;
  snprintf(line, sizeof line, "OpenWidok %d|%s|%d", form, title, flags);
  Note(line);
  return 1;
}
int DeleteFormul(int form, int flags) {
  char line[64];
  snprintf(line, sizeof line, "Delete %d|%d", form, flags);
  Note(line);
  return 1;
}
int OpenWydrukFormul(int form) { return form; }
#ifndef FAKE_WITHOUT_PRINT
int PrintFormul(int form) { return form; }
#endif
