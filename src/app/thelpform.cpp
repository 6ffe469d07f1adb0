/*
 * Shows kelvra.html in a text browser in a window of its own. HelpDirectory searches for the file
 * anew on each ShowTopic call, so help that turns up later is found without a restart.
 */
#include "app/thelpform.h"

#include "app/kelvraicons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

static const char* const HelpFile = "kelvra.html";

// Qt::Window makes this a separate top-level window even though it has a parent, which still owns
// it.
THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Kelvra Help"));
    setWindowIcon(TKelvraIcons::Program());
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(660, 620);
}

QString THelpForm::HelpDirectory() {
    QStringList candidates;
    const QString fromEnv = qEnvironmentVariable("KELVRA_HELP_DIR");
    if (!fromEnv.isEmpty())
        candidates << fromEnv;
    const QString appDir = QCoreApplication::applicationDirPath();
    candidates << appDir << appDir + QStringLiteral("/help")
               << appDir + QStringLiteral("/../share/kelvra/help");
    for (const QString& dir : candidates) {
        // A directory counts only if it holds the help file, so a wrong KELVRA_HELP_DIR falls
        // through to the next candidate. For a program in /opt/k/bin the last one is
        // /opt/k/share/kelvra/help, once canonicalPath has removed the "..".
        if (QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(HelpFile)))
            return QDir(dir).canonicalPath();
    }
    return {};
}

bool THelpForm::ShowTopic(const QString& anchor) {
    const QString dir = HelpDirectory();
    if (dir.isEmpty()) {
        m_browser->setHtml(
            QStringLiteral("<h2>Help not found</h2><p>The help file <b>%1</b> was not found "
                           "beside the program, in its share/kelvra/help folder, or in the "
                           "folder named by KELVRA_HELP_DIR.</p>")
                .arg(QLatin1String(HelpFile)));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(dir + QLatin1Char('/') + QLatin1String(HelpFile));
    // The page must be loaded before scrollToAnchor can find the anchor in it.
    m_browser->setSource(url);
    if (!anchor.isEmpty())
        m_browser->scrollToAnchor(anchor);
    return true;
}
