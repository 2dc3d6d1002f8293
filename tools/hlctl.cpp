#include "tools/HlctlCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return hlctl::HlctlCommand::Main(argc, argv);
}
