#include "app/SessionBus.h"
#include "app/Shell.h"

int main(int argc, char* argv[]) {
    gbcode::SessionBus::NoAutolaunch();
    return gbcode::Shell::Run(argc, argv);
}
