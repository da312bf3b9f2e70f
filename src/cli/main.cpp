#include <csignal>
#include <iostream>

#include <unistd.h>

#include "cli/command.h"

int main(int argc, char** argv) {
  // A write past the file size limit then fails like any other, and is cleaned up after.
  std::signal(SIGXFSZ, SIG_IGN);
  return quorle::cli::command({argv + 1, argv + argc}, std::cout, std::cerr,
                              isatty(STDERR_FILENO) != 0);
}
