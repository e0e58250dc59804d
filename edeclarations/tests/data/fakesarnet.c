/* A stand-in for the partner's client library in tests: remembers every call
   in a log the test reads, knows one system per NIP created through it. Built
   once whole and once without SARNET_EdkPrint. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char log_text[65536];
static char known_nip[8][16];
static int known_count;

static void Note(const char* format, const char* a, const char* b) {
  char line[512];
  snprintf(line, sizeof line, format, a ? a : "", b ? b : "");
  strncat(log_text, line, sizeof log_text - strlen(log_text) - 2);
  strcat(log_text, "\n");
}

const char* FakeSarnet_Log(void) { return log_text; }
void FakeSarnet_Reset(void) {
  log_text[0] = 0;
  known_count = 0;
}
void FakeSarnet_Know(const char* nip) {
  if (known_count < 8) snprintf(known_nip[known_count++], 16, "%s", nip);
}

int SARNET_InitServer(const char* empty, int op, const char* folder) {
  char id[16];
  snprintf(id, sizeof id, "%d", op);
  Note("InitServer %s %s", id, folder);
  (void)empty;
  return 1;
}
void SARNET_CloseServer(int arg) {
  (void)arg;
  Note("CloseServer", 0, 0);
}
int SARNET_ExecuteLoginSystem(const char* name, const char* pwd) {
  (void)pwd;
  Note("Login %s", name, 0);
  return 1;
}
int SARNET_SetActiveSystemF(const char* id) {
  Note("SetActive %s", id, 0);
  return 1;
}
void SARNET_EdkView(const char* ref) { Note("View %s", ref, 0); }
#ifndef FAKE_WITHOUT_PRINT
void SARNET_EdkPrint(const char* ref) { Note("Print %s", ref, 0); }
#endif
void SARNET_KsiegowoscLista(const char* nip, const char* name) { Note("List %s %s", nip, name); }
char* SARNET_GetSystem(const char* nip) {
  Note("GetSystem %s", nip, 0);
  for (int i = 0; i < known_count; ++i) {
    if (strcmp(known_nip[i], nip) == 0) {
      char* id = malloc(32);
      snprintf(id, 32, "SYS-%s", nip);
      return id;
    }
  }
  return 0;
}
void SARNET_FreePointer(char* p) { free(p); }
int SARNET_InitKalderVX(const char* name, const char* nip) {
  Note("InitFirm %s %s", name, nip);
  FakeSarnet_Know(nip);
  return 1;
}
