// hlminid: the readout program of the Horalux Dere terminal.
#include "readout/core/ReadoutSwitches.h"
#include "readout/ui/CHLminiDApp.h"

int main(int argc, char** argv)
{
    return docview::Application::Main(argc, argv, [] { return std::make_unique<hlminid::CHLminiDApp>(); },
                                      hlminid::ReadoutSwitches::Table());
}
