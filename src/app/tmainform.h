// The multiple-document frame: menus, speed buttons, status line, tool windows, exit prompt.
#pragma once

#include "app/tooltypes.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;
class TAboutBox;
class TConstraintForm;
class TDocuments;
class THelpForm;
class TModelToolBar;
class TNet;
class TWeightToolBar;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Builds the frame, then (in this order) the model tool window, the About box (hidden)
    // and the weighting tool window. The first model window is added by
    // CreateInitialModelWindow() so tests can build the frame without one.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The one main window; nullptr before it is created and after it is destroyed.
    static TMainForm* instance();

    // The rest of the start-up: shows the frame maximised and the model tool window, then
    // adds one empty model window captioned "NEW".
    void Startup();
    TNet* CreateInitialModelWindow();
    // Start-up layout: the model window's dominance window beside it instead of over its
    // corner, when it fits on the screen (used for the first window and a file named on the
    // command line).
    void ArrangeStartupWindows(TNet* net);

    quint8 ToolMode() const { return m_toolMode; }
    void setToolMode(quint8 m) { m_toolMode = m; }

    TConstraintForm* CurrentStatementWindow() const;
    void setCurrentStatementWindow(TConstraintForm* w);

    QMdiArea* mdiArea() const { return m_mdiArea; }
    QList<TNet*> modelWindows() const; // in window (creation) order
    TNet* activeModelWindow() const;   // nullptr if no model window is open
    QMdiSubWindow* addModelWindow(TNet* net);
    QMdiSubWindow* subWindowOf(const TNet* net) const;

    // View menu state (check marks).
    bool toolBarShown() const;
    bool dominanceShown() const;
    bool globalWeightsShown() const;
    bool nameLabelShown() const;
    bool ambiguityShown() const;
    bool numbersShown() const;
    bool weightBarsShown() const;
    // Called by result and tool windows when the user closes them (hide + uncheck).
    void setToolBarChecked(bool on);
    void setDominanceChecked(bool on);
    void setGlobalWeightsChecked(bool on);

    TModelToolBar* modelToolBar() const { return m_modelToolBar; }
    TWeightToolBar* weightToolBar() const { return m_weightToolBar; }
    QWidget* CurrentToolWindow() const { return m_currentToolWindow; }
    TAboutBox* aboutBox() const { return m_aboutBox; }
    TDocuments* documents() const { return m_documents; }
    THelpForm* helpForm() const { return m_helpForm; }
    QLabel* statusLine() const { return m_statusLine; }

    // Available geometry of the screen the main window is on (panels excluded).
    QRect availableScreenGeometry() const;

    // Document file name last named by New, Open or Save As ("NEW" at creation).
    QString FileName = QStringLiteral("NEW");

    // Shows toolWindow in front and hides the other tool window (no-op when already visible).
    void ShowToolWindow(QWidget* toolWindow);

    // Menu handlers, named after their items.
    void Model1Click();
    void Weighting1Click();
    void ToolBar1Click();
    void Dominance1Click();
    void GlobalWeights1Click();
    void NameLabel1Click();
    void AmbiguityIndex1Click();
    void NumericalValues1Click();
    void Weightbars1Click();
    void Hierarchy1Click();
    void Dominance2Click();
    void GlobalWeights2Click();
    void Hierarchytoclipboard1Click();
    void Dominancetoclipboard1Click();
    void Globalweightstoclipboard1Click();
    void WindowMinimizeItemClick();
    void WindowArrangeItemClick();
    void OpenBtnClick();
    void SaveBtnClick();
    void ModellingBtnClick();
    void WeightingBtnClick();
    void Context1Click();
    void HelpAboutItemClick();

    // Enables the items that need a model window; run on every change of the active window.
    void UpdateMenuItems();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void placeToolWindows();
    void buildSpeedPanel();
    void buildStatusBar();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QString& hint);
    void subWindowActivated(QMdiSubWindow* sub);
    void mergeChildMenus(TNet* net);
    void fillWindowMenu();

    static TMainForm* s_instance;

    bool m_destroying = false;
    // A child frame whose destruction is being reported: still in the area's list, but no
    // longer a QMdiSubWindow, so the window lists pass over it.
    const QObject* m_dyingSubWindow = nullptr;
    quint8 m_toolMode = tmAlternative;
    QPointer<TConstraintForm> m_statementWindow;
    QMdiArea* m_mdiArea = nullptr;
    QLabel* m_statusLine = nullptr;
    QWidget* m_speedPanel = nullptr;
    TModelToolBar* m_modelToolBar = nullptr;
    TWeightToolBar* m_weightToolBar = nullptr;
    TAboutBox* m_aboutBox = nullptr;
    THelpForm* m_helpForm = nullptr;
    QWidget* m_currentToolWindow = nullptr;
    TDocuments* m_documents = nullptr; // owned (deleted unless Qt parent owns it)
    QPointer<TNet> m_lastActive;
    QList<QPointer<QAction>> m_mergedMenus;
    QMenu* m_windowMenu = nullptr;
    QAction* m_helpMenuAction = nullptr;
    QList<QAction*> m_windowListActions;
};
