// The weight windows: vertical interval bars on a 0-1 scale, global (overall value intervals
// of the alternatives) or local (weights or scores of one criterion's children).
#pragma once

#include "results/tweightbar.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class AhpHierarchy;
class QLabel;

class TWeightForm : public QWidget {
    Q_OBJECT

public:
    enum class Kind : quint8 { Global = 0, Local = 1 };

    // A top-level, always-on-top tool window; parent owns it (the model window for the global
    // kind, the statement window for the local kind). method: 0 KIVAR, 1 PAIRS, 2 SWING/SMART.
    TWeightForm(Kind kind, AhpHierarchy* model, QWidget* parent = nullptr, quint8 method = 1);
    ~TWeightForm() override;

    Kind kind() const { return m_kind; }
    AhpHierarchy* model() const { return m_model; }
    void setModel(AhpHierarchy* model);

    // Key of the goal whose items are shown (the top goal for the global kind); empty for none.
    const std::string& criterion() const { return m_goal; }
    void setCriterion(std::string key);

    quint8 Method() const { return m_method; }
    void setMethod(quint8 method); // also updates the method label and the bars
    QString MethodText() const;    // "KIVAR", "PAIRS" or "SWING/SMART"
    QString Title() const;         // "Value Intervals", "Weight Intervals", "Score Intervals - ..."

    // Frees the bars and creates them anew for the current items, then updates them.
    void BuildBars();
    // Re-reads every bar's interval and repaints.
    void UpdateBars();
    // Rebuilds when the items changed (count, names, kind of items), then updates.
    void Refresh();

    void ShowNumbers();
    void HideNumbers();
    void setNumbersShown(bool on);
    bool numbersShown() const { return m_numbers; }

    int barCount() const { return static_cast<int>(m_bars.size()); }
    const TWeightBar& bar(int index) const { return *m_bars.at(index - 1); } // 1-based

    // Client size the window takes for its current bars.
    QSize contentSize() const;
    // Paints the client area; used by paintEvent, printing and the clipboard copy.
    void paint(QPainter& p) const;

    static constexpr int MarksRight = 26; // right edge of the scale marks: first bar's left
    static constexpr int ClientHeight = 172;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Item {
        QString name;
        bool operator==(const Item&) const = default;
    };
    std::vector<Item> currentItems() const;
    bool goalItemsAreAlternatives() const;
    void updateTitle();
    QFont markFont() const;
    QFont nameFont() const;
    QFont numberFont() const;
    QFont methodFont() const;

    Kind m_kind;
    AhpHierarchy* m_model;
    std::string m_goal;
    quint8 m_method;
    bool m_numbers = true;
    std::vector<std::unique_ptr<TWeightBar>> m_bars;
    std::vector<Item> m_builtFor;
    bool m_builtForAlternatives = false;
};
