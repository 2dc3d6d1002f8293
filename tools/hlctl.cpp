#include "tools/HlctlCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Horalux Dere");
    QCoreApplication::setApplicationName("HLmini");
    return hlctl::HlctlCommand::Main(argc, argv);
}
