#include "app/identity.h"

#include <QApplication>
#include <QIcon>
#include <QVersionNumber>

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Облинор"));
    QCoreApplication::setApplicationVersion(
        QVersionNumber(OBLINOR_VERSION_MAJOR, OBLINOR_VERSION_MINOR, OBLINOR_VERSION_PATCH)
            .toString());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/oblinor.png")));
}
