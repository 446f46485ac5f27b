#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include <memory>

Q_LOGGING_CATEGORY(TranslationLog, "stridon.ui")

namespace
{

// The translator in use, owned by the application; nullptr while Qt speaks English.
QTranslator *Installed = nullptr;
// The language last applied: a setting that changed something else reads no file, and a
// missing translation is reported once.
int Applied = 0;

} // namespace

QString QtTranslations::LocaleName(int language)
{
    switch (language) {
    case 1:
        return QStringLiteral("zh_TW");
    case 2:
        return QStringLiteral("zh_CN");
    case 3:
        return QStringLiteral("de");
    case 4:
        return QStringLiteral("fr");
    case 5:
        return QStringLiteral("es");
    default:
        return {};
    }
}

bool QtTranslations::Apply(int language)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString locale = LocaleName(language);
    if (language == Applied)
        return Installed != nullptr || locale.isEmpty();
    Applied = language;
    if (Installed) {
        QCoreApplication::removeTranslator(Installed);
        delete Installed;
        Installed = nullptr;
    }
    if (locale.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>(app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + locale, folder)) {
        qCWarning(TranslationLog).noquote()
            << QStringLiteral("Qt's own texts stay English: qtbase_%1.qm not found in %2")
                   .arg(locale, folder);
        return false;
    }
    Installed = translator.release();
    QCoreApplication::installTranslator(Installed);
    return true;
}
