// Entry point of brimlo-rate, the command-line calculator over the calculation core.
#include "cli/program.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // Windows' C runtime writes "\n" as "\r\n" in text mode: the texts are the same bytes on every system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    return cli::main(argc, argv);
}
