// The help viewer: shows the program's HTML help at a named anchor.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

class THelpForm : public QWidget {
    Q_OBJECT

public:
    explicit THelpForm(QWidget* parent = nullptr);

    // Directory of the help files: $KELVRA_HELP_DIR, else beside the program, else the
    // installed share/kelvra/help; empty when none holds kelvra.html.
    static QString HelpDirectory();

    // Opens the help at the anchor (e.g. "contents"); false when no help file was found
    // (the window then shows a short explanation instead).
    bool ShowTopic(const QString& anchor);

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};
