// Rating bar: the value interval [a, b] inside [0, 1] of one alternative under a criterion.
#pragma once

#include "elicitation/tvsbar.h"

class TValueBar : public TVSBar {
    Q_OBJECT
public:
    // index: the alternative's 1-based position among the criterion's children; width: the
    // statement window's client width.
    TValueBar(TConstraintForm* owner, AhpHierarchy* model, int index, const QString& childName,
              const std::string& goalKey, bool first, int width);

    int LowerPixel() override;
    int UpperPixel() override;
    bool IsAdmissible(double v, bool lower) override;
    double PixelToValue(int P) override;
    void StoreValue(double v, bool lower) override;
    void ShowValue(double v, bool lower) override;

protected:
    void paintTicks(QPainter& p) override;
    void paintLabels(QPainter& p) override;
};
