// hlmini: the setup program of the Horalux Dere terminal.
#include "setup/ui/CHLminiApp.h"

int main(int argc, char** argv)
{
    return docview::Application::Main(argc, argv, [] { return std::make_unique<hlmini::CHLminiApp>(); });
}
