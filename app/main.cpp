#include "app/Shell.h"

int main(int argc, char* argv[]) {
    return gbcode::Shell::Run(argc, argv);
}
