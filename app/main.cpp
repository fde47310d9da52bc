#include "ui/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Облинор"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/oblinor.png")));

    Form1 mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
