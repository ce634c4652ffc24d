// The dovrel executable: reads the command line and runs the game windowed or headless.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::puts("dovrel: the engine is being built; nothing to run yet");
    return 0;
}
