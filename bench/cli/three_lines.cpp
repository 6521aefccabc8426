// The floor of the command-line benchmark: a minimal C++ program that prints the three result lines.
#include <cstdio>

int main() {
    std::fputs("Video rate:    20.97 MBytes/sec\nAudio rate:    192.00 KBytes/sec\nStorage total: 76.20 GBytes\n",
               stdout);
    return 0;
}
