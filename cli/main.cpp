// Entry point of brimlo-rate, the command-line calculator over the calculation core.
#include "cli/program.h"

int main(int argc, char** argv) { return cli::main(argc, argv); }
