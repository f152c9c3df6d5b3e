#pragma once

// The workstation's entry: start-up, the main window, and shutdown.
int runWorkstation(int argc, char** argv);
