// SMART/SWING bar of the reference child: a fuchsia band whose length is the unit of every
// other SMART/SWING bar of the window.
#pragma once

#include "elicitation/tvsbar.h"

class QRadioButton;

class TRefBar : public TVSBar {
    Q_OBJECT
public:
    TRefBar(TConstraintForm* owner, AhpHierarchy* model, int index, const QString& childName,
            const std::string& goalKey, bool first, int width);

    QRadioButton* RefRadio() const { return m_refRadio; }

    // The band's right end stands at scale position 5 + ReferenceLength, where ratio 1.0
    // stands on the other bars.
    int LowerPixel() override { return 0; }
    int UpperPixel() override;
    void BandDragOver(Control sender, int X) override;
    void TrackDragOver(Control sender, int X) override;
    void DragEnded() override;
    void StoreValue(double v, bool lower) override;
    void EdgeMoved() override;
    void ResetRange() override;

protected:
    void mouseDownOn(Control c, int X) override;
    void paintTicks(QPainter& p) override;
    void paintLabels(QPainter& p) override;
    void paint(QPainter& p, bool withControls) override;

private:
    void keepMinimumWidth();

    QRadioButton* m_refRadio = nullptr;
};
