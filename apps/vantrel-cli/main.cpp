// vantrel-cli: the terminal front end of Vantrel.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("vantrel-cli 0.1.0");
      return 0;
    }
  }
  std::puts("Vantrel 0.1.0 (terminal front end)");
  return 0;
}
