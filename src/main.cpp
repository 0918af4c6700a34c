/*
 * Hands the command line to VastrelkinApp::run, whose result becomes the exit code.
 */
#include "app/VastrelkinApp.h"

int main(int argc, char **argv) { return VastrelkinApp::run(argc, argv); }
