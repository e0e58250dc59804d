// A stand-in of a browser library under the same file name, which answers at
// once with a code of its own: the tests show that the program never loads it
// from a folder outside its own.
#include <cstring>

extern "C" __attribute__((visibility("default"))) bool Browse(void*, int, char* code) {
  if (code) std::strcpy(code, "HIJACK");
  return true;
}
