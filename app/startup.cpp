#include "app/startup.h"

#include "ui/form1.h"

Startup::Startup(const QStringList &arguments)
    : m_splash(arguments)
{
    m_splash.setHandOver([this] {
        if (!m_mainWindow)
            m_mainWindow = std::make_unique<Form1>();
        m_mainWindow->show();
    });
}

Startup::~Startup() = default;
