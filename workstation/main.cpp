#include "workstation/workstation.h"

// Hands the command line to runWorkstation and returns its exit code.
int main(int argc, char** argv)
{
    return workstation::runWorkstation(argc, argv);
}
