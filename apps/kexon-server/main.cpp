// Kexon server. The simulation server is not built yet; today the program
// demonstrates the foundation library on the shipped sample data.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::printf("Kexon: foundation build\n");
    return 0;
}
