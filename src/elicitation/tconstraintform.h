// The statement window: one interval bar per preference statement about the
// children of one criterion, with the criterion's local weight window beside it.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class AhpHierarchy;
class QMenuBar;
class QMenu;
class QAction;
class QPushButton;
class QScrollArea;
class TBar;
class TGoal;
class TNet;
class QPainter;
class TWeightForm;

class TConstraintForm : public QWidget {
    Q_OBJECT
public:
    // Which bars the window shows (checked in this order: ratings, SMART/SWING, pairwise).
    enum class Case { Ratings, Smart, Pairwise };

    // Opens the statement window of the criterion `criterionKey` of `net`'s model. There is at
    // most one statement window in the program: an open one for another criterion is closed
    // first; one already showing this criterion is shown and raised. A criterion with fewer
    // than two children gets no window (nullptr).
    static TConstraintForm* Open(TNet* net, const std::string& criterionKey);
    // The one open statement window, or nullptr.
    static TConstraintForm* Current();

    // Builds the window for the criterion `criterionKey` of `model`. `net` is the model window
    // that owns the model and its result windows; it may be null, in which case only the
    // window's own local weight window is refreshed (used where no model window exists).
    // `method` is the weighting method the window follows (0 KIVAR, 1 PAIRS, 2 SMART/SWING);
    // -1 takes the model's.
    TConstraintForm(TNet* net, AhpHierarchy* model, const std::string& criterionKey,
                    int method = -1);
    ~TConstraintForm() override;

    TNet* net() const { return m_net; }
    AhpHierarchy* model() const { return m_model; }
    std::string criterionKey() const { return m_goalKey; }
    Case statementCase() const { return m_case; }
    // The window's bars in creation order; in the SMART/SWING case bar k-1 belongs to child k.
    const std::vector<TBar*>& bars() const { return m_bars; }
    TWeightForm* localWeights() const { return m_localWeights; }

    int NextTop() const { return m_nextTop; }
    int SavedWidth() const { return m_savedWidth; }
    // SMART/SWING unit length in pixels (never negative) and reference child (1-based).
    int ReferenceLength() const { return m_referenceLength; }
    void setReferenceLength(int length);
    int ReferenceIndex() const { return m_referenceIndex; }

    // Runs UpdateHatch on every pairwise bar (all of them, even after one has failed) and
    // tells whether every one of them is consistent; true without pairwise bars.
    bool AllStatementsConsistent();
    // SMART/SWING: makes child `newRef` (1-based) the reference.
    void SwitchReference(int newRef);

    void SaveWindowPositions();
    void RestoreWindowPositions();
    void HideLocalWeights();
    void ShowLocalWeightNumbers();
    void HideLocalWeightNumbers();
    void setNumbersShown(bool shown);

    // The refresh chain after a statement has been stored: the model window's global weight
    // window, its dominance window, the local weight window, the criterion's child nodes.
    void RefreshResults();
    // End of a drag on one of the bars: the model window's linkable items follow.
    void BarDragEnded(TBar* bar);
    // SMART/SWING: every non-reference bar restates its drawn lengths in the current unit;
    // run when the reference band changes length.
    void ApplyAllBandsToModel();
    // Between beginBatch and endBatch RefreshResults only notes that a refresh is due; the
    // outermost endBatch runs it once.
    void beginBatch() { ++m_batch; }
    void endBatch();
    // How often the refresh chain has run (for checks that a change reached the displays).
    int refreshCount() const { return m_refreshCount; }

    // Event handlers of the window's buttons and menu items.
    void BitBtn1Click();
    void ClearBtnClick();
    void ConstraintsPrintClick();
    void LocalWeightsPrintClick();
    void GlobalWeightsPrintClick();
    void ConstraintsToClipboardClick();
    void LocalweightsToClipboardClick();
    void GlobalWeightsToClipboardClick();

    // The window's content (heading, legend, bars) in content coordinates, for screen and
    // printer alike.
    void paint(QPainter& p);
    // Size of the content that paint() draws.
    QSize contentSize() const;

    // Heading texts, exposed for checks and screenshots.
    QString headingText() const { return m_label1; }
    QString instructionText() const { return m_label4Visible ? m_label4 : QString(); }
    QStringList legendTexts() const;
    QWidget* content() const { return m_content; }
    QPushButton* doneButton() const { return m_doneButton; }
    QPushButton* clearButton() const { return m_clearButton; }
    QMenuBar* menuBar() const { return m_menuBar; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void FormClose();
    // Hides the model tool window if it is shown; true when it was.
    bool hideModelToolWindow();
    void buildHeading();
    void buildBars();
    void buildMenu();
    void placeWindows();
    QRect screenArea() const;
    QString childName(int k) const;
    int childCount() const;
    void printWidget(QWidget* w, bool isConstraints);
    void copyWidget(QWidget* w, bool isConstraints);
    void paintHeadingAndLegend(QPainter& p);
    TGoal* goalNode() const;
    void readReferenceSettings();
    void writeReferenceSettings();

    TNet* m_net = nullptr;
    AhpHierarchy* m_model = nullptr;
    std::string m_goalKey;
    int m_method = 1;
    Case m_case = Case::Pairwise;
    std::vector<TBar*> m_bars;
    QPointer<TBar> m_retiredBar;
    TWeightForm* m_localWeights = nullptr;
    int m_nextTop = 40;
    int m_referenceLength = 0;
    int m_referenceIndex = 1;
    int m_savedWidth = 640;
    QPoint m_savedGlobal, m_savedDominance, m_savedLocal;
    bool m_closed = false;
    bool m_placed = false;
    bool m_hidModelToolWindow = false;
    int m_batch = 0;
    bool m_refreshDue = false;
    int m_refreshCount = 0;

    // Heading and legend (client coordinates of the content).
    QString m_label1, m_label2, m_label3, m_label4;
    bool m_label4Visible = false;
    bool m_shape1Visible = true, m_shape3Visible = true, m_label2Visible = true;
    QRect m_shape1, m_shape2;
    QPoint m_label2Pos, m_label3Pos, m_label4Pos;
    QColor m_shape1Color{0, 128, 128}, m_shape2Color{0, 128, 128};

    QMenuBar* m_menuBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* m_doneButton = nullptr;
    QPushButton* m_clearButton = nullptr;

    static QPointer<TConstraintForm> s_current;
};
