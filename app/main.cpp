#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication();
    Startup startup(QCoreApplication::arguments().mid(1));
    startup.begin();
    return QApplication::exec();
}
