// The weighting tool window: Weighting (sets the weighting mode) and Rating.
#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

class TWeightToolBar : public QWidget {
    Q_OBJECT

public:
    explicit TWeightToolBar(QWidget* parent = nullptr);

    QToolButton* WeightingButton() const { return m_weighting; }
    QToolButton* RatingButton() const { return m_rating; }

    // Connected to the buttons' clicked signals; showEvent also calls WeightingClick directly.
    void WeightingClick();
    void RatingClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The group and both buttons are children of this widget, so Qt deletes them with it and they
    // need no delete here.
    QButtonGroup* m_group = nullptr;
    QToolButton* m_weighting = nullptr;
    QToolButton* m_rating = nullptr;
};
