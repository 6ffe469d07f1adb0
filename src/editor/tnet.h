// The model window: one value tree drawn as columns of node boxes joined by lines.
#pragma once

#include "editor/tlinklist.h"
#include "exchange/iconstrainthost.h"
#include "model/ahphierarchy.h"
#include "model/modelfile.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

class AhpHierarchy;
class DdeBus;
class DdeServerTopic;
class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class TAlternative;
class TAlternativeLevel;
class TDominanceForm;
class TGoal;
class TGoalLevel;
class TGraf;
class TLevel;
class TWeightForm;

// Also the host of its statement rows and the layout the model file takes node positions from.
class TNet : public QWidget, public IConstraintHost, public IModelLayout {
    Q_OBJECT
public:
    static constexpr int InitialClientWidth = 537;
    static constexpr int InitialClientHeight = 269;

    // Without a model the window makes its own empty one; with one, it shows it (ShowModel).
    explicit TNet(std::unique_ptr<AhpHierarchy> model = {}, QWidget* parent = nullptr);
    ~TNet() override;

    AhpHierarchy* model() const { return m_model.get(); }
    QString caption() const { return m_caption; }
    // Also the title of the surrounding MDI child.
    void setCaption(const QString& c);
    // The window's internal name: a new window's model is named after it.
    QString internalName() const { return m_internalName; }
    void setInternalName(const QString& n);
    bool modified() const { return m_modified; }
    void setModified(bool m) { m_modified = m; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& f) { m_fileName = f; }
    QLabel* nameLabel() const { return m_nameLabel; }
    void setNameLabelText(const QString& text);
    // The model's Name (its first 30 characters count).
    void setModelName(const QString& name);
    TWeightForm* weightForm() const;
    TDominanceForm* dominanceForm() const;
    quint8 Method() const { return m_method; }
    bool SaveWithProject() const { return m_saveWithProject; }

    void setNameLabelShown(bool);
    void setAmbiguityShown(bool);
    void setNumbersShown(bool);
    void setWeightBarsShown(bool);
    bool ambiguityShown() const { return m_ambiguityShown; }
    bool weightBarsShown() const { return m_weightBarsShown; }

    // "&Options" and "&Link": shown in the frame's menu bar while this window is active.
    QList<QMenu*> childMenus() const;
    QAction* methodAction(int method) const;
    QAction* linkAction(int index) const;

    // Background, lines and nodes; for the screen image and the printer.
    void paint(QPainter& p);

    void ShowModel(std::unique_ptr<AhpHierarchy> m);
    TGraf* FindNodeControl(const std::string& key) const;
    // 1-based; nullptr out of range.
    TAlternative* AlternativeAt(int n) const;
    int alternativeNumber(const TAlternative* a) const;
    void UpdateChildWeightItems(TGoal* g);
    void UpdateLinkItems();
    void RecalculateAll();
    // Bars and ambiguity labels of every node, and the overall value items.
    void RefreshNodes();
    void RefreshValueRecord(TGoal* g, int k);
    void RefreshRatioRecords(TGoal* g, int i, int j);
    void SaveResultWindows();
    void RestoreResultWindows();
    void activated();
    void deactivated();
    // Empties the removal queue; the main window forwards its mouse moves here.
    void FormMouseMove() { ProcessRemovalQueue(); }
    // Closes the statement window if it shows a criterion of this window.
    void closeStatementWindow();
    // Local weight bound of child k (1-based) of parent from its statements.
    double closureBound(const TGoal* parent, int k, bool lower) const;
    // Display names changed: result windows and rows show them anew.
    void namesChanged();
    // The set of alternatives changed: the weight window builds its bars anew.
    void alternativesChanged();

    void Kivar1Click() { chooseMethod(0); }
    void Pairs1Click() { chooseMethod(1); }
    void SMART1Click() { chooseMethod(2); }
    void Savewithproject1Click();
    void ValuesLFormOpenClick();
    void WeightsLFormOpenClick();
    void AlternativesLFormOpenClick();
    void Weights1Click();

    // Layout (columns).
    void PlaceCriterion(int x, int y, const QString& name);
    void PlaceAlternative(int x, int y, const QString& name);
    void ExtendHorizontally(int x, bool isCriterion);
    void ExtendVertically(int y);
    const QList<TGoalLevel*>& GoalLevels() const { return m_goalLevels; }
    TAlternativeLevel* AlternativeLevel() const { return m_alternativeLevel; }
    void levelReleased(TLevel* level);

    // Editing commands.
    void NodeClicked(TGraf* n);
    void SelectNode(TGraf* n);
    TGraf* SelectedNode() const { return m_selectedNode; }
    void ConnectPair(TGraf* a, TGraf* b);
    void ConnectCriteria(TGoal* p, TGoal* c);
    void ConnectToAlternatives(TGoal* g);
    void JoinAlternative(TAlternative* a);
    void UpdateTopGoal(TGoal* g);
    void ChangeTopGoal(TGoal* g);
    TGoal* TopGoal() const { return m_topGoal; }
    void DisconnectCriteria(TGoal* p, TGoal* c);
    void DisconnectFromAlternatives(TGoal* g);
    void DisconnectAlternative(TAlternative* a);
    // Confirmed removals wait here until the next mouse move.
    void queueRemoval(TGraf* n);
    void ProcessRemovalQueue();
    const QList<TGraf*>& RemovalQueue() const { return m_removalQueue; }

    const QList<TGoal*>& GoalControls() const { return m_goalControls; }
    const QList<TAlternative*>& AlternativeControls() const { return m_alternativeControls; }
    TLinkList& ValueLinks() { return m_valueLinks; }
    TLinkList& RatioLinks() { return m_ratioLinks; }
    TLinkList& CriterionLinks() { return m_criterionLinks; }
    TLinkList& AlternativeLinks() { return m_alternativeLinks; }

