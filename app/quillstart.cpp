#include "formwait.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    quillet::FormWait formwait;
    formwait.show();
    return QApplication::exec();
}
