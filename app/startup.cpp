#include "app/startup.h"

#include "app/identity.h"
#include "ui/form1.h"
#include "ui/qtleftovers.h"
#include "ui/windowfont.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

bool installQtTranslations(const QString &folder)
{
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), from))
        return false;
    // Owned by the application, so it goes when the application does.
    translator->setParent(QCoreApplication::instance());
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = translator.release();
    return true;
}

void prepareApplication()
{
    setApplicationIdentity();
    installQtTranslations();
    installQtLeftoverTranslations(); // after Qt's, so that it is asked first
    QApplication::setFont(WindowFont::font());
}

Startup::Startup(const QStringList &arguments)
    : m_splash(arguments)
{
    QObject::connect(&m_splash, &LoadForm::faded, &m_splash, [this] {
        if (!m_mainWindow)
            m_mainWindow = std::make_unique<Form1>();
        m_mainWindow->show();
    });
}

Startup::~Startup() = default;
