/*
 * Passes the command line to HlctlProgram::Main and returns its exit status.
 */
#include "tools/HlctlProgram.h"

int main(int argc, char** argv) { return hlctl::HlctlProgram::Main(argc, argv); }