    int NodeCounter() const { return m_nodeCounter; }
    int takeNodeNumber() { return m_nodeCounter++; }
    // Prefix + NodeCounter, counting on past keys that are taken (by a node or the model).
    std::string newNodeKey(char prefix);
    // Why key cannot name a new node ("" when it can).
    QString nodeKeyError(const QString& key) const;
    bool AutoConnect() const { return m_autoConnect; }
    void setAutoConnect(bool a) { m_autoConnect = a; }
    void setColumnReleased(bool r) { m_columnReleased = r; }
    int LeftExtent() const { return m_leftExtent; }
    int RightExtent() const { return m_rightExtent; }
    int BottomExtent() const { return m_bottomExtent; }

    // Client area without the scroll bars.
    int clientWidth() const;
    int clientHeight() const;
    int hScrollPos() const;
    int vScrollPos() const;
    int hRange() const { return m_hRange; }
    int vRange() const { return m_vRange; }
    void setHScrollPos(int pos);
    void setVScrollPos(int pos);

    // Node registration while a node names itself.
    void registerGoal(TGoal* g) { m_goalControls.append(g); }
    void registerAlternative(TAlternative* a) { m_alternativeControls.append(a); }

    // Dragging with the program's own mouse grab: a node or the name label starts a
    // drag, reports moves and ends it at a point in this window's client coordinates.
    void beginDrag(QWidget* source);
    QWidget* dragSource() const { return m_dragSource; }
    bool dragOver(QPoint pos);
    void dragDrop(QPoint pos);
    void cancelDrag();

    // IConstraintHost
    AhpHierarchy& ConstraintModel() override;
    DdeServerTopic* ConstraintTopic() override;
    std::string DisplayName(const std::string& key) const override;
    void StatementsChanged(const std::string& criterionKey) override;
    void ShowMessage(const std::string& text) override;

    // IModelLayout: content positions (scroll offsets added) and reference-bar settings.
    std::optional<Position> NodePosition(const std::string& key) const override;
    std::optional<ReferenceBar> NodeReferenceBar(const std::string& key) const override;

    // The bus new model windows publish their items on (none: unpublished).
    static void setExchangeBus(DdeBus* bus);

    // Opens a copy/link window for a list (installed by the exchange window's owner).
    static std::function<QWidget*(TNet*, TLinkList&, const QString& caption)>& linkWindowFactory();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void createMenus();
    void createResultWindows();
    void placeResultWindows();
    void chooseMethod(int m);
    void openLinkWindow(int which);
    void DrawLinks(QPainter& p) const;
    void RemoveCriterion(TGoal* g);
    void RemoveAlternative(TAlternative* a);
    void addRatioRecord(TGoal* g, TGraf* a, int ia, TGraf* b, int ib);
    void addValueRecord(TGoal* g, TAlternative* a, int k);
    void removeRatioRecordsOf(TGoal* p, TGoal* c);
    void refreshResults();
    void refreshAlternativeItems();
    void updateScrollBars();
    void shiftChildren(int dx, int dy);
    bool isPlainChild(QObject* o) const;
    TGraf* nodeAt(QPoint pos, QWidget** part = nullptr) const;
    bool inForeignSafeArea(QPoint pos, const TGraf* own) const;

    std::unique_ptr<DdeServerTopic> m_topic; // outlives the rows that publish on it
    std::unique_ptr<AhpHierarchy> m_model;
    QString m_caption = QStringLiteral("NEW");
    QString m_internalName = QStringLiteral("NEW");
    QString m_fileName;
    QLabel* m_nameLabel = nullptr;
    QMenu* m_optionsMenu = nullptr;
    QMenu* m_linkMenu = nullptr;
    QAction* m_kivar = nullptr;
    QAction* m_pairs = nullptr;
    QAction* m_smart = nullptr;
    QAction* m_saveWithProjectItem = nullptr;
    QList<QAction*> m_linkActions;
    QPointer<TWeightForm> m_weightWindow;
    QPointer<TDominanceForm> m_dominanceWindow;
    QList<TGoalLevel*> m_goalLevels;
    TAlternativeLevel* m_alternativeLevel = nullptr;
    QList<TGoal*> m_goalControls;
    QList<TAlternative*> m_alternativeControls;
    QList<TGraf*> m_removalQueue;
    TGraf* m_selectedNode = nullptr;
    TGoal* m_topGoal = nullptr;
    TGoalLevel* m_dragTarget = nullptr;
    QWidget* m_dragSource = nullptr;
    int m_nodeCounter = 0;
    bool m_columnReleased = false;
    bool m_autoConnect = false;
    bool m_modified = false;
    quint8 m_method = 1;
    bool m_saveWithProject = true;
    bool m_loading = false; // ShowModel builds the diagram of links the model already has
    bool m_resultWindowsPlaced = false;
    bool m_showingMessage = false;
    bool m_ambiguityShown = true;
    bool m_weightBarsShown = true;
    int m_leftExtent = 0;
    int m_rightExtent = 0;
    int m_bottomExtent = 0;
    int m_lastRange = 0;
    int m_lastScrollPos = -1;
    int m_hRange = 0;
    int m_vRange = 0;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    int m_hPos = 0;
    int m_vPos = 0;
    QPoint m_savedWeightPos;
    QPoint m_savedDominancePos;
    TLinkList m_valueLinks; // rows hold a reference to this window and its topic
    TLinkList m_ratioLinks;
    TLinkList m_criterionLinks;
    TLinkList m_alternativeLinks;
    std::array<QPointer<QWidget>, 4> m_linkWindows;
};
