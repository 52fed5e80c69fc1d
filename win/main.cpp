// tavu, the windowed edition of the label programs.
#include "win/tavu.h"

int main(int argc, char** argv) {
  return tavu_main(argc, argv);
}
