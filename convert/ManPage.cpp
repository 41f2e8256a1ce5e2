#include "cli/ManPage.h"
#include "convert/CommandLine.h"

// Makes gbcode-convert's man pages at build time.
int main(int argc, char** argv) {
    return gbcode::cli::MakeManPage(argc, argv, gbcode::convert::ManPage);
}
