// The floor of hlctl's start-up: a program that makes a QCoreApplication and ends, linked with
// Qt Core alone.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
