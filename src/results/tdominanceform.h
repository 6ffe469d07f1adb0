// The dominance window: one row per dominance pair of the top goal, and a closing line when
// one alternative dominates all others.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class AhpHierarchy;

class TDominanceForm : public QWidget {
    Q_OBJECT

public:
    explicit TDominanceForm(AhpHierarchy* model, QWidget* parent = nullptr);
    ~TDominanceForm() override;

    AhpHierarchy* model() const { return m_model; }
    void setModel(AhpHierarchy* model); // a new model: full refresh

    // Empties the list, then updates it (full refresh).
    void ResetDominance();
    // Incremental update while the model has a top goal, full refresh otherwise.
    void UpdateDominance();
    void Refresh(bool full) { full ? ResetDominance() : UpdateDominance(); }

    // Display name of alternative k (1-based); defaults to the model's caption (or key).
    void setNameProvider(std::function<QString(int)> names);

    int pairCount() const;
    std::pair<int, int> pair(int p) const; // p from 0, (dominating, dominated), 1-based numbers
    int DominatesAll() const;              // 0 for none

    QSize contentSize() const;
    // Paints the client area; used by paintEvent, printing and the clipboard copy.
    void paint(QPainter& p) const;

    static const QString NoDominanceText; // "No dominated alternatives"

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Impl;
    QString nameOf(int k) const;
    void applySize();

    AhpHierarchy* m_model;
    std::unique_ptr<Impl> m_impl;
    std::function<QString(int)> m_names;
};
