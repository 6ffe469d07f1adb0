// SMART/SWING bar of a child that is not the reference: the interval [L, U] of the child's
// weight in units of the reference weight, drawn as a lime band from the origin to L and a
// teal band from L to U.
#pragma once

#include "elicitation/tvsbar.h"

class QRadioButton;

class TSMARTBar : public TVSBar {
    Q_OBJECT
public:
    // ref, index: 1-based positions of the reference child and of this bar's child; width: the
    // statement window's client width (the scale follows the window's SavedWidth).
    TSMARTBar(TConstraintForm* owner, AhpHierarchy* model, int ref, int index,
              const QString& childName, const std::string& goalKey, bool first, int width);

    int RefItem() const { return m_refItem; }
    void setRefItem(int ref) { m_refItem = ref; }
    QRect minimumBandRect() const { return QRect(ScaleLeft, bandTop(), m_minimumWidth, 15); }
    QRadioButton* RefRadio() const { return m_refRadio; }

    int LowerPixel() override;
    int UpperPixel() override;
    bool IsAdmissible(double v, bool lower) override;
    double PixelToValue(int P) override;
    void BandDragOver(Control sender, int X) override;
    void TrackDragOver(Control sender, int X) override;
    void DragEnded() override;
    void StoreValue(double v, bool lower) override;
    void ShowValue(double v, bool lower) override;
    void Reposition() override;
    void ResetRange() override;
    // Stores the values that the drawn lengths mean in the current unit.
    void ApplyBandsToModel();
    // Forgets the statements against the current reference (both ends state no bound).
    void clearStatements();
    // The values last stored are unknown (a new bar, a new reference): the next value of
    // either edge is stored whatever it is.
    void forgetStoredValues();

    Control hitTest(QPoint pos, int& localX) const override;

protected:
    void mouseDownOn(Control c, int X) override;
    void dragOverOn(Control c, int X) override;
    void paintTicks(QPainter& p) override;
    void paintLabels(QPainter& p) override;
    void paintBands(QPainter& p) override;
    void paint(QPainter& p, bool withControls) override;

private:
    void syncMinimumBand();
    int referenceLength() const;

    int m_refItem;
    int m_minimumWidth = 5;
    QRadioButton* m_refRadio = nullptr;
};
