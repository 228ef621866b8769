// Grimshot's executable. For now it runs the headless runner on a small demo scene.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/behaviour.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    gs::Engine engine;
    engine.log("Grimshot headless");
    return 0;
}
