#include "cli/ManPage.h"
#include "lookup/CommandLine.h"

// Makes gbcode-lookup's man pages at build time.
int main(int argc, char** argv) {
    return gbcode::cli::MakeManPage(argc, argv, gbcode::lookup::ManPage);
}
