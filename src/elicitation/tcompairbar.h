// Pairwise comparison bar: an interval statement on the ratio of the weights of two children
// I < J of a criterion, on a ratio scale with the feasible range hatched.
#pragma once

#include "elicitation/tbar.h"

#include <QString>

class TCompairBar : public TBar {
    Q_OBJECT
public:
    // I, J: 1-based child positions, I < J. Width: the statement window's client width.
    TCompairBar(TConstraintForm* owner, AhpHierarchy* model, int I, int J, const QString& nameI,
                const QString& nameJ, const std::string& goalKey, bool first, int width);

    int ItemI() const { return m_itemI; }
    int ItemJ() const { return m_itemJ; }
    QRect hatchRect() const { return m_hatch; }

    // Scale position (0..ScaleWidth) of the ratio r = w_J / w_I, unrounded.
    double RatioToPixel(double r) const;

    int LowerPixel() override;
    int UpperPixel() override;
    bool IsAdmissible(double v, bool lower) override;
    double PixelToValue(int P) override;
    void DragEnded() override;
    void StoreValue(double v, bool lower) override;
    void ShowValue(double v, bool lower) override;
    // Places the hatch over the feasible ratio range; true when that range is not empty in
    // pixels and overlaps the band.
    bool UpdateHatch();

    Control hitTest(QPoint pos, int& localX) const override;

    // Most corrections one stored value gets when it makes the statements inconsistent.
    static constexpr int MaxPullBacks = 4;

protected:
    void mouseDownOn(Control c, int X) override;
    void dragOverOn(Control c, int X) override;
    void paintTicks(QPainter& p) override;
    void paintLabels(QPainter& p) override;
    void paintBands(QPainter& p) override;

private:
    // Pixel of a stated or implied bound read as w_I / w_J (left side) or w_J / w_I (right).
    int leftPixelOf(double v, int beyondNinth) const;
    int rightPixelOf(double v) const;
    // Stores one edge with the pull-back of an inconsistent move.
    void storeEdge(double v, bool lower);

    struct RowLabel {
        QRect rect;
        QString text;
        bool bold;
        Qt::Alignment align;
    };

    int m_itemI;
    int m_itemJ;
    QRect m_hatch;
    RowLabel m_labels[6];
};
